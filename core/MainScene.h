#pragma once
// The managers of the main scene "VirtualQuandor": the commander, the command
// entry object, the settings manager, the user-mode handler and the font handler.
#include "engine/core/Scene.h"

namespace engine {
class GameObject;
}

struct MainScene {
    static constexpr const char* kName = "VirtualQuandor";
    // The object that carries CommLineIn; the host page addresses the keywords to it.
    static constexpr const char* kCommandEntryObject = "CommLineIn";

    // Makes the managers in the scene being built.
    static void BuildManagers(engine::Scene& scene);
};
