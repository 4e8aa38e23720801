/*
 * Runs the server end of the room protocol. A round of Service polls the transport, passes each
 * frame through rate admission and decoding, and hands the message to the On overload for its
 * type. The handlers keep rooms_ and peers_ in step: a peer holds its room's key and its actor
 * number, and the room maps that number back to the peer. Direct answers go straight to the
 * transport through SendTo, while what one peer causes others to receive goes through the relay
 * under the sender's id. Hello must come first on a connection, because it sets the game version
 * that every room lookup uses.
 */
#include "engine/net/RoomServer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>

#include "engine/core/Debug.h"
#include "engine/net/ModeratorKeys.h"

namespace engine {

using namespace net;

namespace {

// Puts the game version into the key, so versions "1" and "2" can each have a room "arena" without
// meeting: the keys are "1\narena" and "2\narena".
std::string RoomKey(const std::string& version, const std::string& name) { return version + '\n' + name; }

// Draws again on zero, the value a client's voiceToken_ holds before it has been given a token.
uint64_t RandomToken() {
    std::random_device rd;
    uint64_t t = 0;
    while (t == 0) t = (static_cast<uint64_t>(rd()) << 32) ^ rd();
    return t;
}

// Formats limits for log lines without trailing zeros: 5.0 becomes "5" and 0.5 stays "0.5", where
// std::to_string would give "5.000000".
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

// Events handled between two hand-overs to the transport within one round:
// 64 frames to a room of 200 are some 13,000 deliveries.
constexpr size_t kEventsPerHandOver = 64;

// Actor 3 may use 3001 to 3999. 3000 leaves a remainder of 0 and is turned down, although the
// division gives 3.
bool ActorOwnsViewNumber(uint16_t actor, uint32_t view) {
    uint32_t k = view % kViewsPerActor;
    return view / kViewsPerActor == actor && k >= 1;
}

} // namespace

// relay_ is built from *transport_ and options_.relay, so the class must declare both members
// before it, and the transport must not be null. Without a clock in the options, time is seconds
// since construction on the steady clock; a caller can pass its own clock to control every rate
// and timeout here.
RoomServer::RoomServer(std::unique_ptr<ServerTransport> transport, RoomServerOptions options)
    : transport_(std::move(transport)), options_(std::move(options)), relay_(*transport_, options_.relay) {
    if (!options_.clock) {
        auto start = std::chrono::steady_clock::now();
        options_.clock = [start] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
    }
}

// Joins the service thread before the members it works on are destroyed.
RoomServer::~RoomServer() { Stop(); }

std::unique_ptr<RoomServer> RoomServer::CreateEnet(const std::string& bindAddress, uint16_t port,
                                                   RoomServerOptions options) {
    EnetServerOptions o;
    o.bindAddress = bindAddress;
    o.port = port;
    // Room to say no: connections over the limits are seen, refused and logged
    // here rather than dropped unseen by ENet.
    o.maxPeers = options.maxPeers + 64;
    o.maxPeersPerAddress = options.maxConnectionsPerAddress + 8;
    // The cap keeps the double within uint32_t, whose largest value is about 4.29e9; converting a
    // larger one would be undefined behaviour.
    o.peerIncomingBytesPerSecond = static_cast<uint32_t>(std::min(options.bytesPerSecond, 4.0e9));
    o.peerWireBytesPerSecond = static_cast<uint32_t>(std::min(options.wireBytesPerSecond, 4.0e9));
    o.hostThreads = options.hostThreads;
    o.peerWireBurstSeconds = options.wireBurstSeconds;
    o.sendThreads = options.sendThreads;
    o.coalesceSeconds = options.coalesceSeconds;
    auto transport = CreateEnetServer(o);
    if (!transport) return nullptr;
    // The options are moved only here, after the transport settings have been copied out of them.
    return std::make_unique<RoomServer>(std::move(transport), std::move(options));
}

// Returns false if a service thread was already started and not yet stopped. No lock is taken on
// rooms_ or peers_ in this code, so while the thread runs nothing else may call Service or walk
// the rooms.
bool RoomServer::Start() {
    if (thread_.joinable()) return false;
    // Reset before the thread starts, since an earlier Stop left it true and the loop would end at
    // once.
    stop_ = false;
    thread_ = std::thread([this] {
        while (!stop_) Service(5);
        transport_->Flush();
    });
    return true;
}

// Waits for the current round to finish. A second call does nothing, so the destructor may follow
// an explicit Stop. It must not be called from the service thread, which cannot join itself.
void RoomServer::Stop() {
    if (!thread_.joinable()) return;
    stop_ = true;
    thread_.join();
}

// Reads the counters one after another, so while the thread runs the values may come from slightly
// different moments.
RoomServer::Stats RoomServer::stats() const {
    Stats s;
    s.framesIn = stats_.framesIn;
    s.framesOut = stats_.framesOut;
    s.malformed = stats_.malformed;
    s.refused = stats_.refused;
    s.rateLimited = stats_.rateLimited;
    s.disconnectedForAbuse = stats_.disconnectedForAbuse;
    s.connectionsRefused = stats_.connectionsRefused;
    s.helloTimeouts = stats_.helloTimeouts;
    return s;
}

// Gives -1 when no room has the name and 0 for a room without objects. The version is not
// compared, so with two rooms of one name in different versions the first one found answers.
int RoomServer::cachedObjectCount(const std::string& roomName) const {
    for (const auto& [key, room] : rooms_)
        if (room.name == roomName) return static_cast<int>(room.objects.size());
    return -1;
}

// An empty result means either that no room has the name or that its master has set no scene yet.
std::string RoomServer::roomScene(const std::string& roomName) const {
    for (const auto& [key, room] : rooms_)
        if (room.name == roomName) return room.scene;
    return "";
}

double RoomServer::Now() const { return options_.clock(); }

// Runs one round and must be called again and again: timeouts, wire rates and room lists are
// looked at only here, even when no event arrives.
void RoomServer::Service(int timeoutMs) {
    events_.clear();
    transport_->Poll(events_, timeoutMs);
    relay_.Pump();
    // A long batch is handed on as it goes: frames left with the relay for
    // the whole of it wait longer, count against their receivers' budget and
    // get held, and holding costs the relay more than handing on, so a round
    // that fell behind made the next one longer still.
    size_t handled = 0;
    for (auto& e : events_) {
        HandleEvent(e);
        // With 150 events the hand-overs come after the 64th and the 128th; the last 22 go out
        // with the Pump and Flush that end the round.
        if (++handled % kEventsPerHandOver == 0) {
            relay_.Pump();
            transport_->Flush();
        }
    }
    // Runs after the events, so a hello that arrived in this batch counts before its sender is
    // judged silent.
    CloseSilentPeers();
    CheckWireRates();
    FlushLobbies();
    relay_.Pump();
    transport_->Flush();
}

void RoomServer::HandleEvent(TransportEvent& e) {
    switch (e.kind) {
    case TransportEvent::Kind::Connected:
        Accept(e.peer);
        break;
    case TransportEvent::Kind::Disconnected: {
        auto it = peers_.find(e.peer);
        if (it == peers_.end()) break;
        // Must come before the erase below, as it works on the peer's entry. For a peer already
        // dropped the room was left then, and this returns without doing anything.
        LeaveCurrentRoom(it->second);
        relay_.ForgetReceiver(e.peer);
        auto count = connectionsPerAddress_.find(it->second.address);
        // Gives back the slot that Accept took, for refused connections as well. An address at
        // zero is removed so the map holds only addresses with connections.
        if (count != connectionsPerAddress_.end() && --count->second == 0) connectionsPerAddress_.erase(count);
        peers_.erase(it);
        break;
    }
    case TransportEvent::Kind::Received: {
        auto it = peers_.find(e.peer);
        // A peer can be dropped in the middle of a batch; its remaining frames in that batch are
        // skipped here. Its entry stays in peers_ until the Disconnected event.
        if (it == peers_.end() || it->second.dropped) break;
        ++stats_.framesIn;
        HandleFrame(it->second, e.channel, e.data);
        break;
    }
    }
}

// ---- connections ----

void RoomServer::Accept(PeerId id) {
    Peer& p = peers_[id];
    p.id = id;
    p.address = transport_->AddressOf(id);
    p.connectedAt = Now();
    // Counted before the checks: a refused connection holds its slot until it is gone.
    size_t fromAddress = connectionsPerAddress_[p.address]++;
    // The new peer is already in peers_, hence the strict comparison: with a limit of 100 the
    // 101st connection makes the size 101 and is refused.
    if (peers_.size() > options_.maxPeers) {
        RefuseConnection(p, "the server has its " + std::to_string(options_.maxPeers) + " connections");
        return;
    }
    // fromAddress is the count before this connection, hence >= here: with a limit of 4 the fifth
    // connection sees 4 and is refused.
    if (fromAddress >= options_.maxConnectionsPerAddress) {
        RefuseConnection(p,
                         "that address has its " + std::to_string(options_.maxConnectionsPerAddress) + " connections");
        return;
    }
    // Appended in order of arrival, so the front is the oldest; CloseSilentPeers relies on that to
    // stop early.
    awaitingHello_.emplace_back(p.connectedAt, id);
}

// The reason is sent before Disconnect, so it is handed to the transport ahead of the closing.
void RoomServer::RefuseConnection(Peer& p, const std::string& why) {
    ++stats_.connectionsRefused;
    LogConnectionClosed("refused a connection from " + p.address + ": " + why);
    SendTo(p.id, Refused{"too many connections: " + why});
    Disconnect(p);
}

void RoomServer::LogConnectionClosed(const std::string& what) {
    // One line a second at most: these come in floods.
    double now = Now();
    // If 50 closings come within a second, the first is logged and 49 are counted; the next
    // closing after that second is logged with "(and 49 more since the last report)".
    if (now - lastConnectionLog_ < 1.0) {
        ++unloggedClosings_;
        return;
    }
    std::string more =
        unloggedClosings_ ? " (and " + std::to_string(unloggedClosings_) + " more since the last report)" : "";
    Debug::LogWarning("Room server: " + what + more);
    lastConnectionLog_ = now;
    unloggedClosings_ = 0;
}

void RoomServer::CloseSilentPeers() {
    double now = Now();
    // Stops at the first connection still within its time, since those behind it are younger. A
    // round with nothing due costs one comparison.
    while (!awaitingHello_.empty() && now - awaitingHello_.front().first > options_.helloTimeout) {
        auto it = peers_.find(awaitingHello_.front().second);
        awaitingHello_.pop_front();
        // A hello or a disconnect leaves its entry in the queue, and it is thrown away here when
        // its time comes.
        if (it == peers_.end() || it->second.welcomed || it->second.dropped) continue;
        Peer& p = it->second;
        ++stats_.helloTimeouts;
        LogConnectionClosed("disconnecting peer " + std::to_string(p.id) + " from " + p.address + ": no hello within " +
                            Number(options_.helloTimeout) + " s");
        Disconnect(p);
    }
}

// ---- rates ----

namespace {

// A bucket's tokens at `now`, refilled at `rate` up to one second's worth.
double Refilled(double tokens, double last, double rate, double now) {
    // A negative count stands for a bucket not used yet, which starts full. A caller that
    // overdraws must therefore not leave its tokens below zero.
    if (tokens < 0) return rate;
    // At a rate of 100, 40 tokens become 90 after half a second and stop at 100 after two seconds.
    return std::min(rate, tokens + (now - last) * rate);
}

} // namespace

// Holds a frame to two limits. The larger allowances in Within cut the peer off once overdrawn;
// the one-second buckets only drop the frame and let Over add up how long that goes on.
bool RoomServer::Admit(Peer& p, Channel channel, size_t bytes) {
    double now = Now();
    auto refill = [&](Bucket& b, double rate) {
        b.tokens = Refilled(b.tokens, b.last, rate, now);
        b.last = now;
    };
    bool reliable = channel == Channel::Reliable;
    Bucket& messages = reliable ? p.reliable : p.unreliable;
    double messageRate = reliable ? options_.reliablePerSecond : options_.unreliablePerSecond;
    // Charged before the buckets are looked at, so frames the buckets then drop still use up the
    // allowance that leads to a cut-off. When Within returns false the peer has already been cut
    // off.
    if (!Within(p, reliable ? p.sentReliable : p.sentUnreliable,
                reliable ? "reliable message rate" : "unreliable message rate", messageRate, 1.0) ||
        !Within(p, p.sentBytes, "byte rate", options_.bytesPerSecond, static_cast<double>(bytes))) {
        ++stats_.rateLimited;
        return false;
    }
    refill(messages, messageRate);
    refill(p.bytes, options_.bytesPerSecond);
    bool overMessages = messages.tokens < 1.0;
    // Tokens are taken from both buckets or from neither. The byte bucket holds at most one
    // second's worth, so a frame larger than bytesPerSecond is dropped however long the peer has
    // been quiet.
    if (!overMessages && p.bytes.tokens >= static_cast<double>(bytes)) {
        messages.tokens -= 1.0;
        p.bytes.tokens -= static_cast<double>(bytes);
        return true;
    }
    ++stats_.rateLimited;
    if (overMessages)
        Over(p, reliable ? "reliable message rate" : "unreliable message rate", messageRate);
    else
        Over(p, "byte rate", options_.bytesPerSecond);
    return false;
}

// Turns single drops into time spent over a limit: a drop less than a second after the previous
// one counts the whole gap, any other counts nothing. Drops at 10.0, 10.4 and 12.0 add 0, 0.4 and
// 0 seconds.
bool RoomServer::Over(Peer& p, const char* what, double limit) {
    double now = Now();
    double gap = now - p.lastDropped;
    double from = gap > 0 && gap < 1.0 ? p.lastDropped : now;
    p.lastDropped = now;
    return OverFor(p, what, limit, from, now);
}

// Adds the span from `from` to `to` to the peer's time over its limits and returns false if that
// cut the peer off, in which case the caller must be done with it.
bool RoomServer::OverFor(Peer& p, const char* what, double limit, double from, double to) {
    double now = Now();
    // Counted over a sliding window, so calm seconds between floods do not
    // start the count again.
    from = std::max(from, p.overUntil);
    // overUntil marks how far time has been counted, so spans reported for different limits are
    // not added twice: after 10.0 to 10.4, a span of 10.2 to 10.6 adds only 0.2.
    p.overUntil = std::max(p.overUntil, to);
    if (to > from) {
        // Spans are gathered in tenths of a second, named by where they end (12.37 goes to 12.3),
        // so the queue stays short however many drops there are.
        double slot = std::floor(to * 10) / 10;
        if (p.overTime.empty() || p.overTime.back().first != slot) p.overTime.emplace_back(slot, 0.0);
        p.overTime.back().second += to - from;
        p.overSeconds += to - from;
    }
    // Slots that have left the window take their seconds out of the sum, which saves adding up the
    // whole queue on each call.
    while (!p.overTime.empty() && p.overTime.front().first <= now - options_.floodWindowSeconds) {
        p.overSeconds -= p.overTime.front().second;
        p.overTime.pop_front();
    }
    double over = p.overTime.empty() ? 0 : p.overSeconds;
    std::string rate = std::string(what) + " of " + Number(limit) + " a second";
    // The small margin takes up rounding in the summed tenths, so a peer at exactly floodSeconds
    // is not cut off.
    if (over > options_.floodSeconds + 1e-9) {
        CutOff(p, "over its " + rate + " for more than " + Number(options_.floodSeconds) + " s in " +
                      Number(options_.floodWindowSeconds) + " s");
        return false;
    }
    // lastRateLog is shared with Bad and Refuse, so a peer gets about one such line a second
    // whichever of them reports.
    if (now - p.lastRateLog < 1.0) return true;
    p.lastRateLog = now;
    Debug::LogWarning("Room server: peer " + std::to_string(p.id) + " is over its " + rate);
    return true;
}

// Counts down an allowance that starts full and holds one second's worth plus floodBurstSeconds
// more. At a rate of 100 with a burst of 3 it holds 400: sending 400 at once passes, 401 cuts the
// peer off, and a steady 100 a second does not drain it.
bool RoomServer::Within(Peer& p, Allowance& a, const char* what, double rate, double amount) {
    double now = Now();
    double depth = rate * (1 + options_.floodBurstSeconds);
    a.tokens = a.started ? std::min(depth, a.tokens + (now - a.last) * rate) : depth;
    a.started = true;
    a.last = now;
    a.tokens -= amount;
    if (a.tokens >= 0) return true;
    CutOff(p, "sent more than " + Number(options_.floodBurstSeconds) + " s' worth of its " + what + " of " +
                  Number(rate) + " a second beyond it");
    return false;
}

// Drops the peer and bars its address for a time that doubles with each cut-off. With banSeconds
// 10 and maxBanSeconds 300 the bars last 10, 20, 40, 80, 160 and then 300 seconds. The count
// belongs to the address, so a new connection does not start it again.
void RoomServer::CutOff(Peer& p, const std::string& why) {
    // Several checks can find the same peer over in one round; only the first may lengthen the
    // bar.
    if (p.dropped) return;
    double now = Now();
    Bar& bar = bars_[p.address];
    ++bar.times;
    double seconds = std::min(options_.maxBanSeconds, options_.banSeconds * std::pow(2.0, std::min(bar.times - 1, 30)));
    bar.until = std::max(bar.until, now + seconds);
    Debug::LogWarning("Room server: cutting off peer " + std::to_string(p.id) + " from " + p.address + ": " + why +
                      "; nothing new is taken from " + p.address + " for " + Number(seconds) + " s");
    ++stats_.disconnectedForAbuse;
    p.dropped = true;
    // What it sent that still waits for its receivers is dropped with it.
    relay_.ForgetSender(p.id);
    // Has to follow ForgetSender: the leave relays its messages to the room under this same sender
    // id, and forgetting the sender afterwards would drop those still waiting.
    LeaveCurrentRoom(p);
    transport_->CutOff(p.id, seconds);
}

// An address is remembered for maxBanSeconds after its bar has ended, so coming back to flood
// within that time continues the doubling. With 300, a bar that ended at 1000 is forgotten after
// 1300.
void RoomServer::ForgetOldBars() {
    double now = Now();
    for (auto it = bars_.begin(); it != bars_.end();)
        it = now - it->second.until > options_.maxBanSeconds ? bars_.erase(it) : std::next(it);
}

// A flood the transport throws away before it becomes frames still costs the
// server its reading, so what comes in on the wire is held to a rate too.
void RoomServer::CheckWireRates() {
    double now = Now();
    if (now - lastWireCheck_ < 0.1) return;
    lastWireCheck_ = now;
    ForgetOldBars();
    double rate = options_.wireBytesPerSecond;
    // Peers may be cut off inside this loop because that only marks them dropped; erasing them
    // here would break the iteration.
    for (auto& [id, p] : peers_) {
        if (p.dropped) continue;
        uint64_t total = transport_->ReceivedBytes(id);
        // The min keeps the unsigned subtraction from wrapping if the transport's count is ever
        // below the last one seen; fresh is then 0.
        double fresh = static_cast<double>(total - std::min(total, p.wireSeen));
        p.wireSeen = total;
        if (!Within(p, p.sentWire, "byte rate on the wire", rate, fresh)) continue;
        // What the transport kept out never arrives to be counted, so the
        // time it kept the peer out is what shows the flood.
        double muted = transport_->MutedSeconds(id);
        double mutedFresh = muted - std::min(muted, p.mutedSeen);
        p.mutedSeen = muted;
        // The muted time is known only as a length, so it is laid down as a span ending now. A
        // false result means the peer was just cut off and needs no further accounting.
        if (mutedFresh > 0 && !OverFor(p, "byte rate on the wire", rate, now - mutedFresh, now)) continue;
        p.wire.tokens = Refilled(p.wire.tokens, p.wire.last, rate, now) - fresh;
        p.wire.last = now;
        if (p.wire.tokens >= 0) continue;
        // Back to zero because Refilled takes a negative count for an unused bucket and would hand
        // the peer a full second's worth.
        p.wire.tokens = 0;
        Over(p, "byte rate on the wire", rate);
    }
}

// Counts frames that break the protocol. The count is not lowered by good frames, so with a limit
// of 10 the eleventh bad frame of a connection ends it. Unlike CutOff, this puts no bar on the
// address.
void RoomServer::Bad(Peer& p, const std::string& why) {
    ++stats_.malformed;
    ++p.badFrames;
    double now = Now();
    if (now - p.lastRateLog >= 1.0) {
        p.lastRateLog = now;
        Debug::LogWarning("Room server: bad frame from peer " + std::to_string(p.id) + ": " + why);
    }
    if (p.badFrames > options_.maxBadFrames) {
        Debug::LogWarning("Room server: disconnecting peer " + std::to_string(p.id) + " after " +
                          std::to_string(p.badFrames) + " bad frames");
        ++stats_.disconnectedForAbuse;
        Disconnect(p);
    }
}

// For well-formed requests that are not allowed at the moment, such as one that crossed with
// another peer's change. They are counted and logged but do not lead to a disconnect.
void RoomServer::Refuse(Peer& p, const std::string& why) {
    ++stats_.refused;
    double now = Now();
    if (now - p.lastRateLog >= 1.0) {
        p.lastRateLog = now;
        Debug::LogWarning("Room server: refused from peer " + std::to_string(p.id) + ": " + why);
    }
}

// Does nothing for a peer already dropped. The entry remains in peers_ until the transport reports
// the disconnect, so references to the peer stay valid for the caller.
void RoomServer::Disconnect(Peer& p) {
    if (p.dropped) return;
    p.dropped = true;
    LeaveCurrentRoom(p);
    transport_->DisconnectPeer(p.id);
}

void RoomServer::HandleFrame(Peer& p, Channel channel, const std::vector<uint8_t>& frame) {
    // Admission comes before decoding, so frames over the rate cost no decoding and are not
    // counted as malformed.
    if (!Admit(p, channel, frame.size())) return;
    std::string error;
    auto message = DecodeClientMessage(frame, &error);
    if (!message) {
        Bad(p, error);
        return;
    }
    // Admit charged the frame to the channel it came on; without this check a message could be
    // sent on the other channel and use that one's allowance.
    if (ChannelOf(*message) != channel) {
        Bad(p, "message on the wrong channel");
        return;
    }
    if (!p.welcomed && !std::holds_alternative<Hello>(*message)) {
        Bad(p, "message before hello");
        return;
    }
    // Picks the On overload by the type of the message; a message type without one does not
    // compile.
    std::visit([&](const auto& m) { On(p, m); }, *message);
}

// ---- connection ----

void RoomServer::On(Peer& p, const Hello& m) {
    // A second hello could change the version while the peer is in a room, whose key contains the
    // old one.
    if (p.welcomed) {
        Bad(p, "second hello");
        return;
    }
    if (m.protocol != kProtocolVersion) {
        SendTo(p.id, Refused{"protocol " + std::to_string(m.protocol) + " is not supported"});
        Disconnect(p);
        return;
    }
    p.welcomed = true;
    p.version = m.gameVersion;
    // An unknown key does not end the connection: the peer is welcomed as an ordinary one, and the
    // warning leaves the key out.
    if (!m.moderatorKey.empty()) {
        p.moderator = ModeratorKeys::Matches(m.moderatorKey, options_.moderatorKeys);
        if (!p.moderator)
            Debug::LogWarning("Room server: peer " + std::to_string(p.id) + " from " + p.address +
                              " sent a moderator key this server does not know");
    }
    SendTo(p.id, Welcome{});
}

// ---- lobbies ----

void RoomServer::On(Peer& p, const JoinLobby& m) {
    if (p.kind == PeerKind::Voice || !p.roomKey.empty()) {
        Refuse(p, "join lobby while in a room");
        return;
    }
    // Fixes the connection as a room connection; from now on JoinVoice is turned down on it.
    p.kind = PeerKind::Room;
    p.lobby = m.lobby;
    p.inLobby = true;
    SendTo(p.id, JoinedLobby{m.lobby});
    SendRoomList(p);
}

void RoomServer::On(Peer& p, const LeaveLobby&) {
    if (!p.inLobby) return;
    p.inLobby = false;
    SendTo(p.id, LeftLobby{});
}

void RoomServer::SendRoomList(Peer& p) {
    RoomList list;
    size_t bytes = 3; // type and count
    for (const auto& [key, room] : rooms_) {
        // Closed rooms are still listed, with their flags; only hidden ones, and those of other
        // versions or lobbies, are left out.
        if (room.version != p.version || room.lobby != p.lobby || !(room.flags & kRoomVisible)) continue;
        // As many as one frame carries: name length, name, counts and flags.
        bytes += 6 + room.name.size();
        // The size is tested before the room is added, so the list stays within one frame. A room
        // with a 10-character name costs 16 bytes.
        if (list.rooms.size() >= kMaxRoomList || bytes > kMaxPacketBytes) break;
        list.rooms.push_back({room.name, static_cast<uint16_t>(room.actors.size()), room.maxPlayers, room.flags});
    }
    SendTo(p.id, list);
}

void RoomServer::MarkLobbyDirty(const std::string& version, const std::string& lobby) {
    dirtyLobbies_.insert({version, lobby});
}

// Runs once a round, so ten joins in one batch send each peer in that lobby one list and not ten.
void RoomServer::FlushLobbies() {
    if (dirtyLobbies_.empty()) return;
    for (auto& [id, p] : peers_)
        if (p.inLobby && !p.dropped && dirtyLobbies_.count({p.version, p.lobby})) SendRoomList(p);
    dirtyLobbies_.clear();
}

// ---- rooms ----

uint16_t RoomServer::FreeActorNumber(const Room& room) {
    // Numbers still named by cached objects count as held too, so a newcomer cannot inherit view
    // numbers or ownership from someone else. The set also gives the ascending order that the
    // search below needs.
    std::set<uint16_t> held;
    for (const auto& [actor, peerId] : room.actors) held.insert(actor);
    for (const auto& o : room.objects) {
        held.insert(o.creator);
        held.insert(o.owners.begin(), o.owners.end());
    }
    // Its views are numbered actor × 1000 + k, which must fit 32 bits.
    constexpr uint32_t kLast = UINT32_MAX / kViewsPerActor - 1;
    uint32_t actor = 1;
    // Finds the lowest gap: with 1, 2 and 4 held, actor goes from 1 to 3 and the loop stops at 4.
    for (uint16_t h : held) {
        if (h > actor) break;
        if (h == actor) ++actor;
    }
    // 0 tells the caller that no number is free, and so is never given to an actor; room.master
    // and Members use it for "nobody".
    return actor <= std::min<uint32_t>(kLast, 65534) ? static_cast<uint16_t>(actor) : 0;
}

RoomServer::Room* RoomServer::RoomOf(const Peer& p) {
    if (p.roomKey.empty()) return nullptr;
    auto it = rooms_.find(p.roomKey);
    return it == rooms_.end() ? nullptr : &it->second;
}

void RoomServer::On(Peer& p, const JoinRoom& m) {
    if (p.kind == PeerKind::Voice) {
        Bad(p, "room request on a voice connection");
        return;
    }
    // Set even when the join then fails, so the connection can no longer become a voice
    // connection.
    p.kind = PeerKind::Room;
    if (!p.roomKey.empty()) {
        SendTo(p.id, JoinFailed{kJoinBadRequest, "already in a room"});
        return;
    }
    std::string key = RoomKey(p.version, m.room);
    auto it = rooms_.find(key);
    if (it == rooms_.end()) {
        if (!m.create) {
            SendTo(p.id, JoinFailed{kJoinRoomNotFound, "no room named " + m.room});
            return;
        }
        Room room;
        room.name = m.room;
        room.lobby = m.lobby;
        room.version = p.version;
        room.maxPlayers = m.maxPlayers;
        room.flags = m.flags;
        // The limits and flags come from the request that creates the room; those sent when
        // joining an existing room are ignored.
        it = rooms_.emplace(key, std::move(room)).first;
    } else {
        Room& room = it->second;
        if (!(room.flags & kRoomOpen)) {
            SendTo(p.id, JoinFailed{kJoinRoomClosed, "room " + m.room + " is closed"});
            return;
        }
        // A maxPlayers of 0 lifts the room's own limit, but kMaxActors still holds.
        if ((room.maxPlayers > 0 && room.actors.size() >= room.maxPlayers) || room.actors.size() >= kMaxActors) {
            SendTo(p.id, JoinFailed{kJoinRoomFull, "room " + m.room + " is full"});
            return;
        }
    }
    Room& room = it->second;
    uint16_t actor = FreeActorNumber(room);
    // Cannot happen for a room created just above, which gets actor 1, so no empty room is left
    // behind.
    if (actor == 0) {
        SendTo(p.id, JoinFailed{kJoinRoomFull, "room " + m.room + " is full"});
        return;
    }
    uint64_t token = RandomToken();
    // Collected before the joiner is added, so PlayerEntered goes to the others and not to the
    // joiner itself.
    std::vector<PeerId> others;
    for (auto& [a, peerId] : room.actors) others.push_back(peerId);
    room.actors[actor] = p.id;
    // members is a flat copy of actors for Members to walk; it must be rebuilt at every change of
    // actors.
    room.members.assign(room.actors.begin(), room.actors.end());
    room.tokens[actor] = token;
    if (room.master == 0) room.master = actor;
    p.roomKey = key;
    p.actor = actor;
    // Interest groups do not carry over, so a client has to subscribe after it has joined.
    p.groups.clear();
    p.inLobby = false;

    Joined joined;
    joined.room = room.name;
    joined.lobby = room.lobby;
    joined.maxPlayers = room.maxPlayers;
    joined.flags = room.flags;
    joined.actor = actor;
    joined.master = room.master;
    joined.voiceToken = token;
    for (auto& [a, peerId] : room.actors) joined.actors.push_back(a);
    // Goes first: the scene, objects and owners that follow mean something only to a client that
    // knows it is in the room.
    SendTo(p.id, joined);
    // The scene before the objects: the joiner makes them once it has loaded it.
    if (!room.scene.empty()) SendTo(p.id, RoomScene{room.scene});
    // The cache, in creation order, with each view's current owner.
    for (const auto& o : room.objects) {
        SendTo(p.id, Instantiated{o.creator, o.templateName, o.group, o.position, o.rotation, o.views});
        for (size_t i = 0; i < o.views.size(); ++i)
            if (o.owners[i] != o.creator) SendTo(p.id, OwnerChanged{o.views[i], o.owners[i]});
    }
    Relay(p.id, others, PlayerEntered{actor});
    MarkLobbyDirty(room.version, room.lobby);
}

void RoomServer::On(Peer& p, const LeaveRoom&) {
    // Rooms keep no inactive members: leaving, with or without becoming
    // inactive, frees the actor and cleans up its objects.
    if (p.roomKey.empty()) {
        Refuse(p, "leave while in no room");
        return;
    }
    LeaveCurrentRoom(p);
    SendTo(p.id, Left{});
}

// Takes the peer out of its room, tells the rest, and erases the room once empty. It sends nothing
// to the leaver, since it also serves disconnects and cut-offs; the LeaveRoom handler adds the
// Left answer. Calling it for a peer in no room does nothing.
void RoomServer::LeaveCurrentRoom(Peer& p) {
    if (p.kind == PeerKind::Voice) {
        if (Room* room = RoomOf(p)) {
            auto it = room->voice.find(p.actor);
            // Erased only while it is still this connection's entry, so a newer voice connection
            // of the same actor keeps its place.
            if (it != room->voice.end() && it->second == p.id) room->voice.erase(it);
        }
        p.roomKey.clear();
        return;
    }
    Room* room = RoomOf(p);
    if (!room) return;
    // What waits for it belongs to the room it leaves.
    relay_.ForgetReceiver(p.id);
    // Kept aside, as p.actor is cleared below and the number is still needed for the objects and
    // messages.
    uint16_t actor = p.actor;
    room->actors.erase(actor);
    room->members.assign(room->actors.begin(), room->actors.end());
    // Without its token, no voice connection can be tied to this actor any more.
    room->tokens.erase(actor);
    p.roomKey.clear();
    p.actor = 0;
    p.groups.clear();
    DropVoice(*room, actor);

    std::vector<PeerId> rest;
    for (auto& [a, peerId] : room->actors) rest.push_back(peerId);
    // Auto clean-up: the leaver's objects go on every peer.
    for (auto it = room->objects.begin(); it != room->objects.end();) {
        // The creator decides, not the owner: an object whose views were handed to others still
        // goes with the one who made it. Every object left in the cache therefore has its creator
        // in the room, which makes the creator a valid owner to fall back on.
        if (it->creator == actor) {
            Relay(p.id, rest, Destroyed{it->views.front()});
            it = room->objects.erase(it);
        } else {
            // Views it had taken over go back to their creator.
            for (size_t i = 0; i < it->views.size(); ++i)
                if (it->owners[i] == actor) {
                    it->owners[i] = it->creator;
                    Relay(p.id, rest, OwnerChanged{it->views[i], it->creator});
                }
            ++it;
        }
    }
    Relay(p.id, rest, PlayerLeft{actor});
    // Copied because the room may be erased just below, which leaves `room` dangling.
    std::string version = room->version, lobby = room->lobby;
    if (room->actors.empty()) {
        for (auto& [a, voicePeer] : room->voice) {
            auto vp = peers_.find(voicePeer);
            // Otherwise the old key would lead this voice connection into a later room of the same
            // version and name.
            if (vp != peers_.end()) vp->second.roomKey.clear();
        }
        rooms_.erase(RoomKey(room->version, room->name));
    } else if (room->master == actor) {
        room->master = room->actors.begin()->first;
        Relay(p.id, rest, MasterChanged{room->master});
    }
    MarkLobbyDirty(version, lobby);
}

// Closes an actor's voice connection, either because the actor left or because a newer one takes
// its place. It undoes the room side itself, so it does not need to go through Disconnect.
void RoomServer::DropVoice(Room& room, uint16_t actor) {
    auto it = room.voice.find(actor);
    if (it == room.voice.end()) return;
    PeerId id = it->second;
    room.voice.erase(it);
    auto vp = peers_.find(id);
    if (vp == peers_.end()) return;
    vp->second.roomKey.clear();
    SendTo(id, Refused{"the room connection left"});
    vp->second.dropped = true;
    transport_->DisconnectPeer(id);
}

void RoomServer::On(Peer& p, const SetRoomFlags& m) {
    Room* room = RoomOf(p);
    if (!room || p.kind != PeerKind::Room) {
        Refuse(p, "room flags while in no room");
        return;
    }
    uint8_t flags = m.flags;
    // Hiding the room from lists is any member's to do; closing it to newcomers is the master's.
    if (((flags ^ room->flags) & kRoomOpen) && p.actor != room->master) {
        Refuse(p, std::string(flags & kRoomOpen ? "opening" : "closing") + " room " + room->name + " by actor " +
                      std::to_string(p.actor) + ", not the master client");
        // Keeps the room's open bit and takes the rest from the request: if a plain member asks
        // for hidden and closed in a visible, open room, the result is hidden and open.
        flags = static_cast<uint8_t>((flags & ~kRoomOpen) | (room->flags & kRoomOpen));
        if (flags == room->flags) {
            // The sender already shows its change; put it right.
            SendTo(p.id, RoomFlags{flags});
            return;
        }
    }
    room->flags = flags;
    std::vector<PeerId> all;
    for (auto& [a, peerId] : room->actors) all.push_back(peerId);
    // The sender is included, as the flags may differ from what it asked for.
    Relay(p.id, all, RoomFlags{flags});
    MarkLobbyDirty(room->version, room->lobby);
}

// ---- objects ----

RoomServer::CachedObject* RoomServer::FindView(Room& room, uint32_t view, size_t* index) {
    // index receives the view's place in the object, which is also its place in owners. Use the
    // returned pointer before room.objects changes again.
    for (auto& o : room.objects)
        for (size_t i = 0; i < o.views.size(); ++i)
            if (o.views[i] == view) {
                if (index) *index = i;
                return &o;
            }
    return nullptr;
}

void RoomServer::On(Peer& p, const InstantiateRequest& m) {
    Room* room = RoomOf(p);
    if (!room || p.kind != PeerKind::Room) {
        Refuse(p, "instantiate while in no room");
        return;
    }
    std::set<uint32_t> seen;
    for (uint32_t v : m.views) {
        // Turns down numbers outside the actor's own range, repeated within the request, or
        // already in the cache.
        if (!ActorOwnsViewNumber(p.actor, v) || !seen.insert(v).second || FindView(*room, v)) {
            Bad(p, "view number " + std::to_string(v) + " is not free for actor " + std::to_string(p.actor));
            return;
        }
    }
    size_t mine = std::count_if(room->objects.begin(), room->objects.end(),
                                [&](const CachedObject& o) { return o.creator == p.actor; });
    if (mine >= options_.maxObjectsPerActor) {
        Refuse(p, "too many objects for actor " + std::to_string(p.actor));
        // The sender made its copy when it asked; take it back.
        SendTo(p.id, Destroyed{m.views.front()});
        return;
    }
    // Churn counts too: made and destroyed at once, an object still costs every peer.
    double now = Now();
    // With a burst of 20 and 5 a second, an actor can make 20 objects at once and then one every
    // 0.2 seconds. Destroying them gives no tokens back.
    Bucket& made = p.instantiations;
    double burst = std::max(1.0, options_.instantiationBurst);
    made.tokens =
        made.tokens < 0 ? burst : std::min(burst, made.tokens + (now - made.last) * options_.instantiationsPerSecond);
    made.last = now;
    if (made.tokens < 1.0) {
        Refuse(p, "instantiation of " + m.templateName + " by actor " + std::to_string(p.actor) + ": over its " +
                      Number(burst) + " at once and " + Number(options_.instantiationsPerSecond) + " a second");
        SendTo(p.id, Destroyed{m.views.front()});
        return;
    }
    made.tokens -= 1.0;
    // Every view starts out owned by the creator; owners must stay as long as views, since
    // FindView's index serves both.
    CachedObject o{p.actor,
                   m.templateName,
                   m.group,
                   m.position,
                   m.rotation,
                   m.views,
                   std::vector<uint16_t>(m.views.size(), p.actor)};
    room->objects.push_back(o);
    // The sender made its copy when it asked.
    Relay(p.id, Members(*room, 0, p.actor),
          Instantiated{p.actor, m.templateName, m.group, m.position, m.rotation, m.views});
}

void RoomServer::On(Peer& p, const DestroyRequest& m) {
    Room* room = RoomOf(p);
    if (!room || p.kind != PeerKind::Room) {
        Refuse(p, "destroy while in no room");
        return;
    }
    for (auto it = room->objects.begin(); it != room->objects.end(); ++it) {
        // Only an object's first view stands for the whole of it; the number of any other view
        // ends in the refusal below.
        if (it->views.front() != m.view) continue;
        if (it->owners.front() != p.actor) {
            Refuse(p, "destroy of view " + std::to_string(m.view) + " by actor " + std::to_string(p.actor) +
                          ", not its owner");
            return;
        }
        room->objects.erase(it);
        Relay(p.id, Members(*room, 0, p.actor), Destroyed{m.view});
        return;
    }
    Refuse(p, "destroy of unknown view " + std::to_string(m.view));
}

// An except of 0 leaves nobody out, as actor numbers start at 1. Group 0 means everyone and skips
// the lookup in peers_.
std::vector<PeerId> RoomServer::Members(const Room& room, uint8_t group, uint16_t except) const {
    std::vector<PeerId> out;
    out.reserve(room.members.size());
    for (const auto& [actor, peerId] : room.members) {
        if (actor == except) continue;
        if (group != 0) {
            auto it = peers_.find(peerId);
            if (it == peers_.end() || !it->second.groups.count(group)) continue;
        }
        out.push_back(peerId);
    }
    return out;
}

void RoomServer::On(Peer& p, const RpcRequest& m) {
    Room* room = RoomOf(p);
    if (!room || p.kind != PeerKind::Room) {
        Refuse(p, "call while in no room");
        return;
    }
    CachedObject* o = FindView(*room, m.view);
    if (!o) {
        Refuse(p, "call " + m.method + " on unknown view " + std::to_string(m.view));
        return;
    }
    auto to = Members(*room, o->group, m.target == RpcTarget::Others ? p.actor : 0);
    // A caller that does not listen to the object's group would be left out by Members, yet All
    // includes the caller.
    if (m.target == RpcTarget::All && std::find(to.begin(), to.end(), p.id) == to.end()) to.push_back(p.id);
    // The actor and the moderator flag come from the server's own record of the peer, so a client
    // cannot claim them in its request.
    Relay(p.id, to, RpcCall{p.actor, m.view, m.method, m.arg, p.moderator});
}

void RoomServer::On(Peer& p, const StreamRequest& m) {
    Room* room = RoomOf(p);
    if (!room || p.kind != PeerKind::Room) {
        Refuse(p, "stream while in no room");
        return;
    }
    size_t index = 0;
    CachedObject* o = FindView(*room, m.view, &index);
    if (!o) {
        Refuse(p, "stream on unknown view " + std::to_string(m.view));
        return;
    }
    // Ownership is kept per view, so the views of one object may be streamed by different actors.
    if (o->owners[index] != p.actor) {
        Refuse(p, "stream on view " + std::to_string(m.view) + " from actor " + std::to_string(p.actor) +
                      ", not its owner");
        return;
    }
    Relay(p.id, Members(*room, o->group, p.actor), StreamData{p.actor, m.view, m.sequence, m.items});
}

void RoomServer::On(Peer& p, const ChangeGroups& m) {
    if (p.kind == PeerKind::Voice) {
        Bad(p, "interest groups on a voice connection");
        return;
    }
    // Removals go first, so a group named in both lists ends up subscribed.
    for (uint8_t g : m.remove) p.groups.erase(g);
    for (uint8_t g : m.add)
        if (g != 0) p.groups.insert(g);
}

void RoomServer::On(Peer& p, const RequestOwnership& m) {
    Room* room = RoomOf(p);
    if (!room || p.kind != PeerKind::Room) {
        Refuse(p, "ownership request while in no room");
        return;
    }
    size_t index = 0;
    CachedObject* o = FindView(*room, m.view, &index);
    if (!o) {
        Refuse(p, "ownership request for unknown view " + std::to_string(m.view));
        return;
    }
    uint16_t owner = o->owners[index];
    if (owner == p.actor) return;
    auto it = room->actors.find(owner);
    // Changes nothing by itself: the owner is told who asks, and ownership moves only if it sends
    // a TransferOwnership.
    if (it != room->actors.end()) Relay(p.id, {it->second}, OwnershipRequested{m.view, p.actor});
}

void RoomServer::On(Peer& p, const TransferOwnership& m) {
    Room* room = RoomOf(p);
    if (!room || p.kind != PeerKind::Room) {
        Refuse(p, "ownership transfer while in no room");
        return;
    }
    size_t index = 0;
    CachedObject* o = FindView(*room, m.view, &index);
    if (!o) {
        Refuse(p, "ownership transfer of unknown view " + std::to_string(m.view));
        return;
    }
    if (o->owners[index] != p.actor) {
        Refuse(p, "ownership transfer of view " + std::to_string(m.view) + " by actor " + std::to_string(p.actor) +
                      ", not its owner");
        return;
    }
    // Keeps every owner a member of the room; a view given to an absent actor could be streamed or
    // handed on by nobody.
    if (!room->actors.count(m.actor)) {
        Refuse(p, "ownership transfer to actor " + std::to_string(m.actor) + ", not in the room");
        return;
    }
    o->owners[index] = m.actor;
    Relay(p.id, Members(*room, 0, 0), OwnerChanged{m.view, m.actor});
}

// ---- scene ----

void RoomServer::On(Peer& p, const SetRoomScene& m) {
    Room* room = RoomOf(p);
    if (!room || p.kind != PeerKind::Room) {
        Refuse(p, "scene while in no room");
        return;
    }
    if (p.actor != room->master) {
        Refuse(p, "scene " + m.scene + " for room " + room->name + " from actor " + std::to_string(p.actor) +
                      ", not the master client");
        return;
    }
    // Kept for later joiners, who get it with their Joined answer; the master itself is not sent
    // its own scene back.
    room->scene = m.scene;
    Relay(p.id, Members(*room, 0, p.actor), RoomScene{m.scene});
}

// ---- voice ----

void RoomServer::On(Peer& p, const JoinVoice& m) {
    // Voice needs a connection of its own, one that has asked for no lobby or room since its
    // hello.
    if (p.kind != PeerKind::Unknown) {
        Bad(p, "voice join on a used connection");
        return;
    }
    for (auto& [key, room] : rooms_) {
        if (room.version != p.version) continue;
        for (auto& [actor, token] : room.tokens) {
            // The token alone identifies both room and actor, so the client names neither.
            if (token != m.token) continue;
            p.kind = PeerKind::Voice;
            p.roomKey = key;
            p.actor = actor;
            auto old = room.voice.find(actor);
            // An actor has one voice connection at a time, and the newer one wins. DropVoice
            // erases the entry, so `old` must not be used after it.
            if (old != room.voice.end() && old->second != p.id) DropVoice(room, actor);
            room.voice[actor] = p.id;
            SendTo(p.id, VoiceJoined{actor});
            return;
        }
    }
    SendTo(p.id, Refused{"unknown voice token"});
    ++stats_.refused;
    Disconnect(p);
}

void RoomServer::On(Peer& p, const VoiceListen& m) {
    if (p.kind != PeerKind::Voice) {
        Bad(p, "voice listen group on a room connection");
        return;
    }
    // Replaces the previous group: a connection listens to one group besides 0.
    p.listenGroup = m.group;
}

void RoomServer::On(Peer& p, const VoiceSend& m) {
    if (p.kind != PeerKind::Voice) {
        Bad(p, "voice frame on a room connection");
        return;
    }
    Room* room = RoomOf(p);
    // Frames from a connection whose room is gone are dropped without being counted as bad.
    if (!room) return;
    // Group 0 reaches every listener; any other only those listening to it.
    std::vector<PeerId> to;
    for (auto& [actor, peerId] : room->voice) {
        if (actor == p.actor) continue;
        auto it = peers_.find(peerId);
        if (it == peers_.end()) continue;
        // A frame for group 3 reaches those listening to 3; a listener set to 0 hears only frames
        // sent to group 0.
        if (m.group == 0 || it->second.listenGroup == m.group) to.push_back(peerId);
    }
    Relay(p.id, to, VoiceData{p.actor, m.group, m.sequence, m.payload});
}

// ---- sending ----

void RoomServer::SendTo(PeerId peer, const ServerMessage& m) {
    transport_->Send(peer, ChannelOf(m), Encode(m));
    ++stats_.framesOut;
}

void RoomServer::Relay(PeerId from, const std::vector<PeerId>& peers, const ServerMessage& m) {
    if (peers.empty()) return;
    // Encoded once for all receivers, whatever their number.
    relay_.Send(from, peers, ChannelOf(m), Encode(m));
    // Counts deliveries handed to the relay, not messages: one call to 30 peers adds 30.
    stats_.framesOut += peers.size();
}

} // namespace engine
