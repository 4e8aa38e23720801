#pragma once
// An event that scene data binds to methods by name: each binding names a
// target object and a registered method, and invoking the event calls the
// method on the target's components that have it (like a message that needs
// no receiver), with the event's argument when the method takes one.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Value.h"

namespace engine {

class SceneEvent {
public:
    struct Binding {
        Ref<Object> target; // a GameObject or a component
        std::string method;
    };

    void AddBinding(Object* target, std::string method) {
        bindings_.push_back({Ref<Object>(target), std::move(method)});
    }
    void RemoveAllBindings() { bindings_.clear(); }
    const std::vector<Binding>& bindings() const { return bindings_; }
    // Targets that are gone are skipped.
    void Invoke(const Value& arg = {}) const;

private:
    std::vector<Binding> bindings_;
};

} // namespace engine
