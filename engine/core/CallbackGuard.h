#pragma once
// Watches a component across its creation and enable callbacks, to tell
// whether they destroyed it. Only the system's behaviours (those with frame
// callbacks) run code that may destroy objects; the engine's own components
// do not, so they are not watched: a handle would give each of them a
// liveness block, one allocation per component of a loaded plan.
#include "engine/core/Behaviour.h"

namespace engine {

class CallbackGuard {
public:
    explicit CallbackGuard(Component* c) {
        if (const Behaviour* b = c->AsBehaviour(); b && b->receivesFrameCallbacks()) {
            watched_ = c;
            watching_ = true;
        }
    }
    // True once the watched component has been destroyed.
    bool destroyed() const { return watching_ && !watched_; }

private:
    Ref<Component> watched_;
    bool watching_ = false;
};

} // namespace engine
