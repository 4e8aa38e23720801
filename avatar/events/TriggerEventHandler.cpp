/*
 * Keeps the objects inside the zone with a collider count each, pushes one of them or null into
 * triggerHandlers, and puts the zone's own controller events into the lists of an input that
 * enters. Enter and exit mirror each other: OnTriggerEnter counts up and hands out through Lend,
 * OnTriggerExit counts down and undoes it through TakeBack. The lending has its own count,
 * lentColliders_, because the input is looked up in the parents and several objects can belong to
 * one input.
 */
#include "avatar/events/TriggerEventHandler.h"

#include <algorithm>

#include "avatar/events/EventReader.h"
#include "avatar/neighbours/ControllerInputLists.h"
#include "engine/physics/Collider.h"

namespace Kardel {

VQ_DEFINE_TYPE(TriggerEventHandler)

namespace {
// The input's own component, which the zone keeps a weak handle to.
engine::Component* InputComponent(ControllerInputLists* input) { return dynamic_cast<engine::Component*>(input); }
} // namespace

void TriggerEventHandler::Register(engine::TypeInfo& type) {
    type.Field("entered", &TriggerEventHandler::entered);
    type.JsonField("triggerHandlers", &TriggerEventHandler::ReadTriggerHandlers);
    type.JsonField("leftInputEvents", &TriggerEventHandler::ReadLeftInputEvents);
    type.JsonField("rightInputEvents", &TriggerEventHandler::ReadRightInputEvents);
}

TriggerEventHandler::TriggerEventHandler()
    : leftInputEvents(ControllerEventHandlers::Layout(true)), rightInputEvents(ControllerEventHandlers::Layout(false)) {
    triggerHandlers.label = "Trigger Event";
    triggerHandlers.tooltip =
        "Call functions using the trigger collider state\nParameter: the GameObject entering the trigger";
    triggerHandlers.eventTypeLabels = {"Never",           "On Trigger Enter", "On Trigger Exit",
                                       "On Trigger Stay", "On Trigger Empty", "On Trigger Change",
                                       "Always"};
}

// Leaves entered, lentTo_ and lentColliders_ at their defaults. With a copied handle, the exit
// path of the copy would run TakeBack on an input it lent nothing to.
TriggerEventHandler::TriggerEventHandler(const TriggerEventHandler& other)
    : Behaviour(other), triggerHandlers(other.triggerHandlers), leftInputEvents(other.leftInputEvents),
      rightInputEvents(other.rightInputEvents) {}

void TriggerEventHandler::PruneOccupants() {
    // An object that waits for destruction counts as gone even if no exit arrived for it.
    std::erase_if(occupants_, [](const Occupant& o) { return !o.object || o.object->isPendingDestroy(); });
}

void TriggerEventHandler::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    engine::GameObject* obj = other->gameObject();
    PruneOccupants();
    auto it =
        std::find_if(occupants_.begin(), occupants_.end(), [obj](const Occupant& o) { return o.object.get() == obj; });
    // An object with two colliders enters as {obj, 1}, goes to 2 with the second, and leaves the
    // list when the second exit brings it to 0.
    if (it == occupants_.end())
        occupants_.push_back({obj, 1});
    else
        ++it->colliders;
    triggerHandlers.SetValue(obj);

    ControllerInputLists* input = ControllerInputLists::FindInParents(obj);
    if (!input) return;
    // One input holds the lending at a time. Another that enters meanwhile gets nothing and is not
    // counted; once the first has left, it needs a new enter to receive the events. The weak
    // handle also runs empty when the holder is destroyed, which frees the lending for the next
    // input.
    if (!lentTo_) {
        Lend(*input);
        lentTo_ = InputComponent(input);
        lentColliders_ = 1;
        entered = true;
    } else if (lentTo_.get() == InputComponent(input)) {
        ++lentColliders_;
    }
}

void TriggerEventHandler::OnTriggerExit(engine::Collider* other) {
    // A collider that is gone: only its destroyed object can be dropped.
    engine::GameObject* obj = other ? other->gameObject() : nullptr;
    // With a null obj the search may stop at an entry whose handle has run empty. The test for obj
    // in the next statement keeps that entry from being counted down; PruneOccupants drops it
    // afterwards.
    auto it =
        std::find_if(occupants_.begin(), occupants_.end(), [obj](const Occupant& o) { return o.object.get() == obj; });
    if (obj && it != occupants_.end() && --it->colliders <= 0) occupants_.erase(it);
    PruneOccupants();
    // The front is the occupant that has been inside longest: if A and then B entered and A
    // leaves, B is pushed. Pruning has to come first, or a dead object could be at the front.
    triggerHandlers.SetValue(occupants_.empty() ? nullptr : occupants_.front().object.get());
    if (!obj) return;

    ControllerInputLists* input = ControllerInputLists::FindInParents(obj);
    if (!input || !lentTo_ || lentTo_.get() != InputComponent(input)) return;
    // With two colliders of the holder inside, the first exit stops here at 1 and the second goes
    // on at 0 to take the events back.
    if (--lentColliders_ > 0) return;
    TakeBack(*input);
    lentTo_.reset();
    entered = false;
}

// Both sides hold ten lists that are matched by index. Just the front event of an own list is
// lent, and it goes in ahead of the input's own events; a list that is empty or starts with a
// Never event lends nothing.
void TriggerEventHandler::Lend(ControllerInputLists& input) {
    for (int side = 0; side < 2; ++side) {
        auto& own = side == 0 ? leftInputEvents : rightInputEvents;
        auto& theirs = input.InputEvents(side == 0);
        for (int i = 0; i < 10; ++i) {
            if (own[i].events.empty() || own[i].events.front()->eventType == EventHandler::Type::Never) continue;
            theirs[i].events.insert(theirs[i].events.begin(), own[i].events.front());
        }
    }
}

void TriggerEventHandler::TakeBack(ControllerInputLists& input) {
    for (int side = 0; side < 2; ++side) {
        auto& own = side == 0 ? leftInputEvents : rightInputEvents;
        auto& theirs = input.InputEvents(side == 0);
        for (int i = 0; i < 10; ++i) {
            if (own[i].events.empty()) continue;
            const auto lent = own[i].events.front();
            // Finds the lent event by comparing with the own list's front, so that front must be
            // the same event as when Lend ran, or the lent one stays behind in the input's list.
            // Lend's Never test is not repeated: an event that was not inserted gives no match.
            std::erase(theirs[i].events, lent);
        }
    }
}

bool TriggerEventHandler::ReadTriggerHandlers(std::string_view json, engine::SceneLinks& links) {
    return EventReader::ReadEvents(json, triggerHandlers, links, this);
}
bool TriggerEventHandler::ReadLeftInputEvents(std::string_view json, engine::SceneLinks& links) {
    return EventReader::ReadControllerLists(json, leftInputEvents, links, this);
}
bool TriggerEventHandler::ReadRightInputEvents(std::string_view json, engine::SceneLinks& links) {
    return EventReader::ReadControllerLists(json, rightInputEvents, links, this);
}

void TriggerEventHandler::RemapReferences(const engine::ObjectRemap& remap) {
    triggerHandlers.RemapReferences(remap);
    for (auto& l : leftInputEvents) l.RemapReferences(remap);
    for (auto& l : rightInputEvents) l.RemapReferences(remap);
}

} // namespace Kardel
