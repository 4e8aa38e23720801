// The kernel filter drops what the server would only drop after reading it:
// barred addresses but their live ports, and muted ports of other addresses.
#include "engine/net/BarredSourceFilter.h"

#include <gtest/gtest.h>
#include <set>

#include "support/UdpSocket.h"

using engine::net::BarredSourceFilter;
using nettest::UdpSocket;

namespace {

constexpr uint32_t kFirst = 0x7F000001;  // 127.0.0.1
constexpr uint32_t kSecond = 0x7F000002; // 127.0.0.2

// Which of the senders (by index) get a datagram through.
std::set<size_t> Arriving(const UdpSocket& server, const std::vector<const UdpSocket*>& senders) {
    for (size_t i = 0; i < senders.size(); ++i) senders[i]->SendTo(server, {static_cast<uint8_t>(i)});
    std::set<size_t> out;
    for (auto& [port, bytes] : server.Receive()) out.insert(bytes.at(0));
    return out;
}

} // namespace

TEST(BarredSourceFilterTest, DropsBarredAndMutedSourcesOnly) {
    UdpSocket server;
    UdpSocket live, barred, otherLive("127.0.0.2"), otherMuted("127.0.0.2");
    std::vector<const UdpSocket*> senders{&live, &barred, &otherLive, &otherMuted};
    BarredSourceFilter filter(server.fd());

    struct Case {
        const char* what;
        std::map<uint32_t, BarredSourceFilter::Source> sources;
        std::set<size_t> arriving;
    };
    const std::vector<Case> cases = {
        {"nothing barred", {}, {0, 1, 2, 3}},
        {"one address barred but a live port", {{kFirst, {true, {live.port()}}}}, {0, 2, 3}},
        {"a whole address barred", {{kFirst, {true, {}}}}, {2, 3}},
        {"one port of another address muted",
         {{kFirst, {true, {live.port()}}}, {kSecond, {false, {otherMuted.port()}}}},
         {0, 2}},
        {"bars lifted again", {}, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(filter.Set(c.sources));
        EXPECT_EQ(Arriving(server, senders), c.arriving);
    }
}

// Past what one program holds, addresses are left to the server's own check
// rather than refused as a whole.
TEST(BarredSourceFilterTest, AddressesPastItsSizeAreLetThrough) {
    UdpSocket server, sender;
    BarredSourceFilter filter(server.fd());
    std::map<uint32_t, BarredSourceFilter::Source> sources;
    for (uint32_t i = 0; i < BarredSourceFilter::kMaxAddresses; ++i) sources[0x0A000001 + i] = {true, {}};
    sources[kFirst] = {true, {}}; // sorts after 10.x.x.x
    ASSERT_TRUE(filter.Set(sources));
    EXPECT_EQ(filter.addresses(), BarredSourceFilter::kMaxAddresses);
    EXPECT_EQ(Arriving(server, {&sender}), std::set<size_t>{0});
}
