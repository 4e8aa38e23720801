// The hand target's physical shape: palm frame, hand-bone axes, generated
// colliders and the short collider switch-off after a let-go.
#include <cmath>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/HandTarget.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace Kardel::Humanoid {

using engine::Quaternion;
using engine::Vector3;

namespace {
bool IsZero(const Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }
Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
} // namespace

// ---- palm ----

void HandTarget::CalculatePalm() {
    // The palm is worked out in world space from the current pose, then stored relative to the
    // hand target, so the stored values hold while the hand moves. Without a hand bone or target
    // transform both keep their old values.
    engine::Transform* h = hand.bone->transform.get();
    engine::Transform* t = hand.target->transform.get();
    if (!h || !t) return;
    engine::Transform* k = fingers.index.proximal.bone->transform.get();
    if (!k) k = fingers.middle.proximal.bone->transform.get();
    // The palm lies nine tenths of the way from the wrist to the index knuckle, or to the middle
    // one when the index is missing. With the knuckle 0.1 away it sits at 0.09, and f below spans
    // the last 0.01 in the same direction.
    Vector3 o = k ? (k->position() - h->position()) * 0.9f : Vector3(0.1f, 0, 0);
    Vector3 p = h->position() + o;
    Vector3 u = hand.bone->targetRotation() * Vector3::up;
    Vector3 f;
    if (k) {
        f = k->position() - p;
    } else {
        f = humanoid && humanoid->avatarRig ? humanoid->avatarRig->transform()->right() : Vector3::right;
        if (isLeft) f = -f;
    }
    Quaternion inv = Quaternion::Inverse(t->rotation());
    localPalmRotation = inv * Quaternion::LookRotation(f, u);
    _localPalmPosition = inv * o;
    localPalmRotation = localPalmRotation * (isLeft ? Quaternion::Euler(0, -45, -90) : Quaternion::Euler(0, 45, 90));
    // This shift runs along the palm's own axes, so it must come after the extra turn of
    // localPalmRotation. Its x changes sign to mirror the left hand.
    _localPalmPosition = _localPalmPosition + localPalmRotation * Vector3(isLeft ? 0.02f : -0.02f, -0.04f, 0);
}

Vector3 HandTarget::localPalmPosition() {
    // A zero offset marks a palm not yet calculated. When CalculatePalm returns early the offset
    // stays as it is, so the next call tries again.
    if (IsZero(_localPalmPosition)) CalculatePalm();
    return _localPalmPosition;
}

Vector3 HandTarget::palmPosition() {
    engine::Transform* h = hand.bone->transform.get();
    Vector3 local = localPalmPosition();
    // The offset is stored in the target's frame, hence targetRotation() and not the bone's raw
    // rotation.
    return h ? h->position() + hand.bone->targetRotation() * local : transform()->position();
}

Quaternion HandTarget::palmRotation() {
    if (IsZero(_localPalmPosition)) CalculatePalm();
    return hand.bone->targetRotation() * localPalmRotation;
}

// ---- axes ----

Vector3 HandTarget::HandBoneRightAxis() const {
    engine::Transform* index = fingers.index.proximal.bone->transform.get();
    engine::Transform* little = fingers.little.proximal.bone->transform.get();
    if (!index || !little) return isLeft ? Vector3::forward : Vector3::back;
    return isLeft ? (index->position() - little->position()).normalized()
                  : (little->position() - index->position()).normalized();
}

Vector3 HandTarget::HandBoneOutwardAxis() const {
    engine::Transform* h = hand.bone->transform.get();
    engine::Transform* k = fingers.middle.proximal.bone->transform.get();
    if (!k) k = fingers.index.proximal.bone->transform.get();
    if (!h || !k) return Vector3::forward;
    return (k->position() - h->position()).normalized();
}

// ---- colliders ----

void HandTarget::CheckColliders() {
    engine::Transform* h = hand.bone->transform.get();
    // A collider already on the hand bone's object stops the generation, so a repeated call adds
    // no second set.
    if (h && !h->gameObject()->GetComponent<engine::Collider>()) GenerateColliders();
}

void HandTarget::GenerateColliders() {
    engine::Transform* h = hand.bone->transform.get();
    if (!h || !fingers.middle.proximal.bone->transform) return;
    // Collider sizes are local, so s cancels the hand's scale: at a scale of 0.5 s is 2, and a box
    // length of 0.2 comes out as 0.1 in the world.
    float s = 1.0f / h->lossyScale().x;
    Quaternion toTarget = hand.bone->toTargetRotation;
    auto* box = h->gameObject()->AddComponent<engine::BoxCollider>();
    // The centre sits half a box length out along x, so the box starts at the wrist and ends 0.1
    // further out.
    box->SetCenter(toTarget * Vector3((isLeft ? -0.05f : 0.05f) * s, 0, 0));
    // Turning the size into the bone's axes can make components negative: a yaw of 90 degrees
    // takes (0.1, 0.03, 0.05) to (0.05, 0.03, -0.1). Abs makes them lengths again.
    box->SetSize(Abs(toTarget * Vector3(s * 0.1f, s * 0.03f, s * 0.05f)));

    auto child = [this](const char* name, engine::Transform* parent) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->tag = gameObject()->tag;
        go->SetLayer(gameObject()->layer());
        go->transform()->SetParent(parent, false);
        return go;
    };
    for (FingersTarget::TargetedFinger* f : {&fingers.index, &fingers.middle, &fingers.ring, &fingers.little}) {
        engine::Transform* pr = f->proximal.bone->transform.get();
        engine::Transform* in = f->intermediate.bone->transform.get();
        if (!pr || !in) continue;
        Vector3 v = pr->InverseTransformPoint(in->position());
        engine::GameObject* proximal = child("Proximal Collider", pr);
        // v is the next joint in the proximal bone's space, so half of it is the middle of the
        // segment. LookRotation turns z along v, the axis the capsule is laid on below.
        proximal->transform()->SetLocalPositionAndRotation(v / 2.0f, Quaternion::LookRotation(v));
        auto* capsule = proximal->AddComponent<engine::CapsuleCollider>();
        capsule->SetHeight(s * Vector3::Distance(in->position(), pr->position()));
        capsule->SetRadius(s * 0.01f);
        capsule->SetDirection(2);
        if (engine::Transform* d = f->distal.bone->transform.get()) {
            engine::GameObject* distal = child("Distal Collider", d);
            distal->transform()->SetLocalPositionAndRotation(v.normalized() * 0.01f, Quaternion::identity);
            distal->AddComponent<engine::SphereCollider>()->SetRadius(s * 0.01f);
        }
    }
}

// ---- collider switch-off ----

void HandTarget::TmpDisableCollisions(HandTarget* h, float duration) {
    if (!h || !h->hand.bone->transform) return;
    h->StartCoroutine(h->DisableCollisionsFor(h->hand.bone->transform->gameObject(), duration));
}

engine::Routine HandTarget::DisableCollisionsFor(engine::Ref<engine::GameObject> handObj, float duration) {
    // Only colliders that were on are switched, so colliders that something
    // else turned off stay off; overlapping runs share one switch-off, which
    // the last to end lifts.
    ++disableRuns_;
    for (engine::Collider* c : handObj->GetComponentsInChildren<engine::Collider>())
        if (c->enabled()) {
            c->SetEnabled(false);
            disabledColliders_.emplace_back(c);
        }
    co_yield engine::WaitForSeconds(duration);
    // Take one run from 0 to 1 s and another from 0.5 to 1.5 s: at 1 s the count falls to 1 and
    // nothing is switched on, at 1.5 s it reaches 0 and the whole list is restored.
    if (--disableRuns_ > 0) co_return;
    for (const engine::Ref<engine::Collider>& c : disabledColliders_)
        if (c) c->SetEnabled(true);
    disabledColliders_.clear();
}

} // namespace Kardel::Humanoid
