/*
 * Send either passes a frame to the transport or parks it through Hold, and Pump later empties
 * parked lanes through Drain. Both paths ask RoomFor, which caches a measurement per receiver that
 * Pump makes stale by advancing the round. A receiver's heldBytes must equal the sum of its lanes'
 * bytes, because it decides whether lanes are searched, drained and kept on the waiting list.
 */
#include "engine/net/RelayBudget.h"

#include <algorithm>

#include "engine/core/Debug.h"

namespace engine::net {

namespace {

// A separate load and store is enough while one thread writes; two writers could lose counts.
void Count(std::atomic<uint64_t>& counter, uint64_t n = 1) {
    counter.store(counter.load(std::memory_order_relaxed) + n, std::memory_order_relaxed);
}

} // namespace

void RelayBudget::Send(PeerId from, const std::vector<PeerId>& to, Channel channel, const std::vector<uint8_t>& frame) {
    if (limits_.queueBytes == 0) {
        Count(relayed_, to.size());
        transport_.SendToMany(to, channel, frame);
        return;
    }
    std::vector<PeerId> now;
    now.reserve(to.size());
    Frame held{channel, nullptr};
    for (PeerId id : to) {
        Receiver& r = receivers_[id];
        // Behind its own lane's frames, never ahead of them.
        Lane* lane = nullptr;
        if (r.heldBytes > 0)
            if (auto it = r.lanes.find(from); it != r.lanes.end() && !it->second.frames.empty()) lane = &it->second;
        if (!lane && RoomFor(id, r) > 0) {
            // Any room above zero admits a whole frame: with 100 bytes left, a 300-byte frame
            // still goes and room stops at 0 instead of wrapping.
            r.room -= std::min(r.room, frame.size());
            r.handedSince += frame.size();
            now.push_back(id);
            continue;
        }
        // Copied once, for the first receiver that must wait; the other lanes share it.
        if (!held.bytes) held.bytes = std::make_shared<const std::vector<uint8_t>>(frame);
        Hold(from, id, r, lane ? *lane : r.lanes[from], held);
    }
    Count(relayed_, now.size());
    transport_.SendToMany(now, channel, frame);
}

size_t RelayBudget::RoomFor(PeerId id, Receiver& r) {
    // A measured zero stands until the next round, since handedSince is then 0; room used up by
    // handing frames over is measured again at once.
    if (r.measuredIn != round_ || (r.room == 0 && r.handedSince > 0)) {
        auto [queued, between] = transport_.QueuedNow(id);
        // The clamp keeps the next subtraction from wrapping. With the default limits, 20000 bytes
        // queued, 12000 of them in between, count as 8000 and leave a room of 8384.
        between = std::min(queued, between);
        queued -= std::min(between, limits_.threadBytes);
        r.room = queued < limits_.queueBytes ? limits_.queueBytes - queued : 0;
        r.measuredIn = round_;
        r.handedSince = 0;
    }
    return r.room;
}

void RelayBudget::Hold(PeerId from, PeerId to, Receiver& r, Lane& lane, const Frame& frame) {
    size_t size = frame.bytes->size();
    // Tested before any state changes, so a dropped frame affects neither the byte totals nor the
    // waiting list.
    if (lane.bytes + size > limits_.laneBytes) {
        Count(dropped_);
        Debug::LogWarningFrom("Room server: relay budget",
                              "Room server: dropped a frame from peer " + std::to_string(from) + " for peer " +
                                  std::to_string(to) + ": " + std::to_string(limits_.laneBytes) +
                                  " bytes of that sender's frames already wait for that receiver");
        return;
    }
    Count(held_);
    if (!r.listed) {
        r.listed = true;
        waiting_.push_back(to);
    }
    lane.frames.push_back(frame);
    lane.bytes += size;
    r.heldBytes += size;
}

void RelayBudget::Pump() {
    Count(pumps_);
    ++round_;
    // Those still holding frames stay listed, in the order they came.
    size_t kept = 0;
    for (PeerId id : waiting_) {
        auto it = receivers_.find(id);
        if (it == receivers_.end()) continue;
        Receiver& r = it->second;
        // A peer forgotten and then held for again can be listed twice; skipping the second entry
        // also takes it off the list.
        if (r.drainedIn == round_) continue;
        r.drainedIn = round_;
        if (r.heldBytes > 0) Drain(id, r);
        r.listed = r.heldBytes > 0;
        // kept never passes the entry being read, so compacting in place overwrites only visited
        // entries.
        if (r.listed) waiting_[kept++] = id;
    }
    waiting_.resize(kept);
}

void RelayBudget::Drain(PeerId id, Receiver& r) {
    struct Turn {
        size_t bytes;
        PeerId from;
        Lane* lane;
    };
    std::vector<Turn> turn;
    while (r.heldBytes > 0 && RoomFor(id, r) > 0) {
        // One frame from each lane a turn, the shortest lane first: a sender
        // with little to say is not kept behind a flood.
        turn.clear();
        for (auto& [from, lane] : r.lanes)
            if (!lane.frames.empty()) turn.push_back({lane.bytes, from, &lane});
        std::sort(turn.begin(), turn.end(), [](const Turn& a, const Turn& b) {
            return a.bytes != b.bytes ? a.bytes < b.bytes : a.from < b.from;
        });
        for (auto& [bytes, from, lane] : turn) {
            // A zero here is remembered for the round, so the outer loop ends too.
            if (RoomFor(id, r) == 0) break;
            Frame frame = std::move(lane->frames.front());
            lane->frames.pop_front();
            size_t size = frame.bytes->size();
            lane->bytes -= size;
            r.heldBytes -= size;
            r.room -= std::min(r.room, size);
            r.handedSince += size;
            Count(released_);
            transport_.Send(id, frame.channel, *frame.bytes);
        }
    }
    // Emptied lanes are erased only now, because the turn list points into this map.
    std::erase_if(r.lanes, [](const auto& entry) { return entry.second.frames.empty(); });
}

void RelayBudget::Forget(PeerId peer) {
    ForgetReceiver(peer);
    ForgetSender(peer);
}

void RelayBudget::ForgetReceiver(PeerId peer) {
    auto it = receivers_.find(peer);
    if (it == receivers_.end()) return;
    for (const auto& [from, lane] : it->second.lanes) Count(forgotten_, lane.frames.size());
    // The peer's id may remain in waiting_; Pump discards it when the lookup fails.
    receivers_.erase(it);
}

void RelayBudget::ForgetSender(PeerId peer) {
    for (auto& [id, r] : receivers_) {
        auto lane = r.lanes.find(peer);
        if (lane == r.lanes.end()) continue;
        // This can leave a listed receiver with nothing held; the next Pump unlists it.
        r.heldBytes -= lane->second.bytes;
        Count(forgotten_, lane->second.frames.size());
        r.lanes.erase(lane);
    }
}

RelayCounters RelayBudget::counters() const {
    RelayCounters c;
    // Each load stands alone, so the values may come from slightly different moments.
    c.relayed = relayed_.load(std::memory_order_relaxed);
    c.held = held_.load(std::memory_order_relaxed);
    c.released = released_.load(std::memory_order_relaxed);
    c.dropped = dropped_.load(std::memory_order_relaxed);
    c.forgotten = forgotten_.load(std::memory_order_relaxed);
    c.pumps = pumps_.load(std::memory_order_relaxed);
    return c;
}

size_t RelayBudget::heldBytes(PeerId receiver) const {
    auto it = receivers_.find(receiver);
    return it == receivers_.end() ? 0 : it->second.heldBytes;
}

size_t RelayBudget::heldBytes() const {
    size_t bytes = 0;
    for (const auto& [id, r] : receivers_) bytes += r.heldBytes;
    return bytes;
}

} // namespace engine::net
