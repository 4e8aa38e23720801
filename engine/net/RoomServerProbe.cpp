/*
 * Two independent checks on a server's address: a short-lived client that trades a hello for a
 * welcome or a refusal before a deadline, and a trial bind that shows whether a UDP port can be
 * taken.
 */
#include "engine/net/RoomServerProbe.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/net/Transport.h"

namespace engine::net {

ProbeResult ProbeRoomServer(const std::string& address, uint16_t port, const std::string& gameVersion, int timeoutMs) {
    std::unique_ptr<ClientTransport> client = CreateEnetClient(address, port);
    if (!client || !client->Connect()) return ProbeResult::Silent;
    // One budget covers both connecting and waiting for the answer; a steady clock keeps it
    // unaffected by changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    ProbeResult result = ProbeResult::Silent;
    bool done = false;
    std::vector<TransportEvent> events;
    while (!done && std::chrono::steady_clock::now() < deadline) {
        events.clear();
        client->Poll(events);
        for (TransportEvent& e : events) {
            if (e.kind == TransportEvent::Kind::Connected) {
                // The hello waits for Connected, and Send only queues it, so the Flush is what
                // gets it moving.
                client->Send(Channel::Reliable, Encode(ClientMessage{Hello{kProtocolVersion, gameVersion}}));
                client->Flush();
            } else if (e.kind == TransportEvent::Kind::Disconnected) {
                done = true;
            } else if (auto message = DecodeServerMessage(e.data)) {
                if (std::holds_alternative<Welcome>(*message)) result = ProbeResult::Welcomed;
                if (std::holds_alternative<Refused>(*message)) result = ProbeResult::Refused;
                // Any other message that decodes leaves the result Silent, and the wait goes on.
                done = result != ProbeResult::Silent;
            }
        }
        // Poll returns at once, so without this pause the loop would spin until the deadline.
        if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    client->Disconnect();
    client->Flush();
    return result;
}

bool IsUdpPortFree(const std::string& address, uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    // Only dotted IPv4 text parses; a host name or an IPv6 address gives false before any bind is
    // tried.
    bool ok = ::inet_pton(AF_INET, address.c_str(), &addr.sin_addr) == 1 &&
              ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

} // namespace engine::net
