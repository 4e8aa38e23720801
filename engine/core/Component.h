#pragma once
// A part of a game object. Engine components (colliders, renderers…) and the
// system's behaviours derive from it. Include GameObject.h for the templates.
#include <cstddef>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/ObjectStorage.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Value.h"

namespace engine {

class Behaviour;
class GameObject;
class Transform;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

class Component : public Object {
    VQ_TYPE(Component, Object)

public:
    Component() = default;
    // A copy belongs to no object until the copy is attached.
    Component(const Component& other) : Object(other) {}

    // From slots by size rather than one heap allocation each (over-aligned
    // types from the heap).
    static void* operator new(std::size_t size) { return detail::ObjectStorage::Take(size); }
    static void operator delete(void* p, std::size_t size) noexcept { detail::ObjectStorage::Give(p, size); }
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
#if defined(__cpp_sized_deallocation)
        ::operator delete(p, size, align);
#else
        (void)size;
        ::operator delete(p, align);
#endif
    }
    static void* operator new(std::size_t, void* where) noexcept { return where; }

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    std::string GetName() const override;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    Component* GetComponent(std::string_view typeName) const;

    bool SendMessage(std::string_view method, const Value& arg = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver) const;
    void BroadcastMessage(std::string_view method, const Value& arg = {},
                          SendMessageOptions options = SendMessageOptions::RequireReceiver) const;

    // Creation step: runs when the component is added to an active object, or
    // when its object first becomes active.
    virtual void Awake() {}
    // Destruction step: runs once, for components whose creation step ran.
    virtual void OnDestroy() {}
    // Called by Instantiate on each copy with the original→copy object map, so
    // references into the copied tree can be pointed at the copies.
    virtual void RemapReferences(const class ObjectRemap& remap) { (void)remap; }

    bool awoken() const { return awoken_; }

    // The frame loop asks this of every component it attaches, enables and
    // destroys; a virtual call is far cheaper than a failing cross-cast.
    virtual Behaviour* AsBehaviour() { return nullptr; }
    const Behaviour* AsBehaviour() const { return const_cast<Component*>(this)->AsBehaviour(); }

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool awoken_ = false;
    bool destroyed_ = false;
};

// Original → copy, filled by Instantiate.
class ObjectRemap {
public:
    virtual ~ObjectRemap() = default;
    virtual Object* Find(const Object* original) const = 0;
    // Points the handle at the copy when it refers into the copied tree.
    template <class T>
    void operator()(Ref<T>& ref) const {
        if (auto* copy = Find(ref.get())) ref = Ref<T>(static_cast<T*>(copy));
    }
    template <class T>
    void operator()(T*& pointer) const {
        if (auto* copy = Find(pointer)) pointer = static_cast<T*>(copy);
    }
};

// The registered copy of a component, or null when its type cannot be copied.
std::unique_ptr<Component> CloneComponent(const Component& original);

} // namespace engine
