#pragma once
// The one registry through which everything reaches the local attendee's
// avatar. It owns nothing: the fields point at objects the main scene wires
// in; only the avatar model and the presence object are filled at run time.
#include <string>

#include "core/IxoSingleton.h"
#include "core/services/MultiplayerServices.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}
namespace Kardel::Humanoid {
class HumanoidControl;
}

class IxoHumanoidManger : public IxoSingleton<IxoHumanoidManger>, public IIxoHumanoidManger {
    VQ_TYPE(IxoHumanoidManger, IxoSingleton<IxoHumanoidManger>)

public:
    static constexpr const char* kLocalPlayerName = IRelayPlayer::kLocalName;

    // Wired by the scene. The walking, behaviour and gesture components are
    // held as behaviours and reached through their interfaces.
    engine::Ref<Kardel::Humanoid::HumanoidControl> humanoidControl_;
    engine::Ref<engine::Behaviour> humanoidBehaviours_;
    engine::Ref<engine::Behaviour> humanoidMovement_;
    engine::Ref<engine::Behaviour> humanoidGestures_;
    engine::Ref<engine::Transform> avatar_; // set by the dressing step when it is made
    engine::Ref<engine::Transform> humanoidContainer_;
    engine::Ref<engine::Transform> headTarget_;
    engine::Ref<engine::Transform> leftHandTarget_;
    engine::Ref<engine::Transform> rightHandTarget_;
    engine::Ref<engine::Transform> hipTarget_;
    engine::Ref<engine::Transform> firstPersonCamera_;
    engine::Ref<engine::Text> fpcNotifications;
    // Latched by the phone HUD; never cleared.
    bool bManualRightHandControl_ = false;

    IHumanoidControl* humanoidControl() override;
    IHumanoidMovement* humanoidMovement() override;
    IHumanoidBehaviours* humanoidBehaviours() override;
    IHumanoidGestures* humanoidGestures() override;
    engine::Transform* rightHandTarget() override { return rightHandTarget_.get(); }
    engine::Transform* firstPersonCamera() override { return firstPersonCamera_.get(); }
    engine::Transform* headTarget() override { return headTarget_.get(); }
    engine::Transform* leftHandTarget() override { return leftHandTarget_.get(); }
    engine::Transform* hipTarget() override { return hipTarget_.get(); }
    engine::Transform* humanoidContainer() override { return humanoidContainer_.get(); }
    engine::Transform* avatar() override { return avatar_.get(); }
    void SetAvatar(engine::Transform* model) override { avatar_ = model; }
    void SetFpcNotification(const std::string& text) override;
    bool bManualRightHandControl() const override { return bManualRightHandControl_; }
    void SetManualRightHandControl(bool on) override { bManualRightHandControl_ = bManualRightHandControl_ || on; }

    // Empty once the presence object is destroyed.
    IRelayPlayer* relayPlayer() override;
    void SetRelayPlayer(IRelayPlayer* player) override;
    engine::GameObject* GetHumanoid() override;
    engine::GameObject* GetLocalPlayer() override;
    void EnableHandCollider(bool enabled) override;
    void ResetHumanoidParent() override;

    static void Register(engine::TypeInfo& type);

private:
    // The presence object's component; the interface is read through it so a
    // destroyed one reads as empty.
    engine::Ref<engine::Object> relayPlayer_;
};
