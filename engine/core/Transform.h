#pragma once
// Position, rotation and scale of an object relative to its parent, and the
// object's place in the hierarchy. World values are cached and recomputed
// when the object or one of its ancestors changes. The poses themselves live
// in the TransformStore's arrays; a Transform is the handle onto its slot.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TransformStore.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class Space { World, Self };

// Transform::hasChanged: a flag kept with the pose in the store, read and
// written as a bool.
class TransformChangedFlag {
public:
    explicit TransformChangedFlag(const int& slot) : slot_(slot) {}
    TransformChangedFlag(const TransformChangedFlag&) = delete;
    TransformChangedFlag& operator=(const TransformChangedFlag& other) { return *this = bool(other); }
    operator bool() const { return TransformStore::Instance().changed(slot_); }
    TransformChangedFlag& operator=(bool value) {
        TransformStore::Instance().SetChanged(slot_, value);
        return *this;
    }

private:
    const int& slot_;
};

class Transform final : public Component {
    VQ_TYPE(Transform, Component)

public:
    Transform();
    Transform(const Transform& other);
    ~Transform() override;

    // From blocks of their own, lowest free address first, so the handles of
    // a rig lie side by side, one cache line each (plain heap under the
    // address sanitizer).
    static void* operator new(std::size_t size);
    static void operator delete(void* p) noexcept;

private:
    int slot_ = -1; // before hasChanged, which refers to it

public:
    // ---- hierarchy ----
    Transform* parent() const {
        const TransformStore& store = TransformStore::Instance();
        const int p = store.parent(slot_);
        return p < 0 ? nullptr : store.owner(p);
    }
    // Keeps the world pose, as SetParent(parent, true).
    void SetParent(Transform* parent) { SetParent(parent, true); }
    void SetParent(Transform* parent, bool worldPositionStays);
    // The local turn and scale that keep a world turn and scale under `parent`,
    // as SetParent(parent, true) gives them.
    static void KeptUnder(const Transform* parent, const Quaternion& worldRotation, const Vector3& worldScale,
                          Quaternion& localRotation, Vector3& localScale);
    Transform* root() const;
    int childCount() const { return children_ ? static_cast<int>(children_->size()) : 0; }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_ ? *children_ : NoChildren(); }
    // A direct child by name; "a/b" walks down by names.
    Transform* Find(std::string_view name) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;
    void DetachChildren();

    // ---- local pose ----
    // By value: the store's arrays move when they grow.
    // Writing the value already held (bit for bit, signed zeros included)
    // changes nothing: the subtree keeps its computed poses (solvers and
    // animators often write back what they read).
    Vector3 localPosition() const { return TransformStore::Instance().localPosition(slot_); }
    void SetLocalPosition(const Vector3& value) {
        Vector3& held = TransformStore::Instance().localPosition(slot_);
        if (std::memcmp(&value, &held, sizeof(Vector3)) == 0) return;
        held = value;
        MarkDirty();
    }
    Quaternion localRotation() const { return TransformStore::Instance().localRotation(slot_); }
    void SetLocalRotation(const Quaternion& value) { TransformStore::Instance().SetLocalRotation(slot_, value); }
    Vector3 localScale() const { return TransformStore::Instance().localScale(slot_); }
    void SetLocalScale(const Vector3& value);
    Vector3 localEulerAngles() const; // each in [0, 360)
    void SetLocalEulerAngles(const Vector3& degrees);
    void SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    // ---- world pose ----
    // Inline: solvers read these for most bones every frame.
    Vector3 position() const {
        TransformStore& store = TransformStore::Instance();
        store.Recompute(slot_);
        const auto& m = store.world(slot_).m;
        return Vector3(m[0][3], m[1][3], m[2][3]);
    }
    void SetPosition(const Vector3& value);
    Quaternion rotation() const {
        TransformStore& store = TransformStore::Instance();
        store.Recompute(slot_);
        return store.worldRotation(slot_);
    }
    void SetRotation(const Quaternion& value) { TransformStore::Instance().SetRotation(slot_, value); }
    Vector3 eulerAngles() const; // each in [0, 360)
    void SetEulerAngles(const Vector3& degrees);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    // World scale, including the parents' (exact without skew).
    Vector3 lossyScale() const {
        TransformStore& store = TransformStore::Instance();
        // A root's is its local one, as the store computes it: no recompute
        // (which, with many poses stale, brings them all up to date).
        if (store.parent(slot_) < 0) return store.localScale(slot_);
        store.Recompute(slot_);
        return store.worldScale(slot_);
    }

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;
    void SetForward(const Vector3& value);
    void SetRight(const Vector3& value);
    // Turns the object so its up axis points along value (shortest arc from world up).
    void SetUp(const Vector3& value);

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;

    // Points include scale; directions and vectors do not / do include it.
    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    Vector3 TransformDirection(const Vector3& direction) const;
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    Vector3 TransformVector(const Vector3& vector) const;
    Vector3 InverseTransformVector(const Vector3& vector) const;

    // ---- motion ----
    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Translate(const Vector3& translation, const Transform* relativeTo);
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up);
    void LookAt(const Transform* target, const Vector3& worldUp = Vector3::up);

    // Set whenever the pose changes; the system clears it.
    TransformChangedFlag hasChanged{slot_};

    // Changes whenever the world pose or scale may have: a reader that saw the
    // same value last time knows the pose is as it was, without recomputing.
    uint32_t poseStamp() const { return TransformStore::Instance().stamp(slot_); }
    // The newest local stamp from this transform up to, not including, the
    // ancestor (the whole chain to the root when it is not one): unchanged,
    // the pose relative to the ancestor's frame is as it was.
    uint64_t localStampBelow(const Transform* ancestor) const {
        const TransformStore& store = TransformStore::Instance();
        const int top = ancestor ? ancestor->slot_ : -1;
        uint64_t newest = 0;
        for (int s = slot_; s >= 0 && s != top; s = store.parent(s))
            newest = store.localStamp(s) > newest ? store.localStamp(s) : newest;
        return newest;
    }
    // The same for every descendant at once (false when not known cheaply):
    // unchanged, none of them moved relative to this transform.
    bool NewestLocalStampBelow(uint64_t& newest) const {
        return TransformStore::Instance().NewestLocalStampBelow(slot_, newest);
    }
    // The store slot of this transform's poses: kept elsewhere only while the
    // store's layoutSerial() holds (see TransformStore).
    int slot() const { return slot_; }

private:
    friend class GameObject;
    friend class World;
    friend class TransformStore;
    void MarkDirty() { TransformStore::Instance().MarkDirty(slot_); }
    void Recompute() const { TransformStore::Instance().Recompute(slot_); }
    void LinkChild(Transform* child);
    void UnlinkChild(Transform* child);
    static const std::vector<Transform*>& NoChildren();

    // Apart, and only for transforms with children: the handle stays one cache
    // line, which every pose access reads for its slot.
    std::unique_ptr<std::vector<Transform*>> children_;
};

static_assert(sizeof(Transform) <= 64, "a transform handle is one cache line");

} // namespace engine
