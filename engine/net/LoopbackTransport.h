#pragma once
// An in-process network for deterministic tests: frames go straight into the
// receiver's queue in send order and wait there until it polls. Nothing is lost
// unless a test drops a link; there are no threads and no timers.
#include <memory>
#include <string>

#include "engine/net/Transport.h"

namespace engine::net {

class LoopbackNetwork {
public:
    LoopbackNetwork();
    ~LoopbackNetwork();
    LoopbackNetwork(const LoopbackNetwork&) = delete;
    LoopbackNetwork& operator=(const LoopbackNetwork&) = delete;

    // The server side; one per network.
    std::unique_ptr<ServerTransport> CreateServer();
    // A client whose frames come from the given address.
    std::unique_ptr<ClientTransport> CreateClient(const std::string& address = "127.0.0.1");

    // Cuts a client's link without a goodbye, as a timeout would: both ends
    // see a disconnect. Client ids count from 1 in creation order.
    void DropClient(PeerId client);
    // Frames (of either direction) still waiting to be polled.
    size_t pending() const;
    // Unreliable frames are thrown away while set (after the server's
    // transport has counted their bytes, as a real one drops a stale packet).
    void SetDropUnreliable(bool drop);

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace engine::net
