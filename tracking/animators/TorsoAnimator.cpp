/*
 * Places and turns the hips target from the neck, the head and, when tracked, the hands. Update
 * saves the neck, hand and foot targets, moves the hips and then puts the saved poses back, since
 * targets parented to the hips would otherwise be carried along. The hips are placed before they
 * are turned, because the turn may use their new position and also lowers the rotation confidence
 * that decides whether they are placed. The saved poses are fields but matter only within one
 * Update.
 */
#include "tracking/animators/TorsoAnimator.h"

#include <cmath>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/solvers/TorsoMovements.h"
#include "avatar/targets/FootTarget.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "avatar/targets/HipsTarget.h"

namespace Kardel::Humanoid {

using engine::Quaternion;
using engine::Vector3;

namespace {
engine::Transform* NeckTarget(HumanoidControl* h) {
    return h->headTarget ? h->headTarget->neck.target->transform.get() : nullptr;
}
// Measured between the bones, not the targets, so it is the avatar's own length. A missing bone
// gives 0, which puts the hips at the neck point.
float NeckToHips(HumanoidControl* h) {
    engine::Transform* hips = h->hipsTarget->hips.bone->transform.get();
    engine::Transform* neck = h->headTarget ? h->headTarget->neck.bone->transform.get() : nullptr;
    return hips && neck ? Vector3::Distance(neck->position(), hips->position()) : 0.0f;
}
} // namespace

void TorsoAnimator::Start(HumanoidControl* h, engine::Transform* targetTransform) {
    TorsoSensor::Start(h, targetTransform);
    if (h && h->avatarRig && h->hipsTarget && h->hipsTarget->hips.bone->transform) torsoLength = NeckToHips(h);
}

void TorsoAnimator::Update() {
    HumanoidControl* h = humanoid.get();
    if (!h || !h->animatorEnabled || !enabled) return;
    // The methods below use the hips target and its bone without testing them again.
    if (!h->targetsRig || !h->avatarRig || !h->hipsTarget || !h->hipsTarget->hips.bone->transform) return;
    if (h->targetsRig->hasController() && h->targetsRig->GetCurrentAnimatorClipInfoCount(0) > 0) return;
    SetStatus(Tracker::Status::Tracking);
    // Must come before the hips are touched, and RestoreTargets after both hips steps. An early
    // return between them would leave the other targets displaced.
    StoreTargets();
    PlaceHips();
    TurnHips();
    RestoreTargets();
}

void TorsoAnimator::StoreTargets() {
    HumanoidControl* h = humanoid.get();
    if (engine::Transform* neck = NeckTarget(h)) {
        neckRotation = neck->rotation();
        neckPosition = neck->position();
    }
    if (h->leftHandTarget) {
        leftHandRotation = h->leftHandTarget->transform()->rotation();
        leftHandPosition = h->leftHandTarget->transform()->position();
    }
    if (h->rightHandTarget) {
        rightHandRotation = h->rightHandTarget->transform()->rotation();
        rightHandPosition = h->rightHandTarget->transform()->position();
    }
    if (h->leftFootTarget) {
        leftFootRotation = h->leftFootTarget->transform()->rotation();
        // The feet keep a local position but a world rotation: if their parent moves, they move
        // with it without turning. The neck and the hands return to their place in the world.
        leftFootPosition = h->leftFootTarget->transform()->localPosition();
    }
    if (h->rightFootTarget) {
        rightFootRotation = h->rightFootTarget->transform()->rotation();
        rightFootPosition = h->rightFootTarget->transform()->localPosition();
    }
}

void TorsoAnimator::RestoreTargets() {
    HumanoidControl* h = humanoid.get();
    if (engine::Transform* neck = NeckTarget(h)) {
        neck->SetRotation(neckRotation);
        neck->SetPosition(neckPosition);
    }
    if (h->leftHandTarget) {
        h->leftHandTarget->transform()->SetRotation(leftHandRotation);
        h->leftHandTarget->transform()->SetPosition(leftHandPosition);
    }
    if (h->rightHandTarget) {
        h->rightHandTarget->transform()->SetRotation(rightHandRotation);
        h->rightHandTarget->transform()->SetPosition(rightHandPosition);
    }
    if (h->leftFootTarget) {
        h->leftFootTarget->transform()->SetRotation(leftFootRotation);
        h->leftFootTarget->transform()->SetLocalPosition(leftFootPosition);
    }
    if (h->rightFootTarget) {
        h->rightFootTarget->transform()->SetRotation(rightFootRotation);
        h->rightFootTarget->transform()->SetLocalPosition(rightFootPosition);
    }
}

void TorsoAnimator::PlaceHips() {
    HumanoidControl* h = humanoid.get();
    HipsTarget* hipsTarget = h->hipsTarget.get();
    // Hips above this confidence are placed by something better. The 0.2 left by TurnHips stays
    // below the limit, so this animator does not lock itself out in the next frame.
    if (hipsTarget->hips.target->confidence.rotation > 0.25f) return;
    HeadTarget* head = h->headTarget.get();
    if (!head) return;
    engine::Transform* neck = NeckTarget(h);
    // A neck target with no position confidence is not used; the point is then worked out from the
    // head target, with the offset turned along with the head.
    const Vector3 neckPoint =
        neck && head->neck.target->confidence.position != 0.0f
            ? neck->position()
            : head->transform()->position() + head->transform()->rotation() * (head->neck2eyes - head->head2eyes);
    // Measured again each frame, so the value from Start does not outlive a change of the bones.
    torsoLength = NeckToHips(h);

    Quaternion bend = Quaternion::identity;
    FootTarget* foot = h->leftFootTarget.get();
    if (foot) {
        const float legLength = foot->upperLeg.bone->length + foot->lowerLeg.bone->length;
        // Without leg length there is nothing to crouch against.
        if (legLength > 0.0f) {
            const Vector3 local = h->transform()->InverseTransformPoint(hipsTarget->hips.bone->transform->position());
            const float height = std::abs(local.y);
            // The share of the leg length still left under the hips. A height of 0.5 with a sole
            // of 0.05 and legs of 0.9 gives 0.5 and so a bend of 30 degrees; at full leg length or
            // above it is held at 1, for no bend. The bend moves the hips backwards from below the
            // neck.
            float r = (height - foot->soleThicknessFoot) / legLength;
            if (r > 1.0f) r = 1.0f;
            bend = Quaternion::AngleAxis((1.0f - r) * 60.0f, hipsTarget->transform()->right());
        }
    }
    hipsTarget->transform()->SetPosition(neckPoint + bend * (-h->up() * torsoLength));
    hipsTarget->hips.target->confidence.position = 0.2f;
    // The neck must be at the point the hips hang from when TurnHips reads its position.
    if (neck) neck->SetPosition(neckPoint);
}

Quaternion TorsoAnimator::HeadFacing(HumanoidControl* h) {
    const Vector3 up = h->up();
    Quaternion headRotation = h->headTarget && h->headTarget->head.bone->transform
                                  ? h->headTarget->head.bone->targetRotation()
                                  : (h->headTarget ? h->headTarget->transform()->rotation() : Quaternion::identity);
    // Takes out nodding and tilting by turning the head's up onto the avatar's up, so that only
    // the heading is left.
    headRotation = Quaternion::FromToRotation(headRotation * Vector3::up, up) * headRotation;
    const Vector3 d = headRotation * Vector3::forward;
    // LookRotation keeps its first argument exact and the second only as near as it can, so up
    // goes first. The quarter turn about x then brings the avatar's up to the y axis and the
    // heading to z.
    return Quaternion::LookRotation(up, -d) * Quaternion::AngleAxis(90.0f, Vector3::right);
}

void TorsoAnimator::TurnHips() {
    HumanoidControl* h = humanoid.get();
    HipsTarget* hipsTarget = h->hipsTarget.get();
    auto& confidence = hipsTarget->hips.target->confidence;
    if (confidence.rotation < 0.5f) {
        engine::Transform* t = hipsTarget->transform();
        switch (bodyRotation) {
        case BodyRotation::HeadRotation:
            t->SetRotation(HeadFacing(h));
            break;
        case BodyRotation::NoRotation:
            break;
        // Also reached with the unset value 0. Both hands must be above 0.5, so hands posed at 0.2
        // by an animator do not steer the hips and the head decides alone.
        default: {
            const bool handsTracked = h->leftHandTarget && h->rightHandTarget &&
                                      h->leftHandTarget->hand.target->confidence.rotation > 0.5f &&
                                      h->rightHandTarget->hand.target->confidence.rotation > 0.5f;
            if (handsTracked && h->headTarget) {
                // A missing foot is replaced by the position of the hips, and so is a missing neck
                // below, so the calculation still gets a point for each.
                const Vector3 lf = h->leftFootTarget ? h->leftFootTarget->transform()->position() : t->position();
                const Vector3 rf = h->rightFootTarget ? h->rightFootTarget->transform()->position() : t->position();
                t->SetRotation(TorsoMovements::CalculateHipsRotation(
                    t->position(), t->rotation(), h->leftHandTarget->transform()->rotation(),
                    h->rightHandTarget->transform()->rotation(), lf, rf, h->headTarget->transform()->rotation(),
                    NeckTarget(h) ? NeckTarget(h)->position() : t->position()));
            } else {
                t->SetRotation(HeadFacing(h));
            }
        }
        }
    }
    confidence.rotation = 0.2f;
}

} // namespace Kardel::Humanoid
