#pragma once
// A bounded counter whose steps push the new value into its event list.
#include "avatar/events/EventHandlers.h"
#include "engine/core/Behaviour.h"

namespace engine {
class SceneLinks;
}

namespace Kardel {

class Counter : public engine::Behaviour {
    VQ_TYPE(Counter, engine::Behaviour)

public:
    static void Register(engine::TypeInfo& type);
    Counter();

    int _value = 0;
    int max = 10;
    int min = 0;
    IntEventHandlers counterEvent;

    int value() const { return _value; }
    // Stores without pushing.
    void SetValue(int v) { _value = v; }
    // One step inside [min, max]; at a bound nothing happens and nothing is pushed.
    void Increment();
    void Decrement();

    void RemapReferences(const engine::ObjectRemap& remap) override;

    bool ReadCounterEvent(std::string_view json, engine::SceneLinks& links);
};

} // namespace Kardel
