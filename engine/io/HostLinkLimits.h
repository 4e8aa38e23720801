#pragma once
// Limits of the host link's connections (HostLinkConnections).

namespace engine {

struct HostLinkLimits {
    int requestReadSeconds = 5;       // headers and body of one request
    int maxConnectionsPerClient = 32; // open at once from one address
};

} // namespace engine
