#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

VQ_DEFINE_TYPE(Transform)

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define VQ_TRANSFORM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VQ_TRANSFORM_HEAP 1
#endif
#endif

#ifndef VQ_TRANSFORM_HEAP
// Fixed-size slots handed out in address order from blocks that live for the
// run; freed slots are reused first. Objects are made on the main thread;
// the lock keeps a stray worker from corrupting the free list.
class TransformBlocks {
public:
    static TransformBlocks& Instance() {
        static TransformBlocks* blocks = new TransformBlocks(); // outlives every transform
        return *blocks;
    }
    void* Take() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (free_) {
            Slot* s = free_;
            free_ = s->next;
            return s;
        }
        if (next_ == end_) {
            auto* block = static_cast<unsigned char*>(::operator new (kSlot* kPerBlock, std::align_val_t{kAlign}));
            next_ = block;
            end_ = block + kSlot * kPerBlock;
        }
        void* p = next_;
        next_ += kSlot;
        return p;
    }
    void Give(void* p) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto* s = static_cast<Slot*>(p);
        s->next = free_;
        free_ = s;
    }
    static constexpr std::size_t kAlign = alignof(std::max_align_t);
    static constexpr std::size_t kSlot = (sizeof(Transform) + kAlign - 1) / kAlign * kAlign;

private:
    struct Slot {
        Slot* next;
    };
    static constexpr std::size_t kPerBlock = 1024;
    std::mutex mutex_;
    Slot* free_ = nullptr;
    unsigned char* next_ = nullptr;
    unsigned char* end_ = nullptr;
};
#endif

// out = parent × TRS(position, rotation, scale) for affine matrices (last row 0 0 0 1).
void ComposeWorld(Matrix4x4& out, const Matrix4x4* parent, const Vector3& p, const Quaternion& q, const Vector3& s) {
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    const float local[3][4] = {{(1.0f - (yy + zz)) * s.x, (xy - wz) * s.y, (xz + wy) * s.z, p.x},
                               {(xy + wz) * s.x, (1.0f - (xx + zz)) * s.y, (yz - wx) * s.z, p.y},
                               {(xz - wy) * s.x, (yz + wx) * s.y, (1.0f - (xx + yy)) * s.z, p.z}};
    if (!parent) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) out.m[r][c] = local[r][c];
    } else {
        const auto& a = parent->m;
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                out.m[r][c] = a[r][0] * local[0][c] + a[r][1] * local[1][c] + a[r][2] * local[2][c];
            out.m[r][3] = a[r][0] * local[0][3] + a[r][1] * local[1][3] + a[r][2] * local[2][3] + a[r][3];
        }
    }
    out.m[3][0] = out.m[3][1] = out.m[3][2] = 0.0f;
    out.m[3][3] = 1.0f;
}

// Bit for bit, so a write of the value already held (signed zeros included)
// is the only one skipped.
bool Same(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }
bool Same(const Quaternion& a, const Quaternion& b) { return std::memcmp(&a, &b, sizeof(Quaternion)) == 0; }

// The 3×3 part's inverse applied to v (after taking off the translation for
// points). False for a singular part, where the general inverse decides.
bool InverseAffine(const Matrix4x4& m, const Vector3& v, bool point, Vector3& out) {
    const auto& a = m.m;
    if (a[3][0] != 0.0f || a[3][1] != 0.0f || a[3][2] != 0.0f || a[3][3] != 1.0f) return false;
    double c00 = double(a[1][1]) * a[2][2] - double(a[1][2]) * a[2][1];
    double c01 = double(a[1][2]) * a[2][0] - double(a[1][0]) * a[2][2];
    double c02 = double(a[1][0]) * a[2][1] - double(a[1][1]) * a[2][0];
    double det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
    if (det == 0.0 || !std::isfinite(det)) return false;
    double inv = 1.0 / det;
    double x = v.x, y = v.y, z = v.z;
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

} // namespace

void* Transform::operator new(std::size_t size) {
#ifdef VQ_TRANSFORM_HEAP
    return ::operator new(size);
#else
    static_assert(sizeof(Transform) <= TransformBlocks::kSlot);
    (void)size; // Transform is final: always one slot
    return TransformBlocks::Instance().Take();
#endif
}

void Transform::operator delete(void* p) noexcept {
#ifdef VQ_TRANSFORM_HEAP
    ::operator delete(p);
#else
    if (p) TransformBlocks::Instance().Give(p);
#endif
}

Transform::Transform(const Transform& other)
    : Component(other), hasChanged(other.hasChanged), localPosition_(other.localPosition_),
      localRotation_(other.localRotation_), localScale_(other.localScale_) {}

// ---- hierarchy ----

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    GameObject* go = gameObject();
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
    if (worldPositionStays) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }
    World& world = World::Instance();
    if (parent_) {
        parent_->UnlinkChild(this);
    } else {
        world.RemoveRoot(go);
    }
    parent_ = parent;
    if (parent) {
        parent->LinkChild(this);
        world.MoveToScene(go, parent->gameObject()->scene());
    } else {
        world.AddRoot(go);
    }
    if (worldPositionStays) {
        localPosition_ = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ = parent ? Quaternion::Inverse(parent->rotation()) * worldRot : worldRot;
        if (parent) {
            Vector3 ps = parent->lossyScale();
            auto safe = [](float w, float p) { return p == 0.0f ? w : w / p; };
            localScale_ = Vector3(safe(worldScale.x, ps.x), safe(worldScale.y, ps.y), safe(worldScale.z, ps.z));
        } else {
            localScale_ = worldScale;
        }
    }
    dirty_ = false; // force the walk down
    MarkDirty();
    world.UpdateActiveState(go);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Debug::LogError("Transform child out of bounds");
        return nullptr;
    }
    return children_[index];
}

Transform* Transform::Find(std::string_view name) const {
    const Transform* current = this;
    while (current) {
        auto slash = name.find('/');
        std::string_view part = name.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_)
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
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    Scene* scene = gameObject()->scene();
    if (!scene) return 0;
    auto roots = scene->GetRootGameObjects();
    auto it = std::find(roots.begin(), roots.end(), gameObject());
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    // Roots keep their creation order.
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

void Transform::DetachChildren() {
    auto children = children_;
    for (Transform* child : children) child->SetParent(nullptr, true);
}

// ---- pose ----

void Transform::LinkChild(Transform* child) {
    children_.push_back(child);
    child->nextSibling_ = firstChild_;
    firstChild_ = child;
}

void Transform::UnlinkChild(Transform* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
    for (Transform** link = &firstChild_; *link; link = &(*link)->nextSibling_)
        if (*link == child) {
            *link = child->nextSibling_;
            break;
        }
    child->nextSibling_ = nullptr;
}

void Transform::MarkDirty() {
    hasChanged = true;
    if (dirty_) return; // a dirty node's descendants are already dirty
    dirty_ = true;
    for (Transform* child = firstChild_; child; child = child->nextSibling_) child->MarkDirty();
}

void Transform::Recompute() const {
    if (!dirty_) return;
    if (parent_) {
        parent_->Recompute();
        ComposeWorld(localToWorld_, &parent_->localToWorld_, localPosition_, localRotation_, localScale_);
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
    } else {
        ComposeWorld(localToWorld_, nullptr, localPosition_, localRotation_, localScale_);
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    dirty_ = false;
}

// Writing the value already held changes nothing: the subtree keeps its
// computed poses (solvers and animators often write back what they read).
void Transform::SetLocalPosition(const Vector3& value) {
    if (Same(value, localPosition_)) return;
    localPosition_ = value;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& value) {
    if (Same(value, localRotation_)) return;
    localRotation_ = value;
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& value) {
    if (Same(value, localScale_)) return;
    localScale_ = value;
    MarkDirty();
}

Vector3 Transform::localEulerAngles() const { return localRotation_.eulerAngles(); }

void Transform::SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

void Transform::SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    if (Same(position, localPosition_) && Same(rotation, localRotation_)) return;
    localPosition_ = position;
    localRotation_ = rotation;
    MarkDirty();
}

Vector3 Transform::position() const {
    Recompute();
    return localToWorld_.GetPosition();
}

void Transform::SetPosition(const Vector3& value) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(value) : value);
}

Quaternion Transform::rotation() const {
    Recompute();
    return worldRotation_;
}

void Transform::SetRotation(const Quaternion& value) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * value : value);
}

Vector3 Transform::eulerAngles() const { return rotation().eulerAngles(); }

void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    // As SetPosition then SetRotation, with one walk down the children.
    if (parent_)
        SetLocalPositionAndRotation(parent_->InverseTransformPoint(position),
                                    Quaternion::Inverse(parent_->rotation()) * rotation);
    else
        SetLocalPositionAndRotation(position, rotation);
}

Vector3 Transform::lossyScale() const {
    Recompute();
    return worldScale_;
}

Vector3 Transform::forward() const { return rotation() * Vector3::forward; }
Vector3 Transform::right() const { return rotation() * Vector3::right; }
Vector3 Transform::up() const { return rotation() * Vector3::up; }

void Transform::SetForward(const Vector3& value) { SetRotation(Quaternion::LookRotation(value)); }
void Transform::SetRight(const Vector3& value) { SetRotation(Quaternion::FromToRotation(Vector3::right, value)); }
void Transform::SetUp(const Vector3& value) { SetRotation(Quaternion::FromToRotation(Vector3::up, value)); }

const Matrix4x4& Transform::localToWorldMatrix() const {
    Recompute();
    return localToWorld_;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

Vector3 Transform::TransformPoint(const Vector3& point) const { return localToWorldMatrix().MultiplyPoint3x4(point); }

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    Vector3 local;
    if (InverseAffine(localToWorldMatrix(), point, true, local)) return local;
    return worldToLocalMatrix().MultiplyPoint3x4(point);
}

Vector3 Transform::TransformDirection(const Vector3& direction) const { return rotation() * direction; }

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return Quaternion::Inverse(rotation()) * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const { return localToWorldMatrix().MultiplyVector(vector); }

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
    Vector3 local;
    if (InverseAffine(localToWorldMatrix(), vector, false, local)) return local;
    return worldToLocalMatrix().MultiplyVector(vector);
}

// ---- motion ----

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    if (relativeTo == Space::World)
        SetPosition(position() + translation);
    else
        SetPosition(position() + TransformDirection(translation));
}

void Transform::Translate(const Vector3& translation, const Transform* relativeTo) {
    SetPosition(position() + (relativeTo ? relativeTo->TransformDirection(translation) : translation));
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    Vector3 offset = q * (position() - point);
    SetPosition(point + offset);
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 forward = worldPosition - position();
    if (forward.sqrMagnitude() < 1e-12f) return; // nowhere to look
    SetRotation(Quaternion::LookRotation(forward, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
    if (target) LookAt(target->position(), worldUp);
}

} // namespace engine
