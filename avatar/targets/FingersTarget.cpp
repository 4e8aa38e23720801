/*
 * Turns curl and swing values into local rotations of the phalanx targets, and measures those
 * rotations back into curl and swing. RetrieveBones assigns ids and looks up bones, InitAvatar
 * links each phalanx to the next before measuring, and DetermineRotation stores the rest rotations
 * that the curl setter turns from. Setters and measuring methods share one stored curl and one
 * stored swing per finger, so the last to run decides what curl() and swing() return. Swing, and
 * the curl of fingers other than the thumb, are cached so that the Euler conversion is repeated
 * only when the rotation changes.
 */
#include "avatar/targets/FingersTarget.h"

#include <cstring>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/InteractionParts.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/tracking_data/EngineAngles.h"
#include "engine/math/Mathf.h"

namespace Kardel::Humanoid {

using engine::Quaternion;
using engine::Vector3;
using Tracking::Finger;

// Ordered thumb to little and proximal to distal, because GetBones uses its running count as the
// index here.
const std::array<const char*, 15> FingersTarget::boneNames = {
    "Thumb Proximal",         "Thumb Intermediate",         "Thumb Distal",
    "Index Finger Proximal",  "Index Finger Intermediate",  "Index Finger Distal",
    "Middle Finger Proximal", "Middle Finger Intermediate", "Middle Finger Distal",
    "Ring Finger Proximal",   "Ring Finger Intermediate",   "Ring Finger Distal",
    "Little Finger Proximal", "Little Finger Intermediate", "Little Finger Distal"};

namespace {
float Normalize(float angle) { return Tracking::EngineAngles::Normalize(angle); }
// A finger set without an owning hand counts as left, so callers need no null check of their own.
bool IsLeft(const FingersTarget* f) { return !f || !f->handTarget || f->handTarget->isLeft; }
} // namespace

// ---- phalanx ----

FingersTarget::TargetedPhalanges::TargetedPhalanges(TargetedFinger* f, TargetedBone* next)
    : TargetedBone(next), finger(f) {}

// Uses the first source available: the next phalanx, a lone child transform, the hand's outward
// direction in the parent's rest frame, and last a fixed side axis. nextBone is null until Init
// has run, so before that even a proximal phalanx takes the later branches.
Vector3 FingersTarget::TargetedPhalanges::forward() const {
    engine::Transform* b = bone->transform.get();
    if (!b) return Vector3::forward;
    if (nextBone) {
        engine::Transform* n = nextBone->bone->transform.get();
        return n ? n->position() - b->position() : Vector3::forward;
    }
    if (b->childCount() == 1) return (b->GetChild(0)->position() - b->position()).normalized();
    HandTarget* h = finger && finger->fingers ? finger->fingers->handTarget : nullptr;
    if (parent && h) return parent->DetermineRotation() * h->outward;
    return IsLeft(finger ? finger->fingers : nullptr) ? Vector3::left : Vector3::right;
}

// Works up the chain: distal asks intermediate, which asks proximal, which asks the hand. While
// the parents have target transforms, one call on the distal phalanx therefore refreshes the rest
// rotations of the whole finger.
Quaternion FingersTarget::TargetedPhalanges::DetermineRotation() {
    if (!finger || !finger->fingers || !finger->fingers->handTarget) return Quaternion::identity;
    HandTarget* h = finger->fingers->handTarget;
    bool hasParent = parent && parent->target->transform;
    Quaternion parentRotation = hasParent ? parent->DetermineRotation() : Quaternion::identity;
    // For a proximal phalanx other than the thumb's, this measures the curl against the old rest
    // rotation, because the new one is stored only further down.
    finger->CalculateCurl();
    Vector3 upDirection = (hasParent ? parentRotation : h->hand.bone->targetRotation()) * Vector3::up;
    // LookRotation points local forward along the phalanx; the quarter turn then puts the phalanx
    // on the local x axis, towards left on a left hand and right on a right one. Local forward
    // ends up across the finger, which is the axis SetCurl bends about.
    defaultRotation = Quaternion::LookRotation(forward(), upDirection) *
                      Quaternion::AngleAxis(h->isLeft ? 90.0f : -90.0f, Vector3::up);
    if (hasParent) {
        target->baseRotation = Quaternion::Inverse(parentRotation) * defaultRotation;
    } else {
        // Without a usable parent target, the rest rotation is taken relative to the transform's
        // actual parent, so it still works as a local rotation.
        engine::Transform* t = target->transform.get();
        engine::Transform* p = t ? t->parent() : nullptr;
        target->baseRotation = Quaternion::Inverse(p ? p->rotation() : Quaternion::identity) * defaultRotation;
    }
    return defaultRotation;
}

// ---- finger ----

FingersTarget::TargetedFinger::TargetedFinger(FingersTarget* f)
    : fingers(f), proximal(this, nullptr), intermediate(this, nullptr), distal(this, nullptr) {
    proximal.parent = f && f->handTarget ? &f->handTarget->hand : nullptr;
    intermediate.parent = &proximal;
    distal.parent = &intermediate;
}

// Can be run again after handTarget has changed, as it renews the link to the hand. The distal
// phalanx keeps a null nextBone, which marks the end of the chain for forward().
void FingersTarget::TargetedFinger::Init(FingersTarget* f) {
    fingers = f;
    proximal.parent = f && f->handTarget ? &f->handTarget->hand : nullptr;
    proximal.nextBone = &intermediate;
    intermediate.nextBone = &distal;
}

void FingersTarget::TargetedFinger::SetBoneIds(Bone first) {
    auto id = static_cast<int>(first);
    proximal.boneId = static_cast<Bone>(id);
    intermediate.boneId = static_cast<Bone>(id + 1);
    distal.boneId = static_cast<Bone>(id + 2);
}

void FingersTarget::TargetedFinger::RetrieveBones(HumanoidControl* humanoid, Bone first) {
    SetBoneIds(first);
    for (TargetedPhalanges* p : {&proximal, &intermediate, &distal}) p->RetrieveBones(humanoid);
}

void FingersTarget::TargetedFinger::DoMeasurements() {
    proximal.DoMeasurements();
    intermediate.DoMeasurements();
    distal.DoMeasurements();
}

void FingersTarget::TargetedFinger::MatchTargetToAvatar() {
    proximal.MatchTargetToAvatar();
    intermediate.MatchTargetToAvatar();
    distal.MatchTargetToAvatar();
}

bool FingersTarget::TargetedFinger::isThumb() const { return fingers && this == &fingers->thumb; }

// Each turn starts from the rest rotation, so repeated calls do not add up. The proximal target's
// whole local rotation is replaced, along with any swing in it; to have both, call SetSwing after
// SetCurl.
void FingersTarget::TargetedFinger::SetCurl(float c) {
    _curl = c;
    bool left = IsLeft(fingers);
    auto set = [](TargetedPhalanges& p, const Quaternion& turn) {
        if (engine::Transform* t = p.target->transform.get()) t->SetLocalRotation(p.target->baseRotation * turn);
    };
    if (isThumb()) {
        // On a left hand a curl of 1 gives y -5 and z -10, with both outer phalanges at -20
        // degrees; a curl of -0.5 gives y 22.5 and z 5, with the outer ones at 10.
        float k = c > 0.0f ? 5.0f : 45.0f;
        set(proximal, Quaternion::Euler(0, left ? -k * c : k * c, left ? -10.0f * c : 10.0f * c));
        Quaternion bend = Quaternion::AngleAxis(left ? -20.0f * c : 20.0f * c, Vector3::up);
        set(intermediate, bend);
        set(distal, bend);
        return;
    }
    // On a left hand a curl of 0.5 turns the proximal and distal phalanges by 35 degrees and the
    // intermediate by 42. The extra 0.1 keeps the intermediate bent by 7 degrees at curl 0.
    float sign = left ? 1.0f : -1.0f;
    set(proximal, Quaternion::AngleAxis(sign * 70.0f * c, Vector3::forward));
    set(intermediate, Quaternion::AngleAxis(sign * 70.0f * (c + 0.1f), Vector3::forward));
    set(distal, Quaternion::AngleAxis(sign * 70.0f * c, Vector3::forward));
}

// Replaces one Euler angle and keeps the other two. A swing of 0.5 is 45 degrees, about z for the
// thumb and y for the others. Without a target transform the value is stored but nothing turns.
void FingersTarget::TargetedFinger::SetSwing(float s) {
    _swing = s;
    engine::Transform* t = proximal.target->transform.get();
    if (!t) return;
    Vector3 e = t->localEulerAngles();
    t->SetLocalRotation(isThumb() ? Quaternion::Euler(e.x, e.y, 90.0f * s) : Quaternion::Euler(e.x, 90.0f * s, e.z));
}

// The bones are only a condition; the angle itself is read from the targets.
float FingersTarget::TargetedFinger::MeasureCurl(HandTarget* h, bool needIntermediateBone) {
    engine::Transform* pt = proximal.target->transform.get();
    if (!pt || !proximal.bone->transform || (needIntermediateBone && !intermediate.bone->transform)) return 0.0f;
    engine::Transform* it = intermediate.target->transform.get();
    return CurlAt(h ? h->isLeft : IsLeft(fingers), pt->slot(), it ? it->slot() : -1);
}

float FingersTarget::TargetedFinger::CurlAt(bool left, int pt, int it) {
    engine::TransformStore& store = engine::TransformStore::Instance();
    // The thumb is recognised by bone id here, not by isThumb(), so SetBoneIds must have run
    // first.
    if (proximal.boneId == Bone::LeftThumbProximal || proximal.boneId == Bone::RightThumbProximal)
        return CalculateThumbCurl(left, store.localRotation(pt));
    if (it < 0) return 0.0f;
    // Under its proximal target, the turn between the two is its own local
    // rotation: neither world pose need be brought up to date for it.
    Quaternion relative;
    if (store.parent(it) == pt) {
        relative = store.localRotation(it);
    } else {
        store.Recompute(pt);
        store.Recompute(it);
        relative = Quaternion::Inverse(store.worldRotation(pt)) * store.worldRotation(it);
    }
    // Comparing bytes is enough: an equal rotation with different bits merely costs another
    // conversion. The cached angle has no side, as the sign for the hand is applied after it.
    if (!curlKnown_ || std::memcmp(&relative, &curlFrom_, sizeof relative) != 0) {
        curlZ_ = relative.eulerAngles().z;
        curlFrom_ = relative;
        curlKnown_ = true;
    }
    const float z = curlZ_;
    // On a left hand 45 degrees gives 0.5, while 108 degrees gives 1.2 and is clamped to 1.
    return engine::Mathf::Clamp(Normalize(left ? z : -z) / 90.0f, -0.1f, 1.0f);
}

// Missing bones zero only the curl, while a proximal slot of -1 zeroes the swing too.
void FingersTarget::TargetedFinger::MeasureAt(bool left, int pt, int it, bool bones) {
    _curl = pt >= 0 && bones ? CurlAt(left, pt, it) : 0.0f;
    SwingAt(pt);
}

float FingersTarget::TargetedFinger::GetCurl(HandTarget* h) {
    _curl = MeasureCurl(h, true);
    return _curl;
}

// Does not ask for the intermediate bone as GetCurl does, but the proximal bone must still be
// there or the result is 0.
float FingersTarget::TargetedFinger::GetTargetCurl(HandTarget* h) {
    _curl = MeasureCurl(h, false);
    return _curl;
}

float FingersTarget::TargetedFinger::CalculateThumbCurl(bool left, const Quaternion& localRotation) const {
    float y = (localRotation * Quaternion::Inverse(proximal.target->baseRotation)).eulerAngles().y;
    float n = Normalize(left ? -y : y);
    // A thumb at its rest rotation measures 0.75, and 30 degrees about y shift that by 1 before
    // clamping.
    return engine::Mathf::Clamp(n * -2.0f / (left ? 90.0f : -90.0f) * 1.5f + 0.75f, -0.5f, 1.0f);
}

// Judges by the proximal target alone, with 70 degrees as 1. CurlAt uses the turn between two
// phalanges over 90 degrees, so the two can differ for one pose.
float FingersTarget::TargetedFinger::CalculateFingerCurl() const {
    engine::Transform* pt = proximal.target->transform.get();
    if (!pt) return 0.0f;
    float z = (pt->localRotation() * Quaternion::Inverse(proximal.target->baseRotation)).eulerAngles().z;
    return engine::Mathf::Clamp(Normalize(IsLeft(fingers) ? z : -z) / 70.0f, -0.1f, 1.0f);
}

float FingersTarget::TargetedFinger::CalculateCurl() {
    if (isThumb()) {
        engine::Transform* pt = proximal.target->transform.get();
        engine::Transform* dt = distal.target->transform.get();
        if (!pt || !dt) return _curl = 0.0f;
        float z = (Quaternion::Inverse(pt->rotation()) * dt->rotation()).eulerAngles().z;
        // The zero point is 15 degrees between proximal and distal: on a left hand 55 degrees
        // gives 0.5 and 95 gives 1.
        _curl = engine::Mathf::Clamp((Normalize(IsLeft(fingers) ? z : -z) - 15.0f) / 80.0f, -0.5f, 1.0f);
        return _curl;
    }
    _curl = CalculateFingerCurl();
    return _curl;
}

float FingersTarget::TargetedFinger::GetSwing() {
    engine::Transform* pt = proximal.target->transform.get();
    return SwingAt(pt ? pt->slot() : -1);
}

float FingersTarget::TargetedFinger::SwingAt(int pt) {
    if (!fingers || pt < 0) return _swing = 0.0f;
    const Quaternion& turn = engine::TransformStore::Instance().localRotation(pt);
    const bool thumb = isThumb();
    // Whether this is the thumb belongs to the cache key, because the same rotation yields z for a
    // thumb and y for another finger.
    if (!swingKnown_ || thumb != swingOfThumb_ || std::memcmp(&turn, &swingFrom_, sizeof turn) != 0) {
        Vector3 e = turn.eulerAngles();
        swingMeasured_ = Normalize(thumb ? e.z : e.y) / 90.0f;
        swingFrom_ = turn;
        swingOfThumb_ = thumb;
        swingKnown_ = true;
    }
    _swing = swingMeasured_;
    return _swing;
}

// A straight finger has parallel phalanx directions and gives the zero vector, which callers must
// expect.
Vector3 FingersTarget::TargetedFinger::right() const {
    Vector3 c = Vector3::Cross(proximal.forward(), intermediate.forward());
    return c.magnitude() > 0.0f ? c.normalized() : Vector3::zero;
}

// ---- finger set ----

FingersTarget::FingersTarget(HandTarget* h)
    : handTarget(h), thumb(this), index(this), middle(this), ring(this),
      little(this), allFingers{&thumb, &index, &middle, &ring, &little} {}

FingersTarget::TargetedFinger* FingersTarget::finger(Finger id) {
    int i = static_cast<int>(id);
    return i >= 0 && i < 5 ? allFingers[i] : nullptr;
}

namespace {
// First ids lie four apart although a finger uses three: the left index finger has 17 to 19 and
// the left middle finger starts at 21.
Bone FirstBone(bool isLeft, int finger) {
    static constexpr int kLeft[5] = {13, 17, 21, 25, 29};
    static constexpr int kRight[5] = {41, 45, 49, 53, 57};
    return static_cast<Bone>(isLeft ? kLeft[finger] : kRight[finger]);
}
} // namespace

void FingersTarget::SetBoneIds(bool isLeft) {
    for (int i = 0; i < 5; ++i) allFingers[i]->SetBoneIds(FirstBone(isLeft, i));
}

void FingersTarget::RetrieveBones(HandTarget* owner) {
    if (!owner) return;
    for (int i = 0; i < 5; ++i) allFingers[i]->RetrieveBones(owner->humanoid.get(), FirstBone(owner->isLeft, i));
}

void FingersTarget::InitAvatar() {
    for (TargetedFinger* f : allFingers) f->Init(this);
    for (TargetedFinger* f : allFingers) f->DoMeasurements();
}

void FingersTarget::MatchTargetsToAvatar() {
    for (TargetedFinger* f : allFingers) f->MatchTargetToAvatar();
}

// Afterwards GetCurl and GetTargetCurl return 0 until the proximal bones are set again.
void FingersTarget::ClearHandBones() {
    for (TargetedFinger* f : allFingers) f->proximal.bone->transform = nullptr;
}

void FingersTarget::CopyFingerTargetsToRig(HandTarget* h) {
    if (!h || !h->grabbedObject || !h->grabbedHandle) return;
    if (auto* handle = dynamic_cast<IHandle*>(h->grabbedHandle.get())) h->SetPose1(handle->pose());
}

void FingersTarget::UpdateCurlValues(HandTarget* h) {
    if (!h) return;
    for (TargetedFinger* f : h->fingers.allFingers) {
        f->GetCurl(h);
        f->GetSwing();
    }
}

void FingersTarget::UpdateTargetCurlValues(HandTarget* h) {
    if (!h) return;
    for (TargetedFinger* f : h->fingers.allFingers) {
        f->GetTargetCurl(h);
        f->GetSwing();
    }
}

// Measures anew and overwrites the stored curl, where curl() would only return it.
float FingersTarget::GetFingerCurl(Finger id) {
    TargetedFinger* f = finger(id);
    return f ? f->CalculateCurl() : 0.0f;
}

void FingersTarget::DetermineFingerCurl() { CopyRigToFingerTargets(handTarget); }

void FingersTarget::DetermineFingerCurl(Finger id) {
    if (TargetedFinger* f = finger(id)) f->CalculateCurl();
}

// Adds to the curl last set or measured, without clamping: 0.9 plus 0.2 gives 1.1, a proximal turn
// of 77 degrees on a finger other than the thumb.
void FingersTarget::AddFingerCurl(Finger id, float v) {
    if (TargetedFinger* f = finger(id)) f->SetCurl(f->curl() + v);
}

void FingersTarget::SetFingerCurl(Finger id, float v) {
    if (TargetedFinger* f = finger(id)) f->SetCurl(v);
}

// AllFingers leaves the thumb as it is, while AllButIndex includes it.
void FingersTarget::SetFingerGroupCurl(FingerGroup group, float v) {
    switch (group) {
    case FingerGroup::AllButIndex:
        for (Finger f : {Finger::Thumb, Finger::Middle, Finger::Ring, Finger::Little}) SetFingerCurl(f, v);
        break;
    case FingerGroup::FingersButIndex:
        for (Finger f : {Finger::Middle, Finger::Ring, Finger::Little}) SetFingerCurl(f, v);
        break;
    case FingerGroup::AllFingers:
        for (Finger f : {Finger::Index, Finger::Middle, Finger::Ring, Finger::Little}) SetFingerCurl(f, v);
        break;
    }
}

// Packed three to a finger and 15 to a hand, so not interchangeable with the ids of FirstBone.
// Right hand, finger 1, bone 2 gives 39 + 3 + 2 = 44.
int FingersTarget::FingerBoneNumber(bool isLeft, Finger finger, Tracking::FingerBones bone) {
    return (isLeft ? 24 : 39) + 3 * static_cast<int>(finger) + static_cast<int>(bone);
}

engine::Transform* FingersTarget::GetFingerBone(HandTarget* h, Finger finger, Tracking::FingerBones bone) {
    if (!h || !h->humanoid) return nullptr;
    return GetFingerBone(h->humanoid->avatarRig.get(), h->isLeft, finger, bone);
}

engine::Transform* FingersTarget::GetFingerBone(engine::Animator* rig, bool isLeft, Finger finger,
                                                Tracking::FingerBones bone) {
    if (!rig) return nullptr;
    return rig->GetBoneTransform(static_cast<engine::HumanBodyBones>(FingerBoneNumber(isLeft, finger, bone)));
}

// The returned pointers refer to members of this object and must not outlive it.
std::vector<HumanoidTarget::TargetedBone*> FingersTarget::GetBones() {
    std::vector<HumanoidTarget::TargetedBone*> bones;
    bones.reserve(15);
    for (TargetedFinger* f : allFingers)
        for (TargetedPhalanges* p : {&f->proximal, &f->intermediate, &f->distal}) {
            // Named before push_back, while size() is still this phalanx's index.
            p->name = boneNames[bones.size()];
            bones.push_back(p);
        }
    return bones;
}

} // namespace Kardel::Humanoid
