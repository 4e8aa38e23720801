#pragma once
// Whom the venue's triggers act for: colliders of the local avatar (an
// ancestor named "Humanoid") and the centre collider of the local presence
// ("IxoPlayerCenterCollider" below the object named like the local presence).
namespace engine {
class Collider;
class GameObject;
} // namespace engine

struct LocalAttendee {
    static bool IsLocalAvatar(const engine::Collider* collider);
    // The local presence object, or null (none yet).
    static engine::GameObject* LocalPlayer();
    // The object named like the local presence above the collider, when it is the centre collider.
    static engine::GameObject* LocalPresenceOf(const engine::Collider* collider);
    static bool IsCenterCollider(const engine::Collider* collider);
    static void SetNotification(const char* text);
    static void EnableWalking();
    static void DisableWalking();
};
