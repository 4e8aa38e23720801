/*
 * Moves an upright capsule by sweeping it through the physics world. Move brings the world up to
 * date, builds the capsule from the current scale, pushes it out of overlaps and then runs its
 * passes on a local position, so the transform is written once, at the end. The flags and velocity
 * it stores are what isGrounded and velocity report until a later Move replaces them.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

VQ_DEFINE_TYPE(CharacterController)

using detail::FromBt;
using detail::PhysicsWorld;
using detail::ToBt;

namespace {
constexpr float kGap = 0.001f; // left between the capsule and what stops it
} // namespace

// The collision flags and velocity are not copied: a copy is ungrounded and at rest until its own
// first Move.
CharacterController::CharacterController(const CharacterController& o)
    : Collider(o), minMoveDistance(o.minMoveDistance), radius_(o.radius_), height_(o.height_), center_(o.center_),
      stepOffset_(o.stepOffset_), slopeLimit_(o.slopeLimit_), skinWidth_(o.skinWidth_),
      detectCollisions_(o.detectCollisions_) {}

void CharacterController::Register(TypeInfo& type) {
    type.Property("radius", &CharacterController::radius, &CharacterController::SetRadius);
    type.Property("height", &CharacterController::height, &CharacterController::SetHeight);
    type.Property("center", &CharacterController::center, &CharacterController::SetCenter);
    type.Property("stepOffset", &CharacterController::stepOffset, &CharacterController::SetStepOffset);
    type.Property("slopeLimit", &CharacterController::slopeLimit, &CharacterController::SetSlopeLimit);
    type.Property("skinWidth", &CharacterController::skinWidth, &CharacterController::SetSkinWidth);
    type.Property("detectCollisions", &CharacterController::detectCollisions,
                  &CharacterController::SetDetectCollisions);
}

void CharacterController::SetRadius(float value) {
    radius_ = std::max(0.0f, value);
    ShapeChanged();
}
void CharacterController::SetHeight(float value) {
    height_ = std::max(0.0f, value);
    ShapeChanged();
}
void CharacterController::SetCenter(const Vector3& value) {
    center_ = value;
    ShapeChanged();
}
// Move reads the step offset, slope limit and skin width afresh on each call, so a new value
// counts from the next Move.
void CharacterController::SetStepOffset(float value) { stepOffset_ = std::max(0.0f, value); }
void CharacterController::SetSlopeLimit(float degrees) { slopeLimit_ = std::clamp(degrees, 0.0f, 180.0f); }
void CharacterController::SetSkinWidth(float value) { skinWidth_ = std::max(0.0001f, value); }
void CharacterController::SetDetectCollisions(bool value) {
    if (detectCollisions_ == value) return;
    detectCollisions_ = value;
    ShapeChanged();
}

// Collide and slide: an up pass (the motion's rise, then the step offset when
// walking), a side pass that slides along what it meets, and a down pass that
// takes back the step and the motion's fall. A step that lands on a slope too
// steep to walk is taken back.
int CharacterController::Move(const Vector3& motion) {
    // This refusal and the next return before any state is touched, so isGrounded and velocity
    // still describe the previous Move.
    if (!isActiveAndEnabled() || !rec()) {
        Debug::LogError("CharacterController.Move called on inactive controller");
        return kCollidedNone;
    }
    if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z)) {
        Debug::LogError("CharacterController.Move on '" + gameObject()->name + "' refused: motion is not finite");
        return kCollidedNone;
    }
    PhysicsWorld& w = PhysicsWorld::Get();
    w.SyncIfStale();
    velocity_ = Vector3::zero;
    // A motion that is too short still replaces the old result: with the default minimum, a Move
    // of 0.0005 m leaves zero velocity and isGrounded false.
    if (motion.magnitude() < minMoveDistance) {
        collisionFlags_ = kCollidedNone;
        return collisionFlags_;
    }
    Transform* t = transform();
    const Vector3 s = t->lossyScale();
    const float r = radius_ * std::max(std::fabs(s.x), std::fabs(s.z));
    // The height cannot fall below two cap radii, or the cylinder part below would be negative.
    // Radius 0.5 and height 2 at scale (2, 1, 1) give r = 1 and h = 2: a cylinder of length 0, so
    // a sphere, of radius 1.08 with the default skin.
    const float h = std::max(height_ * std::fabs(s.y), 2.0f * r);
    btCapsuleShape shape(r + skinWidth_, h - 2.0f * r);

    detail::QueryFilter f;
    f.layerMask = w.CollisionMaskOf(gameObject()->layer());
    f.triggers = false;
    // Without this the sweeps would start inside the controller's own collider.
    f.skipCollider = rec();
    f.ignoreWith = rec();
    // A unit normal's y is the cosine of the slope angle. At 45 degrees the limit is about 0.7071
    // - 0.0001 = 0.7070, so rounding does not reject a slope exactly at the limit.
    const float cosLimit = std::cos(slopeLimit_ * Mathf::Deg2Rad) - 1e-4f;
    auto walkable = [&](const Vector3& n) { return n.y >= cosLimit; };
    auto at = [](const Vector3& p) { return btTransform(btQuaternion::getIdentity(), ToBt(p)); };

    auto sweep = [&](const Vector3& from, const Vector3& delta, RaycastHit& hit) {
        float len = delta.magnitude();
        // Guards the division by len below; callers take "no hit" as free space and add the tiny
        // delta whole.
        if (len < 1e-7f) return false;
        std::vector<RaycastHit> hits;
        w.Sweep(shape, at(from), delta / len, len, f, false, false, hits);
        if (hits.empty()) return false;
        hit = hits.front();
        return true;
    };
    // Returns true when something stopped the motion. The capsule halts kGap before the hit and
    // never backs up: a hit at 0.0005 m gives a move of 0.
    auto moveBy = [&](Vector3& p, const Vector3& delta, RaycastHit* out) {
        RaycastHit hit;
        if (!sweep(p, delta, hit)) {
            p += delta;
            return false;
        }
        p += delta.normalized() * std::max(0.0f, hit.distance - kGap);
        if (out) *out = hit;
        return true;
    };
    auto slide = [&](Vector3& p, const Vector3& wanted) {
        int flags = kCollidedNone;
        Vector3 remaining = wanted;
        // Each round moves to the next obstacle and turns what is left along it. Take a wanted (1,
        // 0, 0) and a wall with normal (-0.707, 0, 0.707) hit at 0.401: the capsule moves 0.4, the
        // rest is (0.6, 0, 0), and removing its part along the normal leaves (0.3, 0, 0.3) for the
        // next round.
        for (int i = 0; i < 4 && remaining.sqrMagnitude() > 1e-12f; ++i) {
            RaycastHit hit;
            float len = remaining.magnitude();
            if (!sweep(p, remaining, hit)) {
                p += remaining;
                break;
            }
            float d = std::max(0.0f, hit.distance - kGap);
            p += remaining / len * d;
            Vector3 rest = remaining * (1.0f - d / len);
            Vector3 n = hit.normal;
            // A walkable normal keeps its y, so the rest of the motion is turned up the slope.
            if (walkable(n)) {
                flags |= kCollidedBelow;
            } else {
                flags |= kCollidedSides;
                n.y = 0; // a wall: slide along it, never up it
                // A surface facing straight down has no sideways normal left to slide along.
                if (n.sqrMagnitude() < 1e-8f) break;
                n = n.normalized();
            }
            rest -= n * Vector3::Dot(rest, n);
            // In a corner the turned motion can point back against the request; stopping here
            // keeps the capsule from being sent backwards.
            if (Vector3::Dot(rest, wanted) <= 0) break;
            remaining = rest;
        }
        return flags;
    };

    const Vector3 start = t->TransformPoint(center_);
    Vector3 pos = start;
    // Out of anything the capsule already overlaps.
    for (int i = 0; i < 4; ++i) {
        std::vector<detail::ColliderRec*> recs;
        std::vector<PhysicsWorld::Contact> contacts;
        w.Overlap(shape, at(pos), f, recs, false, &contacts);
        if (contacts.empty()) break;
        // The distance is negative where the shapes overlap: -0.02 pushes 0.021 along the contact
        // normal. One push can cause another overlap, hence the repeated rounds.
        for (const auto& c : contacts) pos += FromBt(c.normal) * (-c.distance + kGap);
    }

    int flags = kCollidedNone;
    const Vector3 horizontal(motion.x, 0.0f, motion.z);
    if (motion.y > 0 && moveBy(pos, Vector3(0, motion.y, 0), nullptr)) flags |= kCollidedAbove;
    const Vector3 beforeStep = pos;
    float stepUp = 0;
    if (horizontal.sqrMagnitude() > 1e-12f && stepOffset_ > 0) {
        Vector3 raised = pos;
        moveBy(raised, Vector3(0, stepOffset_, 0), nullptr);
        // The lift actually gained, not the one asked for: an offset of 0.3 under a ceiling 0.2
        // away gives 0.199, and the down pass must take back just that much.
        stepUp = raised.y - pos.y;
        pos = raised;
    }
    int sideFlags = slide(pos, horizontal);
    const float fall = std::max(0.0f, -motion.y);
    RaycastHit ground;
    // One sweep undoes the lift and applies the fall, for example 0.3 + 0.1 = 0.4 down. With
    // neither there is no sweep, so this pass cannot report ground.
    bool landed = (stepUp + fall) > 0 && moveBy(pos, Vector3(0, -(stepUp + fall), 0), &ground);
    if (stepUp > 0 && landed && !walkable(ground.normal) && pos.y > beforeStep.y + kGap) {
        // Is it the edge of a step (a walkable face under the contact) or a steep slope?
        Vector3 away = ground.point - pos;
        away.y = 0;
        away = away.sqrMagnitude() > 1e-10f ? away.normalized() * 0.01f : Vector3::zero;
        RaycastHit probe;
        // A rounded cap resting on a step's edge gets a tilted normal even when the step's top is
        // flat. The ray therefore starts 1 cm beyond the contact and 5 cm above it; only a steep
        // face found there cancels the step, while a miss keeps it.
        if (w.Ray(ground.point + away + Vector3(0, 0.05f, 0), Vector3::down, 0.1f, f, probe) &&
            !walkable(probe.normal)) {
            pos = beforeStep;
            // The side pass is run again without the lift, and its flags replace those of the
            // cancelled attempt.
            sideFlags = slide(pos, horizontal);
            landed = fall > 0 && moveBy(pos, Vector3(0, -fall, 0), &ground);
        }
    }
    if (landed) flags |= kCollidedBelow;
    flags |= sideFlags;

    // Includes any push out of an overlap, so the velocity below counts that too.
    const Vector3 delta = pos - start;
    t->SetPosition(t->position() + delta);
    const float dt = Time::deltaTime();
    velocity_ = dt > 0 ? delta / dt : Vector3::zero;
    collisionFlags_ = flags;
    if (rec()) w.RefreshPose(*rec());
    return flags;
}

} // namespace engine
