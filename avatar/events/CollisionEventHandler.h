#pragma once
// A collider that pushes what touches it: the other object on contact
// begin, none on contact end.
#include "avatar/events/EventHandlers.h"
#include "engine/core/Behaviour.h"

namespace engine {
class SceneLinks;
}

namespace Kardel {

class CollisionEventHandler : public engine::Behaviour {
    VQ_TYPE(CollisionEventHandler, engine::Behaviour)

public:
    static void Register(engine::TypeInfo& type);
    CollisionEventHandler();

    GameObjectEventHandlers collisionHandlers;

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

    void RemapReferences(const engine::ObjectRemap& remap) override;

    bool ReadCollisionHandlers(std::string_view json, engine::SceneLinks& links);
};

} // namespace Kardel
