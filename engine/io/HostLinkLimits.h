#pragma once
// Limits of the host link's connections (HostLinkConnections).

namespace engine {

struct HostLinkLimits {
    int requestReadSeconds = 5;       // headers and body of one request
    int maxConnectionsPerClient = 32; // open at once from one address, counting those that showed the token
    // A connection whose request has not shown a valid token by then is closed.
    int tokenWaitMs = 1000;
    // Connections from one address that have not shown the token yet; past
    // it a new one closes the oldest of them. They never crowd out the others.
    int maxTokenlessPerClient = 128;
};

} // namespace engine
