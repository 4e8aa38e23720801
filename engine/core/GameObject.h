#pragma once
// A named, tagged, layered object in a scene, holding a Transform and its
// other components in insertion order.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentList.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

namespace detail {
// dynamic_cast<T*> for components, with its answer remembered per dynamic
// type: the offset of the T part (fixed for each type) or that there is none.
// Lookups by type run for every object of a plan, mostly on components that
// are not the one sought, where a full cast walks the whole class tree.
template <class T>
struct CastMemo {
    // A small open table per T, a few probes from the type's home slot: a
    // plan's dozen component types must not keep evicting each other.
    struct Slot {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0; // kNone: not a T
    };
    static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
    static constexpr std::size_t kSlots = 64, kProbes = 4;
    static inline thread_local Slot slots[kSlots];

    static std::size_t Home(const std::type_info* type) {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(type) >> 3) * 0x9E3779B97F4A7C15ull >>
                                        58); // 6 bits
    }
    static T* At(Component* component, std::ptrdiff_t offset) {
        return offset == kNone ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(component) + offset);
    }
    // Past the home slot: kept out of line so the common case stays a few
    // instructions inside each caller's loop.
    [[gnu::noinline]] static T* Probe(Component* component, const std::type_info* type, std::size_t home) {
        for (std::size_t i = 1; i < kProbes && slots[home].type; ++i) {
            const Slot& slot = slots[(home + i) % kSlots];
            if (slot.type == type) return At(component, slot.offset);
            if (!slot.type) break;
        }
        T* cast = dynamic_cast<T*>(component);
        Slot* free = &slots[home]; // all probed slots taken: the home one goes
        for (std::size_t i = 0; i < kProbes; ++i)
            if (!slots[(home + i) % kSlots].type) {
                free = &slots[(home + i) % kSlots];
                break;
            }
        free->type = type;
        free->offset = cast ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(component) : kNone;
        return cast;
    }
};

template <class T>
inline T* ComponentCast(Component* component) {
    if (!component) return nullptr;
    if constexpr (std::is_same_v<T, Component>) {
        return component;
    } else {
        const std::type_info* type = &typeid(*component);
        const std::size_t home = CastMemo<T>::Home(type);
        const auto& slot = CastMemo<T>::slots[home];
        if (slot.type == type) [[likely]]
            return CastMemo<T>::At(component, slot.offset);
        return CastMemo<T>::Probe(component, type, home);
    }
}
} // namespace detail

class GameObject final : public Object {
    VQ_TYPE(GameObject, Object)

public:
    static constexpr const char* kDefaultName = "New Game Object";

    // Made in the active scene (or the scene being built), at the root.
    static GameObject* Create(std::string name = kDefaultName);
    // An object outside every scene: a template for Instantiate. Its
    // components get no callbacks and no search finds it.
    static GameObject* CreateTemplate(std::string name = kDefaultName);

    ~GameObject() override;

    // From slots, as components are.
    static void* operator new(std::size_t size) { return detail::ObjectStorage::Take(size); }
    static void operator delete(void* p, std::size_t size) noexcept { detail::ObjectStorage::Give(p, size); }

    std::string name;
    std::string tag = "Untagged";
    bool isStatic = false;

    std::string GetName() const override { return name; }
    bool CompareTag(std::string_view t) const { return tag == t; }

    int layer() const { return layer_; }
    // 0–31; anything else is refused with a log.
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Inside the destroy of its tree (its components hear OnDestroy now).
    bool isBeingDestroyed() const { return destroying_; }
    void SetActive(bool value);
    bool isTemplate() const { return isTemplate_; }

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    template <class T>
    T* AddComponent();
    Component* AddComponent(const TypeInfo& type);
    // Null with a log when no component type of that name is registered.
    Component* AddComponent(std::string_view typeName);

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
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;
    // By registered type name (the type or one derived from it).
    Component* GetComponent(std::string_view typeName) const;
    std::vector<Component*> GetComponents() const;
    const ComponentList& components() const { return components_; }
    // Whether the component could be removed now: not the Transform, and no
    // other component requires its type without another one to stand in. The
    // blocker, when asked for, gets the type name of the component that needs it.
    bool CanRemoveComponent(const Component* component, std::string* blocker = nullptr) const;

    bool SendMessage(std::string_view method, const Value& arg = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    bool SendMessage(std::string_view method, SendMessageOptions options) { return SendMessage(method, {}, options); }
    void BroadcastMessage(std::string_view method, const Value& arg = {},
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void SendMessageUpwards(std::string_view method, const Value& arg = {},
                            SendMessageOptions options = SendMessageOptions::RequireReceiver);

    // Scene-wide searches over active objects, in search order: scenes in load
    // order (the surviving scene last), roots in creation order, each hierarchy
    // in pre-order.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class World;
    friend class Transform;
    friend class Object;
    GameObject(std::string name, bool isTemplate);
    Component* Attach(std::unique_ptr<Component> component);
    bool AddRequired(const TypeInfo& type);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;
    // Invokes the method on every component that has it; true if any had it.
    bool Deliver(std::string_view method, const Value& arg);

    Transform* transform_ = nullptr;
    ComponentList components_;
    Scene* scene_ = nullptr;
    int worldIndex_ = -1; // its place in the world's list of objects
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool isTemplate_ = false;
    bool destroying_ = false;
};

// Visits objects in search order; the visitor returns false to stop.
void ForEachGameObject(const std::function<bool(GameObject*)>& visit, bool includeInactive = false);

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    ForEachGameObject(
        [&](GameObject* go) {
            found = go->GetComponent<T>();
            return found == nullptr;
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    ForEachGameObject(
        [&](GameObject* go) {
            for (const auto& c : go->components())
                if (auto* t = detail::ComponentCast<T>(c.get())) out.push_back(t);
            return true;
        },
        includeInactive);
    return out;
}

// ---- templates ----

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
    if constexpr (requires { T::StaticType(); })
        if (!AddRequired(T::StaticType())) return nullptr;
    return static_cast<T*>(Attach(std::make_unique<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = detail::ComponentCast<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = detail::ComponentCast<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (auto* t = detail::ComponentCast<T>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    for (Transform* child : transform_->children()) {
        child->gameObject()->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (Transform* t = transform_; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInHierarchy_) continue;
        if (auto* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<T*> out;
    for (Transform* t = transform_; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInHierarchy_) continue;
        for (auto* c : go->GetComponents<T>()) out.push_back(c);
    }
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_ ? gameObject_->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>(includeInactive) : nullptr;
}

template <class T>
requires std::is_base_of_v<Component, T> T* Object::Instantiate(const T* original) {
    if (!original || !original->gameObject()) return nullptr;
    const GameObject* source = original->gameObject();
    GameObject* copy = Instantiate(source);
    if (!copy) return nullptr;
    // The copy's component at the same index as the original's.
    const auto& from = source->components();
    for (size_t i = 0; i < from.size(); ++i)
        if (from[i].get() == original && i < copy->components().size())
            return dynamic_cast<T*>(copy->components()[i].get());
    return copy->GetComponent<T>();
}

} // namespace engine
