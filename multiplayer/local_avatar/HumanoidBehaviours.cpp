/*
 * Connects the local avatar to the venue's seats, map, views and gaze targets. Each frame Update
 * first closes the map if the avatar is walking, then casts three rays from the first-person
 * camera and hands each result, or null for a miss, to a handler that remembers its current target
 * and tells targets when the gaze enters or leaves. Gazing at a seat merely marks it;
 * ActivateTouchInteractiveObject later acts on the mark. Seating switches gravity off, and the
 * GetOutOfSeat coroutine restores gravity and animation over several frames.
 */
#include "multiplayer/local_avatar/HumanoidBehaviours.h"

#include <string_view>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/poses/Pose.h"
#include "avatar/targets/HandTarget.h"
#include "core/GlobalInputController.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "interaction/movement/TeleportTarget.h"
#include "multiplayer/local_avatar/IxoHumanoidManger.h"
#include "venue/IxoSitInChair.h"
#include "venue/IxoSitInSofa.h"
#include "venue/RoomLoader.h"
#include "venue/WalkTowardPoint.h"
#include "venue/ui/CHWorldLookAtButton.h"
#include "venue/ui/CHWorldLookAtButton3D.h"
#include "venue/ui/HudPositionManager.h"
#include "venue/ui/Magnifier.h"
#include "venue/ui/MobileHUD.h"

VQ_DEFINE_TYPE(HumanoidBehaviours)

using Kardel::TeleportTarget;
using Kardel::Humanoid::HandTarget;
using Kardel::Humanoid::HumanoidControl;

namespace {

// Case-sensitive, and a match anywhere counts: "OfficeChair (3)" contains "Chair", "armchair" does
// not.
bool Contains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

// Raycast takes a mask of layers, not a layer number: LOOK_AT_UI is 28, so its mask is 1 << 28 and
// the ray tests that layer alone.
int LayerBit(HumanoidBehaviours::LookAtLayers layer) { return 1 << static_cast<int>(layer); }

// The name of the object's parent, empty at the top.
std::string_view ParentName(engine::GameObject* object) {
    engine::Transform* parent = object ? object->transform()->parent() : nullptr;
    // The view points into the parent object's own name, so use it at once and do not store it.
    return parent ? std::string_view(parent->gameObject()->name) : std::string_view();
}

// ActivateTouchInteractiveObject tests for the same three words, so a new kind of seat has to be
// added in both places.
bool IsSeatName(std::string_view name) {
    return Contains(name, "Chair") || Contains(name, "Sofa") || Contains(name, "Couch");
}

} // namespace

void HumanoidBehaviours::Register(engine::TypeInfo& type) {
    // Seats reach TeleportToSeat and TeleportToPodium through these strings, so a string must stay
    // as it is even if its C++ member is renamed.
    type.Method("TeleportToSeat", &HumanoidBehaviours::TeleportToSeat)
        .Method("TeleportToPodium", &HumanoidBehaviours::TeleportToPodium)
        .Method("TeleportOutOfSeat", &HumanoidBehaviours::TeleportOutOfSeat)
        .Method("SetMapActive", &HumanoidBehaviours::SetMapActive)
        .Method("ActivateTouchInteractiveObject", &HumanoidBehaviours::ActivateTouchInteractiveObject)
        .Method("ToggleFirstAndThirdPersonView", &HumanoidBehaviours::ToggleFirstAndThirdPersonView)
        .Method("ToggleCrosshair", &HumanoidBehaviours::ToggleCrosshair)
        .Method("Calibrate", &HumanoidBehaviours::Calibrate)
        .Field("tPose", &HumanoidBehaviours::tPose)
        .Field("isInSeat", &HumanoidBehaviours::isInSeat_)
        .Field("isInMeetingRoomSeat", &HumanoidBehaviours::isInMeetingRoomSeat_)
        .Field("thirdPersonCamera", &HumanoidBehaviours::thirdPersonCamera_)
        .Field("reticle", &HumanoidBehaviours::reticle)
        .Field("isMapOpen", &HumanoidBehaviours::isMapOpen)
        .Field("teleportHome", &HumanoidBehaviours::teleportHome_);
}

HumanoidBehaviours* HumanoidBehaviours::AddTo(engine::GameObject* humanoid, IxoHumanoidManger& registry) {
    if (!humanoid) return nullptr;
    // An existing component is reused, so a second call rewires it instead of adding another that
    // would cast its own gaze rays.
    auto* behaviours = humanoid->GetComponent<HumanoidBehaviours>();
    if (!behaviours) behaviours = humanoid->AddComponent<HumanoidBehaviours>();
    if (!behaviours) return nullptr;
    behaviours->registry_ = &registry;
    behaviours->wired_ = true;
    registry.humanoidBehaviours_ = behaviours;
    return behaviours;
}

void HumanoidBehaviours::RemapReferences(const engine::ObjectRemap& remap) {
    remap(chWorldLookAtButton), remap(chWorldLookAtButton3D), remap(touchInteractionTarget_), remap(magnifier);
    remap(tPose), remap(thirdPersonCamera_), remap(reticle), remap(registry_);
}

// A wired registry that is gone stays gone: no stand-in is made during teardown.
IxoHumanoidManger* HumanoidBehaviours::Manager() { return wired_ ? registry_.get() : IxoHumanoidManger::Instance(); }

HumanoidControl* HumanoidBehaviours::Humanoid() {
    IxoHumanoidManger* registry = Manager();
    return registry ? registry->humanoidControl_.get() : nullptr;
}

// ---- seats and podium ----

TeleportTarget* HumanoidBehaviours::SeatTarget(engine::GameObject* seat) {
    if (!seat || seat->transform()->childCount() == 0) return nullptr;
    // The teleport target is expected on the first child; a seat whose first child lacks one
    // yields null, which Seat reports as an error.
    return seat->transform()->GetChild(0)->GetComponent<TeleportTarget>();
}

// Finds both the target and the avatar before changing anything, so a false return leaves the
// avatar and isInSeat_ untouched.
bool HumanoidBehaviours::Seat(engine::GameObject* seat, const char* what) {
    TeleportTarget* target = SeatTarget(seat);
    if (!target) {
        engine::Debug::LogError(std::string("HumanoidBehaviours: the ") + what + " '" + (seat ? seat->name : "") +
                                "' has no teleport target on its first child");
        return false;
    }
    HumanoidControl* humanoid = Humanoid();
    if (!humanoid) {
        engine::Debug::LogError(std::string("HumanoidBehaviours: no local avatar to put on the ") + what);
        return false;
    }
    // Stays off while the avatar is seated; GetOutOfSeat turns it on again.
    humanoid->useGravity = false;
    target->IxoTeleportToPosition(humanoid);
    // Relative to the seat target the avatar hangs under at this moment.
    humanoid->transform()->SetLocalEulerAngles(kSeatedEulerAngles);
    humanoid->animatorEnabled = false;
    humanoid->pose = nullptr;
    // Must follow the rotation above: once the parent is reset, the same local angles would be
    // measured from a different parent.
    if (IxoHumanoidManger* registry = Manager()) registry->ResetHumanoidParent();
    isInSeat_ = true;
    return true;
}

void HumanoidBehaviours::TeleportToSeat(engine::GameObject* seat) {
    if (!Seat(seat, "seat")) return;
    IxoHumanoidManger* registry = Manager();
    // Gestures and phone HUD are both optional; without them the avatar is still seated.
    if (IHumanoidGestures* gestures = registry ? registry->humanoidGestures() : nullptr) gestures->DefaultPose();
    if (MobileHUD* hud = PhoneHud()) hud->ResetGestureIcons();
}

void HumanoidBehaviours::TeleportToPodium(engine::GameObject* podium) {
    if (!Seat(podium, "podium")) return;
    // Seat has just switched the animator off; the podium needs it running. isInSeat_ stays set,
    // so TeleportOutOfSeat also takes the avatar off the podium.
    if (HumanoidControl* humanoid = Humanoid()) humanoid->animatorEnabled = true;
    IxoHumanoidManger* registry = Manager();
    if (IHumanoidGestures* gestures = registry ? registry->humanoidGestures() : nullptr) gestures->DefaultPose();
}

void HumanoidBehaviours::TeleportOutOfSeat() {
    if (!isInSeat_) return;
    // Cleared before the coroutine starts, so a second call while it is still running returns
    // above and does not start another.
    isInSeat_ = false;
    StartCoroutine(GetOutOfSeat());
}

// One change per frame, the first in the frame of the call.
engine::Routine HumanoidBehaviours::GetOutOfSeat() {
    // Held as a Ref because the avatar may be destroyed between frames; each step tests it again.
    engine::Ref<HumanoidControl> humanoid(Humanoid());
    if (humanoid) humanoid->pose = tPose;
    co_yield nullptr;
    // The pose lasts one frame and is cleared before the animator returns, so the two changes do
    // not fall in the same frame.
    if (humanoid) humanoid->pose = nullptr;
    co_yield nullptr;
    if (humanoid) humanoid->animatorEnabled = true;
    co_yield nullptr;
    if (humanoid) humanoid->useGravity = true;
    co_yield nullptr;
    // Reached in the fifth frame, whereas isInSeat_ went false at the start; in between, the
    // meeting-room flag can still be true on its own.
    isInMeetingRoomSeat_ = false;
    IxoHumanoidManger* registry = Manager();
    if (IHumanoidGestures* gestures = registry ? registry->humanoidGestures() : nullptr) gestures->DefaultPose();
    if (humanoid) humanoid->Calibrate();
    if (teleportHome_) {
        // Reset before the lobby is asked for, so one request sends the avatar home once and the
        // next time it gets up it stays in its room.
        teleportHome_ = false;
        if (RoomLoader* loader = RoomLoader::Instance()) loader->LoadNewRoom(RoomLoader::ROOMS::LOBBY);
    }
}

void HumanoidBehaviours::ActivateTouchInteractiveObject() {
    if (engine::GameObject* target = touchInteractionTarget_.get()) {
        std::string_view parent = ParentName(target);
        if (Contains(parent, "Chair")) {
            if (auto* chair = target->GetComponent<IxoSitInChair>()) chair->TeleportToSeat();
        } else if (Contains(parent, "Sofa") || Contains(parent, "Couch")) {
            if (auto* sofa = target->GetComponent<IxoSitInSofa>()) sofa->TeleportToSeat();
        }
    }
    // Cleared whether or not a seat was taken, so each tap needs the gaze to have marked a seat
    // since the last one.
    touchInteractionTarget_ = nullptr;
}

// ---- views ----

engine::Camera* HumanoidBehaviours::thirdPersonCamera() { return thirdPersonCamera_.get(); }

void HumanoidBehaviours::ToggleFirstAndThirdPersonView(bool on) {
    if (thirdPersonCamera_) thirdPersonCamera_->SetEnabled(on);
}

void HumanoidBehaviours::ToggleCrosshair() {
    GlobalInputController* input = GlobalInputController::Instance();
    // Without an input controller the crosshair counts as off.
    if (reticle) reticle->SetActive(input && input->IsCrosshairOn());
}

void HumanoidBehaviours::Calibrate() {
    // The avatar's own component hears a request by name on its object too.
    if (HumanoidControl* humanoid = Humanoid()) humanoid->CalibrateByName();
    if (reticle) reticle->SetActive(true);
    IxoHumanoidManger* registry = Manager();
    if (!registry) return;
    // Either hand may be missing, or have no arm animator; the other is still handled.
    for (engine::Transform* hand : {registry->leftHandTarget(), registry->rightHandTarget()}) {
        HandTarget* target = hand ? hand->GetComponent<HandTarget>() : nullptr;
        if (target && target->armAnimator) target->armAnimator->enabled = true;
    }
}

// ---- map ----

MobileHUD* HumanoidBehaviours::PhoneHud() {
    // Looked up by name on each call and not kept, so callers must expect null whenever the HUD is
    // absent.
    engine::GameObject* object = engine::GameObject::Find(kMobileHudObject);
    return object ? object->GetComponent<MobileHUD>() : nullptr;
}

HudPositionManager* HumanoidBehaviours::ExpoMapPanel() {
    engine::GameObject* object = engine::GameObject::Find(kExpoRoomHudObject);
    HudPositionManager* panel = object ? object->GetComponent<HudPositionManager>() : nullptr;
    if (!panel) engine::Debug::LogWarning("HumanoidBehaviours: there is no map panel 'ExpoRoomHud'");
    return panel;
}

void HumanoidBehaviours::SetMapActive(bool open) {
    RoomLoader* loader = RoomLoader::Instance();
    // Applies to closing as well as opening: where the map is not allowed, isMapOpen and the HUD
    // keep their state.
    if (!loader || !loader->AllowMap()) return;
    isMapOpen = open;
    if (HudPositionManager* panel = ExpoMapPanel()) panel->SetActive(open);
    MobileHUD* hud = PhoneHud();
    if (!hud) return;
    if (open) {
        hud->ToggleGestures(true);
    } else {
        hud->ToggleGestures(false);
        hud->TurnIconOnOff(hud->mapIMG.get(), false);
        hud->ResetMapNodes();
    }
}

// The HUD's own map flag is left as it is: its next map press toggles from there.
void HumanoidBehaviours::CloseMapWhileWalking() {
    // Either kind of walking closes the map. Unlike SetMapActive, this path does not ask AllowMap,
    // so it closes an open map in whatever room the avatar walks.
    if (!isMapOpen || !(Ixo_OvrInputUtility::isAutomatedWalking || Ixo_OvrInputUtility::hasKeyboardInputWalking))
        return;
    if (HudPositionManager* panel = ExpoMapPanel()) panel->SetActive(false);
    isMapOpen = false;
    if (MobileHUD* hud = PhoneHud()) {
        hud->ToggleGestures(false);
        hud->TurnIconOnOff(hud->mapIMG.get(), false);
        hud->ResetMapNodes();
    }
}

// ---- gaze ----

void HumanoidBehaviours::Update() {
    CloseMapWhileWalking();
    CastGaze();
}

// The three rays share origin and direction but differ in reach and layer: 30 m for UI, 10 m for
// 3D, 15 m for magnifiers. Each mask holds one layer, so objects on other layers do not block the
// ray. The handlers must run on misses too, since null is how they learn that the gaze has left.
void HumanoidBehaviours::CastGaze() {
    IxoHumanoidManger* registry = Manager();
    engine::Transform* eye = registry ? registry->firstPersonCamera() : nullptr;
    if (!eye) return;
    const engine::Vector3 origin = eye->position();
    const engine::Vector3 forward = eye->forward();
    engine::RaycastHit hit;

    const bool uiHit =
        engine::Physics::Raycast(origin, forward, hit, kLookAtUIReach, LayerBit(LookAtLayers::LOOK_AT_UI));
    CheckForLookAtUIButtons(uiHit ? hit.collider->gameObject() : nullptr);

    const bool hit3D =
        engine::Physics::Raycast(origin, forward, hit, kLookAt3DReach, LayerBit(LookAtLayers::LOOK_AT_3D));
    CheckForLookAt3DButtons(hit3D ? hit.collider->gameObject() : nullptr);

    const bool magnifyHit =
        engine::Physics::Raycast(origin, forward, hit, kMagnifierReach, LayerBit(LookAtLayers::Magnify));
    // The three casts reuse hit, so its point belongs to a magnifier only when magnifyHit is true;
    // CheckForMagnifier reads it only with a non-null object.
    CheckForMagnifier(magnifyHit ? hit.collider->gameObject() : nullptr, hit.point);
}

void HumanoidBehaviours::CheckForLookAtUIButtons(engine::GameObject* hitObject) {
    IxoHumanoidManger* registry = Manager();
    IHumanoidMovement* movement = registry ? registry->humanoidMovement() : nullptr;
    if (hitObject) {
        // A hit on the layer without a button keeps the current one.
        auto* button = hitObject->GetComponent<CHWorldLookAtButton>();
        if (!button || button == chWorldLookAtButton.get()) return;
        // Going straight from button A to button B, A gets its exit and walking stops before B
        // gets its enter. Stopping afterwards could cancel a walk that B's enter had begun.
        if (chWorldLookAtButton) {
            chWorldLookAtButton->OnPointerExit();
            if (movement) movement->StopWalking();
        }
        chWorldLookAtButton = button;
        button->OnPointerEnter();
        return;
    }
    // With no current button a miss ends here, so StopWalking is not called on every frame in
    // which the gaze rests on nothing.
    if (!chWorldLookAtButton) return;
    chWorldLookAtButton->OnPointerExit();
    chWorldLookAtButton = nullptr;
    if (movement) movement->StopWalking();
}

void HumanoidBehaviours::CheckForWalkTargets(engine::GameObject* hitObject) {
    WalkTowardPoint* target = hitObject ? hitObject->GetComponent<WalkTowardPoint>() : nullptr;
    // Covers both an unchanged target and null after null, so enter and exit come once per change.
    // A hit without a walk target counts as looking away here, while the button handlers keep
    // their current button on such a hit.
    if (target == walkTowardPoint.get()) return;
    if (WalkTowardPoint* previous = walkTowardPoint.get()) previous->OnCursorExit();
    walkTowardPoint = target;
    if (target) target->OnCursorEnter();
}

void HumanoidBehaviours::CheckForLookAt3DButtons(engine::GameObject* hitObject) {
    // Done first, for hits and misses alike, because the early returns below would skip it.
    CheckForWalkTargets(hitObject);
    if (hitObject) {
        auto* button = hitObject->GetComponent<CHWorldLookAtButton3D>();
        // The current 3D button stays entered on such a hit; it is left only on a miss or when
        // another button is found.
        if (!button) {
            CheckForSeats(hitObject);
            return;
        }
        if (button == chWorldLookAtButton3D.get()) return;
        if (chWorldLookAtButton3D) chWorldLookAtButton3D->OnPointerExit();
        chWorldLookAtButton3D = button;
        button->OnPointerEnter();
        return;
    }
    if (!chWorldLookAtButton3D) return;
    chWorldLookAtButton3D->OnPointerExit();
    chWorldLookAtButton3D = nullptr;
}

void HumanoidBehaviours::CheckForSeats(engine::GameObject* hitObject) {
    // Marks the object that was hit, not its named parent, because the sit component is later
    // fetched from the marked object. Anything that is not a seat leaves the earlier mark in
    // place.
    if (hitObject && IsSeatName(ParentName(hitObject))) touchInteractionTarget_ = hitObject;
}

void HumanoidBehaviours::CheckForMagnifier(engine::GameObject* hitObject, const engine::Vector3& hitPoint) {
    IxoHumanoidManger* registry = Manager();
    IHumanoidMovement* movement = registry ? registry->humanoidMovement() : nullptr;
    if (hitObject) {
        auto* found = hitObject->GetComponent<Magnifier>();
        if (!found) return;
        if (found == magnifier.get()) {
            // Repeated each frame while the gaze stays on the same magnifier, passing on the new
            // hit point as the head moves.
            found->ActivateAndView(hitPoint);
            return;
        }
        // Moving straight to another magnifier closes the old one first; the interacting flag is
        // not dropped in between.
        if (magnifier) magnifier->DeActivate();
        magnifier = found;
        found->ActivateAndView(hitPoint);
        if (movement) movement->SetInteractingWithObject(true);
        return;
    }
    // Only the first miss after a magnifier gets past this, so the interacting flag is cleared
    // once and not on every empty frame.
    if (!magnifier) return;
    magnifier->DeActivate();
    magnifier = nullptr;
    if (movement) movement->SetInteractingWithObject(false);
}
