#pragma once
// The menu panel of headset users. The option button of either controller
// shows it before the avatar's head (releasing the button hides it again);
// while it shows, each hand's menu pointer is on and trigger 1 clicks with
// it, and the teleport pointers are off; while it is hidden the stick button
// switches a hand's teleport pointer and trigger 1 clicks with that. A sphere
// collider on the menu's object becomes a trigger: the menu's own avatar
// leaving it hides the menu.
#include "engine/core/Behaviour.h"

namespace Kardel {

class ControllerInput;
class InteractionPointer;
namespace Humanoid {
class HandTarget;
class HumanoidControl;
} // namespace Humanoid

class MenuManager : public engine::Behaviour {
    VQ_TYPE(MenuManager, engine::Behaviour)

public:
    MenuManager() : engine::Behaviour(false) {}
    MenuManager(const MenuManager& other) = default;

    engine::Ref<Humanoid::HumanoidControl> humanoid;
    float menuDistance = 0.5f; // m before the head
    engine::Ref<InteractionPointer> leftMenuPointer, rightMenuPointer;
    engine::Ref<InteractionPointer> leftTeleporter, rightTeleporter;

    void Awake() override;
    static Humanoid::HumanoidControl* FindHumanoid();
    void InitInteractionPointers(Humanoid::HumanoidControl* humanoid);
    void SetControllerInput(Humanoid::HumanoidControl* humanoid);
    void SetMenuActive(bool active);
    void ShowMenu();
    void HideMenu();
    bool MenuActive() const;
    void EnableMenuPointer(ControllerInput* controllerInput);
    void DisableMenuPointer(ControllerInput* controllerInput);
    void EnableTeleporter(ControllerInput* controllerInput);
    void DisableTeleporter(ControllerInput* controllerInput);
    void AdjustOutOfRangeDistance();
    void OnTriggerExit(engine::Collider* other) override;

    void RemapReferences(const engine::ObjectRemap& remap) override;
    static void Register(engine::TypeInfo& type);

private:
    // The first active pointer on or under the hand that is not the given one.
    static InteractionPointer* GetInteractionPointer(Humanoid::HandTarget* handTarget,
                                                     InteractionPointer* invalidPointer);
    bool shown_ = false; // by ShowMenu, for the log
};

} // namespace Kardel
