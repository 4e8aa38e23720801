#pragma once
// The managers of the main scene "VirtualQuandor": the commander, the command
// entry object, the settings manager, the user-mode handler, the font handler,
// the scene manager with the jobsite root, game state, input mode, download
// cache, sound library and the attendee profile.
#include "engine/core/Scene.h"

namespace engine {
class GameObject;
}

struct MainScene {
    static constexpr const char* kName = "VirtualQuandor";
    // The object that carries CommLineIn; the host page addresses the keywords to it.
    static constexpr const char* kCommandEntryObject = "CommLineIn";
    // The root of all commanded content.
    static constexpr const char* kJobsiteObject = "Jobsite";

    // Makes the managers in the scene being built.
    static void BuildManagers(engine::Scene& scene);
};
