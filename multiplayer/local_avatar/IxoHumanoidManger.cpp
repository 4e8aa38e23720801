/*
 * Answers requests for the avatar's parts from stored references, casting to the interface at each
 * call instead of keeping interface pointers. An empty reference gives null, so callers must check
 * the result.
 */
#include "multiplayer/local_avatar/IxoHumanoidManger.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"

VQ_DEFINE_TYPE(IxoHumanoidManger)

namespace {
// Gives null both for an empty reference and for a component that does not implement the
// interface.
template <class I>
I* As(const engine::Ref<engine::Behaviour>& component) {
    return dynamic_cast<I*>(component.get());
}
} // namespace

IHumanoidControl* IxoHumanoidManger::humanoidControl() { return humanoidControl_.get(); }
IHumanoidMovement* IxoHumanoidManger::humanoidMovement() { return As<IHumanoidMovement>(humanoidMovement_); }
IHumanoidBehaviours* IxoHumanoidManger::humanoidBehaviours() { return As<IHumanoidBehaviours>(humanoidBehaviours_); }
IHumanoidGestures* IxoHumanoidManger::humanoidGestures() { return As<IHumanoidGestures>(humanoidGestures_); }

void IxoHumanoidManger::SetFpcNotification(const std::string& text) {
    if (fpcNotifications) fpcNotifications->text = text;
}

IRelayPlayer* IxoHumanoidManger::relayPlayer() { return dynamic_cast<IRelayPlayer*>(relayPlayer_.get()); }

// The cast goes across from the interface to the engine object behind it; a player that is not an
// engine object is stored as null.
void IxoHumanoidManger::SetRelayPlayer(IRelayPlayer* player) { relayPlayer_ = dynamic_cast<engine::Object*>(player); }

engine::GameObject* IxoHumanoidManger::GetHumanoid() {
    return humanoidControl_ ? humanoidControl_->gameObject() : nullptr;
}

engine::GameObject* IxoHumanoidManger::GetLocalPlayer() {
    // A registered player's answer is final, even if null; the search by name runs only when no
    // player is registered.
    if (IRelayPlayer* player = relayPlayer()) return player->presenceObject();
    return engine::GameObject::Find(kLocalPlayerName);
}

void IxoHumanoidManger::EnableHandCollider(bool enabled) {
    if (IRelayPlayer* player = relayPlayer()) player->EnableHandCollider(enabled);
}

void IxoHumanoidManger::ResetHumanoidParent() {
    engine::GameObject* humanoid = GetHumanoid();
    // Needs both the avatar and its container; if either is missing, the parent stays as it is.
    if (!humanoid || !humanoidContainer_) return;
    humanoid->transform()->SetParent(humanoidContainer_.get(), true);
}

void IxoHumanoidManger::Register(engine::TypeInfo& type) {
    type.Method("ResetHumanoidParent", &IxoHumanoidManger::ResetHumanoidParent);
}
