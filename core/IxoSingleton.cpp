/*
 * Holds the live flag all managers share and restores it on world reset.
 */
#include "core/IxoSingleton.h"

bool singletonUtil::isApplicationLive = true;

void singletonUtil::EnsureResetHook() {
    static const bool added = [] {
        engine::World::AddResetHook([] { isApplicationLive = true; });
        return true;
    }();
    (void)added;
}
