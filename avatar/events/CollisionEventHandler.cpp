/*
 * Turns collision callbacks into changes of one value that a configurable set of handlers reacts
 * to. The start of a contact sets the value to the other object, and the end of a contact sets it
 * to null. The handlers are filled from scene JSON by ReadCollisionHandlers, and RemapReferences
 * passes an object remap on to them.
 */
#include "avatar/events/CollisionEventHandler.h"

#include "avatar/events/EventReader.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace Kardel {

VQ_DEFINE_TYPE(CollisionEventHandler)

void CollisionEventHandler::Register(engine::TypeInfo& type) {
    type.JsonField("collisionHandlers", &CollisionEventHandler::ReadCollisionHandlers);
}

CollisionEventHandler::CollisionEventHandler() {
    collisionHandlers.label = "Collision Event";
    collisionHandlers.tooltip =
        "Call functions using the collider state\nParameter: the GameObject colliding with the collider";
    collisionHandlers.eventTypeLabels = {"Never",           "On Collision Start",  "On Collision End",
                                         "While Colliding", "While not Colliding", "On Collision Change",
                                         "Always"};
}

void CollisionEventHandler::OnCollisionEnter(const engine::Collision& collision) {
    // A collision without a collider sets null, the same value as no contact.
    collisionHandlers.SetValue(collision.collider ? collision.collider->gameObject() : nullptr);
}

// The collision itself is not consulted: the end of a contact sets null whichever object left.
void CollisionEventHandler::OnCollisionExit(const engine::Collision&) { collisionHandlers.SetValue(nullptr); }

bool CollisionEventHandler::ReadCollisionHandlers(std::string_view json, engine::SceneLinks& links) {
    return EventReader::ReadEvents(json, collisionHandlers, links, this);
}

void CollisionEventHandler::RemapReferences(const engine::ObjectRemap& remap) {
    collisionHandlers.RemapReferences(remap);
}

} // namespace Kardel
