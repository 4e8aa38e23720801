#pragma once
// The managers of the main scene "VirtualQuandor": the commander, the command
// entry object, the settings manager, the user-mode handler, the font handler,
// the scene manager with the jobsite root, game state, input mode, download
// cache, sound library and the attendee profile.
#include "engine/core/Scene.h"

namespace engine {
class Camera;
class GameObject;
} // namespace engine

struct MainScene {
    static constexpr const char* kName = "VirtualQuandor";
    // The object that carries CommLineIn; the host page addresses the keywords to it.
    static constexpr const char* kCommandEntryObject = "CommLineIn";
    // The root of all commanded content.
    static constexpr const char* kJobsiteObject = "Jobsite";
    // The planning camera's object. While an attendee is in a room their own
    // camera is the main one, so planning steps take this one by name.
    static constexpr const char* kPlanningCamera = "MainCamera";
    // Its camera, else the main camera (a scene without planning).
    static engine::Camera* PlanningCamera();

    // Makes the managers in the scene being built.
    static void BuildManagers(engine::Scene& scene);
};
