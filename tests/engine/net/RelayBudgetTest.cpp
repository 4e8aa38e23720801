// The relay's budget per receiver: a flooding sender delays itself, not the others.
#include "engine/net/RelayBudget.h"

#include <gtest/gtest.h>
#include <map>

#include "engine/core/Debug.h"
#include "engine/core/World.h"

using namespace engine;
using namespace engine::net;

namespace {

// Records what it is handed; a test sets how much it holds for each peer,
// and how much of that is still on its way to its sending thread.
class RecordingTransport final : public ServerTransport {
public:
    void Poll(std::vector<TransportEvent>&, int) override {}
    void Send(PeerId peer, Channel channel, const std::vector<uint8_t>& frame) override {
        sent.push_back({peer, channel, frame});
        if (keeps) queued[peer] += frame.size();
    }
    void Flush() override {}
    void DisconnectPeer(PeerId) override {}
    size_t QueuedBytes(PeerId peer) const override { return Of(queued, peer) + Of(betweenThreads, peer); }
    Queued QueuedNow(PeerId peer) const override { return {QueuedBytes(peer), Of(betweenThreads, peer)}; }
    static size_t Of(const std::map<PeerId, size_t>& bytes, PeerId peer) {
        auto it = bytes.find(peer);
        return it == bytes.end() ? 0 : it->second;
    }

    struct Sent {
        PeerId peer;
        Channel channel;
        std::vector<uint8_t> frame;
    };
    std::vector<Sent> sent;
    std::map<PeerId, size_t> queued;
    std::map<PeerId, size_t> betweenThreads;
    bool keeps = true; // false: sends what it is handed at once, from a thread of its own
};

constexpr PeerId kFlooder = 1, kQuiet = 2, kReceiver = 9, kOther = 8;

// A 100-byte frame: its sender, then a number.
std::vector<uint8_t> FrameOf(PeerId sender, int n) {
    std::vector<uint8_t> f(100, 0);
    f[0] = static_cast<uint8_t>(sender);
    f[1] = static_cast<uint8_t>(n);
    return f;
}

class RelayBudgetTest : public ::testing::Test {
protected:
    // No warning source held back from an earlier test.
    void SetUp() override { World::Reset(); }

    RelayLimits limits{1000, 3000};
    RecordingTransport transport;
    RelayBudget budget{transport, limits};

    // The frames a receiver got from a sender, by number, in arrival order.
    std::vector<int> From(PeerId sender, PeerId receiver = kReceiver) const {
        std::vector<int> numbers;
        for (const auto& s : transport.sent)
            if (s.peer == receiver && s.frame[0] == sender) numbers.push_back(s.frame[1]);
        return numbers;
    }
    // The receiver reads all it was sent; the next pump may hand over more.
    void Read(PeerId receiver = kReceiver) {
        transport.queued[receiver] = 0;
        budget.Pump();
    }
};

TEST_F(RelayBudgetTest, AQuietSendersFrameGoesAheadOfAFloodThatFilledTheReceiversQueue) {
    for (int i = 0; i < 20; ++i) budget.Send(kFlooder, {kReceiver, kOther}, Channel::Reliable, FrameOf(kFlooder, i));
    // The queue's worth went out; the rest waits in the server.
    EXPECT_EQ(From(kFlooder).size(), 10u);
    EXPECT_EQ(budget.heldBytes(kReceiver), 1000u);
    budget.Send(kQuiet, {kReceiver}, Channel::Unreliable, FrameOf(kQuiet, 0));
    EXPECT_TRUE(From(kQuiet).empty());

    size_t before = transport.sent.size();
    Read();
    ASSERT_GT(transport.sent.size(), before);
    EXPECT_EQ(transport.sent[before].frame[0], kQuiet);
    EXPECT_EQ(transport.sent[before].channel, Channel::Unreliable);
    for (int round = 0; round < 5; ++round) Read();
    Read(kOther);
    // Nothing lost, and each sender's frames in the order sent.
    std::vector<int> all(20);
    for (int i = 0; i < 20; ++i) all[i] = i;
    EXPECT_EQ(From(kFlooder), all);
    EXPECT_EQ(From(kFlooder, kOther), all);
    EXPECT_EQ(From(kQuiet), std::vector<int>{0});
    EXPECT_EQ(budget.heldBytes(kReceiver), 0u);
    EXPECT_EQ(budget.dropped(), 0u);
}

TEST_F(RelayBudgetTest, ASendersFramesNeverOvertakeItsOwnWaitingOnes) {
    for (int i = 0; i < 12; ++i) budget.Send(kFlooder, {kReceiver}, Channel::Reliable, FrameOf(kFlooder, i));
    transport.queued[kReceiver] = 0; // room again, but two frames still wait
    budget.Send(kFlooder, {kReceiver}, Channel::Reliable, FrameOf(kFlooder, 12));
    EXPECT_EQ(From(kFlooder).size(), 10u);
    budget.Pump();
    std::vector<int> all(13);
    for (int i = 0; i < 13; ++i) all[i] = i;
    EXPECT_EQ(From(kFlooder), all);
}

TEST_F(RelayBudgetTest, ALaneOverItsBytesLosesItsNewestFramesLoggedOncePerSecond) {
    LogCapture log;
    for (int i = 0; i < 60; ++i) budget.Send(kFlooder, {kReceiver}, Channel::Reliable, FrameOf(kFlooder, i));
    budget.Send(kQuiet, {kReceiver}, Channel::Reliable, FrameOf(kQuiet, 0));
    // 10 handed over, 30 held, 20 dropped; the other sender's lane is its own.
    EXPECT_EQ(budget.dropped(), 20u);
    EXPECT_EQ(budget.heldBytes(kReceiver), 3100u);
    int lines = 0;
    for (const auto& text : log.Texts())
        if (text.find("dropped a frame from peer 1 for peer 9") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(log.Contains("3000 bytes of that sender's frames already wait for that receiver"));
    for (int round = 0; round < 10; ++round) Read();
    std::vector<int> kept(40);
    for (int i = 0; i < 40; ++i) kept[i] = i;
    EXPECT_EQ(From(kFlooder), kept);
    EXPECT_EQ(From(kQuiet), std::vector<int>{0});
}

TEST_F(RelayBudgetTest, WaitingFramesGoWithACutOffSenderOrAReceiverThatLeft) {
    struct Case {
        const char* name;
        void (RelayBudget::*forget)(PeerId);
        PeerId whom;
        size_t flooderFramesLeft, quietFramesLeft;
    } cases[] = {
        {"sender cut off", &RelayBudget::ForgetSender, kFlooder, 10, 1},
        {"receiver left", &RelayBudget::ForgetReceiver, kReceiver, 10, 0},
        {"peer gone", &RelayBudget::Forget, kFlooder, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingTransport t;
        RelayBudget b(t, limits);
        for (int i = 0; i < 15; ++i) b.Send(kFlooder, {kReceiver}, Channel::Reliable, FrameOf(kFlooder, i));
        b.Send(kQuiet, {kReceiver}, Channel::Reliable, FrameOf(kQuiet, 0));
        (b.*c.forget)(c.whom);
        t.queued.clear();
        b.Pump();
        size_t flooder = 0, quiet = 0;
        for (const auto& s : t.sent) (s.frame[0] == kFlooder ? flooder : quiet) += 1;
        EXPECT_EQ(flooder, c.flooderFramesLeft);
        EXPECT_EQ(quiet, c.quietFramesLeft);
    }
}

// A host thread the machine holds up keeps every one of its receivers'
// frames between the threads. They wait for that thread, not for the
// receiver: holding the next ones in the server only made the relay slower,
// until a whole room's frames waited there for good.
TEST_F(RelayBudgetTest, FramesOnTheirWayToTheSendingThreadCountOnlyPastTheirAllowance) {
    struct Case {
        const char* name;
        size_t inLink, betweenThreads;
        size_t atOnce; // of five 100-byte frames
    } cases[] = {
        {"nothing waits", 0, 0, 5},
        {"sending thread held up", 0, 2000, 5},
        {"held up past the allowance", 0, 2600, 4},
        {"link full", 1000, 0, 0},
        {"link full, sending thread held up", 1000, 2000, 0},
        {"link half full, sending thread held up", 500, 2000, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingTransport t;
        RelayBudget b(t, RelayLimits{1000, 3000, 2000});
        t.queued[kReceiver] = c.inLink;
        t.betweenThreads[kReceiver] = c.betweenThreads;
        for (int i = 0; i < 5; ++i) b.Send(kFlooder, {kReceiver}, Channel::Unreliable, FrameOf(kFlooder, i));
        EXPECT_EQ(t.sent.size(), c.atOnce);
        EXPECT_EQ(b.heldBytes(kReceiver), (5 - c.atOnce) * 100);
        EXPECT_EQ(b.counters().relayed, c.atOnce);
        EXPECT_EQ(b.counters().held, 5 - c.atOnce);
    }
}

// A transport that sends from a thread of its own has room again once it has
// sent: the room used up in a round is asked for again, rather than holding
// every later frame of the round in the server whatever the transport holds.
TEST_F(RelayBudgetTest, RoomUsedUpWithinARoundIsAskedForAgain) {
    transport.keeps = false;
    for (int i = 0; i < 50; ++i) budget.Send(kFlooder, {kReceiver}, Channel::Unreliable, FrameOf(kFlooder, i));
    EXPECT_EQ(From(kFlooder).size(), 50u);
    EXPECT_EQ(budget.heldBytes(kReceiver), 0u);

    // Once it keeps them, the rest of the round waits.
    transport.keeps = true;
    for (int i = 50; i < 70; ++i) budget.Send(kFlooder, {kReceiver}, Channel::Unreliable, FrameOf(kFlooder, i));
    EXPECT_EQ(From(kFlooder).size(), 60u);
    EXPECT_EQ(budget.heldBytes(kReceiver), 1000u);
    Read();
    EXPECT_EQ(From(kFlooder).size(), 70u);
    EXPECT_EQ(budget.counters().released, 10u);
}

TEST_F(RelayBudgetTest, WithoutABudgetEveryFrameIsHandedOverAtOnce) {
    RelayBudget unlimited(transport, RelayLimits{0, 3000});
    for (int i = 0; i < 50; ++i) unlimited.Send(kFlooder, {kReceiver}, Channel::Reliable, FrameOf(kFlooder, i));
    EXPECT_EQ(From(kFlooder).size(), 50u);
    EXPECT_EQ(unlimited.heldBytes(kReceiver), 0u);
}

} // namespace
