#pragma once
// Position, rotation and scale of an object relative to its parent, and the
// object's place in the hierarchy. World values are cached and recomputed
// when the object or one of its ancestors changes. Transforms live in
// blocks of their own, in creation order, so a rig's bones sit together in
// memory and a pose update walks them without cache misses.
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
    VQ_TYPE(Transform, Component)

public:
    Transform() = default;
    Transform(const Transform& other);

    // From the transform blocks (plain heap under the address sanitizer).
    static void* operator new(std::size_t size);
    static void operator delete(void* p) noexcept;

    // ---- hierarchy ----
    Transform* parent() const { return parent_; }
    // Keeps the world pose, as SetParent(parent, true).
    void SetParent(Transform* parent) { SetParent(parent, true); }
    void SetParent(Transform* parent, bool worldPositionStays);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // A direct child by name; "a/b" walks down by names.
    Transform* Find(std::string_view name) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;
    void DetachChildren();

    // ---- local pose ----
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& value);
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& value);
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& value);
    Vector3 localEulerAngles() const; // each in [0, 360)
    void SetLocalEulerAngles(const Vector3& degrees);
    void SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    // ---- world pose ----
    Vector3 position() const;
    void SetPosition(const Vector3& value);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& value);
    Vector3 eulerAngles() const; // each in [0, 360)
    void SetEulerAngles(const Vector3& degrees);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    // World scale, including the parents' (exact without skew).
    Vector3 lossyScale() const;

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;
    void SetForward(const Vector3& value);
    void SetRight(const Vector3& value);
    // Turns the object so its up axis points along value (shortest arc from world up).
    void SetUp(const Vector3& value);

    const Matrix4x4& localToWorldMatrix() const;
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
    bool hasChanged = true;

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void Recompute() const;
    // The children as a list through the children themselves, so marking a
    // subtree dirty stays inside the transform blocks; kept beside children_.
    void LinkChild(Transform* child);
    void UnlinkChild(Transform* child);

    // What a pose update touches comes first, in as few cache lines as possible.
    Transform* parent_ = nullptr;
    Transform* firstChild_ = nullptr;
    Transform* nextSibling_ = nullptr;
    mutable bool dirty_ = true;
    Vector3 localPosition_ = Vector3::zero;
    Quaternion localRotation_ = Quaternion::identity;
    Vector3 localScale_ = Vector3::one;
    mutable Quaternion worldRotation_ = Quaternion::identity;
    // The parents' scales times its own, kept with the world pose so reading
    // it does not walk the ancestors (physics reads it for every collider).
    mutable Vector3 worldScale_ = Vector3::one;
    mutable Matrix4x4 localToWorld_ = Matrix4x4::identity;
    std::vector<Transform*> children_;
};

} // namespace engine
