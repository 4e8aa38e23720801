/*
 * Drives one foot target, which is either standing on its print or stepping to the next one. Each
 * frame the checks may start a step, then Stand or Stepping poses the foot, and Advance moves the
 * progress f on for the next frame. lastPosition and lastOrientation carry the foot's pose from
 * frame to frame, while the prevPrint pair holds the print a step leaves from. The animators of
 * both feet read and set each other's isMoving, movedLast and follow, which is how they take
 * turns.
 */
#include "tracking/animators/LegAnimator.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/FootTarget.h"
#include "avatar/targets/HipsTarget.h"
#include "engine/core/Time.h"

namespace Kardel::Humanoid {

using engine::Quaternion;
using engine::Vector3;

// Turns a frame number into progress and the x angle into a pitch counted from 73 degrees: frame
// 60 with angle 12 gives f 0.6 and a pitch of 61 degrees.
LegAnimator::KeyFrame::KeyFrame(int frame, const Vector3& p, const Vector3& angles)
    : f(static_cast<float>(frame) / static_cast<float>(nrFrames)), position(p),
      rotation(Quaternion::Euler(73.0f - angles.x, angles.y, angles.z)) {}

// In the positions, z is the share of the step covered and y a lift that does not grow with the
// step. The entries must stay in ascending order with distinct frames, because the search looks at
// neighbouring pairs and Advance divides by their distance.
LegAnimator::LegAnimator()
    : keyFrames{KeyFrame(0, {0, 0, 0}, {67, 0, 0}),         KeyFrame(10, {0, 0.02f, 0.1f}, {58, 0, 0}),
                KeyFrame(20, {0, 0.05f, 0.2f}, {55, 0, 0}), KeyFrame(30, {0, 0.10f, 0.3f}, {38, 0, 0}),
                KeyFrame(40, {0, 0.12f, 0.4f}, {38, 0, 0}), KeyFrame(50, {0, 0.14f, 0.5f}, {26, 0, 0}),
                KeyFrame(60, {0, 0.18f, 0.6f}, {12, 0, 0}), KeyFrame(70, {0, 0.17f, 0.7f}, {29, 0, 0}),
                KeyFrame(80, {0, 0.13f, 0.8f}, {63, 0, 0}), KeyFrame(90, {0, 0.07f, 0.9f}, {80, 0, 0}),
                KeyFrame(100, {0, 0, 1.0f}, {85, 0, 0})} {}

// footSeparation is half the distance between the feet, as each foot is placed that far to its own
// side of the body: feet 0.3 apart give 0.15.
void LegAnimator::Start(HumanoidControl* h, engine::Transform* targetTransform) {
    LegSensor::Start(h, targetTransform);
    if (!h || !targetTransform) return;
    if (h->leftFootTarget && h->rightFootTarget)
        footSeparation =
            Vector3::Distance(h->leftFootTarget->transform()->position(), h->rightFootTarget->transform()->position()) /
            2.0f;
    lastPosition = targetTransform->position();
    lastOrientation = targetTransform->rotation();
}

// Null when there is no other foot or its animator is of another type. MoveCheck then does
// nothing, while TurnCheck can still start a step.
LegAnimator* LegAnimator::Other() const {
    FootTarget* t = footTarget();
    FootTarget* o = t ? t->otherFoot() : nullptr;
    return o ? dynamic_cast<LegAnimator*>(o->legAnimator.get()) : nullptr;
}

// Measured from the ground object, so that being carried by a moving ground does not count as
// walking.
Vector3 LegAnimator::BasePoint() const {
    Vector3 p = humanoid->transform()->position();
    if (humanoid->ground) p = p - humanoid->ground->position();
    return p;
}

void LegAnimator::Update() {
    HumanoidControl* h = humanoid.get();
    if (!h || !h->animatorEnabled || !enabled) return;
    // A controller alone does not stop the feet; it must also have a current clip.
    if (h->targetsRig && h->targetsRig->hasController() && h->targetsRig->GetCurrentAnimatorClipInfoCount(0) > 0)
        return;
    FootTarget* t = footTarget();
    if (!t || !h->hipsTarget) return;
    SetStatus(Tracker::Status::Tracking);
    if (!t->foot.bone->transform) return;
    // The pose comes before the progress, so f is used with the key frames found for it. In the
    // frame that starts a step f is still 0 and the foot stays on its print.
    FrameStep();
    Advance();
}

void LegAnimator::FrameStep() {
    HumanoidControl* h = humanoid.get();
    FootTarget* t = footTarget();
    // basePointStart is relative to the old ground, so it is converted to the new one. A start of
    // 1 on a ground at 5 becomes 4 on a ground at 2; without this the change of ground would look
    // like movement of the body.
    if (h->ground.get() != lastGround.get()) {
        if (lastGround) basePointStart = basePointStart + lastGround->position();
        if (h->ground) basePointStart = basePointStart - h->ground->position();
    }
    lastGround = h->ground;
    basePointDelta = BasePoint() - basePointStart;
    basePointDelta.y = 0.0f;

    // Both checks can change isMoving, so they must run before the choice between standing and
    // stepping.
    TurnCheck();
    MoveCheck();
    if (!isMoving)
        Stand();
    else
        Stepping();
    t->foot.target->confidence.position = 0.2f;
    t->foot.target->confidence.rotation = 0.2f;
}

void LegAnimator::Advance() {
    if (isMoving) {
        // At the default speeds a dt of 0.01 adds 0.02, so a whole step takes half a second. f may
        // pass 1; Stepping then ends the step without using the key frames found here.
        f += animationSpeed * engine::Time::deltaTime() * frameSpeed / static_cast<float>(nrFrames);
        FindKeyFrames(f, prevFrame, nextFrame);
        fWithinFrame = (f - keyFrames[prevFrame].f) / (keyFrames[nextFrame].f - keyFrames[prevFrame].f);
    } else {
        f = 0.0f;
    }
}

void LegAnimator::FindKeyFrames(float value, int& prev, int& next) const {
    prev = 0;
    next = 1;
    for (int i = 1; i < static_cast<int>(keyFrames.size()); ++i) {
        // A value on a shared key frame matches two spans and the later one wins. A value above 1
        // matches none and keeps 0 and 1.
        if (value >= keyFrames[i - 1].f && value <= keyFrames[i].f) {
            prev = i - 1;
            next = i;
        }
    }
}

Quaternion LegAnimator::Facing() const {
    return Quaternion::LookRotation(humanoid->hipsTarget->transform()->forward(), humanoid->up());
}

void LegAnimator::TurnCheck() {
    LegAnimator* other = Other();
    if (isMoving || (other && other->isMoving)) return;
    FootTarget* t = footTarget();
    const Quaternion turn =
        Quaternion::FromToRotation(humanoid->hipsTarget->transform()->forward(), t->transform()->forward());
    float angle = 0.0f;
    Vector3 axis;
    turn.ToAngleAxis(angle, axis);
    if (angle < 45.0f) return;
    const float a = Vector3::Angle(humanoid->up(), axis);
    // An axis along the avatar's up means the foot points to the right of the hips, so the body
    // has turned left and the left foot goes first. The foot on the side of the turn leads; the
    // other is told to follow.
    if ((t->isLeft && a < 90.0f) || (!t->isLeft && a > 90.0f)) {
        StartStep();
        if (other) other->follow = true;
    }
}

// Falls back from the spine bone to a point 0.2 above the hips bone, then to the same height above
// the hips target, so callers get a point even without these bones.
Vector3 LegAnimator::CenterOfMass() const {
    HipsTarget* hips = humanoid->hipsTarget.get();
    if (hips->spine.bone->transform) return hips->spine.bone->transform->position();
    if (hips->hips.bone->transform)
        return hips->hips.bone->transform->position() + (hips->hips.bone->targetRotation() * Vector3::up) * 0.2f;
    return hips->transform()->position() + hips->transform()->up() * 0.2f;
}

void LegAnimator::MoveCheck() {
    HumanoidControl* h = humanoid.get();
    LegAnimator* other = Other();
    FootTarget* t = footTarget();
    FootTarget* o = t->otherFoot();
    if (!other || !o || !t->foot.bone->transform || !o->foot.bone->transform) return;
    const Vector3 root = h->transform()->position();
    const Vector3 mid = (t->foot.bone->transform->position() + o->foot.bone->transform->position()) * 0.5f;
    const Vector3 feetCenter = root + Vector3::ProjectOnPlane(mid - root, Vector3::up);
    const Vector3 bodyCenter = root + Vector3::ProjectOnPlane(CenterOfMass() - root, h->up());
    // A body more than 1 away from the foot has jumped rather than walked, so the foot is put
    // beside it without a step. This stands before the isMoving test so that it also breaks off a
    // step under way.
    if (Vector3::Distance(bodyCenter, lastPosition) > 1.0f) {
        Reset(bodyCenter);
        return;
    }
    if (isMoving || other->isMoving) return;
    if (Vector3::Distance(bodyCenter, feetCenter) > 0.1f && h->ground) {
        // A foot that moved last leaves the next step to the other one. When neither has moved,
        // the animator that updates first takes it.
        if (other->movedLast || !movedLast) {
            StartStep();
            other->follow = true;
        }
    } else if (follow && other->movedLast) {
        // The body is back over the feet, but this foot still closes up after the other's step. It
        // does not ask the other to follow again, so the chain ends here.
        StartStep();
    }
}

void LegAnimator::StartStep() {
    if (isMoving) return;
    FootTarget* t = footTarget();
    basePointStart = BasePoint();
    // Back to the remembered pose first, so that whatever moved the target since the last frame
    // does not shift the start of the step.
    t->transform()->SetPositionAndRotation(lastPosition, lastOrientation);
    prevPrintPosition = lastPosition;
    prevPrintOrientation = lastOrientation;
    isMoving = true;
    hanging = false;
    movedLast = true;
    follow = false;
    if (LegAnimator* other = Other()) other->movedLast = false;
}

void LegAnimator::Reset(const Vector3& bodyCenter) {
    FootTarget* t = footTarget();
    const float x = t->isLeft ? -footSeparation : footSeparation;
    const Vector3 p = bodyCenter + Facing() * Vector3{x, 0.0f, 0.0f};
    t->transform()->SetPositionAndRotation(p, humanoid->hipsTarget->transform()->rotation());
    lastPosition = t->transform()->position();
    lastOrientation = t->transform()->rotation();
    isMoving = false;
    hanging = false;
    movedLast = false;
    follow = false;
    basePointStart = BasePoint();
}

void LegAnimator::Stand() {
    HumanoidControl* h = humanoid.get();
    FootTarget* t = footTarget();
    LegAnimator* other = Other();
    const float dt = engine::Time::deltaTime();
    if (h->ground && hanging) {
        Land();
    } else if (h->ground || (other && other->isMoving)) {
        // Starts from the remembered print, not the target's present place, so the body can move
        // without dragging the foot. Only the ground carries it: a velocity of 2 and a dt of 0.02
        // move it 0.04.
        const Vector3 p = lastPosition + h->groundVelocity * dt;
        const Quaternion r = lastOrientation * Quaternion::AngleAxis(h->groundAngularVelocity * dt, h->up());
        t->transform()->SetPositionAndRotation(p, r);
        prevPrintPosition = p;
        prevPrintOrientation = r;
    } else {
        engine::Transform* hips = h->hipsTarget->transform();
        // The foot takes only the yaw of the hips and a 30 degree pitch, while its position below
        // uses their full rotation.
        const Quaternion r =
            Quaternion::AngleAxis(hips->eulerAngles().y, h->up()) * Quaternion::AngleAxis(30.0f, Vector3::right);
        const float x = t->isLeft ? -footSeparation : footSeparation;
        const float legLength = t->upperLeg.bone->length + t->lowerLeg.bone->length;
        t->transform()->SetPositionAndRotation(hips->position() + hips->rotation() * Vector3{x, -legLength, 0.0f}, r);
        hanging = true;
    }
    lastPosition = t->transform()->position();
    lastOrientation = t->transform()->rotation();
}

// Ground under an avatar whose feet hung (made before its floor was there, or
// landing from a fall): the foot goes onto its print beside the body, flat.
void LegAnimator::Land() {
    FootTarget* t = footTarget();
    const Vector3 p = NextFootPrint();
    const Quaternion r = Facing();
    t->transform()->SetPositionAndRotation(p, r);
    prevPrintPosition = p;
    prevPrintOrientation = r;
    hanging = false;
}

void LegAnimator::Stepping() {
    HumanoidControl* h = humanoid.get();
    FootTarget* t = footTarget();
    if (f >= 1.0f) {
        isMoving = false;
        f = 0.0f;
        // The last key frame has no lift and covers the whole step, so the foot ends on the print
        // last aimed at. The target itself is not written here; Stand does that in the next frame.
        lastPosition = prevPrintPosition + ArcPosition(step, 9, 10, 1.0f);
        return;
    }
    if (f > 0.0f) {
        Vector3 target = NextFootPrint();
        // Aims ahead of a moving body by a fifth of the travel expected over the whole step. With
        // 0.3 covered at f 0.5, the expected travel is 0.6 and the lead 0.12. The test for f above
        // 0 keeps this division valid.
        if (h->velocity.x != 0.0f || h->velocity.z != 0.0f) target = target + (basePointDelta / f) * 0.2f;
        if (h->ground) prevPrintPosition = prevPrintPosition + h->groundVelocity * engine::Time::deltaTime();
        step = target - prevPrintPosition;
        t->transform()->SetPosition(prevPrintPosition + ArcPosition(step, prevFrame, nextFrame, fWithinFrame));
        const Quaternion change = Quaternion::Inverse(prevPrintOrientation) * Facing();
        const float within = (f - keyFrames[prevFrame].f) / (keyFrames[nextFrame].f - keyFrames[prevFrame].f);
        // The heading at take-off, then the share f of the turn towards the hips' facing, then the
        // pitch of the key frames. The pitch comes last so that it acts in the foot's own axes.
        t->transform()->SetRotation(
            prevPrintOrientation * Quaternion::Slerp(Quaternion::identity, change, f) *
            Quaternion::Slerp(keyFrames[prevFrame].rotation, keyFrames[nextFrame].rotation, within));
    }
    lastPosition = t->transform()->position();
    lastOrientation = t->transform()->rotation();
}

Vector3 LegAnimator::ArcPosition(const Vector3& stepVector, int prev, int next, float t) const {
    const Vector3 k = Vector3::Lerp(keyFrames[prev].position, keyFrames[next].position, t);
    Vector3 direction;
    float length = 0.0f;
    // Steps shorter than about 0.032 have no usable direction, so the foot lifts and lands in
    // place along its own forward. For a step of 0.5, key frame 6 gives 0.3 along the step and a
    // lift of 0.18.
    if (stepVector.sqrMagnitude() < 0.001f) {
        direction = footTarget()->transform()->forward();
    } else {
        direction = stepVector.normalized();
        length = stepVector.magnitude();
    }
    return Quaternion::LookRotation(direction, humanoid->up()) * Vector3{k.x * length, k.y, k.z * length};
}

Vector3 LegAnimator::NextFootPrint() const {
    HumanoidControl* h = humanoid.get();
    FootTarget* t = footTarget();
    const float x = t->isLeft ? -footSeparation : footSeparation;
    Vector3 p = CenterOfMass() + Facing() * Vector3{x, 0.0f, 0.0f};
    const Vector3 root = h->transform()->position();
    const Vector3 up = h->up();
    // Flattened to the height of the avatar's root, so that the ground distance and the sole
    // thickness alone decide how high the foot goes.
    p = root + Vector3::ProjectOnPlane(p - root, up);
    p = p + up * (h->GetDistanceToGroundAt(p, 0.4f) + t->soleThicknessFoot);
    if (FootTarget* o = t->otherFoot()) {
        // In the other foot's space this shows whether the legs would cross. A left print at x
        // 0.15 lies beyond the right foot, so it moves 0.2 forward to pass in front of it.
        const Vector3 q = o->transform()->InverseTransformPoint(p);
        if ((t->isLeft && q.x > 0.1f) || (!t->isLeft && q.x < -0.1f))
            p = o->transform()->TransformPoint(Vector3{q.x, q.y, q.z + 0.2f});
    }
    return p;
}

} // namespace Kardel::Humanoid
