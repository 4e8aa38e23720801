/*
 * Drives a client's link to a room server from the frame loop: Service polls the transport,
 * decodes what arrives, moves state_ along and tells the registered callback targets. Requests
 * such as joining a room or moving ownership only send a message, and the matching change takes
 * effect when the server's answer passes through Handle. The views_ map, from view number to
 * NetworkView, ties the rest together, since streams, calls, ownership changes and destruction
 * find their object through it. MakeCopy fills it for local and remote instantiations alike, and
 * DestroyLocal empties it. User code may destroy objects, change targets or reconnect while it is
 * being called, so loops around such calls run over copies and check again.
 */
#include "engine/net/RoomClient.h"

#include <algorithm>
#include <exception>
#include <set>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/net/detail/PendingViews.h"

namespace engine {

using namespace net;

namespace {

// Never destroyed: client objects held in statics may outlive it at exit.
std::set<const RoomClient*>& LiveClients() {
    static auto* live = new std::set<const RoomClient*>;
    return *live;
}

// Holds the client that Main creates on demand. It is empty before the first use and again after a
// world reset, so code reaching it directly must test it.
std::unique_ptr<RoomClient>& MainSlot() {
    static std::unique_ptr<RoomClient> main;
    return main;
}

// Used by clients without a provider of their own. While it is unset, FindTemplate goes to
// Resources instead.
RoomClient::TemplateProvider& DefaultProvider() {
    static RoomClient::TemplateProvider provider;
    return provider;
}

// Runs user code so that an exception is logged under the given name and ends only that one call.
// Callers carry on with the next target or observer, and whatever fn did before it threw stays
// done.
template <class Fn>
void Guarded(std::string_view where, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Debug::LogException(where, e.what());
    } catch (...) {
        Debug::LogException(where, "unknown error");
    }
}

// The length is counted in bytes, so text with multi-byte characters reaches the limit with fewer
// characters. An empty name passes only where the caller allows it, as for lobbies.
bool ValidName(std::string_view name, bool allowEmpty, std::string_view what) {
    if ((name.empty() && !allowEmpty) || name.size() > kMaxNameBytes || !IsCleanText(name)) {
        Debug::LogError("Room: invalid " + std::string(what) + " '" + std::string(name) + "' (1 to " +
                        std::to_string(kMaxNameBytes) + " bytes of printable text)");
        return false;
    }
    return true;
}

// The braces fill RoomInfo by position, so the order must follow its fields. An entry whose flags
// hold only kRoomOpen gives isVisible false and isOpen true.
RoomInfo ToInfo(const RoomEntry& e) {
    return {e.name, e.playerCount, e.maxPlayers, (e.flags & kRoomVisible) != 0, (e.flags & kRoomOpen) != 0};
}

// Sequence numbers wrap; a difference in (0, 32768) is newer.
bool IsNewer(uint16_t sequence, uint16_t last) { return static_cast<int16_t>(sequence - last) > 0; }

} // namespace

const char* ClientStateName(ClientState state) {
    switch (state) {
    case ClientState::Idle:
        return "Idle";
    case ClientState::Connecting:
        return "Connecting";
    case ClientState::Authenticating:
        return "Authenticating";
    case ClientState::JoiningLobby:
        return "JoiningLobby";
    case ClientState::JoinedLobby:
        return "JoinedLobby";
    case ClientState::LeavingLobby:
        return "LeavingLobby";
    case ClientState::ConnectedToGameServer:
        return "ConnectedToGameServer";
    case ClientState::Joining:
        return "Joining";
    case ClientState::Joined:
        return "Joined";
    case ClientState::Leaving:
        return "Leaving";
    case ClientState::Disconnecting:
        return "Disconnecting";
    case ClientState::Disconnected:
        return "Disconnected";
    }
    // Reached by a number that is no enumerator, for example 6, 11 or 13 cast to ClientState.
    return "Unknown";
}

// ---- callback behaviour ----

VQ_DEFINE_TYPE(RoomCallbackBehaviour)

RoomCallbackBehaviour::~RoomCallbackBehaviour() {
    // The client may have been destroyed before this behaviour, so the remembered pointer is first
    // looked up by address among the live clients and is followed only when found there.
    if (registeredWith_ && RoomClient::IsAlive(registeredWith_)) registeredWith_->RemoveCallbackTarget(this);
}

// The client is settled at this moment and remembered. roomClient() may give another answer later,
// once the object's view gains or loses its client, and OnDisable must unregister from the one
// that was really used.
void RoomCallbackBehaviour::OnEnable() {
    RoomClient& client = roomClient();
    client.AddCallbackTarget(this);
    registeredWith_ = &client;
}

void RoomCallbackBehaviour::OnDisable() {
    if (registeredWith_ && RoomClient::IsAlive(registeredWith_)) registeredWith_->RemoveCallbackTarget(this);
    registeredWith_ = nullptr;
}

// A view that has no client, because it was never registered or has been released, falls through
// to Main, which creates the application's client if there is none yet.
RoomClient& RoomCallbackBehaviour::roomClient() const {
    if (NetworkView* view = NetworkView::Get(this))
        if (view->client()) return *view->client();
    return RoomClient::Main();
}

// ---- life ----

RoomClient::RoomClient() { LiveClients().insert(this); }

// Leaving the live set comes first, so IsAlive already answers false for this client. The views
// are only cut loose: their objects stay in the scene, and no OnDisconnected is sent.
RoomClient::~RoomClient() {
    LiveClients().erase(this);
    for (auto& [id, view] : views_) view->client_ = nullptr;
    transport_.reset();
}

bool RoomClient::IsAlive(const RoomClient* client) { return client && LiveClients().count(client) > 0; }

// Returns the application's client, creating it at the first call and again at the first call
// after a world reset. A reference kept across a reset dangles, so ask anew instead of storing it.
RoomClient& RoomClient::Main() {
    static bool resetHookAdded = false;
    // The hook acts on the slot and not on a particular client, so adding it once covers later
    // clients too.
    if (!resetHookAdded) {
        resetHookAdded = true;
        World::AddResetHook([] { MainSlot().reset(); });
    }
    auto& slot = MainSlot();
    if (!slot) {
        slot = std::make_unique<RoomClient>();
        // Network traffic is taken before anything else in the frame.
        Application::AddHook(
            FramePhase::PreFrame,
            [] {
                // The slot is read afresh in each frame, because a world reset may have emptied it
                // since the hook was added.
                if (auto& main = MainSlot()) main->Service();
            },
            -100);
    }
    return *slot;
}

void RoomClient::SetDefaultTemplateProvider(TemplateProvider provider) { DefaultProvider() = std::move(provider); }

// The first source that is set decides alone: the client's own provider, then the default one,
// then Resources. A null from a provider is final and does not lead on to the next source.
GameObject* RoomClient::FindTemplate(std::string_view name) const {
    if (templateProvider_) return templateProvider_(name);
    if (DefaultProvider()) return DefaultProvider()(name);
    return Resources::LoadTemplate(name);
}

// ---- frame loop ----

void RoomClient::Service() {
    // The list is moved out before it runs, so a function that defers another one neither disturbs
    // this loop nor runs it in the same frame. A callback that reconnects and fails at once
    // therefore waits for the next Service instead of looping here.
    if (!deferred_.empty()) {
        auto deferred = std::move(deferred_);
        deferred_.clear();
        for (auto& fn : deferred) fn();
    }
    if (transport_) {
        net::ClientTransport* current = transport_.get();
        current->Poll(events_);
        size_t handled = 0;
        // While a scene loads, events stay in events_ and are handled in order by a later Service.
        // Handling stops right after the event that starts a load, so the objects announced behind
        // it are not created in the scene being replaced.
        while (handled < events_.size() && !IsLoadingScene()) {
            // Moved out first, because handling it may clear events_ and would otherwise destroy
            // the event in use.
            TransportEvent e = std::move(events_[handled++]);
            Handle(e);
            // A callback may have closed this link or opened a new one.
            if (transport_.get() != current) {
                // Closing or reconnecting has cleared events_, so the old count could lie beyond
                // its end. The current size keeps the erase below in range and drops what is left.
                handled = events_.size();
                break;
            }
        }
        events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(handled));
    }
    // With manualTicks_ set, receiving above goes on as usual, but this method no longer runs
    // SerializeTick and SendTick.
    if (manualTicks_ || !transport_) return;
    double now = Time::unscaledTime();
    if (now >= nextSerialize_) {
        SerializeTick();
        double interval = 1.0 / std::max(1, settings_.serializationRate);
        // Keeps a steady rhythm without catching up on missed ticks. At 10 per second, a tick due
        // at 5.0 that runs at 5.02 sets the next to 5.1, not 5.12. If it runs at 7.0, the next is
        // due at 7.0, so one tick follows in the next frame and the rhythm goes on from there,
        // where plain addition would give some twenty in a row. A rate of 0 or less counts as 1
        // per second.
        nextSerialize_ = std::max(nextSerialize_ + interval, now);
    }
    if (now >= nextSend_) {
        SendTick();
        double interval = 1.0 / std::max(1, settings_.sendRate);
        nextSend_ = std::max(nextSend_ + interval, now);
    }
}

void RoomClient::SendTick() {
    if (transport_) transport_->Flush();
}

// Sends the state of the views this client owns, each as one message, and only when it differs
// from what was sent last. Views are collected first because observers are user code and may
// create or destroy networked objects, which changes views_.
void RoomClient::SerializeTick() {
    if (!InRoom()) return;
    std::vector<NetworkView*> due;
    for (auto& [id, view] : views_)
        if (view->owner_ == localActor_ && view->synchronization != ViewSynchronization::Off && !view->observed.empty())
            due.push_back(view);
    for (NetworkView* view : due) {
        if (views_.find(view->viewId_) == views_.end()) continue; // removed by an earlier observer
        SerializationStream stream;
        StreamInfo info{localActor_, view->viewId_};
        // The observers of a view write into one shared stream in the order of the observed list.
        // DeliverStream runs through its list the same way, so both ends need the same order.
        for (auto& ref : view->observed)
            if (auto* observer = dynamic_cast<IStreamObserver*>(ref.get()))
                Guarded("OnSerializeView", [&] { observer->OnSerializeView(stream, info); });
        if (stream.Count() == 0) continue;
        if (view->sentAny_ && stream.items() == view->lastSent_) continue; // unchanged
        // The sequence number is used up even if the size check below refuses the stream. The gap
        // does no harm, as DeliverStream asks for a newer number and not for the next one.
        StreamRequest request{static_cast<uint32_t>(view->viewId_), ++view->sendSequence_, stream.items()};
        // Encoded before the checks because the packet limit applies to the encoded frame. With
        // the two bytes added below, a frame of kMaxPacketBytes - 2 still passes and one byte more
        // does not.
        auto frame = Encode(ClientMessage(request));
        // The relayed frame also carries the sender's actor number.
        bool tooBig = stream.Count() > kMaxStreamItems || frame.size() + sizeof(uint16_t) > kMaxPacketBytes;
        for (const auto& item : stream.items())
            if (auto* b = std::get_if<std::vector<uint8_t>>(&item); b && b->size() > kMaxByteArray) tooBig = true;
        // lastSent_ stays as it was, so the stream is tried again at the next tick and goes out as
        // soon as it fits.
        if (tooBig) {
            Debug::LogError("Room: stream of view " + std::to_string(view->viewId_) +
                            " is over the size limits; not sent");
            continue;
        }
        view->lastSent_ = stream.items();
        view->sentAny_ = true;
        transport_->Send(Channel::Unreliable, std::move(frame));
    }
}

// Without a transport the message is dropped silently. Callers check the state first, so that
// their return value means something.
void RoomClient::Send(const ClientMessage& message) {
    if (transport_) transport_->Send(ChannelOf(message), Encode(message));
}

template <class Fn>
void RoomClient::Notify(Fn&& fn) {
    // Goes through a copy because a callback may add or remove targets. Each one is looked up in
    // the live list just before its call, so a target removed by an earlier callback, perhaps
    // while being destroyed, is not touched. Targets added meanwhile hear from the next
    // notification on.
    auto targets = targets_;
    for (RoomCallbacks* t : targets)
        if (std::find(targets_.begin(), targets_.end(), t) != targets_.end()) Guarded("room callback", [&] { fn(*t); });
}

// Null and repeated targets are ignored, so a target is called once per notification however often
// it is added, and a single removal is enough.
void RoomClient::AddCallbackTarget(RoomCallbacks* target) {
    if (target && std::find(targets_.begin(), targets_.end(), target) == targets_.end()) targets_.push_back(target);
}

void RoomClient::RemoveCallbackTarget(RoomCallbacks* target) {
    targets_.erase(std::remove(targets_.begin(), targets_.end(), target), targets_.end());
}

// ---- connection ----

bool RoomClient::IsConnected() const {
    // Authenticating already counts as connected although the server has not welcomed the client
    // yet. Use IsConnectedAndReady to learn whether requests can be made.
    switch (state_) {
    case ClientState::Idle:
    case ClientState::Connecting:
    case ClientState::Disconnecting:
    case ClientState::Disconnected:
        return false;
    default:
        return true;
    }
}

// The states between a request and its answer, such as JoiningLobby, Joining and Leaving, count as
// not ready.
bool RoomClient::IsConnectedAndReady() const {
    return state_ == ClientState::ConnectedToGameServer || state_ == ClientState::JoinedLobby ||
           state_ == ClientState::Joined;
}

// True means only that the attempt has begun: success is reported by OnConnectedToMaster and a
// later failure by OnDisconnected. The game version may be empty, since only its length and its
// characters are checked.
bool RoomClient::ConnectUsingSettings() {
    if (state_ != ClientState::Idle && state_ != ClientState::Disconnected) {
        Debug::LogWarning(std::string("Room: connect while ") + ClientStateName(state_) + "; ignored");
        return false;
    }
    if (settings_.gameVersion.size() > kMaxVersionBytes || !IsCleanText(settings_.gameVersion)) {
        Debug::LogError("Room: the game version must be at most " + std::to_string(kMaxVersionBytes) +
                        " bytes of printable text");
        return false;
    }
    // Events left over from an earlier link must not be taken for events of the new one.
    events_.clear();
    transport_ =
        transportFactory_ ? transportFactory_(settings_) : CreateEnetClient(settings_.serverAddress, settings_.port);
    disconnectCause_ = DisconnectCause::None;
    // Zero makes both ticks due at the next Service, whatever the clock shows.
    nextSerialize_ = nextSend_ = 0;
    if (!transport_ || !transport_->Connect()) {
        transport_.reset();
        state_ = ClientState::Disconnected;
        disconnectCause_ = DisconnectCause::ConnectFailed;
        // Deferred so that the caller has its false back before OnDisconnected runs. Service runs
        // deferred functions before it looks at the transport, so this arrives although there is
        // none.
        deferred_.push_back(
            [this] { Notify([](RoomCallbacks& t) { t.OnDisconnected(DisconnectCause::ConnectFailed); }); });
        return false;
    }
    state_ = ClientState::Connecting;
    return true;
}

// Starts the closing and returns. The transport stays until it reports the end of the link, and
// OnLinkClosed then clears the state and tells the targets. The objects, however, are destroyed
// here already.
void RoomClient::Disconnect() {
    if (!transport_) return;
    if (state_ == ClientState::Disconnecting) return;
    DestroyAllLocal();
    // Set before the link ends, because OnLinkClosed works out a cause of its own only when none
    // is recorded.
    disconnectCause_ = DisconnectCause::ClientRequest;
    transport_->Flush();
    transport_->Disconnect();
    state_ = ClientState::Disconnecting;
}

void RoomClient::OnLinkClosed() {
    ClientState was = state_;
    DestroyAllLocal();
    transport_.reset();
    events_.clear();
    // A cause noted earlier, by Disconnect or by the server's refusal, is kept. Otherwise the
    // state at the time decides: a link lost in Connecting was never made and gives ConnectFailed,
    // one lost in Joined gives ConnectionLost.
    if (disconnectCause_ == DisconnectCause::None)
        disconnectCause_ =
            was == ClientState::Connecting ? DisconnectCause::ConnectFailed : DisconnectCause::ConnectionLost;
    if (disconnectCause_ == DisconnectCause::ConnectFailed)
        Debug::LogWarning("Room: could not connect to " + settings_.serverAddress + ":" +
                          std::to_string(settings_.port));
    // From here on everything is reset before the targets are told, so that a callback may call
    // ConnectUsingSettings at once. In OnDisconnected the room's data and the actor number are
    // therefore already gone.
    state_ = ClientState::Disconnected;
    room_ = Room{};
    localActor_ = 0;
    voiceToken_ = 0;
    groups_.clear();
    roomList_.clear();
    // Copied because a callback that reconnects sets disconnectCause_ back to None while later
    // targets still have to be told.
    DisconnectCause cause = disconnectCause_;
    Notify([cause](RoomCallbacks& t) { t.OnDisconnected(cause); });
}

// Outside a room the actor number is 0. Testing for that keeps the client from passing as master
// when the master's number is 0 as well.
Player RoomClient::LocalPlayer() const {
    return {localActor_, true, localActor_ != 0 && room_.masterClientId == localActor_};
}

std::vector<Player> RoomClient::PlayerList() const {
    std::vector<Player> out;
    if (!InRoom()) return out;
    for (int a : room_.actors) out.push_back({a, a == localActor_, a == room_.masterClientId});
    return out;
}

// ---- lobbies and rooms ----

bool RoomClient::InRoomOrWarn(std::string_view what) const {
    if (InRoom()) return true;
    Debug::LogWarning("Room: " + std::string(what) + " needs a joined room (state " + ClientStateName(state_) + ")");
    return false;
}

// An empty name is accepted. True means that the request was sent, and moving to JoiningLobby at
// once makes a second call fail until the server has answered.
bool RoomClient::JoinLobby(std::string_view lobby) {
    if (state_ != ClientState::ConnectedToGameServer) {
        Debug::LogWarning(std::string("Room: join lobby while ") + ClientStateName(state_) + "; ignored");
        return false;
    }
    if (!ValidName(lobby, true, "lobby name")) return false;
    Send(net::JoinLobby{std::string(lobby)});
    state_ = ClientState::JoiningLobby;
    return true;
}

bool RoomClient::LeaveLobby() {
    if (!InLobby()) return false;
    Send(net::LeaveLobby{});
    state_ = ClientState::LeavingLobby;
    return true;
}

// Allowed from a lobby as well as from outside one. The state becomes Joining right away, and
// either OnJoinedRoom or OnJoinRoomFailed follows.
bool RoomClient::JoinOrCreateRoom(std::string_view name, const RoomOptions& options, std::string_view lobby) {
    if (state_ != ClientState::ConnectedToGameServer && state_ != ClientState::JoinedLobby) {
        Debug::LogWarning(std::string("Room: join room while ") + ClientStateName(state_) + "; ignored");
        return false;
    }
    if (!ValidName(name, false, "room name") || !ValidName(lobby, true, "lobby name")) return false;
    // The number travels in 16 bits. Without this check 65536 would arrive as 0, which means
    // unlimited.
    if (options.maxPlayers < 0 || options.maxPlayers > 65535) {
        Debug::LogError("Room: MaxPlayers must be 0 (unlimited) to 65535");
        return false;
    }
    uint8_t flags = static_cast<uint8_t>((options.isVisible ? kRoomVisible : 0) | (options.isOpen ? kRoomOpen : 0));
    Send(net::JoinRoom{std::string(name), std::string(lobby), true, static_cast<uint16_t>(options.maxPlayers), flags});
    state_ = ClientState::Joining;
    return true;
}

bool RoomClient::JoinRoom(std::string_view name) {
    if (state_ != ClientState::ConnectedToGameServer && state_ != ClientState::JoinedLobby) {
        Debug::LogWarning(std::string("Room: join room while ") + ClientStateName(state_) + "; ignored");
        return false;
    }
    if (!ValidName(name, false, "room name")) return false;
    // The same message as in JoinOrCreateRoom, but with false in the third place and with fixed
    // values for lobby, player limit and flags, as the caller names nothing but the room.
    Send(net::JoinRoom{std::string(name), "", false, 0, kRoomVisible | kRoomOpen});
    state_ = ClientState::Joining;
    return true;
}

bool RoomClient::LeaveRoom(bool becomeInactive) {
    if (!InRoomOrWarn("leave room")) return false;
    Send(net::LeaveRoom{becomeInactive});
    // Local copies go at once, without a message for each. The room's data and the actor number
    // stay until the server's Left message arrives.
    DestroyAllLocal();
    state_ = ClientState::Leaving;
    return true;
}

// The local value changes immediately, and a later RoomFlags message from the server overwrites
// it.
bool RoomClient::SetRoomVisible(bool visible) {
    if (!InRoomOrWarn("room visibility")) return false;
    room_.isVisible = visible;
    // The message carries both flags, so the one that did not change must be sent along or it
    // would be cleared. Hiding an open room sends kRoomOpen alone.
    Send(SetRoomFlags{static_cast<uint8_t>((room_.isVisible ? kRoomVisible : 0) | (room_.isOpen ? kRoomOpen : 0))});
    return true;
}

bool RoomClient::SetRoomOpen(bool open) {
    if (!InRoomOrWarn("room open flag")) return false;
    room_.isOpen = open;
    Send(SetRoomFlags{static_cast<uint8_t>((room_.isVisible ? kRoomVisible : 0) | (room_.isOpen ? kRoomOpen : 0))});
    return true;
}

// ---- scenes ----

bool RoomClient::IsLoadingScene() const { return sceneLoad_ && !sceneLoad_->isDone(); }

bool RoomClient::LoadRoomScene(std::string_view name) {
    if (!ValidName(name, false, "scene name")) return false;
    if (!SceneManager::IsSceneRegistered(name)) {
        Debug::LogError("Room: no scene named '" + std::string(name) + "' to load");
        return false;
    }
    // Only the master client, with scene synchronization on, passes its scene on to the room. For
    // anyone else, and outside a room, the call loads the scene just locally.
    if (sceneSync_ && InRoom() && LocalPlayer().isMasterClient) {
        room_.scene = std::string(name);
        Send(SetRoomScene{std::string(name)});
    }
    StartSceneLoad(name);
    return true;
}

// The name is stored even when the scene is not loaded, so room_.scene tells what the room uses
// and not what is active here.
void RoomClient::OnRoomScene(const std::string& scene) {
    if (!InRoom()) return;
    room_.scene = scene;
    // Only the application's own scenes, whatever the master client names.
    if (!SceneManager::IsSceneRegistered(scene)) {
        Debug::LogWarning("Room: the room's scene '" + scene + "' is not a scene here; not loaded");
        return;
    }
    // Loading the active scene again would replace it and throw away its present state.
    if (Scene* active = SceneManager::GetActiveScene(); active && active->name() == scene) return;
    Debug::Log("Room: loading the room's scene " + scene);
    StartSceneLoad(scene);
}

void RoomClient::StartSceneLoad(std::string_view name) {
    // While this operation is unfinished, IsLoadingScene is true and Service holds back received
    // events.
    sceneLoad_ = SceneManager::LoadSceneAsync(name, LoadSceneMode::Single);
}

// ---- objects ----

void RoomClient::Register(NetworkView* view) {
    // emplace leaves an existing entry alone, so the first view with a number keeps it. A second
    // one loses its client and takes no part in the network, while registering the same view twice
    // changes nothing.
    auto [it, added] = views_.emplace(view->viewId_, view);
    if (!added && it->second != view) {
        Debug::LogError("Room: view number " + std::to_string(view->viewId_) + " is already in use");
        view->client_ = nullptr;
    }
}

void RoomClient::Unregister(NetworkView* view) {
    auto it = views_.find(view->viewId_);
    // The pointer is compared as well, because a view refused by Register carries a number that
    // belongs to another view, whose entry must stay.
    if (it != views_.end() && it->second == view) views_.erase(it);
}

NetworkView* RoomClient::FindView(int viewNumber) const {
    auto it = views_.find(viewNumber);
    return it == views_.end() ? nullptr : it->second;
}

std::vector<NetworkView*> RoomClient::views() const {
    std::vector<NetworkView*> out;
    for (auto& [id, view] : views_) out.push_back(view);
    return out;
}

// Copies the template and gives its network views the listed numbers, for local and remote
// instantiations alike. Both ends must use a template with the same number of views, or the copy
// is refused and null returned.
GameObject* RoomClient::MakeCopy(GameObject* tmpl, const std::vector<uint32_t>& numbers, int owner, uint8_t group,
                                 const Vector3& position, const Quaternion& rotation, bool notify) {
    auto templateViews = tmpl->GetComponentsInChildren<NetworkView>(true);
    if (templateViews.size() != numbers.size()) {
        Debug::LogError("Room: template '" + tmpl->name + "' has " + std::to_string(templateViews.size()) +
                        " network views, the room names " + std::to_string(numbers.size()));
        return nullptr;
    }
    detail::PendingViews pending{this, &numbers, 0, owner, group};
    // Set only while the copy is being made, so that the new views can find their client, numbers,
    // owner and group. Guarded keeps an exception from skipping the line that clears it, without
    // which later unrelated copies would see a pointer to a dead local.
    detail::gPendingViews = &pending;
    GameObject* copy = nullptr;
    Guarded("Instantiate", [&] { copy = Object::Instantiate(tmpl, position, rotation); });
    detail::gPendingViews = nullptr;
    if (!copy) return nullptr;
    auto copyViews = copy->GetComponentsInChildren<NetworkView>(true);
    // Each view remembers the top object and the first number, so that Destroy and DestroyLocal
    // can start from any view and still take the whole instance.
    for (NetworkView* v : copyViews) v->instanceRoot_ = Ref<GameObject>(copy), v->rootViewId_ = numbers.front();
    // next must have reached the end of the list. With three numbers and next at 2, one view did
    // not take its number, and the object would not match that of the other players.
    if (pending.next != numbers.size()) {
        Debug::LogError("Room: a copy of '" + tmpl->name + "' lost network views; destroyed");
        // Taken out of the registry before the object goes, so that views_ keeps no pointer to
        // destroyed views.
        for (NetworkView* v : copyViews) Unregister(v), v->client_ = nullptr;
        Object::DestroyImmediate(copy);
        return nullptr;
    }
    if (notify) NotifyInstantiated(copy, owner, static_cast<int>(numbers.front()));
    return copy;
}

void RoomClient::NotifyInstantiated(GameObject* copy, int owner, int rootView) {
    InstantiateInfo info{owner, rootView};
    for (Component* c : copy->GetComponentsInChildren<Component>(true))
        if (auto* cb = dynamic_cast<INetworkInstantiated*>(c))
            Guarded("OnNetworkInstantiate", [&] { cb->OnNetworkInstantiate(info); });
}

// The order matters: numbers are chosen, the copy is made, the request is sent, and only then is
// the copy told. A failure in the first two steps returns null before anything has reached the
// other players.
GameObject* RoomClient::Instantiate(std::string_view templateName, const Vector3& position, const Quaternion& rotation,
                                    uint8_t group) {
    if (!InRoomOrWarn("Instantiate")) return nullptr;
    if (!ValidName(templateName, false, "template name")) return nullptr;
    GameObject* tmpl = FindTemplate(templateName);
    if (!tmpl) {
        Debug::LogError("Room: no template named '" + std::string(templateName) + "' to instantiate");
        return nullptr;
    }
    size_t count = tmpl->GetComponentsInChildren<NetworkView>(true).size();
    if (count == 0 || count > kMaxViewsPerObject) {
        Debug::LogError("Room: template '" + std::string(templateName) + "' needs 1 to " +
                        std::to_string(kMaxViewsPerObject) + " network views, it has " + std::to_string(count));
        return nullptr;
    }
    std::vector<uint32_t> numbers;
    for (size_t i = 0; i < count; ++i) {
        // The numbers chosen so far are passed along because they are not in views_ until the copy
        // exists. Without them, a template with two views would get the same number twice.
        int n = NextViewNumber(numbers);
        if (n == 0) {
            Debug::LogError("Room: actor " + std::to_string(localActor_) + " has no free view numbers left");
            return nullptr;
        }
        numbers.push_back(static_cast<uint32_t>(n));
    }
    GameObject* copy = MakeCopy(tmpl, numbers, localActor_, group, position, rotation, false);
    if (!copy) return nullptr;
    Send(InstantiateRequest{std::string(templateName), group, position, rotation, numbers});
    // After the request, so that calls the copy makes when told reach peers that know it.
    NotifyInstantiated(copy, localActor_, static_cast<int>(numbers.front()));
    return copy;
}

// Returns the lowest free number in the local actor's own range, or 0 when it is used up. Actor 3
// starts at 3 * kViewsPerActor + 1. As k stays below kViewsPerActor, dividing a number by it gives
// the actor back, which receivers check in Handle.
int RoomClient::NextViewNumber(std::vector<uint32_t>& taken) const {
    for (int k = 1; k < kViewsPerActor; ++k) {
        int n = localActor_ * kViewsPerActor + k;
        if (views_.count(n) || std::find(taken.begin(), taken.end(), static_cast<uint32_t>(n)) != taken.end()) continue;
        return n;
    }
    return 0;
}

// Any object with a view of the instance will do, but the whole instance is destroyed, and it is
// the owner of the root view who must ask.
bool RoomClient::Destroy(GameObject* object) {
    NetworkView* view = NetworkView::Get(object);
    if (!view || view->client_ != this) {
        Debug::LogWarning("Room: Destroy of an object that is not networked by this client");
        return false;
    }
    NetworkView* root = FindView(view->rootViewId_);
    if (!root || root->owner_ != localActor_) {
        Debug::LogWarning("Room: only the owner may destroy view " + std::to_string(view->rootViewId_));
        return false;
    }
    // Outside a room there is nobody to tell, and the object is destroyed only here.
    if (InRoom()) Send(DestroyRequest{static_cast<uint32_t>(root->viewId_)});
    DestroyLocal(root);
    return true;
}

// Removes a whole instance on this side without telling the server, so it also serves for messages
// that come from there.
void RoomClient::DestroyLocal(NetworkView* view) {
    GameObject* root = view->instanceRoot_.get();
    // A view that MakeCopy did not give a root, or whose root is gone, stands for its own object.
    if (!root) root = view->gameObject();
    // Out of the registry at once: nothing more is delivered to a dying object.
    for (NetworkView* v : root->GetComponentsInChildren<NetworkView>(true)) {
        // A view below this root may belong to another client or to none, and its registration is
        // not ours to remove.
        if (v->client_ != this) continue;
        Unregister(v);
        v->client_ = nullptr;
    }
    Object::Destroy(root);
}

// Starts again from the first entry each time, because one call may remove several views and would
// invalidate an iterator.
void RoomClient::DestroyAllLocal() {
    while (!views_.empty()) DestroyLocal(views_.begin()->second);
}

// ---- calls, ownership, groups ----

bool RoomClient::Rpc(NetworkView& view, std::string_view method, RpcTarget target, RpcArg arg) {
    if (!InRoomOrWarn("remote call " + std::string(method))) return false;
    // The client alone is not enough: the number must still be registered, or the call would name
    // a view that has been taken out.
    if (view.client_ != this || !FindView(view.viewId_)) {
        Debug::LogWarning("Room: call " + std::string(method) + " on a view this client does not know");
        return false;
    }
    if (!ValidName(method, false, "method name")) return false;
    if (auto* b = std::get_if<std::vector<uint8_t>>(&arg); b && b->size() > kMaxByteArray) {
        Debug::LogError("Room: argument of " + std::string(method) + " is over " + std::to_string(kMaxByteArray) +
                        " bytes; not sent");
        return false;
    }
    // Nothing is run locally here. A call reaches a component only through DeliverCall, when the
    // server sends it.
    Send(RpcRequest{static_cast<uint32_t>(view.viewId_), target, std::string(method), std::move(arg)});
    return true;
}

// True means that the view is already owned or that the request was sent. owner_ changes only when
// OwnerChanged arrives, so do not act as owner on the strength of this result.
bool RoomClient::RequestOwnership(NetworkView& view) {
    if (!InRoomOrWarn("ownership request")) return false;
    if (view.client_ != this) return false;
    if (view.owner_ == localActor_) return true;
    Send(net::RequestOwnership{static_cast<uint32_t>(view.viewId_)});
    return true;
}

bool RoomClient::TransferOwnership(NetworkView& view, int actorNumber) {
    if (!InRoomOrWarn("ownership transfer")) return false;
    if (view.client_ != this || view.owner_ != localActor_) {
        Debug::LogWarning("Room: only the owner may hand over view " + std::to_string(view.viewId_));
        return false;
    }
    if (std::find(room_.actors.begin(), room_.actors.end(), actorNumber) == room_.actors.end()) {
        Debug::LogWarning("Room: actor " + std::to_string(actorNumber) + " is not in the room");
        return false;
    }
    // owner_ is left alone until the server confirms with OwnerChanged, so this client keeps
    // sending the view's stream until then.
    Send(net::TransferOwnership{static_cast<uint32_t>(view.viewId_), static_cast<uint16_t>(actorNumber)});
    return true;
}

bool RoomClient::SetInterestGroups(const std::vector<uint8_t>& remove, const std::vector<uint8_t>& add) {
    if (!InRoomOrWarn("interest groups")) return false;
    if (remove.size() > kMaxGroupsPerChange || add.size() > kMaxGroupsPerChange) {
        Debug::LogError("Room: at most " + std::to_string(kMaxGroupsPerChange) + " groups per change");
        return false;
    }
    // Removal comes first, so a group in both lists ends up joined. From {1, 2}, removing {1, 2}
    // and adding {2, 0, 3} leaves {2, 3}. Group 0 is not recorded here, though the message carries
    // the lists as given.
    for (uint8_t g : remove) groups_.erase(g);
    for (uint8_t g : add)
        if (g != 0) groups_.insert(g);
    Send(ChangeGroups{remove, add});
    return true;
}

// ---- receiving ----

void RoomClient::Handle(const TransportEvent& e) {
    switch (e.kind) {
    case TransportEvent::Kind::Connected:
        // If Disconnect was called in the meantime, the state is no longer Connecting and no hello
        // must go out.
        if (state_ != ClientState::Connecting) return;
        Send(Hello{kProtocolVersion, settings_.gameVersion, settings_.moderatorKey});
        // Sends the hello off without waiting for the next send tick.
        transport_->Flush();
        state_ = ClientState::Authenticating;
        return;
    case TransportEvent::Kind::Disconnected:
        OnLinkClosed();
        return;
    case TransportEvent::Kind::Received: {
        std::string error;
        auto message = DecodeServerMessage(e.data, &error);
        if (!message) {
            // A frame that cannot be decoded is counted and dropped, and the link stays open.
            ++stats_.framesBad;
            Debug::LogWarningFrom("Room: bad frames", "Room: bad frame from the server: " + error);
            return;
        }
        Handle(*message);
        return;
    }
    }
}

void RoomClient::Handle(const ServerMessage& message) {
    // A return inside this lambda ends the handling of this one message only. In most branches the
    // state is updated before Notify, so that callbacks see the new situation.
    std::visit(
        [this](const auto& m) {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, Welcome>) {
                if (state_ != ClientState::Authenticating) return;
                state_ = ClientState::ConnectedToGameServer;
                Notify([](RoomCallbacks& t) { t.OnConnectedToMaster(); });
            } else if constexpr (std::is_same_v<T, Refused>) {
                Debug::LogError("Room: the server refused: " + m.reason);
                disconnectCause_ = DisconnectCause::ServerRefused;
                // The targets are not told here. The transport's closing event leads to
                // OnLinkClosed, which reports the cause recorded above.
                if (transport_) transport_->Disconnect();
            } else if constexpr (std::is_same_v<T, net::JoinedLobby>) {
                state_ = ClientState::JoinedLobby;
                room_.lobby = m.lobby;
                Notify([](RoomCallbacks& t) { t.OnJoinedLobby(); });
            } else if constexpr (std::is_same_v<T, LeftLobby>) {
                // A client that has asked for a room from the lobby is in Joining by now. The
                // condition keeps this message from undoing that.
                if (state_ == ClientState::LeavingLobby) state_ = ClientState::ConnectedToGameServer;
                roomList_.clear();
                Notify([](RoomCallbacks& t) { t.OnLeftLobby(); });
            } else if constexpr (std::is_same_v<T, RoomList>) {
                roomList_.clear();
                for (const auto& e : m.rooms) roomList_.push_back(ToInfo(e));
                Notify([this](RoomCallbacks& t) { t.OnRoomListUpdate(roomList_); });
            } else if constexpr (std::is_same_v<T, Joined>) {
                // Starts from an empty Room so that nothing of an earlier one, such as its scene,
                // remains.
                room_ = Room{};
                room_.name = m.room;
                room_.lobby = m.lobby;
                room_.maxPlayers = m.maxPlayers;
                room_.isVisible = (m.flags & kRoomVisible) != 0;
                room_.isOpen = (m.flags & kRoomOpen) != 0;
                room_.masterClientId = m.master;
                for (uint16_t a : m.actors) room_.actors.push_back(a);
                localActor_ = m.actor;
                voiceToken_ = m.voiceToken;
                groups_.clear();
                state_ = ClientState::Joined;
                Notify([](RoomCallbacks& t) { t.OnJoinedRoom(); });
            } else if constexpr (std::is_same_v<T, JoinFailed>) {
                state_ = ClientState::ConnectedToGameServer;
                Debug::LogWarning("Room: joining failed: " + m.message);
                Notify([&](RoomCallbacks& t) { t.OnJoinRoomFailed(m.code, m.message); });
            } else if constexpr (std::is_same_v<T, Left>) {
                // Moves on only from Leaving, so that a connection already being closed keeps its
                // state. The room's data is cleared in either case.
                if (state_ == ClientState::Leaving) state_ = ClientState::ConnectedToGameServer;
                room_ = Room{};
                localActor_ = 0;
                voiceToken_ = 0;
                Notify([](RoomCallbacks& t) { t.OnLeftRoom(); });
            } else if constexpr (std::is_same_v<T, PlayerEntered>) {
                if (!InRoom()) return;
                room_.actors.push_back(m.actor);
                // The newcomer has only the instantiation pose: send unchanged streams once more.
                for (auto& [id, view] : views_)
                    if (view->owner_ == localActor_) view->sentAny_ = false;
                Player p{m.actor, false, m.actor == room_.masterClientId};
                Notify([&](RoomCallbacks& t) { t.OnPlayerEnteredRoom(p); });
            } else if constexpr (std::is_same_v<T, PlayerLeft>) {
                if (!InRoom()) return;
                room_.actors.erase(std::remove(room_.actors.begin(), room_.actors.end(), m.actor), room_.actors.end());
                // Collected before anything is destroyed, as DestroyLocal changes views_. The
                // choice goes by creatorActorNr() and not by owner_, and root views suffice
                // because each takes its whole instance along. The lookup below skips those that
                // went with an earlier one.
                std::vector<NetworkView*> theirs;
                for (auto& [id, view] : views_)
                    if (view->creatorActorNr() == m.actor && view->rootViewId_ == view->viewId_) theirs.push_back(view);
                for (NetworkView* v : theirs)
                    if (FindView(v->viewId_)) DestroyLocal(v);
                Player p{m.actor, false, false};
                Notify([&](RoomCallbacks& t) { t.OnPlayerLeftRoom(p); });
            } else if constexpr (std::is_same_v<T, MasterChanged>) {
                if (!InRoom()) return;
                room_.masterClientId = m.actor;
                Player p{m.actor, m.actor == localActor_, true};
                Notify([&](RoomCallbacks& t) { t.OnMasterClientSwitched(p); });
            } else if constexpr (std::is_same_v<T, RoomFlags>) {
                room_.isVisible = (m.flags & kRoomVisible) != 0;
                room_.isOpen = (m.flags & kRoomOpen) != 0;
            } else if constexpr (std::is_same_v<T, Instantiated>) {
                if (!InRoom()) return;
                // Each number must lie in the owner's range and be unused here. A view 2 *
                // kViewsPerActor + 1 announced for actor 3 gives 2 and is refused. One bad number
                // rejects the whole object before any of it is made.
                for (uint32_t v : m.views)
                    if (v / kViewsPerActor != m.owner || FindView(static_cast<int>(v))) {
                        Debug::LogWarning("Room: instantiation of '" + m.templateName + "' with view " +
                                          std::to_string(v) + " refused");
                        return;
                    }
                GameObject* tmpl = FindTemplate(m.templateName);
                if (!tmpl) {
                    Debug::LogError("Room: no template named '" + m.templateName + "' for actor " +
                                    std::to_string(m.owner) + "'s object");
                    return;
                }
                MakeCopy(tmpl, m.views, m.owner, m.group, m.position, m.rotation);
            } else if constexpr (std::is_same_v<T, Destroyed>) {
                // An unknown number is ignored, as the object may already have been destroyed on
                // this side.
                if (NetworkView* v = FindView(static_cast<int>(m.view))) DestroyLocal(v);
            } else if constexpr (std::is_same_v<T, RpcCall>) {
                DeliverCall(m);
            } else if constexpr (std::is_same_v<T, StreamData>) {
                DeliverStream(m);
            } else if constexpr (std::is_same_v<T, OwnershipRequested>) {
                NetworkView* v = FindView(static_cast<int>(m.view));
                // Ownership may have moved on since the request was made, and only the present
                // owner may answer.
                if (!v || v->owner_ != localActor_) return;
                switch (v->ownershipTransfer) {
                case OwnershipOption::Fixed:
                    Debug::Log("Room: ownership of view " + std::to_string(v->viewId_) +
                               " is fixed; request of actor " + std::to_string(m.requester) + " ignored");
                    break;
                case OwnershipOption::Takeover:
                    TransferOwnership(*v, m.requester);
                    break;
                case OwnershipOption::Request: {
                    // A callback may destroy the view. The reference then tests false, and the
                    // remaining targets are not handed a dead object.
                    Ref<NetworkView> ref(v);
                    Player p{m.requester, false, m.requester == room_.masterClientId};
                    Notify([&](RoomCallbacks& t) {
                        if (ref) t.OnOwnershipRequest(*ref, p);
                    });
                    break;
                }
                }
            } else if constexpr (std::is_same_v<T, OwnerChanged>) {
                NetworkView* v = FindView(static_cast<int>(m.view));
                if (!v) return;
                // Taken before owner_ is overwritten, since the targets are told who had the view
                // until now.
                Player previous{v->owner_, v->owner_ == localActor_, v->owner_ == room_.masterClientId};
                v->owner_ = m.owner;
                // The new owner's stream starts its own sequence.
                v->receivedAny_ = false;
                // If this client is the new owner, its first stream goes out even when it equals
                // what it sent during an earlier ownership.
                v->sentAny_ = false;
                Ref<NetworkView> ref(v);
                Notify([&](RoomCallbacks& t) {
                    if (ref) t.OnOwnershipTransferred(*ref, previous);
                });
            } else if constexpr (std::is_same_v<T, net::RoomScene>) {
                OnRoomScene(m.scene);
            } else {
                ++stats_.framesBad; // voice traffic on a room connection
            }
        },
        message);
}

// Runs the named method on each component of the view's own object that registered it, not just on
// the first. Child objects are not searched. The counters go by component, so one that accepts the
// argument and one that does not add one to each of them.
void RoomClient::DeliverCall(const RpcCall& call) {
    NetworkView* view = FindView(static_cast<int>(call.view));
    if (!view) {
        ++stats_.callsRefused;
        Debug::LogWarningFrom("Room: calls for unknown views",
                              "Room: call " + call.method + " for unknown view " + std::to_string(call.view));
        return;
    }
    RpcInfo info{call.sender, view->viewId_, call.senderIsModerator};
    Ref<GameObject> object(view->gameObject());
    // The method called may add, remove or destroy components, so the loop runs over its own list
    // of references and skips those that have become empty.
    std::vector<Ref<Component>> components;
    for (const auto& c : object->components()) components.emplace_back(c.get());
    bool found = false;
    for (auto& ref : components) {
        Component* c = ref.get();
        if (!c) continue;
        const RemoteCalls::Handler* handler = RemoteCalls::Find(c->GetType(), call.method);
        if (!handler) continue;
        found = true;
        // Stays true if the method throws. Guarded logs the exception, and the call counts as
        // delivered, not as one with a wrong argument.
        bool fits = true;
        Guarded(call.method, [&] { fits = (*handler)(*c, call.arg, info); });
        if (!fits) {
            ++stats_.callsRefused;
            Debug::LogWarningFrom("Room: calls with wrong arguments", "Room: call " + call.method + " on view " +
                                                                          std::to_string(call.view) +
                                                                          " has the wrong argument");
        } else {
            ++stats_.callsDelivered;
        }
    }
    if (!found) {
        ++stats_.callsRefused;
        Debug::LogWarningFrom("Room: calls not remotely callable", "Room: " + call.method +
                                                                       " is not remotely callable on view " +
                                                                       std::to_string(call.view));
    }
}

void RoomClient::DeliverStream(const StreamData& data) {
    NetworkView* view = FindView(static_cast<int>(data.view));
    // Takes a stream only from the view's present owner, and only if it is newer than the last
    // one, since the unreliable channel may repeat or reorder. After 65535, number 2 is 3 ahead
    // and accepted, 65533 is 2 behind and dropped, and 65535 itself is dropped too. The first
    // stream after a change of owner is accepted with any number.
    if (!view || data.sender != view->owner_ || view->owner_ == localActor_ ||
        (view->receivedAny_ && !IsNewer(data.sequence, view->receivedSequence_))) {
        ++stats_.streamsDropped;
        return;
    }
    view->receivedAny_ = true;
    view->receivedSequence_ = data.sequence;
    ++stats_.streamsRead;
    SerializationStream stream(data.items);
    StreamInfo info{data.sender, view->viewId_};
    // Copied because an observer may change the view's list while it reads.
    std::vector<Ref<Component>> observed = view->observed;
    for (auto& ref : observed)
        if (auto* observer = dynamic_cast<IStreamObserver*>(ref.get()))
            Guarded("OnSerializeView", [&] { observer->OnSerializeView(stream, info); });
}

} // namespace engine
