/*
 * Forwards both switch calls to a pair of callbacks that start out empty and are replaced together
 * by Install.
 */
#include "interaction/NetworkSyncSwitch.h"

#include <utility>

namespace Kardel {

namespace {
// Built on first use, so Install does not depend on the order of static initialisation.
NetworkSyncSwitch::Calls& Installed() {
    static NetworkSyncSwitch::Calls calls;
    return calls;
}
} // namespace

void NetworkSyncSwitch::Install(Calls calls) { Installed() = std::move(calls); }

void NetworkSyncSwitch::DisableNetworkSync(engine::GameObject* obj, bool localHolder) {
    if (obj && Installed().disable) Installed().disable(obj, localHolder);
}

void NetworkSyncSwitch::ReenableNetworkSync(engine::GameObject* obj, bool localHolder) {
    if (obj && Installed().reenable) Installed().reenable(obj, localHolder);
}

} // namespace Kardel
