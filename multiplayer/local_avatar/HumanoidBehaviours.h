#pragma once
// The local attendee avatar's link to the venue: it seats the avatar on chairs
// and sofas and puts it on the podium when the venue asks by message, gets it
// up again (and home to the lobby on request), casts the three gaze rays from
// the first-person camera every frame, and switches the expo-hall map, the
// third-person camera and the crosshair for the phone HUD. It sits on the
// avatar root, where the seats send "TeleportToSeat" and "TeleportToPodium".
#include "core/services/MultiplayerServices.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
}
namespace Kardel {
class TeleportTarget;
}
namespace Kardel::Humanoid {
class HumanoidControl;
class Pose;
} // namespace Kardel::Humanoid

class CHWorldLookAtButton;
class CHWorldLookAtButton3D;
class HudPositionManager;
class IxoHumanoidManger;
class Magnifier;
class MobileHUD;

class WalkTowardPoint;

class HumanoidBehaviours : public engine::Behaviour, public IHumanoidBehaviours {
    VQ_TYPE(HumanoidBehaviours, engine::Behaviour)

public:
    // The gaze layers; the phone-viewer one is not cast.
    enum class LookAtLayers { Magnify = 9, LOOK_AT_UI = 28, LOOK_AT_3D = 29, LOOK_AT_3D_CARDBOARD = 30 };

    // Reach of the gaze rays, metres.
    static constexpr float kLookAtUIReach = 30.0f;
    static constexpr float kLookAt3DReach = 10.0f;
    static constexpr float kMagnifierReach = 15.0f;
    // The avatar root's local angles on its seat target.
    static constexpr engine::Vector3 kSeatedEulerAngles{0.0f, 270.0f, 0.0f};
    static constexpr const char* kMobileHudObject = "MobileHUD";
    static constexpr const char* kExpoRoomHudObject = "ExpoRoomHud";

    HumanoidBehaviours() = default;
    HumanoidBehaviours(const HumanoidBehaviours& other) = default;

    // Puts the component on the avatar root and wires it into the registry,
    // which it then uses in place of the scene-wide one.
    static HumanoidBehaviours* AddTo(engine::GameObject* humanoid, IxoHumanoidManger& registry);

    engine::Ref<CHWorldLookAtButton> chWorldLookAtButton;
    engine::Ref<CHWorldLookAtButton3D> chWorldLookAtButton3D;
    // The walk target the gaze rests on (the gaze is its cursor).
    engine::Ref<WalkTowardPoint> walkTowardPoint;
    // The seat last marked by the gaze; kept when the gaze moves on, so a tap
    // sits in the seat last looked at.
    engine::GameObject* TouchInteractionTarget() const { return touchInteractionTarget_.get(); }
    void SetTouchInteractionTarget(engine::GameObject* target) { touchInteractionTarget_ = target; }
    engine::Ref<Magnifier> magnifier;
    engine::Ref<Kardel::Humanoid::Pose> tPose;
    bool isInSeat_ = false;
    bool isInMeetingRoomSeat_ = false;
    engine::Ref<engine::Camera> thirdPersonCamera_;
    engine::Ref<engine::GameObject> reticle;
    bool isMapOpen = false;
    bool teleportHome_ = false;

    // ---- IHumanoidBehaviours ----
    bool isInSeat() const override { return isInSeat_; }
    void SetInSeat(bool on) override { isInSeat_ = on; }
    bool isInMeetingRoomSeat() const override { return isInMeetingRoomSeat_; }
    void SetInMeetingRoomSeat(bool on) override { isInMeetingRoomSeat_ = on; }
    bool teleportHome() const override { return teleportHome_; }
    void SetTeleportHome(bool on) override { teleportHome_ = on; }
    engine::Camera* thirdPersonCamera() override;
    void TeleportToSeat(engine::GameObject* seat) override;
    void TeleportToPodium(engine::GameObject* podium) override;
    void TeleportOutOfSeat() override;
    void ToggleFirstAndThirdPersonView(bool on) override;
    void ToggleCrosshair() override;
    void SetMapActive(bool open) override;

    void CheckForLookAtUIButtons(engine::GameObject* hitObject);
    void CheckForLookAt3DButtons(engine::GameObject* hitObject);
    // Resting the gaze on a walk target selects it; looking away drops a pending selection.
    void CheckForWalkTargets(engine::GameObject* hitObject);
    void CheckForSeats(engine::GameObject* hitObject);
    void CheckForMagnifier(engine::GameObject* hitObject, const engine::Vector3& hitPoint);
    void ActivateTouchInteractiveObject() override;
    void Calibrate();

    void Update() override;

    void RemapReferences(const engine::ObjectRemap& remap) override;
    static void Register(engine::TypeInfo& type);

private:
    IxoHumanoidManger* Manager();
    Kardel::Humanoid::HumanoidControl* Humanoid();
    // Steps 1 to 7 of seating, shared by seats and the podium; false when the
    // seat has no target to sit on.
    bool Seat(engine::GameObject* seat, const char* what);
    static Kardel::TeleportTarget* SeatTarget(engine::GameObject* seat);
    static MobileHUD* PhoneHud();
    HudPositionManager* ExpoMapPanel();
    void CloseMapWhileWalking();
    void CastGaze();
    engine::Routine GetOutOfSeat();

    engine::Ref<engine::GameObject> touchInteractionTarget_;
    engine::Ref<IxoHumanoidManger> registry_;
    bool wired_ = false; // set by AddTo
};
