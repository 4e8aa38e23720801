/*
 * Joins one server transport and its client transports through a shared State, so frames move
 * between them as queue entries in memory. A client's Send parks a frame in its link's outgoing
 * list, Flush moves that list to toServer, and the server's Poll hands it out; the server's Send
 * goes straight into the client's queue. A link opens when the server polls the Connected event,
 * and the client hears of it at its own next Poll. Each transport shares ownership of State, so it
 * may outlive the network object. State has no locks, so all calls belong on one thread.
 */
#include "engine/net/LoopbackTransport.h"

#include <deque>
#include <map>

namespace engine::net {

struct LoopbackNetwork::State {
    struct Link {
        bool open = false; // the server has seen the connect
        bool closed = false;
        std::string address;
        uint64_t receivedBytes = 0; // by the server, dropped frames included
        std::deque<TransportEvent> toClient;
        std::vector<std::pair<Channel, std::vector<uint8_t>>> outgoing; // client frames before Flush
    };
    std::deque<TransportEvent> toServer;
    // Closed links stay in the map, so the address and byte counts of a departed peer can still be
    // read.
    std::map<PeerId, Link> links;
    PeerId nextId = 1;
    bool serverExists = false;
    bool dropUnreliable = false;

    // Marks the link closed and queues a Disconnected event for the ends asked for. Unknown ids
    // and links already closed return early, so a repeated call adds no second event.
    void Close(PeerId id, bool tellServer, bool tellClient) {
        auto it = links.find(id);
        if (it == links.end() || it->second.closed) return;
        it->second.closed = true;
        // Client frames that were not flushed before the close are lost.
        it->second.outgoing.clear();
        if (tellServer && it->second.open) toServer.push_back({TransportEvent::Kind::Disconnected, id, {}, {}});
        if (tellClient) it->second.toClient.push_back({TransportEvent::Kind::Disconnected, 0, {}, {}});
    }
};

namespace {

class LoopbackServer final : public ServerTransport {
public:
    explicit LoopbackServer(std::shared_ptr<LoopbackNetwork::State> s) : s_(std::move(s)) {}
    ~LoopbackServer() override {
        // Close marks links but erases none, so the map can be walked while it is called. The
        // departing server gets no events.
        for (auto& [id, link] : s_->links) s_->Close(id, false, true);
        // Allows CreateServer to succeed again; until then Connect is answered with a disconnect.
        s_->serverExists = false;
    }

    void Poll(std::vector<TransportEvent>& events, int) override {
        while (!s_->toServer.empty()) {
            TransportEvent e = std::move(s_->toServer.front());
            s_->toServer.pop_front();
            auto it = s_->links.find(e.peer);
            if (it == s_->links.end()) continue;
            if (e.kind == TransportEvent::Kind::Connected) {
                // The client connected and left between two polls. Close queued no Disconnected
                // event either, since open was still false, so the server sees nothing of this
                // peer.
                if (it->second.closed) continue;
                it->second.open = true;
                it->second.toClient.push_back({TransportEvent::Kind::Connected, 0, {}, {}});
            } else if (e.kind == TransportEvent::Kind::Received && it->second.closed) {
                // Frames still queued when the link closed are dropped, while the Disconnected
                // event passes through.
                continue;
            }
            events.push_back(std::move(e));
        }
    }

    void Send(PeerId peer, Channel channel, const std::vector<uint8_t>& frame) override {
        auto it = s_->links.find(peer);
        // Frames for an unknown, closed or not yet accepted peer are dropped without a report.
        if (it == s_->links.end() || it->second.closed || !it->second.open) return;
        if (channel == Channel::Unreliable && s_->dropUnreliable) return;
        it->second.toClient.push_back({TransportEvent::Kind::Received, 0, channel, frame});
    }

    // Send has already put the frame in the client's queue, so nothing is held back here.
    void Flush() override {}

    void DisconnectPeer(PeerId peer) override { s_->Close(peer, true, true); }

    std::string AddressOf(PeerId peer) const override {
        auto it = s_->links.find(peer);
        return it == s_->links.end() ? std::string() : it->second.address;
    }

    // What the client has not polled yet.
    size_t QueuedBytes(PeerId peer) const override {
        auto it = s_->links.find(peer);
        if (it == s_->links.end()) return 0;
        size_t bytes = 0;
        // Connected and Disconnected events carry no data and add 0: a connect followed by frames
        // of 10 and 20 bytes gives 30.
        for (const TransportEvent& e : it->second.toClient) bytes += e.data.size();
        return bytes;
    }

    uint64_t ReceivedBytes(PeerId peer) const override {
        auto it = s_->links.find(peer);
        return it == s_->links.end() ? 0 : it->second.receivedBytes;
    }

private:
    std::shared_ptr<LoopbackNetwork::State> s_;
};

class LoopbackClient final : public ClientTransport {
public:
    LoopbackClient(std::shared_ptr<LoopbackNetwork::State> s, PeerId id) : s_(std::move(s)), id_(id) {}
    // Only the server is told, as this client will not poll again.
    ~LoopbackClient() override { s_->Close(id_, true, false); }

    bool Connect() override {
        auto& link = s_->links[id_];
        // With no server the call still returns true; the refusal arrives as a Disconnected event
        // at the next Poll.
        if (!s_->serverExists) {
            link.closed = true;
            link.toClient.push_back({TransportEvent::Kind::Disconnected, 0, {}, {}});
            return true;
        }
        s_->toServer.push_back({TransportEvent::Kind::Connected, id_, {}, {}});
        return true;
    }

    void Send(Channel channel, std::vector<uint8_t> frame) override {
        auto& link = s_->links[id_];
        if (link.closed) return;
        link.outgoing.emplace_back(channel, std::move(frame));
    }

    void Flush() override {
        auto& link = s_->links[id_];
        for (auto& [channel, frame] : link.outgoing) {
            // Counted before the drop test, and before the move below empties the frame.
            link.receivedBytes += frame.size();
            if (channel == Channel::Unreliable && s_->dropUnreliable) continue;
            s_->toServer.push_back({TransportEvent::Kind::Received, id_, channel, std::move(frame)});
        }
        link.outgoing.clear();
    }

    void Poll(std::vector<TransportEvent>& events) override {
        auto& link = s_->links[id_];
        while (!link.toClient.empty()) {
            events.push_back(std::move(link.toClient.front()));
            link.toClient.pop_front();
        }
    }

    void Disconnect() override {
        Flush();
        s_->Close(id_, true, true);
    }

private:
    std::shared_ptr<LoopbackNetwork::State> s_;
    PeerId id_;
};

} // namespace

LoopbackNetwork::LoopbackNetwork() : state_(std::make_shared<State>()) {}
LoopbackNetwork::~LoopbackNetwork() = default;

std::unique_ptr<ServerTransport> LoopbackNetwork::CreateServer() {
    // The caller gets null while an earlier server is still alive.
    if (state_->serverExists) return nullptr;
    state_->serverExists = true;
    return std::make_unique<LoopbackServer>(state_);
}

std::unique_ptr<ClientTransport> LoopbackNetwork::CreateClient(const std::string& address) {
    PeerId id = state_->nextId++;
    // Creates the link ahead of Connect, so the client's later lookups by id find this entry.
    state_->links[id].address = address;
    return std::make_unique<LoopbackClient>(state_, id);
}

void LoopbackNetwork::DropClient(PeerId client) { state_->Close(client, true, true); }

size_t LoopbackNetwork::pending() const {
    // Counts connect and disconnect events as well as frames, plus client frames not yet flushed.
    size_t n = state_->toServer.size();
    for (const auto& [id, link] : state_->links) n += link.toClient.size() + link.outgoing.size();
    return n;
}

void LoopbackNetwork::SetDropUnreliable(bool drop) { state_->dropUnreliable = drop; }

} // namespace engine::net
