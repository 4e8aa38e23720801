// What waits for a peer behind the sharded transport, as the relay's budget
// asks it: frames still between the threads count as long as they wait.
#include "engine/net/ShardedServerTransport.h"

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using namespace engine::net;
using namespace std::chrono_literals;

namespace {

// One peer that connects at once; it keeps what it is handed until told it went out.
class HoldingTransport final : public ServerTransport {
public:
    void Poll(std::vector<TransportEvent>& events, int timeoutMs) override {
        std::unique_lock lock(mutex_);
        if (!announced_) {
            announced_ = true;
            TransportEvent e;
            e.kind = TransportEvent::Kind::Connected;
            e.peer = 0;
            events.push_back(std::move(e));
            return;
        }
        woken_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return wake_; });
        wake_ = false;
    }
    void Send(PeerId, Channel, const std::vector<uint8_t>& frame) override {
        std::lock_guard lock(mutex_);
        held_ += frame.size();
    }
    void Flush() override {}
    void DisconnectPeer(PeerId) override {}
    void Wake() override {
        std::lock_guard lock(mutex_);
        wake_ = true;
        woken_.notify_one();
    }
    size_t QueuedBytes(PeerId) const override {
        std::lock_guard lock(mutex_);
        return held_;
    }

    size_t held() const { return QueuedBytes(0); }
    void SendAll() {
        std::lock_guard lock(mutex_);
        held_ = 0;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable woken_;
    bool announced_ = false;
    bool wake_ = false;
    size_t held_ = 0;
};

template <typename Condition>
bool Eventually(Condition condition) {
    for (auto until = std::chrono::steady_clock::now() + 2s; std::chrono::steady_clock::now() < until;) {
        if (condition()) return true;
        std::this_thread::sleep_for(1ms);
    }
    return condition();
}

} // namespace

TEST(ShardedServerTransportTest, CountsWhatWaitsForAPeerWhereverItWaits) {
    auto owned = std::make_unique<HoldingTransport>();
    HoldingTransport& inner = *owned;
    std::vector<std::unique_ptr<ServerTransport>> shards;
    shards.push_back(std::move(owned));
    ShardedServerTransport sharded(std::move(shards));

    std::vector<TransportEvent> events;
    ASSERT_TRUE(Eventually([&] {
        sharded.Poll(events, 1);
        return !events.empty();
    }));
    const PeerId peer = events[0].peer;
    const std::vector<uint8_t> frame(10'000, 7);

    // Handed but not yet passed to the shard: the shard counts its peers
    // several times meanwhile, and none of those counts saw the frame.
    sharded.Send(peer, Channel::Reliable, frame);
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(sharded.QueuedBytes(peer), frame.size());
    EXPECT_EQ(sharded.QueuedNow(peer).betweenThreads, frame.size());

    // In the shard's transport now, and counted once.
    sharded.Flush();
    ASSERT_TRUE(Eventually([&] { return inner.held() == frame.size(); }));
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(sharded.QueuedBytes(peer), frame.size());
    EXPECT_EQ(sharded.QueuedNow(peer).betweenThreads, 0u);
    EXPECT_EQ(sharded.counters().handed, 1u);
    EXPECT_EQ(sharded.counters().passedOn, 1u);

    // Gone out.
    inner.SendAll();
    EXPECT_TRUE(Eventually([&] { return sharded.QueuedBytes(peer) == 0; }));

    // A second frame handed, the first long gone.
    sharded.SendToMany({peer}, Channel::Unreliable, frame);
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(sharded.QueuedBytes(peer), frame.size());
}
