/*
 * Tells whether a socket outside a given list holds a UDP port, by comparing socket inodes. The
 * caller's descriptors become a set of inodes, and IPv4 and then IPv6 are checked against it. Each
 * family is first asked of the kernel over netlink; the text table under /proc is read only when
 * that gives no complete answer. Both ways compare the port alone, so a socket on any local
 * address counts.
 */
#include "engine/net/UdpPortOwners.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <fstream>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace engine::net {

namespace {

// Unknown is kept apart from No because it alone sends the caller on to the text table.
enum class Answer { No, Yes, Unknown };

// The kernel's socket table, asked for the port's sockets alone: it filters
// them in one pass, where a text table read in pieces may skip lines while
// sockets come and go.
Answer AskKernel(int family, uint16_t port, const std::set<ino_t>& ours) {
    int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0) return Answer::Unknown;
    // A reply that never comes ends recv after a second and leaves the answer Unknown, instead of
    // blocking the caller for good.
    timeval wait{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } ask{};
    ask.header.nlmsg_len = sizeof ask;
    ask.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    ask.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    ask.request.sdiag_family = static_cast<uint8_t>(family);
    ask.request.sdiag_protocol = IPPROTO_UDP;
    // Every state is asked for: an unconnected UDP socket is listed as closed, so a narrower mask
    // could miss it.
    ask.request.idiag_states = ~0u;
    ask.request.id.idiag_sport = htons(port);
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    Answer answer = Answer::Unknown;
    if (sendto(fd, &ask, sizeof ask, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) == sizeof ask) {
        alignas(nlmsghdr) char buffer[16384];
        bool others = false, done = false;
        while (!done) {
            ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            int left = static_cast<int>(n);
            // One datagram may carry several messages; NLMSG_NEXT takes each one's aligned length
            // off what is left.
            for (auto* h = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(h, left); h = NLMSG_NEXT(h, left)) {
                if (h->nlmsg_type == NLMSG_ERROR) {
                    done = true;
                    break;
                }
                if (h->nlmsg_type == NLMSG_DONE) {
                    done = true;
                    // Only the end mark settles the answer. A dump cut short by an error or a
                    // time-out stays Unknown, even if another's socket was already seen.
                    answer = others ? Answer::Yes : Answer::No;
                    break;
                }
                if (h->nlmsg_type != SOCK_DIAG_BY_FAMILY) continue;
                auto* socket = static_cast<const inet_diag_msg*>(NLMSG_DATA(h));
                if (ntohs(socket->id.idiag_sport) == port && !ours.count(static_cast<ino_t>(socket->idiag_inode)))
                    others = true;
            }
        }
    }
    close(fd);
    return answer;
}

// Where the kernel cannot be asked: /proc/net/udp{,6}, one line a socket,
// "sl local:port remote:port st tx:rx tr:when retrnsmt uid timeout inode ...".
bool OthersInTable(const char* table, uint16_t port, const std::set<ino_t>& ours) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line); // the heading
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout;
        unsigned long long inode = 0;
        if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode))
            continue;
        auto colon = local.rfind(':');
        if (colon == std::string::npos) continue;
        // The port is in hex: a local field of 0100007F:1F90 gives 0x1F90, which is 8080.
        if (std::strtoul(local.c_str() + colon + 1, nullptr, 16) != port) continue;
        if (!ours.count(static_cast<ino_t>(inode))) return true;
    }
    return false;
}

bool OthersOn(int family, const char* table, uint16_t port, const std::set<ino_t>& ours) {
    Answer answer = AskKernel(family, port, ours);
    if (answer != Answer::Unknown) return answer == Answer::Yes;
    return OthersInTable(table, port, ours);
}

} // namespace

bool UdpPortHeldByOthers(uint16_t port, const std::vector<int>& ours) {
    std::set<ino_t> inodes;
    for (int fd : ours) {
        struct stat s {};
        // A socket's st_ino is the number both listings show for it, so duplicated descriptors of
        // one socket collapse into one entry.
        if (fstat(fd, &s) == 0) inodes.insert(s.st_ino);
    }
    // An IPv6 socket that also takes IPv4 traffic is listed under IPv6 alone, so a No for the
    // first family is not enough.
    return OthersOn(AF_INET, "/proc/net/udp", port, inodes) || OthersOn(AF_INET6, "/proc/net/udp6", port, inodes);
}

} // namespace engine::net
