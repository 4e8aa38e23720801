/*
 * Wires the pointer's click to a grab: GrabObject looks up from the focused object for a body and
 * up from itself for the hand, then hands both to HandInteraction.
 */
#include "interaction/Telegrabber.h"

#include "avatar/events/EventReader.h"
#include "avatar/targets/HandTarget.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "interaction/HandInteraction.h"

namespace Kardel {

VQ_DEFINE_TYPE(Telegrabber)

void Telegrabber::Register(engine::TypeInfo& type) {
    type.Method("GrabObject", &Telegrabber::GrabObject);
    type.JsonField("clickEvent", &Telegrabber::ReadClickEvent);
}

bool Telegrabber::ReadClickEvent(std::string_view json, engine::SceneLinks& links) {
    return EventReader::ReadEvents(json, clickEvent, links, this);
}

void Telegrabber::Awake() {
    // Only the click's event type is set here; what the click calls is scene data.
    clickEvent.SetMethod(
        EventHandler::Type::OnStart, [this] { GrabObject(); }, 0);
    InteractionPointer::Awake();
}

// A missing focus, hand or body ends the click quietly. Letting go takes the same path, so it too
// needs a rigid body in focus.
void Telegrabber::GrabObject() {
    if (!objectInFocus) return;
    auto* hand = gameObject()->GetComponentInParent<Humanoid::HandTarget>();
    if (!hand) return;
    auto* body = objectInFocus->GetComponentInParent<engine::Rigidbody>();
    if (!body) return;
    HandInteraction::GrabOrLetGo(hand, body->gameObject(), false);
}

} // namespace Kardel
