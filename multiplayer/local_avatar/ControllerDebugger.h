#pragma once
// Shows the local controller's state in the scene's inspector fields: a copy
// of both sides of controller 0, taken every frame.
#include <vector>

#include "engine/core/Behaviour.h"

namespace Kardel {
class Controller;
class ControllerSide;
} // namespace Kardel

class ControllerDebugger : public engine::Behaviour {
    VQ_TYPE(ControllerDebugger, engine::Behaviour)

public:
    struct ControllerSideDebugger {
        float stickHorizontal = 0.0f;
        float stickVertical = 0.0f;
        bool stickButton = false;
        bool stickTouch = false;
        std::vector<bool> buttons; // four entries once started
        float bumper = 0.0f;
        float trigger = 0.0f;
        bool option = false;

        void CopyFrom(const Kardel::ControllerSide& side);
    };

    ControllerDebugger() = default;
    ControllerDebugger(const ControllerDebugger& other) = default;

    ControllerSideDebugger left;
    ControllerSideDebugger right;
    Kardel::Controller* controller = nullptr; // the shared table's controller 0

    void Start() override;
    void Update() override;
};
