#pragma once
// Feeds the twenty controller lists (ten per hand side) from controller 0 of
// the controller table and curls the avatar's fingers from the triggers.
// Added after the avatar on the same object, it runs after the avatar's frame
// update, so it reads the table the avatar's sensors filled this frame.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "avatar/neighbours/ControllerInputLists.h"
#include "engine/core/Behaviour.h"
#include "tracking/input/GameControllers.h"
#include "tracking/input/TraditionalDevice.h"

namespace Kardel {

class Controller;
class ControllerSide;

namespace Pawn {
class PawnControl;
}

namespace Humanoid {
class HumanoidControl;
class HandTarget;
} // namespace Humanoid

class ControllerInput : public engine::Behaviour, public ControllerInputLists {
    VQ_TYPE(ControllerInput, engine::Behaviour)

public:
    enum class SideButton {
        StickVertical = 0,
        StickHorizontal = 1,
        StickButton = 2,
        Button1 = 3,
        Button2 = 4,
        Button3 = 5,
        Button4 = 6,
        Trigger1 = 7,
        Trigger2 = 8,
        Option = 9,
    };

    // Scene settings: "gameController", "fingerMovements", and the lists as
    // "leftInputEvents" and "rightInputEvents" (up to ten event lists each,
    // in the order "Vertical", "Horizontal", ... "Option").
    static void Register(engine::TypeInfo& type);

    ControllerInput();
    ~ControllerInput() override;

    engine::Ref<Pawn::PawnControl> pawn;
    engine::Ref<Humanoid::HumanoidControl> humanoid;
    engine::Ref<Humanoid::HandTarget> leftHandTarget;
    engine::Ref<Humanoid::HandTarget> rightHandTarget;
    bool fingerMovements = true;
    // The pad model whose map adds to controller 0 each frame.
    GameControllers gameController = GameControllers::Generic;
    std::unique_ptr<Input::TraditionalDevice> traditionalInput;
    static const std::array<std::string, 7> eventTypeLabels;
    Controller* controller = nullptr;

    float leftStickVertical() const;
    float leftStickHorizontal() const;
    float rightStickVertical() const;
    float rightStickHorizontal() const;
    float leftTrigger1() const;
    float rightTrigger1() const;
    bool leftTrigger1Touched() const { return leftTrigger1() > 0.0f; }
    bool rightTrigger1Touched() const { return rightTrigger1() > 0.0f; }
    bool leftTrigger1Pressed() const { return leftTrigger1() > 0.8f; }
    bool rightTrigger1Pressed() const { return rightTrigger1() > 0.8f; }

    // None for a button outside 0..9.
    ControllerEventHandlers* GetInputEvent(bool isLeft, SideButton button);
    // Points the list's first event (made when the list is empty) at that
    // method of the component, as "Type/Method" with one Bool from the event,
    // on change. No component, or a button outside 0..9, changes nothing.
    void SetEventHandler(bool isLeft, SideButton button, engine::Component* target, std::string_view method);

    // The value each list of a side gets from that side of the controller.
    static float ListValue(const ControllerSide& side, int index);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool ReadLeftInputEvents(std::string_view json, engine::SceneLinks& links);
    bool ReadRightInputEvents(std::string_view json, engine::SceneLinks& links);
    void UpdateInputList(std::array<ControllerEventHandlers, 10>& lists, const ControllerSide& side);
    static void UpdateFingers(Humanoid::HandTarget* handTarget, const ControllerSide& side);
};

} // namespace Kardel
