/*
 * Implements the handle side of a transform: parent links and poses are reached through slot_,
 * while the ordered child list is kept in children_. Local setters write into the store and mark
 * the slot dirty; world readers call Recompute before they use the cached matrix. SetPosition
 * converts into the parent's frame and ends in the local setter, and the motion methods build on
 * these pose setters. SetParent changes the child list, the store's links and the World's roots
 * together, because later walks up and down need them to agree.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>
#include <new>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SlotPool.h"
#include "engine/core/World.h"

namespace engine {

VQ_DEFINE_TYPE(Transform)

namespace {

// Handles packed together again after a rebuild (see SlotPool).
using TransformHandles = SlotPool<Transform, sizeof(Transform), 64, 2048>;

// Bit for bit, so a write of the value already held (signed zeros included)
// is the only one skipped.
bool Same(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }
bool Same(const Quaternion& a, const Quaternion& b) { return std::memcmp(&a, &b, sizeof(Quaternion)) == 0; }

// The 3×3 part's inverse applied to v (after taking off the translation for
// points). False for a singular part, where the general inverse decides.
bool InverseAffine(const Affine3x4& m, const Vector3& v, bool point, Vector3& out) {
    const auto& a = m.m;
    // These three cofactors serve twice, in the determinant and in the first column of the
    // inverse. The product of two floats is exact in double, so rounding only enters with the
    // subtraction.
    double c00 = double(a[1][1]) * a[2][2] - double(a[1][2]) * a[2][1];
    double c01 = double(a[1][2]) * a[2][0] - double(a[1][0]) * a[2][2];
    double c02 = double(a[1][0]) * a[2][1] - double(a[1][1]) * a[2][0];
    double det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
    // A flattened axis, such as scale (1, 0, 1), gives 0 here. The function then returns before
    // writing out, so callers must not read it after false.
    if (det == 0.0 || !std::isfinite(det)) return false;
    double inv = 1.0 / det;
    double x = v.x, y = v.y, z = v.z;
    // The translation was added last, so it comes off first. With scale 2 and translation (10, 0,
    // 0), the point (14, 0, 0) becomes 4 and then 2 on x; as a vector the same input skips this
    // step and gives 7.
    if (point) x -= a[0][3], y -= a[1][3], z -= a[2][3];
    double i01 = double(a[0][2]) * a[2][1] - double(a[0][1]) * a[2][2];
    double i02 = double(a[0][1]) * a[1][2] - double(a[0][2]) * a[1][1];
    double i11 = double(a[0][0]) * a[2][2] - double(a[0][2]) * a[2][0];
    double i12 = double(a[0][2]) * a[1][0] - double(a[0][0]) * a[1][2];
    double i21 = double(a[0][1]) * a[2][0] - double(a[0][0]) * a[2][1];
    double i22 = double(a[0][0]) * a[1][1] - double(a[0][1]) * a[1][0];
    out = Vector3(static_cast<float>((c00 * x + i01 * y + i02 * z) * inv),
                  static_cast<float>((c01 * x + i11 * y + i12 * z) * inv),
                  static_cast<float>((c02 * x + i21 * y + i22 * z) * inv));
    return true;
}

Vector3 ApplyVector(const Affine3x4& w, const Vector3& v) {
    const auto& a = w.m;
    return Vector3(a[0][0] * v.x + a[0][1] * v.y + a[0][2] * v.z, a[1][0] * v.x + a[1][1] * v.y + a[1][2] * v.z,
                   a[2][0] * v.x + a[2][1] * v.y + a[2][2] * v.z);
}

Vector3 ApplyPoint(const Affine3x4& w, const Vector3& p) {
    return ApplyVector(w, p) + Vector3(w.m[0][3], w.m[1][3], w.m[2][3]);
}

TransformStore& Store() { return TransformStore::Instance(); }

} // namespace

void* Transform::operator new(std::size_t) {
    return TransformHandles::Instance().Take(); // Transform is final: always one slot
}

void Transform::operator delete(void* p) noexcept { TransformHandles::Instance().Give(p); }

Transform::Transform() : slot_(Store().Add(this)) {}

// The copy gets its own slot with the same local pose and changed flag, but no parent link or
// children; those have to be linked separately. Add runs before the pose references are taken,
// because growing the store moves its arrays.
Transform::Transform(const Transform& other) : Component(other) {
    TransformStore& store = Store();
    slot_ = store.Add(this);
    store.SetChanged(slot_, store.changed(other.slot_));
    store.localPosition(slot_) = store.localPosition(other.slot_);
    store.localRotation(slot_) = store.localRotation(other.slot_);
    store.localScale(slot_) = store.localScale(other.slot_);
}

Transform::~Transform() { Store().Remove(slot_); }

// ---- hierarchy ----

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    Transform* const oldParent = this->parent();
    if (parent == oldParent) return;
    GameObject* go = gameObject();
    // A parent below this transform would close a loop, and the upward walks in root() and
    // IsChildOf would not end.
    if (parent && (parent == this || parent->IsChildOf(this))) {
        Debug::LogError("Cannot make '" + go->name + "' a child of itself or of its own child");
        return;
    }
    if (parent && parent->gameObject()->isTemplate() != go->isTemplate()) {
        Debug::LogError("Cannot parent '" + go->name + "' across a template and a scene");
        return;
    }
    Vector3 worldPos;
    Quaternion worldRot;
    Vector3 worldScale;
    // The world pose has to be read while the old parent is still linked; after relinking it would
    // be computed through the new one.
    if (worldPositionStays) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }
    World& world = World::Instance();
    // An object is listed either among its parent's children or among the World's roots, so it
    // leaves one list before it joins the other.
    if (oldParent) {
        oldParent->UnlinkChild(this);
    } else {
        world.RemoveRoot(go);
    }
    if (parent) {
        parent->LinkChild(this);
        // A child belongs to its parent's scene, so parenting across scenes moves the object.
        world.MoveToScene(go, parent->gameObject()->scene());
    } else {
        world.AddRoot(go);
    }
    if (worldPositionStays) {
        // With a parent at (10, 0, 0) and scale 2, a world position of (14, 0, 0) is kept as local
        // (2, 0, 0).
        Vector3 localPosition = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
        Quaternion localRotation;
        Vector3 localScale;
        KeptUnder(parent, worldRot, worldScale, localRotation, localScale);
        // Written straight into the store, since the single MarkDirty below covers the three
        // values.
        TransformStore& store = Store();
        store.localPosition(slot_) = localPosition;
        store.localRotation(slot_) = localRotation;
        store.localScale(slot_) = localScale;
    }
    // Needed even when the local values were left alone: under another parent the same local pose
    // gives a different world pose.
    Store().MarkDirty(slot_, true);
    world.UpdateActiveState(go);
}

void Transform::KeptUnder(const Transform* parent, const Quaternion& worldRotation, const Vector3& worldScale,
                          Quaternion& localRotation, Vector3& localScale) {
    if (!parent) {
        localRotation = worldRotation;
        localScale = worldScale;
        return;
    }
    // World rotation is parent * local, so multiplying by the parent's inverse on the left leaves
    // the local part.
    localRotation = Quaternion::Inverse(parent->rotation()) * worldRotation;
    const Vector3 ps = parent->lossyScale();
    // A world scale of 6 under a parent scale of 2 gives 3. Under a parent scale of 0 no local
    // value could restore it, so 6 is kept and the division by zero is avoided.
    auto safe = [](float w, float p) { return p == 0.0f ? w : w / p; };
    localScale = Vector3(safe(worldScale.x, ps.x), safe(worldScale.y, ps.y), safe(worldScale.z, ps.z));
}

Transform* Transform::root() const {
    const TransformStore& store = Store();
    int s = slot_;
    while (store.parent(s) >= 0) s = store.parent(s);
    return store.owner(s);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Debug::LogError("Transform child out of bounds");
        return nullptr;
    }
    return (*children_)[index];
}

const std::vector<Transform*>& Transform::NoChildren() {
    // children() returns a reference, so transforms without a list need an empty vector that
    // outlives the call.
    static const std::vector<Transform*> none;
    return none;
}

// Walks one name at a time: "a/b" looks for "a" among the children, then for "b" below it. The
// first child with a matching name is final; if it lacks the next name the result is null, even
// when a later sibling of the same name has it.
Transform* Transform::Find(std::string_view name) const {
    const Transform* current = this;
    while (current) {
        auto slash = name.find('/');
        std::string_view part = name.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children())
            if (child->gameObject()->name == part) {
                next = child;
                break;
            }
        if (!next || slash == std::string_view::npos) return const_cast<Transform*>(next);
        name.remove_prefix(slash + 1);
        current = next;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (Transform* p = parent()) {
        const auto& siblings = p->children();
        auto it = std::find(siblings.begin(), siblings.end(), this);
        return static_cast<int>(it - siblings.begin());
    }
    Scene* scene = gameObject()->scene();
    if (!scene) return 0;
    // GetRootGameObjects returns a copy, so it is held in a local to keep both iterators in the
    // same vector.
    auto roots = scene->GetRootGameObjects();
    auto it = std::find(roots.begin(), roots.end(), gameObject());
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    // Roots keep their creation order.
    Transform* p = parent();
    if (!p) return;
    auto& siblings = *p->children_; // a parent has its list
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The limit is taken after the removal. With four children, three remain, so 3 is the last
    // place; SetAsLastSibling passes 4 and is clamped to it.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (Transform* p = parent()) SetSiblingIndex(p->childCount());
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    if (!ancestor) return false;
    const TransformStore& store = Store();
    // Starts at this transform's own slot, so a transform counts as a child of itself.
    for (int s = slot_; s >= 0; s = store.parent(s))
        if (s == ancestor->slot_) return true;
    return false;
}

void Transform::DetachChildren() {
    auto children = this->children(); // a copy: each call takes one out
    for (Transform* child : children) child->SetParent(nullptr, true);
}

// ---- pose ----

void Transform::LinkChild(Transform* child) {
    // The list is made for the first child and stays, possibly empty, after the last one leaves.
    // It must change together with the store's link, because children() reads the list and
    // parent() reads the store.
    if (!children_) children_ = std::make_unique<std::vector<Transform*>>();
    children_->push_back(child);
    Store().Link(slot_, child->slot_);
}

void Transform::UnlinkChild(Transform* child) {
    if (children_) children_->erase(std::remove(children_->begin(), children_->end(), child), children_->end());
    Store().Unlink(child->slot_);
}

void Transform::SetLocalScale(const Vector3& value) {
    Vector3& held = Store().localScale(slot_);
    if (Same(value, held)) return;
    held = value;
    MarkDirty();
}

Vector3 Transform::localEulerAngles() const { return localRotation().eulerAngles(); }

void Transform::SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

void Transform::SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    TransformStore& store = Store();
    Vector3& heldPosition = store.localPosition(slot_);
    Quaternion& heldRotation = store.localRotation(slot_);
    // Both parts must match to skip the write; otherwise the two are stored under one MarkDirty.
    if (Same(position, heldPosition) && Same(rotation, heldRotation)) return;
    heldPosition = position;
    heldRotation = rotation;
    MarkDirty();
}

void Transform::SetPosition(const Vector3& value) {
    Transform* p = parent();
    // The stored position is relative to the parent, so a world position first passes through the
    // parent's inverse; a root stores it directly.
    SetLocalPosition(p ? p->InverseTransformPoint(value) : value);
}

Vector3 Transform::eulerAngles() const { return rotation().eulerAngles(); }

void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    // As SetPosition then SetRotation, with one walk down the children.
    if (Transform* p = parent())
        SetLocalPositionAndRotation(p->InverseTransformPoint(position), Quaternion::Inverse(p->rotation()) * rotation);
    else
        SetLocalPositionAndRotation(position, rotation);
}

Vector3 Transform::forward() const { return rotation() * Vector3::forward; }
Vector3 Transform::right() const { return rotation() * Vector3::right; }
Vector3 Transform::up() const { return rotation() * Vector3::up; }

void Transform::SetForward(const Vector3& value) { SetRotation(Quaternion::LookRotation(value)); }
// The arc starts at the world axis, not at the current right(), so the previous rotation is
// replaced rather than added to.
void Transform::SetRight(const Vector3& value) { SetRotation(Quaternion::FromToRotation(Vector3::right, value)); }
void Transform::SetUp(const Vector3& value) { SetRotation(Quaternion::FromToRotation(Vector3::up, value)); }

Matrix4x4 Transform::localToWorldMatrix() const {
    TransformStore& store = Store();
    // The cached matrix may be stale until this has run, so it comes before the read, as in the
    // point and vector conversions below.
    store.Recompute(slot_);
    const auto& w = store.world(slot_).m;
    // The store keeps three rows; identity supplies the fourth, (0, 0, 0, 1).
    Matrix4x4 out = Matrix4x4::identity;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) out.m[r][c] = w[r][c];
    return out;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

Vector3 Transform::TransformPoint(const Vector3& point) const {
    TransformStore& store = Store();
    store.Recompute(slot_);
    return ApplyPoint(store.world(slot_), point);
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    TransformStore& store = Store();
    store.Recompute(slot_);
    Vector3 local;
    if (InverseAffine(store.world(slot_), point, true, local)) return local;
    return worldToLocalMatrix().MultiplyPoint3x4(point);
}

// Uses the rotation alone, so length is kept: under a scale of 2, (1, 0, 0) still has length 1,
// whereas TransformVector makes it 2.
Vector3 Transform::TransformDirection(const Vector3& direction) const { return rotation() * direction; }

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return Quaternion::Inverse(rotation()) * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const {
    TransformStore& store = Store();
    store.Recompute(slot_);
    return ApplyVector(store.world(slot_), vector);
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
    TransformStore& store = Store();
    store.Recompute(slot_);
    Vector3 local;
    if (InverseAffine(store.world(slot_), vector, false, local)) return local;
    return worldToLocalMatrix().MultiplyVector(vector);
}

// ---- motion ----

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    // The local case turns the step but does not scale it: (0, 0, 1) moves an object of scale 5 by
    // one world unit.
    if (relativeTo == Space::World)
        SetPosition(position() + translation);
    else
        SetPosition(position() + TransformDirection(translation));
}

void Transform::Translate(const Vector3& translation, const Transform* relativeTo) {
    // A null relativeTo means the world axes.
    SetPosition(position() + (relativeTo ? relativeTo->TransformDirection(translation) : translation));
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulers);
    // The side of the product picks the axes: q on the right turns about the object's own axes, q
    // on the left about the world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation() * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation() * q);
    else
        SetRotation(q * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    // Turns the arm from the pivot to the object. From (2, 0, 0), half a turn about the y axis
    // through the origin ends at (-2, 0, 0); applying q to the rotation as well keeps the same
    // side towards the pivot.
    Vector3 offset = q * (position() - point);
    SetPosition(point + offset);
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 forward = worldPosition - position();
    // The limit is on the squared length, so targets closer than 1e-6 units leave the rotation
    // unchanged; so short a vector gives no usable direction.
    if (forward.sqrMagnitude() < 1e-12f) return; // nowhere to look
    SetRotation(Quaternion::LookRotation(forward, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
    if (target) LookAt(target->position(), worldUp);
}

} // namespace engine
