#pragma once
// The room server: lobbies, rooms made on first join and removed when empty,
// actors numbered from 1 per room, the master client, the cache of live
// instantiations for late joiners, clean-up when an actor leaves or times
// out, relay of calls, stream items and voice to the right peers.
//
// It trusts no peer: each frame is decoded with bounds and caps, stream items
// and destroy requests are taken only from a view's owner, calls on unknown
// views are refused, only the master client opens or closes its room, each
// peer's message rate is capped, and a peer that keeps sending malformed
// frames, stays over its rate or never says hello is disconnected. The room's
// scene is taken only from its master client. Nothing a
// peer sends stops it, and connections are limited per address and in all.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/Protocol.h"
#include "engine/net/RelayBudget.h"
#include "engine/net/Transport.h"

namespace engine {

struct RoomServerOptions {
    // Per peer and second; one second's worth may come in a burst. ENet is
    // told the byte rate as each peer's sending limit.
    double reliablePerSecond = 300;
    double unreliablePerSecond = 1200;
    double bytesPerSecond = 512 * 1024;
    // Everything a peer's packets carry, headers and packets the transport
    // drops before they become frames included.
    double wireBytesPerSecond = 1024 * 1024;
    // How much of that may come at once, in seconds' worth: more is dropped
    // before it is read, so that a few peers' bursts cannot fill the
    // server's socket and crowd the others' datagrams out.
    double wireBurstSeconds = 0.02;
    // A peer over one of those rates for more than floodSeconds in all within
    // the last floodWindowSeconds is cut off at once: its connection is
    // dropped without a goodbye and its address barred from new connections
    // and datagrams for banSeconds, doubled on each repeat up to
    // maxBanSeconds. Time between two drops counts as over when it is under
    // a second, and so does the time the transport keeps a peer's datagrams
    // out for being over its wire rate. An address's repeats are forgotten maxBanSeconds after its
    // last bar ends.
    double floodSeconds = 1;
    double floodWindowSeconds = 10;
    // However short its flood, a peer that sends more than this many
    // seconds' worth of one of those rates beyond the rate itself (and its
    // burst) is cut off at once.
    double floodBurstSeconds = 3;
    double banSeconds = 10;
    double maxBanSeconds = 600;
    // A connection that has not said hello within this many seconds is closed.
    double helloTimeout = 5;
    // Connections at once from one source address, and in all. Over ENet the
    // total is at most 4,095, the most one ENet host can number.
    size_t maxConnectionsPerAddress = 32;
    size_t maxPeers = 4096;
    // ENet hosts behind the server's one port, each on a thread of its own, and
    // the threads that hand one host's datagrams to the kernel (0: from the
    // machine's cores, and the host's own thread; see EnetServerOptions).
    size_t hostThreads = 0;
    size_t sendThreads = 0;
    // Frames a host sends within this long of its last datagrams go out
    // together at its end, several to a datagram (see EnetServerOptions).
    double coalesceSeconds = 0.001;
    // Malformed or forbidden frames a peer may send before it is disconnected.
    int maxBadFrames = 20;
    // How much of what it relays the server lets wait for one receiver in
    // the transport, and in the server per sender; see RelayBudget.
    net::RelayLimits relay;
    // Live instantiations one actor may have in a room.
    size_t maxObjectsPerActor = 64;
    // Instantiations one peer may ask for, destroyed ones included:
    // instantiationBurst at once, then instantiationsPerSecond.
    double instantiationsPerSecond = 1;
    double instantiationBurst = 16;
    // Peers whose hello carries one of these keys are moderators: their calls
    // arrive marked so. None by default (see ModeratorKeys for the file).
    std::vector<std::string> moderatorKeys;
    // Seconds since some fixed point; tests inject their own clock.
    std::function<double()> clock;
};

class RoomServer {
public:
    explicit RoomServer(std::unique_ptr<net::ServerTransport> transport, RoomServerOptions options = {});
    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    // An ENet server bound to address:port (port 0: any free port); nothing
    // when the address cannot be bound.
    static std::unique_ptr<RoomServer> CreateEnet(const std::string& bindAddress, uint16_t port,
                                                  RoomServerOptions options = {});

    // One round: waits up to timeoutMs for traffic, handles all of it, flushes.
    void Service(int timeoutMs = 0);
    // Runs Service on a thread of its own until Stop (or destruction). While it
    // runs, only port(), stats() and the counters below may be called from
    // other threads.
    bool Start();
    void Stop();
    bool running() const { return thread_.joinable(); }

    uint16_t port() const { return transport_->port(); }

    struct Stats {
        uint64_t framesIn = 0;
        uint64_t framesOut = 0; // one per receiving peer
        uint64_t malformed = 0;
        uint64_t refused = 0;              // well-formed but not allowed
        uint64_t rateLimited = 0;          // dropped over a peer's rate
        uint64_t disconnectedForAbuse = 0; // malformed frames or a flood
        uint64_t connectionsRefused = 0;   // over the per-address or total limit
        uint64_t helloTimeouts = 0;
    };
    Stats stats() const;
    // Where relayed frames went: waiting in the server, and through the transport.
    net::RelayCounters relayCounters() const { return relay_.counters(); }
    net::ServerTransportCounters transportCounters() const { return transport_->counters(); }

    // For tests on a server serviced by the caller.
    size_t roomCount() const { return rooms_.size(); }
    size_t peerCount() const { return peers_.size(); }
    // Bytes of relayed frames waiting in the server for a receiver to catch up.
    size_t heldBytes() const { return relay_.heldBytes(); }
    // Live instantiations in a room (any game version), -1 for no such room.
    int cachedObjectCount(const std::string& roomName) const;
    // The scene a room keeps for its joiners; empty for none or no such room.
    std::string roomScene(const std::string& roomName) const;

private:
    struct Bucket {
        double tokens = -1;
        double last = 0;
    };
    // What a peer has sent against a rate's allowance, taken or dropped.
    struct Allowance {
        double tokens = 0;
        double last = 0;
        bool started = false;
    };
    enum class PeerKind { Unknown, Room, Voice };
    struct Peer {
        net::PeerId id = 0;
        std::string address;
        double connectedAt = 0;
        bool welcomed = false;
        bool moderator = false;
        PeerKind kind = PeerKind::Unknown;
        std::string version;
        std::string lobby;
        bool inLobby = false;
        std::string roomKey; // empty: in no room
        uint16_t actor = 0;
        std::set<uint8_t> groups; // interest groups besides 0
        uint8_t listenGroup = 1;  // voice
        Bucket reliable, unreliable, bytes, wire, instantiations;
        Allowance sentReliable, sentUnreliable, sentBytes, sentWire;
        uint64_t wireSeen = 0; // the transport's received bytes at the last check
        double mutedSeen = 0;  // and the seconds it had kept the peer out
        // Seconds over a rate, per tenth of a second (its start), within the flood window.
        std::deque<std::pair<double, double>> overTime;
        double overSeconds = 0; // their sum
        double overUntil = -10; // the end of the last stretch counted
        double lastDropped = -10;
        int badFrames = 0;
        double lastRateLog = -10;
        bool dropped = false;
    };
    struct CachedObject {
        uint16_t creator = 0;
        std::string templateName;
        uint8_t group = 0;
        Vector3 position;
        Quaternion rotation;
        std::vector<uint32_t> views;
        std::vector<uint16_t> owners; // per view
    };
    struct Room {
        std::string name, lobby, version;
        uint16_t maxPlayers = 0;
        uint8_t flags = 0;
        uint16_t master = 0;
        std::map<uint16_t, net::PeerId> actors;
        // The same in a row, walked for every frame relayed to the room;
        // remade whenever actors changes.
        std::vector<std::pair<uint16_t, net::PeerId>> members;
        std::map<uint16_t, uint64_t> tokens;
        std::map<uint16_t, net::PeerId> voice;
        std::vector<CachedObject> objects; // creation order
        std::string scene;                 // the master client's synced scene; empty: none
    };

    double Now() const;
    void HandleEvent(net::TransportEvent& event);
    void Accept(net::PeerId id);
    void RefuseConnection(Peer& p, const std::string& why);
    void CloseSilentPeers();
    void LogConnectionClosed(const std::string& what);
    void HandleFrame(Peer& peer, net::Channel channel, const std::vector<uint8_t>& frame);
    bool Admit(Peer& peer, net::Channel channel, size_t bytes);
    void CheckWireRates();
    // Notes a peer over one of its rates (what, at limit a second); false once
    // it has been over for longer than it may and is disconnected.
    bool Over(Peer& peer, const char* what, double limit);
    // The same for a stretch of time over a rate, counted once however many
    // rates it was over.
    bool OverFor(Peer& peer, const char* what, double limit, double from, double to);
    // False, with the peer cut off, once what it sent goes past the allowance's depth.
    bool Within(Peer& peer, Allowance& allowance, const char* what, double rate, double amount);
    void Bad(Peer& peer, const std::string& why);
    void Refuse(Peer& peer, const std::string& why);

    void On(Peer& p, const net::Hello& m);
    void On(Peer& p, const net::JoinLobby& m);
    void On(Peer& p, const net::LeaveLobby& m);
    void On(Peer& p, const net::JoinRoom& m);
    void On(Peer& p, const net::LeaveRoom& m);
    void On(Peer& p, const net::SetRoomFlags& m);
    void On(Peer& p, const net::InstantiateRequest& m);
    void On(Peer& p, const net::DestroyRequest& m);
    void On(Peer& p, const net::RpcRequest& m);
    void On(Peer& p, const net::StreamRequest& m);
    void On(Peer& p, const net::ChangeGroups& m);
    void On(Peer& p, const net::RequestOwnership& m);
    void On(Peer& p, const net::TransferOwnership& m);
    void On(Peer& p, const net::JoinVoice& m);
    void On(Peer& p, const net::VoiceListen& m);
    void On(Peer& p, const net::VoiceSend& m);
    void On(Peer& p, const net::SetRoomScene& m);

    Room* RoomOf(const Peer& p);
    // The lowest actor number no member and no cached instantiation holds; 0 if none is left.
    static uint16_t FreeActorNumber(const Room& room);
    // The object holding the view, and the view's index in it.
    CachedObject* FindView(Room& room, uint32_t view, size_t* index = nullptr);
    void LeaveCurrentRoom(Peer& p);
    void DropVoice(Room& room, uint16_t actor);
    std::vector<net::PeerId> Members(const Room& room, uint8_t group, uint16_t except) const;
    void SendTo(net::PeerId peer, const net::ServerMessage& m);
    // A message about what `from` did (or about its leaving), in its lane of the relay.
    void Relay(net::PeerId from, const std::vector<net::PeerId>& peers, const net::ServerMessage& m);
    void MarkLobbyDirty(const std::string& version, const std::string& lobby);
    void SendRoomList(Peer& p);
    void FlushLobbies();
    void Disconnect(Peer& p);
    // Drops a flooder at once and bars its address for a time that doubles on each repeat.
    void CutOff(Peer& p, const std::string& why);
    void ForgetOldBars();

    std::unique_ptr<net::ServerTransport> transport_;
    RoomServerOptions options_;
    net::RelayBudget relay_;
    std::map<net::PeerId, Peer> peers_;
    std::map<std::string, Room> rooms_; // version + '\n' + name
    std::set<std::pair<std::string, std::string>> dirtyLobbies_;
    std::vector<net::TransportEvent> events_;
    std::map<std::string, size_t> connectionsPerAddress_;
    std::deque<std::pair<double, net::PeerId>> awaitingHello_; // in connection order
    double lastConnectionLog_ = -10;
    double lastWireCheck_ = -10;
    uint64_t unloggedClosings_ = 0;
    struct Bar {
        int times = 0;
        double until = 0;
    };
    std::map<std::string, Bar> bars_; // by address

    std::thread thread_;
    std::atomic<bool> stop_{false};
    struct AtomicStats {
        std::atomic<uint64_t> framesIn{0}, framesOut{0}, malformed{0}, refused{0}, rateLimited{0},
            disconnectedForAbuse{0}, connectionsRefused{0}, helloTimeouts{0};
    } stats_;
};

} // namespace engine
