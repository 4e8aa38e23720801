#pragma once
// Makes the interaction components reachable by name (scene files and
// messages) and installs them as the avatar's interaction parts. Call once
// at start, before the first avatar is made.
namespace Kardel {

struct InteractionLibrary {
    static void Install();
};

} // namespace Kardel
