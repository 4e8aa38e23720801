#pragma once
// Base of everything that lives in the scene graph, and the weak handle Ref<T>
// through which the system keeps references to it: a Ref reads as null as soon
// as its object is destroyed.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/LifePool.h"

namespace engine {

class Object;
class TypeInfo;
class GameObject;
class Transform;
class Component;
struct Vector3;
struct Quaternion;

class Object {
public:
    Object();
    // A copy is a new object: new identity, nothing shared with the original.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    static TypeInfo& StaticType();
    virtual const TypeInfo& GetType() const { return StaticType(); }
    // The name of this object's most derived registered type.
    const std::string& GetTypeName() const;

    int GetInstanceID() const { return instanceId_; }
    virtual std::string GetName() const { return {}; }
    // The text form used in logs: "name (Type)".
    std::string ToString() const { return GetName() + " (" + GetTypeName() + ")"; }

    // The block every Ref to this object shares; made when the first Ref is
    // (null once the object is destroyed).
    detail::ObjectLife* life() const;
    // True between Destroy and the end of the frame that carries it out.
    bool isPendingDestroy() const { return pendingDestroy_; }
    // True once destroyed (its memory may still be there, its Refs read null).
    bool isDead() const { return dead_; }

    // Destroy at the end of the frame (or after delaySeconds of game time).
    static void Destroy(Object* object, float delaySeconds = 0.0f);
    // Destroy now; callbacks run during the call.
    static void DestroyImmediate(Object* object);
    // Moves the object's hierarchy root to the scene that survives loads.
    static void DontDestroyOnLoad(Object* object);

    static GameObject* Instantiate(const GameObject* original);
    static GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays = false);
    static GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation);
    static GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                                   Transform* parent);
    // Copies the component's whole object and returns the copy's matching component.
    template <class T>
    requires std::is_base_of_v<Component, T>
    static T* Instantiate(const T* original);

protected:
    friend class World;
    // Called by Destroy: detaches and runs the callbacks; the memory goes later.
    void MarkDead();

private:
    // Its Refs read null from here on; the block goes once they let it go.
    void EndLife();

    // Most objects of a loaded plan are never referred to: their liveness
    // block would be made for nothing.
    mutable detail::ObjectLife* life_ = nullptr;
    int instanceId_ = 0;
    bool pendingDestroy_ = false;
    bool dead_ = false;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : life_(object ? object->life() : nullptr) { detail::Hold(life_); }
    Ref(const Ref& other) : life_(other.life_) { detail::Hold(life_); }
    Ref(Ref&& other) noexcept : life_(std::exchange(other.life_, nullptr)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : life_(other.life_) { detail::Hold(life_); }
    ~Ref() { detail::LetGo(life_); }
    Ref& operator=(const Ref& other) {
        detail::Hold(other.life_);
        detail::LetGo(life_);
        life_ = other.life_;
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            detail::LetGo(life_);
            life_ = std::exchange(other.life_, nullptr);
        }
        return *this;
    }

    T* get() const { return life_ && life_->object ? static_cast<T*>(life_->object) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    void reset() { detail::LetGo(std::exchange(life_, nullptr)); }

    // Same object, or both gone.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const Object*>(get()) == static_cast<const Object*>(other.get());
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* object) const { return get() == object; }

private:
    template <class U>
    friend class Ref;
    detail::ObjectLife* life_ = nullptr;
};

// A checked downcast of a handle.
template <class To, class From>
Ref<To> RefCast(const Ref<From>& from) {
    return Ref<To>(dynamic_cast<To*>(from.get()));
}

} // namespace engine
