/*
 * An event that carries a vector: SetValue compares the pushed vector with the stored one, and
 * UpdateVector3 makes the function call with it.
 */
#pragma once
#include "avatar/events/EventHandler.h"

namespace Kardel {

class Vector3Event : public EventHandler {
public:
    Vector3Event() = default;
    explicit Vector3Event(Type type) : EventHandler(type) {}

    engine::Vector3 _vectorValue;
    // Worked out anew by each SetValue, before it calls Update.
    bool vectorChanged = false;

    virtual engine::Vector3 value() const { return _vectorValue; }
    virtual void SetValue(const engine::Vector3& value);

    using EventHandler::UpdateString;
    void UpdateVector3() override;
};

} // namespace Kardel
