// The server's datagrams go to the kernel in batches from several threads,
// and are read in batches: nothing may be lost, reordered per destination,
// or taken from a socket the server does not own.
#include <arpa/inet.h>
#include <cstring>
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <map>

#include "engine/net/DatagramReceiver.h"
#include "engine/net/DatagramSender.h"
#include "engine/net/EnetSocketHooks.h"
#include "support/UdpSocket.h"

using namespace engine::net;
using nettest::UdpSocket;

namespace {

std::vector<uint8_t> Numbered(uint32_t destination, uint32_t n) {
    std::vector<uint8_t> bytes(64, 0);
    std::memcpy(bytes.data(), &destination, 4);
    std::memcpy(bytes.data() + 4, &n, 4);
    return bytes;
}

} // namespace

TEST(DatagramBatchingTest, EachDestinationGetsAllItsDatagramsInOrder) {
    for (size_t threads : {1u, 3u}) {
        SCOPED_TRACE(threads);
        UdpSocket from;
        std::vector<std::unique_ptr<UdpSocket>> to;
        for (int i = 0; i < 8; ++i) to.push_back(std::make_unique<UdpSocket>());
        DatagramSender sender(from.fd(), threads);
        constexpr uint32_t kRounds = 3, kEach = 40; // 320 a round: the threads share it
        for (uint32_t round = 0; round < kRounds; ++round) {
            for (uint32_t n = 0; n < kEach; ++n)
                for (uint32_t d = 0; d < to.size(); ++d) {
                    auto bytes = Numbered(d, round * kEach + n);
                    // In two parts, as ENet hands them over.
                    iovec parts[2] = {{bytes.data(), 10}, {bytes.data() + 10, bytes.size() - 10}};
                    sender.Add(to[d]->address(), parts, 2);
                }
            sender.Send();
            EXPECT_EQ(sender.pending(), 0u);
        }
        sender.Wait();
        for (uint32_t d = 0; d < to.size(); ++d) {
            auto got = to[d]->Receive();
            ASSERT_EQ(got.size(), kRounds * kEach);
            for (uint32_t n = 0; n < got.size(); ++n) EXPECT_EQ(got[n].second, Numbered(d, n));
        }
        EXPECT_EQ(sender.stats().datagrams, kRounds * kEach * to.size());
        EXPECT_EQ(sender.stats().failed, 0u);
    }
}

TEST(DatagramBatchingTest, AnOversizedDatagramIsSkippedAndTheNextRead) {
    UdpSocket server, client;
    client.SendTo(server, std::vector<uint8_t>(DatagramReceiver::kMaxDatagram + 1, 7));
    client.SendTo(server, {1, 2, 3});
    DatagramReceiver receiver(server.fd(), 8);
    std::vector<uint8_t> buffer(DatagramReceiver::kMaxDatagram);
    sockaddr_in from{};
    int length = 0;
    for (int tries = 0; tries < 100 && length == 0; ++tries)
        length = receiver.Next(from, {buffer.data(), buffer.size()});
    ASSERT_EQ(length, 3);
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + 3), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(ntohs(from.sin_port), client.port());
    EXPECT_EQ(receiver.truncated(), 1u);
    EXPECT_EQ(receiver.Next(from, {buffer.data(), buffer.size()}), 0);
}

// ENet's own socket calls reach the hooks only for the hooked socket on the
// hooking thread; everything else goes straight out.
TEST(DatagramBatchingTest, OnlyTheHookedSocketIsBatched) {
    ASSERT_EQ(enet_initialize(), 0);
    UdpSocket hooked, other, to;
    DatagramSender sender(hooked.fd(), 1);
    DatagramReceiver receiver(hooked.fd(), 8);
    ENetAddress address{};
    address.host = to.address().sin_addr.s_addr;
    address.port = to.port();
    uint8_t byte = 5;
    ENetBuffer buffer{&byte, 1};
    {
        EnetSocketHooks hooks(hooked.fd(), &sender, &receiver);
        EXPECT_EQ(enet_socket_send(hooked.fd(), &address, &buffer, 1), 1);
        EXPECT_EQ(enet_socket_send(other.fd(), &address, &buffer, 1), 1);
        EXPECT_EQ(sender.pending(), 1u);
        // Sent from the other socket only, so far.
        auto got = to.Receive();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].first, other.port());
        sender.Send();
    }
    EXPECT_EQ(enet_socket_send(hooked.fd(), &address, &buffer, 1), 1);
    EXPECT_EQ(sender.pending(), 0u);
    auto got = to.Receive();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].first, hooked.port());
    EXPECT_EQ(got[1].first, hooked.port());
}
