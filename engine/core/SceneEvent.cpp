/*
 * Sends the bound method name as a message to the target's GameObject, or to the GameObject that
 * owns a target component.
 */
#include "engine/core/SceneEvent.h"

#include "engine/core/GameObject.h"

namespace engine {

void SceneEvent::Invoke(const Value& arg) const {
    // Loops over a copy, because a receiver may add or clear bindings.
    auto snapshot = bindings_;
    for (const Binding& b : snapshot) {
        Object* target = b.target.get();
        if (!target) continue;
        GameObject* go = dynamic_cast<GameObject*>(target);
        if (!go)
            if (auto* c = dynamic_cast<Component*>(target)) go = c->gameObject();
        if (go) go->SendMessage(b.method, arg, SendMessageOptions::DontRequireReceiver);
    }
}

} // namespace engine
