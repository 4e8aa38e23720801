/*
 * Holds the parts of Component and Behaviour that need the full GameObject and World types.
 * Component's calls forward to the owning object and give an empty, null or false answer when
 * there is none. Behaviour's calls pass enabling and routines on to the world.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

VQ_DEFINE_TYPE(Component)
VQ_DEFINE_TYPE(Behaviour)

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

std::string Component::GetName() const { return gameObject_ ? gameObject_->name : std::string(); }

const std::string& Component::tag() const {
    // Static because a reference is returned, which must outlive the call.
    static const std::string none;
    return gameObject_ ? gameObject_->tag : none;
}

// Without an owner this is false even for an empty t, although tag() is then empty.
bool Component::CompareTag(std::string_view t) const { return gameObject_ && gameObject_->tag == t; }

Component* Component::GetComponent(std::string_view typeName) const {
    return gameObject_ ? gameObject_->GetComponent(typeName) : nullptr;
}

bool Component::SendMessage(std::string_view method, const Value& arg, SendMessageOptions options) const {
    return gameObject_ ? gameObject_->SendMessage(method, arg, options) : false;
}

void Component::BroadcastMessage(std::string_view method, const Value& arg, SendMessageOptions options) const {
    if (gameObject_) gameObject_->BroadcastMessage(method, arg, options);
}

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    GameObject* go = gameObject();
    // The flag is already stored; the world is told only for an awoken component on an active
    // object that is no template.
    if (!go || go->isTemplate() || !go->activeInHierarchy() || !awoken()) return;
    if (value)
        World::Instance().EnableBehaviour(this);
    else
        World::Instance().DisableBehaviour(this);
}

bool Behaviour::isActiveAndEnabled() const {
    // Does not ask awoken(), so it can be true before Awake has run.
    return enabled_ && gameObject() && gameObject()->activeInHierarchy() && !gameObject()->isTemplate();
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
    return World::Instance().StartRoutine(this, std::move(routine));
}

void Behaviour::StopCoroutine(const Coroutine& routine) { World::Instance().StopRoutine(routine); }

void Behaviour::StopAllCoroutines() { World::Instance().StopRoutinesOf(this); }

} // namespace engine
