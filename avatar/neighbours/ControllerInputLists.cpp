/*
 * Finds the controller input lists by walking components: FindOn takes the first component on an
 * object that implements them, and FindInParents repeats that from the object up its parent chain,
 * with null for a null object.
 */
#include "avatar/neighbours/ControllerInputLists.h"

#include "engine/core/GameObject.h"

namespace Kardel {

ControllerInputLists* ControllerInputLists::FindOn(engine::GameObject* obj) {
    if (!obj) return nullptr;
    for (engine::Component* c : obj->GetComponents())
        if (auto* lists = dynamic_cast<ControllerInputLists*>(c)) return lists;
    return nullptr;
}

ControllerInputLists* ControllerInputLists::FindInParents(engine::GameObject* obj) {
    for (engine::Transform* t = obj ? obj->transform() : nullptr; t; t = t->parent())
        if (auto* lists = FindOn(t->gameObject())) return lists;
    return nullptr;
}

} // namespace Kardel
