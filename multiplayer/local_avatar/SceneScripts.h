#pragma once
// Makes the local avatar's behaviours and the sample scene scripts reachable
// by name, for scene files and bound controls. Call once at start-up.
struct SceneScripts {
    static void Install();
};
