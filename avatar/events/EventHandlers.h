#pragma once
// One owner's list of events for one quantity. A push runs over a snapshot
// of the list, so lending or removing during a push takes effect at the next
// push; a call that throws ends the push at its event. An event may stand in
// two lists at once (a zone lends it to a controller), so events are shared.
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "avatar/events/BoolEvent.h"
#include "avatar/events/FloatEvent.h"
#include "avatar/events/GameObjectEvent.h"
#include "avatar/events/IntEventHandler.h"
#include "avatar/events/Vector3Event.h"

namespace Kardel {

template <class T>
class EventHandlers {
public:
    EventHandlers() = default;
    // A copy owns copies of the events (a copied owner must not share them).
    EventHandlers(const EventHandlers& other)
        : id(other.id), label(other.label), tooltip(other.tooltip), eventTypeLabels(other.eventTypeLabels),
          fromEventLabel(other.fromEventLabel) {
        for (const auto& e : other.events) events.push_back(std::make_shared<T>(*e));
    }
    EventHandlers& operator=(const EventHandlers& other) {
        if (this != &other) *this = EventHandlers(other);
        return *this;
    }
    EventHandlers(EventHandlers&&) = default;
    EventHandlers& operator=(EventHandlers&&) = default;
    virtual ~EventHandlers() = default;

    int id = 0;
    std::string label;
    std::string tooltip;
    std::array<std::string, 7> eventTypeLabels;
    std::string fromEventLabel;
    std::vector<std::shared_ptr<T>> events;

    void RemapReferences(const engine::ObjectRemap& remap) {
        for (auto& e : events) e->functionCall.RemapReferences(remap);
    }

protected:
    template <class Push>
    void PushAll(Push push) {
        // Owners push every frame: short lists take their snapshot on the stack.
        constexpr size_t kInline = 8;
        if (events.size() <= kInline) {
            std::array<std::shared_ptr<T>, kInline> snapshot;
            const size_t n = events.size();
            std::copy(events.begin(), events.end(), snapshot.begin());
            Run(push, snapshot.data(), n);
        } else {
            const std::vector<std::shared_ptr<T>> snapshot = events;
            Run(push, snapshot.data(), snapshot.size());
        }
    }

private:
    template <class Push>
    static void Run(Push& push, const std::shared_ptr<T>* snapshot, size_t n) {
        try {
            for (size_t i = 0; i < n; ++i) push(*snapshot[i]);
        } catch (const FunctionCall::Failed&) {
            // Logged by the call; the later events do not receive this value.
        }
    }
};

class BoolEventHandlers : public EventHandlers<BoolEvent> {
public:
    bool value() const { return events.empty() ? false : events.front()->value(); }
    void SetValue(bool v) {
        PushAll([v](BoolEvent& e) { e.SetValue(v); });
    }
};

class IntEventHandlers : public EventHandlers<IntEventHandler> {
public:
    int value() const { return events.empty() ? 0 : events.front()->value(); }
    void SetValue(int v) {
        PushAll([v](IntEventHandler& e) { e.SetValue(v); });
    }
};

class FloatEventHandlers : public EventHandlers<FloatEvent> {
public:
    float value() const { return events.empty() ? 0.0f : events.front()->value(); }
    void SetValue(float v) {
        PushAll([v](FloatEvent& e) { e.SetValue(v); });
    }
};

class Vector3EventList : public EventHandlers<Vector3Event> {
public:
    engine::Vector3 value() const { return events.empty() ? engine::Vector3() : events.front()->value(); }
    void SetValue(const engine::Vector3& v) {
        PushAll([&v](Vector3Event& e) { e.SetValue(v); });
    }
};

class GameObjectEventHandlers : public EventHandlers<GameObjectEvent> {
public:
    engine::GameObject* value() const { return events.empty() ? nullptr : events.front()->value(); }
    void SetValue(engine::GameObject* v) {
        PushAll([v](GameObjectEvent& e) { e.SetValue(v); });
    }
    // Element `index` becomes OnStart; the given type is not used.
    template <class Action>
    void SetMethod(EventHandler::Type, Action&&, int index) {
        if (index >= 0 && index < static_cast<int>(events.size()))
            events[index]->eventType = EventHandler::Type::OnStart;
    }
};

} // namespace Kardel
