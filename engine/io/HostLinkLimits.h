#pragma once
// Limits of the host link's connections (HostLinkConnections).

namespace engine {

struct HostLinkLimits {
    int requestReadSeconds = 5;       // headers and body of one request
    int maxConnectionsPerClient = 32; // open at once from one address
    // A connection whose request has not shown a valid token by then is closed,
    // and one that has is never closed to make room for one that has not.
    int tokenWaitMs = 1000;
};

} // namespace engine
