/*
 * Places a hand target when no controller drives the rig. Start measures the offset from the
 * opposite foot to the idle hand, and Update then chooses between a swing that follows that foot
 * and a still pose beside the hips. Both write straight to the hand target and mark it with a
 * confidence of 0.2.
 */
#include "tracking/animators/ArmAnimator.h"

#include <cmath>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/FootTarget.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "avatar/targets/HipsTarget.h"

namespace Kardel::Humanoid {

using engine::Quaternion;
using engine::Vector3;

namespace {
// The arm swings with the leg of the other side, as in a natural walk.
FootTarget* OppositeFoot(HumanoidControl* h, bool isLeft) {
    return isLeft ? h->rightFootTarget.get() : h->leftFootTarget.get();
}
} // namespace

void ArmAnimator::Start(HumanoidControl* h, engine::Transform* targetTransform) {
    ArmSensor::Start(h, targetTransform);
    HandTarget* t = handTarget();
    // IdleHandPosition below uses the humanoid and the hand target without checking them, so this
    // test and the base start must come before it.
    if (!h || !t) return;
    handBaseRotation = t->isLeft ? Quaternion::Euler(-25.0f, 0.0f, 90.0f) : Quaternion::Euler(-25.0f, 0.0f, -90.0f);
    engine::Transform* root = h->transform();
    const Vector3 idle = IdleHandPosition(root->rotation());
    FootTarget* opposite = OppositeFoot(h, t->isLeft);
    // Both foot bones are required even though one is used; otherwise the root's position stands
    // in for the foot.
    const bool bothFeet = h->leftFootTarget && h->rightFootTarget && h->leftFootTarget->foot.bone->transform &&
                          h->rightFootTarget->foot.bone->transform;
    const Vector3 foot = bothFeet ? opposite->foot.bone->transform->position() : root->position();
    // Stored in the root's own frame, so it holds whichever way the avatar later faces. The hand
    // is set 5 cm further forward than its idle place.
    foot2hand = Quaternion::Inverse(root->rotation()) * (idle - foot) + Vector3{0.0f, 0.0f, 0.05f};
}

void ArmAnimator::Update() {
    HumanoidControl* h = humanoid.get();
    if (!h || !h->animatorEnabled || !enabled) return;
    if (h->targetsRig && h->targetsRig->hasController()) return;
    HandTarget* t = handTarget();
    if (!t || !t->hand.bone->transform || !t->upperArm.bone->transform) return;
    if (armSwing)
        ArmSwing();
    else
        IdlePose();
}

Vector3 ArmAnimator::IdleHandPosition(const Quaternion& rotation) const {
    HumanoidControl* h = humanoid.get();
    HandTarget* t = handTarget();
    float hipWidth = 0.4f;
    if (h->leftFootTarget && h->rightFootTarget && h->leftFootTarget->upperLeg.bone->transform &&
        h->rightFootTarget->upperLeg.bone->transform)
        hipWidth = Vector3::Distance(h->leftFootTarget->upperLeg.bone->transform->position(),
                                     h->rightFootTarget->upperLeg.bone->transform->position());
    HandTarget* other = t->isLeft ? h->rightHandTarget.get() : h->leftHandTarget.get();
    // The midpoint between the upper arms is preferred, with the neck as the fallback, so x below
    // is measured from the body's middle.
    Vector3 shoulder;
    if (t->upperArm.bone->transform && other && other->upperArm.bone->transform)
        shoulder = (t->upperArm.bone->transform->position() + other->upperArm.bone->transform->position()) * 0.5f;
    else if (h->headTarget && h->headTarget->neck.target->transform)
        shoulder = h->headTarget->neck.target->transform->position();
    // With the default hip width of 0.4 the hand hangs 0.2 + 0.15 = 0.35 to the side, negated for
    // the left. Bones of 0.3 and 0.25 put it 0.5 below the shoulders, 5 cm short of a straight
    // arm.
    float x = 0.5f * hipWidth + 0.15f;
    if (t->isLeft) x = -x;
    const float y = -(t->upperArm.bone->length + t->forearm.bone->length - 0.05f);
    return shoulder + rotation * Vector3{x, y, 0.0f};
}

void ArmAnimator::IdlePose() {
    HumanoidControl* h = humanoid.get();
    HandTarget* t = handTarget();
    engine::Transform* root = h->transform();
    float yaw = 0.0f;
    // Only the hips' yaw relative to the root is kept, so leaning hips turn the hands around the
    // body without tilting the pose.
    if (h->hipsTarget && h->hipsTarget->hips.bone->transform)
        yaw = (Quaternion::Inverse(root->rotation()) * h->hipsTarget->hips.bone->targetRotation()).eulerAngles().y;
    const Quaternion r = root->rotation() * Quaternion::AngleAxis(yaw, Vector3::up);
    t->transform()->SetPosition(IdleHandPosition(r));
    const bool forearmTrusted = t->forearm.target->confidence.rotation > 0.2f && t->forearm.bone->transform;
    t->transform()->SetRotation(r * (forearmTrusted ? t->forearm.bone->targetRotation() : handBaseRotation));
    t->hand.target->confidence.position = 0.2f;
    t->hand.target->confidence.rotation = 0.2f;
}

void ArmAnimator::ArmSwing() {
    HumanoidControl* h = humanoid.get();
    HandTarget* t = handTarget();
    FootTarget* foot = OppositeFoot(h, t->isLeft);
    // Without the foot or the hips the target and its confidences keep their previous values.
    if (!foot || !h->hipsTarget) return;
    engine::Transform* root = h->transform();
    engine::Transform* hips = h->hipsTarget->transform();
    const Vector3 footPosition = foot->transform()->position();
    const float ahead = hips->InverseTransformPoint(footPosition).z;
    const Quaternion hipsRotation =
        h->hipsTarget->hips.bone->transform ? h->hipsTarget->hips.bone->targetRotation() : hips->rotation();
    // The foot's offset from the root, seen from the hips, plus the measured foot-to-hand offset.
    // Only x and z are used; the height is worked out separately below.
    const Vector3 v = Quaternion::Inverse(hipsRotation) * (footPosition - root->position()) + foot2hand;
    if (t->forearm.bone->transform) t->transform()->SetRotation(t->forearm.bone->targetRotation());
    t->hand.target->confidence.rotation = 0.2f;
    // The absolute value lifts the hand at both ends of the swing: a foot 0.4 ahead gives 0.12,
    // and one 0.4 behind gives 0.08, before the root's height is taken off.
    t->transform()->SetPosition(
        hips->TransformPoint(Vector3{v.x, std::fabs(ahead * 0.25f + 0.02f) - root->position().y, v.z}));
    t->hand.target->confidence.position = 0.2f;
}

} // namespace Kardel::Humanoid
