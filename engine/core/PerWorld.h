#pragma once
// The state of a platform service that starts fresh with every world: made on
// first use and put back to its defaults by World::Reset. Each state type
// (usually a struct in the service's own source) gets its own instance.
#include "engine/core/World.h"

namespace engine {

template <class T>
T& PerWorld() {
    static T state;
    static const bool hooked = [] {
        World::AddResetHook([] { state = T{}; });
        return true;
    }();
    (void)hooked;
    return state;
}

} // namespace engine
