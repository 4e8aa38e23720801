/*
 * Places tracker objects in the scene and converts poses from their space to world space. Both
 * ways of adding a tracker search by name first and build an object only when the search fails,
 * leaving trackerTransform set in either case. That transform is then the shared state which
 * adjusting, showing and the world conversions read. The humanoid part also holds the avatar,
 * which must be set before sub trackers are updated.
 */
#include "avatar/neighbours/Tracker.h"

#include <functional>

#include "avatar/humanoid/HumanoidControl.h"
#include "engine/assets/Resources.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"

namespace Kardel {

engine::Transform* Tracker::GetRealWorld(engine::Transform* transform) {
    if (!transform) return nullptr;
    // Only direct children are compared, and inactive ones count too, unlike in FindTrackerObject.
    for (engine::Transform* child : transform->children())
        if (child->gameObject()->name == "Real World") return child;
    engine::GameObject* go = engine::GameObject::Create("Real World");
    go->transform()->SetParent(transform, false);
    go->transform()->SetLocalPositionAndRotation(engine::Vector3::zero, engine::Quaternion::identity);
    return go->transform();
}

engine::Transform* Tracker::FindTrackerObject(engine::Transform* realWorld, std::string_view trackerName) {
    if (!realWorld) return nullptr;
    if (realWorld->gameObject()->name == trackerName) return realWorld;
    // Depth first over active objects only: a deactivated tracker object is not found.
    std::function<engine::Transform*(engine::Transform*)> search = [&](engine::Transform* t) -> engine::Transform* {
        for (engine::Transform* child : t->children()) {
            if (!child->gameObject()->activeInHierarchy()) continue;
            // A child is tested before its own children, and its whole branch before the next
            // sibling. With children A and B, a match below A wins over B itself.
            if (child->gameObject()->name == trackerName) return child;
            if (engine::Transform* found = search(child)) return found;
        }
        return nullptr;
    };
    return search(realWorld);
}

engine::Transform* Tracker::MakeTrackerObject(engine::Transform* realWorld, std::string_view resourceName) {
    engine::GameObject* go = nullptr;
    // An empty name or a missing template leaves go null, and a bare object is created below
    // instead.
    if (!resourceName.empty())
        if (engine::GameObject* original = engine::Resources::LoadOptionalTemplate(resourceName))
            go = engine::Object::Instantiate(original);
    if (go)
        go->name = name();
    else
        go = engine::GameObject::Create(name());
    // Both callers set position and rotation after this, so the pose left by the reparenting does
    // not last.
    go->transform()->SetParent(realWorld, true);
    return go->transform();
}

bool Tracker::AddTracker(engine::Transform* rootTransform, std::string_view resourceName) {
    engine::Transform* space = GetRealWorld(rootTransform);
    if (!space) return false;
    // Stored before the test, so a false result can still mean that trackerTransform now refers to
    // an existing object. Only a missing root leaves the field as it was.
    trackerTransform = FindTrackerObject(space, name());
    if (trackerTransform) return false;
    engine::Transform* made = MakeTrackerObject(space, resourceName);
    // Set in world space, so the object lands on the root even if Real World has been moved away
    // from it.
    made->SetPositionAndRotation(rootTransform->position(), rootTransform->rotation());
    trackerTransform = made;
    return true;
}

void Tracker::StartTracker(engine::Transform* rootTransform) {
    // Creates Real World when it is missing; a null root clears the realWorld field.
    engine::Transform* space = GetRealWorld(rootTransform);
    realWorld = space ? space->gameObject() : nullptr;
}

void Tracker::AdjustTracking(const engine::Vector3& translation, const engine::Quaternion& rotation) {
    engine::Transform* t = trackerTransform.get();
    if (!t) return;
    t->Translate(translation, engine::Space::World);
    // The given rotation multiplies on the right, so it turns about the tracker's own axes, while
    // the translation above follows world axes.
    t->SetRotation(t->rotation() * rotation);
}

} // namespace Kardel

namespace Kardel::Humanoid {

VQ_DEFINE_TYPE(SubTracker)

HumanoidTracker::HumanoidTracker() : deviceView(std::make_unique<Tracking::DeviceView>()) {}
HumanoidTracker::~HumanoidTracker() = default;

void HumanoidTracker::CheckTracker(HumanoidControl* h) {
    // Keeps an avatar that is already set, whereas StartTracker replaces it each time.
    if (!humanoid) humanoid = h;
}

void HumanoidTracker::StartTracker(HumanoidControl* h) { humanoid = h; }

engine::Vector3 HumanoidTracker::GetBonePosition(uint32_t, Tracking::Bone) { return engine::Vector3::zero; }
engine::Quaternion HumanoidTracker::GetBoneRotation(uint32_t, Tracking::Bone) { return engine::Quaternion::identity; }
float HumanoidTracker::GetBoneConfidence(uint32_t, Tracking::Bone) { return 0.0f; }

bool HumanoidTracker::AddTracker(HumanoidControl* h, std::string_view resourceName) {
    if (!h) return false;
    return Tracker::AddTracker(h->transform(), resourceName);
}

bool HumanoidTracker::AddTracker(engine::GameObject* space, std::string_view resourceName) {
    if (!space) return false;
    // The given object already serves as Real World, so no child of that name is looked up or
    // made.
    trackerTransform = FindTrackerObject(space->transform(), name());
    if (trackerTransform) return false;
    engine::Transform* made = MakeTrackerObject(space->transform(), resourceName);
    made->SetLocalPositionAndRotation(engine::Vector3::zero, engine::Quaternion::identity);
    trackerTransform = made;
    return true;
}

void HumanoidTracker::ShowTracker(bool shown) {
    if (trackerTransform) ShowTracker(trackerTransform->gameObject(), shown);
}

void HumanoidTracker::ShowTracker(engine::GameObject* trackerObject, bool shown) {
    if (!trackerObject) return;
    for (auto* r : trackerObject->GetComponentsInChildren<engine::Renderer>(true))
        if (!dynamic_cast<engine::LineRenderer*>(r)) r->SetEnabled(shown);
}

void HumanoidTracker::UpdateSubTracker(int i) {
    // The size is cast to int to keep the comparison signed, and negative values are rejected
    // before the index becomes a size_t, where -1 would turn into a huge number.
    if (i < 0 || i >= static_cast<int>(subTrackers.size())) return;
    SubTracker* sub = subTrackers[static_cast<size_t>(i)].get();
    if (sub && humanoid) sub->UpdateTracker(humanoid->showRealObjects);
}

engine::Vector3 HumanoidTracker::ToWorldPosition(const engine::Vector3& localPosition) const {
    engine::Transform* t = trackerTransform.get();
    // Rotates first, then offsets; the tracker's scale plays no part. With the tracker at (1, 0,
    // 0) turned 180 degrees about y, local (0, 0, 2) becomes (1, 0, -2). Without a tracker object
    // the local value is returned as it is.
    return t ? t->position() + t->rotation() * localPosition : localPosition;
}

engine::Quaternion HumanoidTracker::ToWorldOrientation(const engine::Quaternion& localRotation) const {
    engine::Transform* t = trackerTransform.get();
    return t ? t->rotation() * localRotation : localRotation;
}

} // namespace Kardel::Humanoid
