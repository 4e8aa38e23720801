/*
 * Declares the event handler whose value is a game object, held through a reference handle and
 * with OnChange as the default event type.
 */
#pragma once
#include "avatar/events/EventHandler.h"

namespace Kardel {

class GameObjectEvent : public EventHandler {
public:
    GameObjectEvent() : EventHandler(Type::OnChange) {}
    explicit GameObjectEvent(Type type) : EventHandler(type) {}

    engine::Ref<engine::GameObject> gameObject;
    bool objectChanged = false;

    // None once the object is destroyed.
    engine::GameObject* value() const;
    void SetValue(engine::GameObject* value);

    template <class Action>
    void SetMethod(Type newEventType, Action&&) {
        eventType = newEventType;
    }

    using EventHandler::UpdateString;
    void UpdateGameObject() override;

protected:
    // The argument is ignored; boolChanged alone decides the answer.
    bool NumericChanged(bool) const override { return boolChanged; }
};

} // namespace Kardel
