/*
 * Solves one arm per frame. Update first estimates a poorly tracked hand target from the hand or
 * forearm rotation, then chooses by confidence between an inverse solve from the hand, a solve
 * from the forearm target and a plain copy of the target rotations. The inverse solve works from
 * the shoulder outwards, because each joint is aimed from where the previous one left it, and the
 * reach-limited stretchless target is refreshed in between. While physics owns the hand, its bone
 * is an input that the arm follows. The static-style helpers near the end do the same geometry on
 * bare positions.
 */
#include "avatar/solvers/ArmMovements.h"

#include <cmath>
#include <cstdio>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HipsTarget.h"
#include "engine/core/Debug.h"
#include "engine/math/Mathf.h"

namespace Kardel::Humanoid {

using engine::Quaternion;
using engine::Vector3;

namespace {
// +90 for the left arm, -90 for the right.
float S(bool isLeft) { return isLeft ? 90.0f : -90.0f; }
float S(const HandTarget* h) { return S(h->isLeft); }

// While hand physics drives the hand: physics on and no kinematic hand body.
bool PhysicsOwnsHand(const HandTarget* h) {
    return h->humanoid && h->humanoid->physics && (!h->handRigidbody || !h->handRigidbody->isKinematic());
}
} // namespace

// ---- per frame ----

void ArmMovements::Update(HandTarget* h) {
    // The solvers below use the hand bone's transform without testing it, so this check is their
    // precondition.
    if (!h || !h->hand.bone->transform) return;
    const Tracking::Confidence& hc = h->hand.target->confidence;
    const Tracking::Confidence& fc = h->forearm.target->confidence;
    float fp = fc.position, fr = fc.rotation, ur = h->upperArm.target->confidence.rotation;
    engine::Transform* ht = h->hand.target->transform.get();
    engine::Transform* ft = h->forearm.target->transform.get();
    // The estimates run from best to weakest source. A fully tracked forearm puts the hand at its
    // far end; two good rotations extend the forearm bone; a single good rotation needs an elbow
    // guessed from the hips. With none of these the target stays where it is.
    if (ht && hc.position <= 0.21f) {
        if (fp > 0.9f && fr >= 0.9f && ft)
            ht->SetPosition(ft->TransformPoint(h->outward * h->forearm.bone->length));
        else if (fr >= 0.9f && hc.rotation >= 0.9f && ft)
            ht->SetPosition(CalculateHandPositionFromForearmRotation(h, ft->rotation()));
        else if (hc.rotation >= 0.9f)
            ht->SetPosition(CalculateHandPosition(h));
        else if (fr >= 0.9f && ft)
            ht->SetPosition(CalculateHandPositionFromForearm(h, ft->rotation()));
    }
    // A hand without a usable rotation is held straight in line with the forearm.
    if (ht && ft && hc.rotation <= 0.21f && fr >= 0.9f) ht->SetRotation(ft->rotation());

    // The remembered local rotations and the log flag belong to this arm, so the solve has to run
    // on the hand's own instance.
    ArmMovements& m = h->armMovements;
    float hp = hc.position;
    HumanoidControl* humanoid = h->humanoid.get();
    bool animated = humanoid && humanoid->targetsRig && humanoid->targetsRig->hasController();
    bool fallback = false;
    // An animated rig supplies the targets when the hand has no tracked position. Otherwise the
    // best source wins: hand 0.9 with both rotations at 0.5 solves from the hand, while hand 0.2,
    // forearm rotation 0.95, forearm position 0 and upper arm 0.5 solves from the forearm. The
    // hand comparisons include equality, so an arm with all confidences at 0 and no controller
    // still gets the inverse solve.
    if (animated && hp == 0.0f)
        m.FullForwardKinematics(h);
    else if (hp >= fr && hp >= ur)
        m.FullInverseKinematics(h, h->rotationSpeedLimitation);
    else if (fr >= 0.9f && fp >= 0.9f)
        m.FullInverseKinematics(h, h->rotationSpeedLimitation);
    else if (fp > ur || fr > ur)
        m.ForearmForwardKinematics(h);
    else {
        // Reached when the upper arm rotation is the best source, for example 0.9 against a hand
        // at 0.2 and a forearm at 0.5. The flag limits the log to the first frame of an unbroken
        // run of such frames; a frame that takes another branch rearms it.
        fallback = true;
        if (!m.fallbackLogged_) {
            char line[64];
            std::snprintf(line, sizeof line, "%g %g", fp, ur);
            engine::Debug::Log(line);
        }
        m.FullForwardKinematics(h);
    }
    m.fallbackLogged_ = fallback;
}

void ArmMovements::FullInverseKinematics(HandTarget* h, bool speedLimitation) {
    // Called for its side effect: it moves the hand bone to the solve position, which the shoulder
    // step reads when it turns toward the hand.
    NaturalHandPosition(h);
    Quaternion handRotation = NaturalHandRotation(h);
    if (h->shoulder.target->transform)
        h->shoulder.SetBoneRotation(NaturalShoulderOrientation(h, lastLocalShoulderRotation));
    // Turning the shoulder moves the upper arm joint, so the reachable point is worked out again
    // and the hand position read anew before the arm is aimed.
    CalculateStretchlessTarget(h);
    Vector3 handPosition = NaturalHandPosition(h);
    if (!h->upperArm.target->transform) return;
    Quaternion upperArmRotation = NaturalUpperArmOrientation(h, handPosition, handRotation, speedLimitation);
    // Must be set before the forearm is solved, since the forearm takes part of its roll from the
    // upper arm bone's rotation.
    h->upperArm.SetBoneRotation(upperArmRotation);
    if (!h->forearm.target->transform) return;
    Quaternion forearmRotation = NaturalForearmOrientation(h, upperArmRotation, handPosition, speedLimitation);
    h->forearm.SetBoneRotation(forearmRotation);
    // The arm has been aimed at the physics-driven hand; writing the hand bone here would fight
    // the simulation.
    if (PhysicsOwnsHand(h)) return;
    engine::Transform* handBone = h->hand.bone->transform.get();
    if (h->forearm.bone->transform) {
        // With a stretchless target the hand sits at the forearm's end, so the limb keeps its
        // length. Without one it goes to the solve position, whether or not the forearm reaches
        // it.
        h->hand.SetBoneRotation(CalculateHandOrientation(h));
        if (h->stretchlessTarget)
            PlaceHandOnForearm(h, forearmRotation);
        else
            handBone->SetPosition(handPosition);
    } else if (engine::Transform* ht = h->hand.target->transform.get()) {
        // With no forearm bone to attach to, the hand goes straight to its target. toBoneRotation
        // turns the target's axes into the bone's, which is needed wherever a bone transform is
        // written directly.
        handBone->SetPositionAndRotation(ht->position(), ht->rotation() * h->hand.target->toBoneRotation);
    }
}

void ArmMovements::FullForwardKinematics(HandTarget* h) {
    if (PhysicsOwnsHand(h)) FullInverseKinematics(h, true);
    for (HumanoidTarget::TargetedBone* b : {static_cast<HumanoidTarget::TargetedBone*>(&h->shoulder),
                                            static_cast<HumanoidTarget::TargetedBone*>(&h->upperArm),
                                            static_cast<HumanoidTarget::TargetedBone*>(&h->forearm)})
        if (engine::Transform* t = b->target->transform.get()) b->SetBoneRotation(t->rotation());
    // Measured from the upper arm joint, hence after the shoulder has been turned.
    CalculateStretchlessTarget(h);
    if (PhysicsOwnsHand(h)) return;
    engine::Transform* ht = h->hand.target->transform.get();
    engine::Transform* ft = h->forearm.target->transform.get();
    if (ht) h->hand.bone->transform->SetRotation(ht->rotation() * h->hand.target->toBoneRotation);
    // The hand's position comes from the forearm and its length, not from the hand target, so a
    // target farther away cannot pull the wrist off.
    if (ft) PlaceHandOnForearm(h, ft->rotation());
}

// Trusts the forearm target: the upper arm is aimed from its joint at that target with the
// forearm's up direction, and the forearm copies its rotation. Neither joint limits nor a speed
// limit are applied on this path.
void ArmMovements::ForearmForwardKinematics(HandTarget* h) {
    engine::Transform* ft = h->forearm.target->transform.get();
    engine::Transform* ub = h->upperArm.bone->transform.get();
    engine::Transform* fb = h->forearm.bone->transform.get();
    if (!ft) return;
    if (ub)
        ub->SetRotation(
            CalculateUpperArmRotation(ub->position(), ft->rotation() * Vector3::up, ft->position(), h->isLeft) *
            h->upperArm.target->toBoneRotation);
    if (fb) fb->SetRotation(ft->rotation() * h->forearm.target->toBoneRotation);
    CalculateStretchlessTarget(h);
    if (PhysicsOwnsHand(h) || !fb) return;
    engine::Transform* ht = h->hand.target->transform.get();
    // Even a weak hand rotation, above 0.1, is preferred to the forearm's; below that the hand
    // follows the forearm straight. The position starts from the forearm bone rather than its
    // target, so the hand stays attached when the two differ.
    Quaternion source = ht && h->hand.target->confidence.rotation > 0.1f ? ht->rotation() : ft->rotation();
    h->hand.bone->transform->SetPositionAndRotation(fb->position() +
                                                        ft->rotation() * h->outward * h->forearm.bone->length,
                                                    source * h->hand.target->toBoneRotation);
}

// ---- hand ----

Vector3 ArmMovements::GetHandPosition(HandTarget* h) {
    // A hand driven by physics, or one without a stretchless target, is solved from where its bone
    // is now. Otherwise the aim is the stretchless target, which CalculateStretchlessTarget keeps
    // within reach.
    if (PhysicsOwnsHand(h) || !h->stretchlessTarget) return h->hand.bone->transform->position();
    if (h->stretchlessTarget) return h->stretchlessTarget->position();
    if (engine::Transform* ht = h->hand.target->transform.get()) return ht->position();
    return Vector3::zero;
}

// Returns the position unchanged but also writes it to the hand bone, so NaturalHandPosition is
// not a mere query.
Vector3 ArmMovements::HandLimitations(HandTarget* h, const Vector3& position) {
    h->hand.bone->transform->SetPosition(position);
    return position;
}

Vector3 ArmMovements::NaturalHandPosition(HandTarget* h) { return HandLimitations(h, GetHandPosition(h)); }

Quaternion ArmMovements::NaturalHandRotation(HandTarget* h) {
    return HandRotationLimitations(h, h->hand.bone->targetRotation());
}

// The two rotations have no influence; the result comes from the targets alone.
Quaternion ArmMovements::CalculateHandOrientation(HandTarget* h, const Quaternion&, const Quaternion&) {
    return CalculateHandOrientation(h);
}

Quaternion ArmMovements::CalculateHandOrientation(HandTarget* h) {
    engine::Transform* ht = h->hand.target->transform.get();
    engine::Transform* ft = h->forearm.target->transform.get();
    const Tracking::Confidence& c = h->hand.target->confidence;
    Quaternion r = ht ? ht->rotation() : h->hand.bone->targetRotation();
    // Position tracked but rotation not, such as 0.9 against 0.2: the hand points from the forearm
    // target to the hand target and borrows its up direction from the forearm bone.
    if (ht && ft && c.position > 0.5f && c.rotation < 0.5f)
        r = Quaternion::LookRotation(ht->position() - ft->position(), h->forearm.bone->targetRotation() * Vector3::up) *
            Quaternion::AngleAxis(S(h), Vector3::up);
    if (h->hand.bone->jointLimitations) r = LimitAngle(&h->hand, lastLocalHandRotation, r);
    return r;
}

// Reads the forearm bone's present position, so it has to run after the shoulder, upper arm and
// forearm have been turned.
void ArmMovements::PlaceHandOnForearm(HandTarget* h, const Quaternion& forearmRotation) {
    engine::Transform* fb = h->forearm.bone->transform.get();
    if (!fb) return;
    h->hand.bone->transform->SetPosition(fb->position() + forearmRotation * h->outward * h->forearm.bone->length);
}

// ---- untracked hand estimates ----

Vector3 ArmMovements::CalculateHandPosition(HandTarget* h) {
    HumanoidControl* humanoid = h->humanoid.get();
    HipsTarget* hips = humanoid ? humanoid->hipsTarget.get() : nullptr;
    engine::Transform* ft = h->forearm.target->transform.get();
    engine::Transform* ht = h->hand.target->transform.get();
    if (!hips || !hips->hips.bone->transform || !ht) return ht ? ht->position() : Vector3::zero;
    // When Update calls this, a forearm target that exists has a rotation confidence below 0.9
    // while the hand has at least 0.9, so the hand's rotation is used. The forearm wins ties for
    // other callers.
    bool useForearm = ft && h->forearm.target->confidence.rotation >= h->hand.target->confidence.rotation;
    return CalculateHandPositionFromForearm(h, useForearm ? ft->rotation() : ht->rotation());
}

Vector3 ArmMovements::CalculateHandPositionFromForearm(HandTarget* h, const Quaternion& source) {
    HumanoidControl* humanoid = h->humanoid.get();
    HipsTarget* hips = humanoid ? humanoid->hipsTarget.get() : nullptr;
    engine::Transform* ht = h->hand.target->transform.get();
    if (!hips || !hips->hips.bone->transform) return ht ? ht->position() : Vector3::zero;
    engine::Transform* ht_hips = hips->transform();
    Quaternion y = Quaternion::AngleAxis(ht_hips->eulerAngles().y, humanoid->up());
    // A guessed elbow: 0.25 to the arm's side of the hips, 0.15 above and 0.05 behind. It turns
    // with the hips' heading only, so leaning hips do not swing it.
    Vector3 e = hips->hips.bone->transform->position() + y * Vector3(h->isLeft ? -0.25f : 0.25f, 0.15f, -0.05f);
    // Arm rotations carry the quarter turn from S; undoing it makes z point along the forearm,
    // which gives its direction in hips space below.
    Quaternion r = source * Quaternion::Euler(0, -S(h), 0);
    Vector3 d = ht_hips->InverseTransformDirection(r * Vector3::forward);
    // The guessed elbow moves forward and up with the forearm's direction. For d.x -0.2 and d.y
    // 0.1 the factor is 0.1 + 0.6 = 0.7, or 0.105 forward, and the next step adds 0.02 upward.
    if (d.x < 0.0f || d.y > 0.0f) e = e + (y * Vector3::forward) * engine::Mathf::Lerp(0.0f, 0.15f, d.y - 3.0f * d.x);
    if (d.y > 0.0f) e = e + (y * Vector3::up) * engine::Mathf::Lerp(0.0f, 0.2f, d.y);
    // Keeps the forearm from pointing backwards: a direction of (0.8, 0, -0.6) becomes (0.8, 0,
    // 0.2), so the estimated hand lies ahead of the guessed elbow.
    if (d.z < 0.2f) {
        d.z = 0.2f;
        r = Quaternion::LookRotation(ht_hips->TransformDirection(d), r * Vector3::up);
    }
    return e + (r * Vector3::forward) * h->forearm.bone->length;
}

// Starts from the forearm bone as the previous solve left it, because Update estimates the hand
// before it moves the arm.
Vector3 ArmMovements::CalculateHandPositionFromForearmRotation(HandTarget* h, const Quaternion& forearmRotation) {
    engine::Transform* fb = h->forearm.bone->transform.get();
    Vector3 from = fb ? fb->position() : Vector3::zero;
    return from + (forearmRotation * Vector3::forward) * h->forearm.bone->length;
}

// ---- shoulder and reach ----

Quaternion ArmMovements::NaturalShoulderOrientation(HandTarget* h, Quaternion& last) {
    HumanoidTarget::TargetedBone& s = h->shoulder;
    if (s.target->confidence.rotation > 0.5f)
        if (engine::Transform* st = s.target->transform.get()) return st->rotation();
    engine::Transform* sb = s.bone->transform.get();
    HumanoidControl* humanoid = h->humanoid.get();
    HipsTarget* hips = humanoid ? humanoid->hipsTarget.get() : nullptr;
    if (!sb || !hips) return s.bone->targetRotation();
    // Without a chest bone the torso keeps the hips' forward direction but takes its up from the
    // humanoid.
    Quaternion torso =
        hips->chest.bone->transform
            ? hips->chest.bone->targetRotation()
            : Quaternion::LookRotation(hips->hips.bone->targetRotation() * Vector3::forward, humanoid->up());
    // The shoulder's end in its rest pose, not its present one. The excess reach therefore does
    // not depend on how far the shoulder is already raised, which would feed back into the next
    // frame.
    Vector3 tip = sb->position() + (torso * s.target->baseRotation) * h->outward * s.bone->length;
    engine::Transform* ht = h->hand.target->transform.get();
    Vector3 handTargetPosition = ht ? ht->position() : h->hand.bone->transform->position();
    float excess =
        Vector3::Distance(tip, handTargetPosition) - (h->upperArm.bone->length + h->forearm.bone->length) - 0.03f;
    Quaternion rest = torso * s.bone->baseRotation;
    Quaternion r;
    // Beyond reach the shoulder turns toward the hand, within reach it eases back to rest. With
    // the tip 0.65 from the hand and arm bones of 0.30 and 0.27, the excess is 0.05 and the
    // shoulder turns 0.2 of the way from rest. At -0.04 it moves 0.4 of the way from its present
    // rotation to rest.
    if (excess > 0.0f) {
        Quaternion towardHand = Quaternion::LookRotation(h->hand.bone->transform->position() - sb->position()) *
                                Quaternion::AngleAxis(S(h), Vector3::up);
        r = Quaternion::Slerp(rest, towardHand, 4.0f * excess);
    } else if (excess < 0.0f) {
        r = Quaternion::Slerp(s.bone->targetRotation(), rest, -10.0f * excess);
    } else {
        r = s.bone->targetRotation();
    }
    if (s.bone->jointLimitations) r = LimitAngle(&s, last, r);
    return r;
}

void ArmMovements::CalculateStretchlessTarget(HandTarget* h) {
    engine::Transform* st = h->stretchlessTarget.get();
    if (!st) return;
    engine::Transform* ub = h->upperArm.bone->transform.get();
    engine::Transform* ht = h->hand.target->transform.get();
    if (ub && h->forearm.bone->transform && ht) {
        Vector3 v = ht->position() - ub->position();
        float length = h->upperArm.bone->length + h->forearm.bone->length;
        // Pulls an unreachable target back along the line from the upper arm: bones of 0.30 and
        // 0.27 with a target 0.70 away give a point at 0.57. A target within reach puts the point
        // back on its parent's origin.
        if (v.magnitude() > length) {
            st->SetPosition(ub->position() + v.normalized() * length);
            return;
        }
    }
    st->SetLocalPosition(Vector3::zero);
}

// ---- upper arm and forearm ----

Quaternion ArmMovements::NaturalUpperArmOrientation(HandTarget* h, const Vector3& handPosition,
                                                    const Quaternion& handOrientation, bool speedLimitation) {
    Quaternion current = h->upperArm.bone->targetRotation();
    Quaternion r = CalculateUpperArmRotation(h, handPosition, handOrientation);
    // Applied after the joint limits, and from the bone's rotation before this solve.
    if (speedLimitation) r = LimitRotationSpeed(current, r);
    return r;
}

Quaternion ArmMovements::CalculateUpperArmRotation(HandTarget* h, const Vector3& handPosition,
                                                   const Quaternion& handRotation) {
    return CalculateUpperArmRotation2(h, CalculateElbowAxis(h, handPosition, handRotation), handPosition);
}

// Gives the up direction that decides where the elbow points, worked out in a frame facing along
// the hips. It averages the hand's up with a fixed diagonal, outward and up, so turning the hand
// swings the elbow only partly.
Vector3 ArmMovements::CalculateElbowAxis(HandTarget* h, const Vector3& handPosition, const Quaternion& handRotation) {
    HumanoidControl* humanoid = h->humanoid.get();
    HipsTarget* hips = humanoid ? humanoid->hipsTarget.get() : nullptr;
    engine::Transform* hipsTarget = hips ? hips->hips.target->transform.get() : nullptr;
    Vector3 up = humanoid ? humanoid->up() : Vector3::up;
    Quaternion hf = Quaternion::LookRotation(hipsTarget ? hipsTarget->forward() : Vector3::forward, up);
    Quaternion inv = Quaternion::Inverse(hf);
    Vector3 handUp = (inv * handRotation) * Vector3::up;
    Vector3 side = ((h->isLeft ? Vector3::left : Vector3::right) + Vector3::up).normalized();
    Vector3 axis = (handUp + side) / 2.0f;
    engine::Transform* ub = h->upperArm.bone->transform.get();
    Vector3 l = inv * (handPosition - (ub ? ub->position() : handPosition));
    float z = axis.z;
    // A hand crossing to the other side of the body tips the axis forward: for the right arm, 0.02
    // across adds 0.2, which the clamp cuts to 0.1 when z was 0.
    if (h->isLeft && l.x > 0.0f) z += 10.0f * l.x;
    if (!h->isLeft && l.x < 0.0f) z += -10.0f * l.x;
    float y = axis.y;
    if (l.y > 0.0f) y += 10.0f * l.y;
    // y stays above 0 so that the axis cannot turn over and flip the elbow. A raised hand drives
    // it up: 0.85 with the hand 0.05 above the upper arm joint gives 1.35, clamped to 1.
    return hf * Vector3(axis.x, engine::Mathf::Clamp(y, 0.01f, 1.0f), engine::Mathf::Clamp(z, -0.1f, 0.1f));
}

Quaternion ArmMovements::CalculateUpperArmRotation2(HandTarget* h, const Vector3& axis, const Vector3& handPosition) {
    engine::Transform* ub = h->upperArm.bone->transform.get();
    Vector3 from = ub ? ub->position() : Vector3::zero;
    float a = ConsineRule(Vector3::Distance(from, handPosition), h->upperArm.bone->length, h->forearm.bone->length);
    Quaternion r = Quaternion::LookRotation(handPosition - from, axis);
    // Looks at the hand, then swings the upper arm away by the triangle's shoulder angle, in
    // opposite directions for the two arms. With both bones and the distance at 0.3 the swing is
    // 60 degrees. The axis used is the up of r, which is square to the line to the hand as the
    // given axis need not be.
    r = Quaternion::AngleAxis(h->isLeft ? -a : a, r * Vector3::up) * r;
    // LookRotation puts z along the bone, while arm bones run along their sideways axis. Turning
    // by +90 about y takes left, (-1, 0, 0), to (0, 0, 1), so a left arm's left axis ends up along
    // the bone; -90 does the same for right.
    r = r * Quaternion::Euler(0, S(h), 0);
    if (h->upperArm.bone->jointLimitations) r = LimitAngle(&h->upperArm, lastLocalUpperArmRotation, r);
    return r;
}

float ArmMovements::CalculateForearmAngle(HandTarget* h, const Vector3& upperArmPosition, const Vector3& handPosition,
                                          float u, float f) {
    float d = Vector3::Distance(upperArmPosition, handPosition);
    // The inner elbow angle by the cosine rule. Bones of 0.3 and 0.4 with the hand 0.5 away give
    // 90 degrees, hence a bend of 90 for the left arm and -90 for the right.
    float e = std::acos((u * u + f * f - d * d) / (2.0f * u * f)) * engine::Mathf::Rad2Deg;
    // A hand beyond the arm's length puts the cosine below -1 and acos yields NaN; 180 then means
    // a straight arm.
    if (std::isnan(e)) e = 180.0f;
    float bend = h->isLeft ? 180.0f - e : e - 180.0f;
    if (h->forearm.bone->jointLimitations) {
        float max = h->forearm.bone->maxAngle;
        // The sign differs by side, so one end of each range is 0 and the elbow cannot bend
        // backwards.
        bend = h->isLeft ? engine::Mathf::Clamp(bend, 0.0f, max) : engine::Mathf::Clamp(bend, -max, 0.0f);
    }
    return bend;
}

Quaternion ArmMovements::NaturalForearmOrientation(HandTarget* h, const Quaternion& upperArmRotation,
                                                   const Vector3& handPosition, bool speedLimitation) {
    Quaternion current = h->forearm.bone->targetRotation();
    engine::Transform* ub = h->upperArm.bone->transform.get();
    float bend = CalculateForearmAngle(h, ub ? ub->position() : Vector3::zero, handPosition, h->upperArm.bone->length,
                                       h->forearm.bone->length);
    Quaternion r = upperArmRotation * Quaternion::AngleAxis(bend, Vector3::up);
    if (speedLimitation) r = LimitRotationSpeed(current, r);
    // Spreads the twist of the wrist: the forearm keeps the direction of r, but its up lies
    // between those of the hand and the upper arm, so a hand rolled by 60 degrees rolls it by
    // about 30. This comes after the speed limit, which leaves the roll unlimited.
    Vector3 upwards =
        (h->hand.bone->targetRotation() * Vector3::up + h->upperArm.bone->targetRotation() * Vector3::up) / 2.0f;
    return Quaternion::LookRotation(r * h->outward, upwards) * Quaternion::AngleAxis(S(h), Vector3::up);
}

// ---- IK helpers ----

float ArmMovements::ConsineRule(float a, float b, float c) {
    // The angle in degrees between sides a and b, opposite c: 0.5, 0.3 and 0.4 give a cosine of
    // 0.6, about 53. With a longer than b + c, acos yields NaN and the result is 0, which aims the
    // upper arm straight at the hand.
    float angle = std::acos((a * a + b * b - c * c) / (2.0f * a * b)) * engine::Mathf::Rad2Deg;
    return std::isnan(angle) ? 0.0f : angle;
}

// The same triangle solve as CalculateUpperArmRotation2, from bare positions and without joint
// limits.
Quaternion ArmMovements::UpperArmRotationIK(const Vector3& upperArmPosition, const Vector3& handPosition,
                                            const Vector3& elbowAxis, float u, float f, bool isLeft) {
    Vector3 v = handPosition - upperArmPosition;
    float a = ConsineRule(v.magnitude(), u, f);
    Quaternion r = Quaternion::LookRotation(v, elbowAxis);
    r = Quaternion::AngleAxis(isLeft ? -a : a, r * Vector3::up) * r;
    return r * Quaternion::Euler(0, S(isLeft), 0);
}

Quaternion ArmMovements::ForearmRotationIK(const Vector3& forearmPosition, const Vector3& handPosition,
                                           const Vector3& elbowAxis, bool isLeft) {
    return ArmBoneRotationIK(forearmPosition, handPosition, elbowAxis, isLeft);
}

// The hand's up direction sets the forearm's roll; the unnamed rotation is ignored.
Quaternion ArmMovements::ForearmRotationIK(const Vector3& forearmPosition, const Vector3& handPosition,
                                           const Quaternion& handRotation, const Quaternion&, bool isLeft) {
    return ArmBoneRotationIK(forearmPosition, handPosition, handRotation * Vector3::up, isLeft);
}

Quaternion ArmMovements::ArmBoneRotationIK(const Vector3& bonePosition, const Vector3& targetPosition,
                                           const Vector3& upAxis, bool isLeft) {
    return Quaternion::LookRotation(targetPosition - bonePosition, upAxis) * Quaternion::Euler(0, S(isLeft), 0);
}

Vector3 ArmMovements::CalculateUpperArmUp(const Quaternion& forearmRotation) { return forearmRotation * Vector3::up; }

Quaternion ArmMovements::CalculateUpperArmRotation(const Vector3& upperArmPosition, const Vector3& upperArmUp,
                                                   const Vector3& forearmPosition, bool isLeft) {
    // The elbow position is already known here, so aiming at it is enough and no cosine rule is
    // needed.
    return Quaternion::LookRotation(forearmPosition - upperArmPosition, upperArmUp) *
           Quaternion::Euler(0, S(isLeft), 0);
}

Quaternion ArmMovements::IK(const Vector3& p1, float len1, const Vector3& up1, float len2, const Vector3& target,
                            bool isLeft) {
    float a = ConsineRule((target - p1).magnitude(), len1, len2);
    // Swings about up1 as given, so it agrees with UpperArmRotationIK when up1 is square to the
    // line to the target.
    return Quaternion::AngleAxis(isLeft ? -a : a, up1) * Quaternion::LookRotation(target - p1, up1) *
           Quaternion::Euler(0, S(isLeft), 0);
}

Quaternion ArmMovements::CalculateBoneRotation(const Vector3& bonePosition, const Vector3& parentBonePosition) {
    Vector3 d = bonePosition - parentBonePosition;
    // Two bones at the same point give no direction to look along, so the result is identity.
    return d.magnitude() > 0.0f ? Quaternion::LookRotation(d) : Quaternion::identity;
}

Quaternion ArmMovements::CalculateBoneRotation(const Vector3& bonePosition, const Vector3& parentBonePosition,
                                               const Vector3& upDirection) {
    Vector3 d = bonePosition - parentBonePosition;
    return d.magnitude() > 0.0f ? Quaternion::LookRotation(d, upDirection) : Quaternion::identity;
}

} // namespace Kardel::Humanoid
