#pragma once
// What every messenger widget shares: a receiver (set, or found by name when
// empty) and the method name sent to it with one value. No receiver method is
// required; with no receiver nothing is sent.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Value.h"

class IxoMessenger : public engine::Behaviour {
    VQ_TYPE(IxoMessenger, engine::Behaviour)

public:
    IxoMessenger() = default;
    IxoMessenger(const IxoMessenger& other) = default;

    engine::Ref<engine::GameObject> target;
    std::string targetName;
    std::string functionName;

    void RemapReferences(const engine::ObjectRemap& remap) override { remap(target); }
    static void Register(engine::TypeInfo& type);

protected:
    // `target`, looked up by `targetName` when empty.
    engine::GameObject* Receiver();
    void Send(const std::string& method, const engine::Value& value);
    // A listener that outlives no one: it calls through a handle to this widget.
    template <class F>
    auto Guarded(F f) {
        return [self = engine::Ref<IxoMessenger>(this), f](auto... args) {
            if (self) f(args...);
        };
    }
};
