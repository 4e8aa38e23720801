/*
 * Adds components to objects, delivers messages to them by method name, and finds objects by name,
 * path or tag. Adding runs from AddComponent through AddRequired, which attaches missing
 * requirements first, to Attach, which hands the component to the World for its callbacks. The
 * message calls choose the objects and leave each one's components to Deliver. Callbacks may
 * change the scene, so targets are gathered as Refs beforehand and checked again before use. The
 * World creates objects, switches them on and off and drives the searches.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/CallbackGuard.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace engine {

VQ_DEFINE_TYPE(GameObject)

GameObject::GameObject(std::string n, bool isTemplate) : name(std::move(n)), isTemplate_(isTemplate) {}

GameObject::~GameObject() = default;

// The constructor leaves transform_ null and methods here use it unchecked, so objects come from
// the World and are not built directly.
GameObject* GameObject::Create(std::string name) { return World::Instance().CreateGameObject(std::move(name), false); }

GameObject* GameObject::CreateTemplate(std::string name) {
    return World::Instance().CreateGameObject(std::move(name), true);
}

// A refused value leaves the layer as it was.
void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Debug::LogError("A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    layer_ = layer;
    World::Instance().ObjectChanged();
}

// Stores the object's own flag, but calls the World only if the state in the hierarchy flips.
// Switching on a child of an inactive parent gives now == false, equal to the current state, so
// only activeSelf_ changes.
void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    Transform* parent = transform_->parent();
    bool now = value && (!parent || parent->gameObject()->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    if (now)
        World::Instance().Activate(this);
    else
        World::Instance().Deactivate(this);
}

// Takes ownership and returns the component, or null if its own callbacks destroyed it.
Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    World::Instance().ObjectChanged();
    // Components of a template stop here: they are neither listed nor registered nor woken.
    if (isTemplate_) return c;
    World::Instance().Listed(c);
    // Must exist before the calls below, since they can run code that destroys c; afterwards it
    // tells whether c may still be returned.
    CallbackGuard guard(c);
    // Done for inactive objects too; only waking depends on the active state.
    if (auto* b = c->AsBehaviour(); b && b->receivesFrameCallbacks()) World::Instance().RegisterBehaviour(b);
    if (activeInHierarchy_) World::Instance().AwakeAndEnable(c);
    return guard.destroyed() ? nullptr : c;
}

// Looks at what each other component's type and its bases require. If c meets a need, a third
// component must meet it as well: when one component requires a type and c is the only one of that
// type, the answer is no, and with a second of that type it is yes. The first refusals leave
// `blocker` untouched.
bool GameObject::CanRemoveComponent(const Component* c, std::string* blocker) const {
    if (!c || c->gameObject() != this || c == transform_) return false;
    for (const auto& other : components_) {
        if (other.get() == c) continue;
        for (const TypeInfo* t = &other->GetType(); t; t = t->base())
            for (const TypeInfo* need : t->required()) {
                if (!c->GetType().IsA(*need)) continue;
                bool another = false;
                for (const auto& k : components_)
                    if (k.get() != c && k.get() != other.get() && k->GetType().IsA(*need)) another = true;
                if (!another) {
                    if (blocker) *blocker = other->GetTypeName();
                    return false;
                }
            }
    }
    return true;
}

// Attaches whatever the type and its bases require and the object lacks; a derived type counts as
// present. Requirements attached before a failure stay on the object.
bool GameObject::AddRequired(const TypeInfo& type) {
    for (const TypeInfo* t = &type; t; t = t->base())
        for (const TypeInfo* need : t->required()) {
            bool present = false;
            for (const auto& c : components_)
                if (c->GetType().IsA(*need)) present = true;
            if (present) continue;
            if (!need->create) {
                Debug::LogError("Adding " + type.name() + " needs a " + need->name() + ", which cannot be made");
                return false;
            }
            // Depth first, so a requirement finds its own requirements in place when it wakes.
            if (!AddRequired(*need)) return false;
            Attach(need->create());
        }
    return true;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    // An object has one Transform, so asking for another returns the existing one.
    if (type.IsA(Transform::StaticType())) return transform_;
    if (!type.IsA(Component::StaticType()) || !type.create) {
        Debug::LogError("AddComponent: " + type.name() + " is not a component type that can be made");
        return nullptr;
    }
    // Comes before the type is created, so a failure here leaves no half-added component.
    if (!AddRequired(type)) return nullptr;
    return Attach(type.create());
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    if (!type) {
        Debug::LogError("AddComponent: no component type named '" + std::string(typeName) + "'");
        return nullptr;
    }
    return AddComponent(*type);
}

// The first match in insertion order wins, derived types included.
Component* GameObject::GetComponent(std::string_view typeName) const {
    for (const auto& c : components_)
        if (c->GetType().IsA(typeName)) return c.get();
    return nullptr;
}

std::vector<Component*> GameObject::GetComponents() const {
    std::vector<Component*> out;
    out.reserve(components_.size());
    for (const auto& c : components_) out.push_back(c.get());
    return out;
}

// Logs a wrong argument type or an exception and goes on to the next component, so one failure
// does not keep the others from hearing the message.
bool GameObject::Deliver(std::string_view method, const Value& arg) {
    bool received = false;
    // A method may add or remove components, which would upset a loop over components_ itself.
    // Components added meanwhile do not get this message.
    std::vector<Ref<Component>> targets;
    targets.reserve(components_.size());
    for (const auto& c : components_) targets.emplace_back(c.get());
    for (const auto& ref : targets) {
        Component* c = ref.get();
        if (!c) continue;
        const MethodInfo* m = c->GetType().FindMethodFor(method, arg);
        if (!m) continue;
        // Set before the call: a method that fails still counts as a receiver.
        received = true;
        try {
            if (!m->invoke(*c, arg))
                Debug::LogError("Failed to call function " + std::string(method) + " of class " + c->GetTypeName() +
                                ": it takes " + KindName(m->argKind) + ", not " + KindName(KindOf(arg)));
        } catch (const std::exception& e) {
            Debug::LogException(c->GetTypeName() + "." + std::string(method), e.what());
        } catch (...) {
            Debug::LogException(c->GetTypeName() + "." + std::string(method), "unknown error");
        }
    }
    return received;
}

namespace {
void NoReceiver(std::string_view method, SendMessageOptions options) {
    if (options == SendMessageOptions::RequireReceiver)
        Debug::LogError("SendMessage " + std::string(method) + " has no receiver!");
}
} // namespace

bool GameObject::SendMessage(std::string_view method, const Value& arg, SendMessageOptions options) {
    // An inactive object or a template refuses quietly, even with RequireReceiver.
    if (!activeInHierarchy_ || isTemplate_) return false;
    bool received = Deliver(method, arg);
    if (!received) NoReceiver(method, options);
    return received;
}

void GameObject::BroadcastMessage(std::string_view method, const Value& arg, SendMessageOptions options) {
    if (!activeInHierarchy_ || isTemplate_) return;
    // The whole tree is gathered before the first delivery, so methods that move or destroy
    // objects cannot disturb the walk.
    std::vector<Ref<GameObject>> tree;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        // Skips the entire subtree, as its children are never pushed.
        if (!go->activeInHierarchy_) continue;
        tree.emplace_back(go);
        const auto& children = go->transform_->children();
        // Pushed last to first so the first child is popped first. With children A and B, A and
        // everything below it come before B.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    bool received = false;
    // Checks again, as an earlier receiver may have destroyed or deactivated this object. The |=
    // does not short-circuit, so delivery goes on after the first receiver.
    for (const auto& ref : tree)
        if (GameObject* go = ref.get(); go && go->activeInHierarchy_) received |= go->Deliver(method, arg);
    if (!received) NoReceiver(method, options);
}

// Starts with this object and goes up to the root, along the parents as they were before the first
// delivery. Inactive objects are passed over, and a missing receiver is logged once for the whole
// chain.
void GameObject::SendMessageUpwards(std::string_view method, const Value& arg, SendMessageOptions options) {
    if (!activeInHierarchy_ || isTemplate_) return;
    std::vector<Ref<GameObject>> chain;
    for (Transform* t = transform_; t; t = t->parent()) chain.emplace_back(t->gameObject());
    bool received = false;
    for (const auto& ref : chain)
        if (GameObject* go = ref.get(); go && go->activeInHierarchy_) received |= go->Deliver(method, arg);
    if (!received) NoReceiver(method, options);
}

void ForEachGameObject(const std::function<bool(GameObject*)>& visit, bool includeInactive) {
    World::Instance().ForEachGameObject(visit, includeInactive);
}

GameObject* GameObject::Find(std::string_view name) {
    // "a/b/c" is a path from a root.
    if (name.find('/') != std::string_view::npos) {
        std::string_view path = name;
        // Only a leading slash ties the first name to a root; otherwise an object of that name at
        // any depth can start the path. "/a/b/c" splits into first "a" and rest "b/c".
        bool fromRoot = !path.empty() && path.front() == '/';
        if (fromRoot) path.remove_prefix(1);
        auto slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        GameObject* found = nullptr;
        ForEachGameObject([&](GameObject* go) {
            if (go->name != first || (fromRoot && go->transform()->parent())) return true;
            // The rest is empty after a trailing slash, as in "a/", which means the object itself.
            Transform* t = rest.empty() ? go->transform() : go->transform()->Find(rest);
            // The end of the path may be inactive though its start is active. Then, as when the
            // path leads nowhere, the search goes on with the next object named `first`.
            if (t && t->gameObject()->activeInHierarchy()) found = t->gameObject();
            return found == nullptr;
        });
        return found;
    }
    GameObject* found = nullptr;
    ForEachGameObject([&](GameObject* go) {
        if (go->name == name) found = go;
        return found == nullptr;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    ForEachGameObject([&](GameObject* go) {
        if (go->tag == tag) found = go;
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    ForEachGameObject([&](GameObject* go) {
        if (go->tag == tag) out.push_back(go);
        // Never stops early, unlike the single searches, so every active match is collected, in
        // search order.
        return true;
    });
    return out;
}

} // namespace engine
