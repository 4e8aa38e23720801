/*
 * Answers whether a collider belongs to the local attendee and passes notices and walking switches
 * on to the local avatar. Nothing is cached: each call asks the neighbour services again, so an
 * avatar that appears later is picked up. While there is none, queries return null and the
 * switches do nothing.
 */
#include "venue/LocalAttendee.h"

#include "core/Utilities.h"
#include "core/services/NeighbourServices.h"
#include "engine/physics/Collider.h"

bool LocalAttendee::IsLocalAvatar(const engine::Collider* collider) {
    if (!collider) return false;
    return Utilities::SearchUp(collider->gameObject()->transform(), "Humanoid") != nullptr;
}

engine::GameObject* LocalAttendee::LocalPlayer() {
    IIxoHumanoidManger* avatar = NeighbourServices::LocalAvatar();
    return avatar ? avatar->GetLocalPlayer() : nullptr;
}

// Matches by name alone, so it is also true for another attendee's centre collider;
// LocalPresenceOf adds the check of whose it is.
bool LocalAttendee::IsCenterCollider(const engine::Collider* collider) {
    return collider && collider->gameObject()->name == IRelayPlayer::kCenterColliderName;
}

engine::GameObject* LocalAttendee::LocalPresenceOf(const engine::Collider* collider) {
    if (!IsCenterCollider(collider)) return nullptr;
    engine::GameObject* local = LocalPlayer();
    if (!local) return nullptr;
    // Searches upward by the local presence's current name, so that name must differ from the
    // other presences' names for the answer to be theirs alone.
    engine::Transform* up = Utilities::SearchUp(collider->gameObject()->transform(), local->name);
    return up ? up->gameObject() : nullptr;
}

void LocalAttendee::SetNotification(const char* text) {
    if (IIxoHumanoidManger* avatar = NeighbourServices::LocalAvatar()) avatar->SetFpcNotification(text);
}

void LocalAttendee::EnableWalking() {
    if (IHumanoidMovement* movement = NeighbourServices::LocalMovement()) movement->EnableAllWakingDirections();
}

void LocalAttendee::DisableWalking() {
    if (IHumanoidMovement* movement = NeighbourServices::LocalMovement()) movement->DisableAllWakingDirections();
}
