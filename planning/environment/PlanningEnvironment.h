#pragma once
// The planning scene's surroundings: the main camera with its sky box and the
// capturer with its preview, the sun, the sky and terrain holders and the
// shadow holder.
struct PlanningEnvironment {
    static void Build();
};
