// Calibration: the trackers recentre, the tracking space ("Real World")
// moves so that the player's neck stands over the root, then player and
// avatar sizes are matched the way `scaling` says.
#include <cmath>
#include <sstream>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/EngineVRDevice.h"
#include "avatar/neighbours/Tracker.h"
#include "avatar/solvers/HeadMovements.h"
#include "avatar/targets/FootTarget.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Kardel::Humanoid {

using engine::Quaternion;
using engine::Vector3;

namespace {

// Heights up to this size are treated as zero and not divided by.
constexpr float kMinDivisor = 1e-4f;
// A body's neck stands at 7/8 of its height.
constexpr float kNeckRatio = 0.875f;

// Refuses zero, negative, infinite and NaN factors, which would flatten, mirror or ruin whatever
// is scaled by them.
bool UsableFactor(float s) { return std::isfinite(s) && s > 0.0f; }

std::string Text(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

engine::Camera* FirstPersonCamera(HeadTarget* head) {
    return head ? head->gameObject()->GetComponentInChildren<engine::Camera>(true) : nullptr;
}

} // namespace

void HumanoidControl::Calibrate() {
    engine::Debug::Log("Calibrate");
    for (auto& t : trackers()) t->Calibrate();
    // Comes after the trackers have recentred and before the sizes are matched, because both this
    // step and the scaling measure positions that the step before may have moved.
    if (startPosition == StartPosition::AvatarPosition) SetStartPosition();
    switch (scaling) {
    case ScalingType::SetHeightToAvatar:
        SetTrackingHeightToAvatar();
        break;
    case ScalingType::ScaleTrackingToAvatar:
        ScaleTrackingToAvatar();
        break;
    case ScalingType::ScaleAvatarToTracking:
        ScaleAvatarToTracking();
        break;
    case ScalingType::None:
        break;
    }
}

Vector3 HumanoidControl::PlayerNeckPosition() {
    engine::Camera* camera = FirstPersonCamera(headTarget.get());
    // Without a headset or camera the neck target serves instead, and failing that the root. With
    // the root, SetStartPosition shifts nothing and ScaleAvatarToTracking gets a height of 0,
    // which it refuses.
    if (EngineVRDevice::xrDevice() == EngineVRDevice::XRDeviceType::None || !camera) {
        engine::Transform* neck = headTarget ? headTarget->neck.target->transform.get() : nullptr;
        return neck ? neck->position() : transform()->position();
    }
    engine::Transform* c = camera->transform();
    // FirstPersonCamera finds a camera just for a head that is not null, so headTarget needs no
    // test of its own here.
    return HeadMovements::CalculateNeckPositionFromEyes(c->position(), c->rotation(), -headTarget->neck2eyes);
}

void HumanoidControl::SetStartPosition() {
    Vector3 d = PlayerNeckPosition() - transform()->position();
    // Undoes the level offset and leaves the height to the scaling step: a neck at (0.3, 1.5,
    // -0.2) from the root moves the tracking by (-0.3, 0, 0.2).
    AdjustTracking({-d.x, 0.0f, -d.z});
}

void HumanoidControl::SetTrackingHeightToAvatar() {
    if (!headTarget) return;
    const auto& neck = *headTarget->neck.target;
    float y;
    // A neck target with a position confidence above 0.2 is read directly. Otherwise the neck is
    // worked out from the head target and the length of the neck bone; without a head transform
    // nothing is adjusted.
    if (neck.transform && neck.confidence.position > 0.2f) {
        y = neck.transform->position().y;
    } else {
        engine::Transform* head = headTarget->head.target->transform.get();
        if (!head) return;
        y = HeadMovements::CalculateNeckPositionFromHead(head->position(), head->rotation(),
                                                         headTarget->neck.bone->length)
                .y;
    }
    // Shifts by what is missing: an avatar neck height of 1.5 against a neck measured 1.4 above
    // the root raises the tracking by 0.1.
    AdjustTrackingHeight(avatarNeckHeight - (y - transform()->position().y));
}

void HumanoidControl::AdjustTracking(const Vector3& translation) { AdjustTracking(translation, Quaternion::identity); }

void HumanoidControl::AdjustTracking(const Vector3& translation, const Quaternion& rotation) {
    for (auto& t : trackers()) t->AdjustTracking(translation, rotation);
}

void HumanoidControl::AdjustTrackingHeight(float deltaY) { AdjustTracking({0.0f, deltaY, 0.0f}); }

void HumanoidControl::ScaleTrackingToAvatar() {
    if (!headTarget) return;
    // The head target stands for the player's neck here.
    float worldScale = realWorld()->lossyScale().y;
    // Dividing by the current world scale gives the player's unscaled height: a head target 1.8
    // above the root at scale 1.2 means 1.5. For an avatar neck at 1.8 the factor is 1.2 again, so
    // a repeated call keeps the scale, where the undivided height would set it back to 1.
    float h = worldScale > kMinDivisor
                  ? (headTarget->transform()->position().y - transform()->position().y) / worldScale
                  : 0.0f;
    if (h <= kMinDivisor || !UsableFactor(avatarNeckHeight / h)) {
        engine::Debug::LogWarning("ScaleTrackingToAvatar skipped: player neck height " + Text(h) + " is unusable");
        return;
    }
    ScaleTracking(avatarNeckHeight / h);
}

// Replaces the local scale instead of multiplying it. The targets rig and the tracking space get
// the same factor, so that targets and tracked positions keep matching.
void HumanoidControl::ScaleTracking(float scaleFactor) {
    Vector3 s{scaleFactor, scaleFactor, scaleFactor};
    if (targetsRig) targetsRig->transform()->SetLocalScale(s);
    realWorld()->SetLocalScale(s);
}

void HumanoidControl::ScaleAvatarToTracking() {
    float d = PlayerNeckPosition().y - transform()->position().y;
    engine::Camera* camera = FirstPersonCamera(headTarget.get());
    float cameraHeight = camera ? camera->transform()->position().y : 0.0f;
    Vector3 n2e = headTarget ? headTarget->neck2eyes : Vector3::zero;
    engine::Debug::Log(Text(d) + " / " + Text(avatarNeckHeight) + " " + Text(cameraHeight) + " " + n2e.ToString());
    // The avatar's height is tested first, so the division on the right is not reached with a
    // height near zero.
    if (avatarNeckHeight <= kMinDivisor || !UsableFactor(d / avatarNeckHeight)) {
        engine::Debug::LogWarning("ScaleAvatarToTracking skipped: neck heights " + Text(d) + " / " +
                                  Text(avatarNeckHeight) + " give no scale");
        return;
    }
    // A player's neck at 1.4 and an avatar's at 1.6 give 0.875, which makes the avatar smaller.
    ScaleAvatar(d / avatarNeckHeight);
}

void HumanoidControl::ScaleAvatar(float scaleFactor) {
    if (!avatarRig) return;
    engine::Transform* rig = avatarRig->transform();
    // Read before the new scale is set, because the forearm lengths used below belong to this one.
    float previous = rig->localScale().x;
    Vector3 s{scaleFactor, scaleFactor, scaleFactor};
    rig->SetLocalScale(s);
    for (HandTarget* h : {leftHandTarget.get(), rightHandTarget.get()}) {
        if (!h) continue;
        engine::Transform* forearm = h->forearm.bone->transform.get();
        engine::Transform* hand = h->hand.bone->transform.get();
        if (!forearm || !hand) continue;
        Quaternion r = forearm->rotation() * h->forearm.bone->toTargetRotation;
        // The measured length is in the previous scale; placed unscaled times s.
        float length = previous > kMinDivisor ? h->forearm.bone->length / previous : h->forearm.bone->length;
        // A forearm measured as 0.3 at scale 1.2 is 0.25 unscaled, so a factor of 0.8 puts the
        // hand 0.2 from the forearm's position.
        hand->SetPosition(forearm->position() + r * h->outward * length * scaleFactor);
    }
    // A loop of its own, as the one above skips a side without a forearm, while its hand still has
    // to take the new scale.
    for (HandTarget* h : {leftHandTarget.get(), rightHandTarget.get()})
        if (h && h->hand.bone->transform) h->hand.bone->transform->SetLocalScale(s);
    CheckTargetRig(this);
    // The bones have changed place and size, so they are looked up again and the targets matched
    // to them anew.
    InitializeAvatar();
    // The soles scale with the avatar, or the feet look for the ground at the old height.
    for (FootTarget* f : {leftFootTarget.get(), rightFootTarget.get()})
        if (f) f->MeasureSoles();
}

void HumanoidControl::ScaleAvatarToHeight(float height) {
    // A height of zero or less is ignored without a log entry. A NaN passes this test and is
    // refused by UsableFactor in the next one.
    if (height <= 0.0f) return;
    if (avatarNeckHeight <= kMinDivisor || !UsableFactor(height * kNeckRatio / avatarNeckHeight)) {
        engine::Debug::LogWarning("ScaleAvatarToHeight skipped: avatar neck height " + Text(avatarNeckHeight) +
                                  " gives no scale");
        return;
    }
    // The body height is first turned into a neck height: 1.76 times 0.875 is 1.54, and over an
    // avatar neck height of 1.4 that gives a factor of 1.1.
    ScaleAvatar(height * kNeckRatio / avatarNeckHeight);
}

float HumanoidControl::GetBoneLength(engine::Transform* bone) {
    // The length runs to the single child. With no child there is no end point, and with several
    // it is not clear which one ends the bone, so both cases give 0.
    if (!bone || bone->childCount() != 1) return 0.0f;
    return Vector3::Distance(bone->position(), bone->GetChild(0)->position());
}

} // namespace Kardel::Humanoid
