#pragma once
// What the room server relays to each receiver, held back once the transport
// already holds enough for it. Held frames wait in one lane per sender (the
// server's own messages about a peer go in that peer's lane), each lane in
// the order it was sent, and a receiver's lanes take turns shortest first. So
// a sender that fills a receiver's queue only delays itself: the others'
// frames wait behind at most `queueBytes` in the transport and one frame from
// each busier lane. Nothing is held while a receiver keeps up.
//
// Only a lane past `laneBytes` loses frames, the newest first, whatever
// their class: a sender that far ahead of its receiver is flooding it or the
// receiver has stopped reading. Lanes go when their sender or receiver does.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/net/Transport.h"

namespace engine::net {

struct RelayLimits {
    // Bytes a receiver's next frame may wait behind in the transport, beyond
    // what its link carries at once, before relayed frames wait in the
    // server instead (0: no budget, every frame handed over at once).
    size_t queueBytes = 16 * 1024;
    // Bytes of one sender's frames that may wait for one receiver.
    size_t laneBytes = 256 * 1024;
    // Bytes still on their way to the transport's sending thread that do not
    // count against queueBytes. They wait for that thread, and its other
    // receivers' with them, when the machine holds it up for a moment:
    // holding the next frames in the server then helps no one, and a whole
    // room's frames waiting here cost the relay more than it can keep up with.
    size_t threadBytes = 256 * 1024;
};

// What became of the frames relayed, one count per receiver and frame.
struct RelayCounters {
    uint64_t relayed = 0;   // handed to the transport at once
    uint64_t held = 0;      // waited in the server
    uint64_t released = 0;  // of those, handed over later
    uint64_t dropped = 0;   // over the lane's cap
    uint64_t forgotten = 0; // waited for or from a peer that went
    uint64_t pumps = 0;     // rounds that handed over what had room
};

class RelayBudget {
public:
    RelayBudget(ServerTransport& transport, RelayLimits limits) : transport_(transport), limits_(limits) {}

    // Relays a frame from `from`'s lane (a peer id) to each of `to`.
    void Send(PeerId from, const std::vector<PeerId>& to, Channel channel, const std::vector<uint8_t>& frame);
    // Hands over what the transport has room for. Call each round once the
    // transport has sent what it could.
    void Pump();
    // Drops what waits from the peer and for it.
    void Forget(PeerId peer);
    // Drops what waits for the peer (it left the room the frames were for).
    void ForgetReceiver(PeerId peer);
    // Drops what waits from the peer (it was cut off).
    void ForgetSender(PeerId peer);

    size_t heldBytes(PeerId receiver) const;
    size_t heldBytes() const;
    uint64_t dropped() const { return dropped_.load(std::memory_order_relaxed); }
    // May be read from any thread.
    RelayCounters counters() const;

private:
    struct Frame {
        Channel channel;
        std::shared_ptr<const std::vector<uint8_t>> bytes;
    };
    struct Lane {
        std::deque<Frame> frames;
        size_t bytes = 0;
    };
    struct Receiver {
        // By sender. Looked up for every frame relayed to a receiver that has
        // frames waiting, and a busy room's receiver has a lane for nearly
        // every member: a tree's walk through them missed the cache at each step.
        std::unordered_map<PeerId, Lane> lanes;
        size_t heldBytes = 0;
        // The transport's room for it; unknown until asked, asked again each
        // round and once what was handed since has used it up (the transport
        // may have sent it meanwhile, from a thread of its own).
        uint64_t measuredIn = 0; // the round it was asked in (rounds count from 1)
        size_t room = 0;
        size_t handedSince = 0;
        bool listed = false;    // in waiting_
        uint64_t drainedIn = 0; // listed twice once it went and came back
    };

    size_t RoomFor(PeerId id, Receiver& r);
    void Hold(PeerId from, PeerId to, Receiver& r, Lane& lane, const Frame& frame);
    void Drain(PeerId id, Receiver& r);

    ServerTransport& transport_;
    RelayLimits limits_;
    // Looked up for each receiver of every frame relayed: a busy server's
    // thousands of receivers made a tree's walk most of the relay's work.
    std::unordered_map<PeerId, Receiver> receivers_;
    // Receivers with frames held, each once: a round drains only these
    // rather than walking every receiver.
    std::vector<PeerId> waiting_;
    uint64_t round_ = 1;
    // Written by the relay's thread only.
    std::atomic<uint64_t> relayed_{0}, held_{0}, released_{0}, dropped_{0}, forgotten_{0}, pumps_{0};
};

} // namespace engine::net
