#pragma once
// The client side of the realtime room service: connection, lobbies, rooms,
// instantiation on all peers, remote calls, the serialisation stream,
// interest groups and ownership.
//
// Nothing happens behind the caller's back: Service() takes what has arrived
// and delivers it (callbacks, instantiations, calls, stream reads), then runs
// the serialisation and send ticks when they are due. The application's
// client (Main) is serviced at the start of every frame; tests own clients,
// service them by hand and may drive the ticks themselves.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkView.h"
#include "engine/net/RoomCallbacks.h"
#include "engine/net/Transport.h"

namespace engine {

inline constexpr uint16_t kDefaultRoomPort = 5058;

// Connection settings; the embedded default is a server on this machine.
struct NetworkSettings {
    std::string serverAddress = "127.0.0.1";
    uint16_t port = kDefaultRoomPort;
    std::string gameVersion = "1"; // peers meet only peers of the same version
    int sendRate = 15;             // outgoing flushes per second
    int serializationRate = 15;    // stream ticks per second
    // Sent with the hello; a key the server knows makes this client a
    // moderator. Read from the owner-only file (ModeratorKeys), never logged.
    std::string moderatorKey;
};

struct RoomOptions {
    int maxPlayers = 0; // 0: unlimited
    bool isVisible = true;
    bool isOpen = true;
};

class Room {
public:
    std::string name;
    std::string lobby;
    int maxPlayers = 0;
    bool isVisible = true;
    bool isOpen = true;
    // Objects of a leaving actor are removed on every peer; always on here.
    bool autoCleanUp = true;
    int masterClientId = 0;
    std::vector<int> actors; // in joining order
    std::string scene;       // the master client's synced scene; empty: none yet

    int playerCount() const { return static_cast<int>(actors.size()); }
};

class RoomClient {
public:
    using TransportFactory = std::function<std::unique_ptr<net::ClientTransport>(const NetworkSettings&)>;
    // The template of a name, or null; the client copies it.
    using TemplateProvider = std::function<GameObject*(std::string_view name)>;

    RoomClient();
    ~RoomClient();
    RoomClient(const RoomClient&) = delete;
    RoomClient& operator=(const RoomClient&) = delete;

    // The application's client, made on first use in each world and serviced
    // in the pre-frame phase.
    static RoomClient& Main();
    // True while the client object exists (callback behaviours check this).
    static bool IsAlive(const RoomClient* client);

    NetworkSettings& settings() { return settings_; }
    // Default: ENet to the settings' address and port.
    void SetTransportFactory(TransportFactory factory) { transportFactory_ = std::move(factory); }
    const TransportFactory& transportFactory() const { return transportFactory_; }
    // Default: the application's resources (Resources::LoadTemplate).
    void SetTemplateProvider(TemplateProvider provider) { templateProvider_ = std::move(provider); }
    static void SetDefaultTemplateProvider(TemplateProvider provider);

    // ---- frame loop ----
    void Service();
    // With manual ticks Service only receives; the caller runs the ticks.
    void SetManualTicks(bool manual) { manualTicks_ = manual; }
    void SerializeTick();
    void SendTick();

    // ---- connection ----
    bool ConnectUsingSettings();
    void Disconnect();
    ClientState state() const { return state_; }
    bool IsConnected() const;
    // Connected and not in the middle of an operation.
    bool IsConnectedAndReady() const;
    bool InLobby() const { return state_ == ClientState::JoinedLobby; }
    bool InRoom() const { return state_ == ClientState::Joined; }
    const Room* CurrentRoom() const { return InRoom() ? &room_ : nullptr; }
    Player LocalPlayer() const;
    std::vector<Player> PlayerList() const;
    DisconnectCause lastDisconnectCause() const { return disconnectCause_; }

    // ---- lobbies and rooms ----
    bool JoinLobby(std::string_view lobby = "");
    bool LeaveLobby();
    const std::vector<RoomInfo>& roomList() const { return roomList_; }
    bool JoinOrCreateRoom(std::string_view name, const RoomOptions& options = {}, std::string_view lobby = "");
    bool JoinRoom(std::string_view name);
    // Rooms keep no inactive members, so becomeInactive leaves like a plain leave.
    bool LeaveRoom(bool becomeInactive = true);
    bool SetRoomVisible(bool visible);
    bool SetRoomOpen(bool open);

    // ---- scenes ----
    // With scene sync on, the master client's scene loads go to the room,
    // which keeps the name for its members and later joiners.
    void SetSceneSync(bool on) { sceneSync_ = on; }
    bool sceneSync() const { return sceneSync_; }
    // Loads the registered scene here in place of the open ones; from the
    // master client with scene sync on, for the whole room. A room's scene
    // that arrives loads unless it is the active one; until a load is done,
    // what arrives waits, so objects are made in the new scene. False (logged)
    // for a name that is not registered.
    bool LoadRoomScene(std::string_view name);
    bool IsLoadingScene() const;

    void AddCallbackTarget(RoomCallbacks* target);
    void RemoveCallbackTarget(RoomCallbacks* target);

    // ---- objects ----
    // Copies the named template here and on every peer (late joiners too)
    // with views numbered for this actor; null with a log on failure.
    GameObject* Instantiate(std::string_view templateName, const Vector3& position, const Quaternion& rotation,
                            uint8_t group = 0);
    // Only the owner of the object's root view may destroy it for everyone.
    bool Destroy(GameObject* object);
    NetworkView* FindView(int viewNumber) const;
    std::vector<NetworkView*> views() const;

    // ---- calls, ownership, groups ----
    bool Rpc(NetworkView& view, std::string_view method, RpcTarget target, RpcArg arg = {});
    bool RequestOwnership(NetworkView& view);
    bool TransferOwnership(NetworkView& view, int actorNumber);
    // Group 0 is always subscribed.
    bool SetInterestGroups(const std::vector<uint8_t>& remove, const std::vector<uint8_t>& add);
    bool SubscribeGroup(uint8_t group) { return SetInterestGroups({}, {group}); }
    bool UnsubscribeGroup(uint8_t group) { return SetInterestGroups({group}, {}); }
    bool IsSubscribed(uint8_t group) const { return group == 0 || groups_.count(group) > 0; }

    // Handed to the voice client so the server can tie its connection to this actor.
    uint64_t voiceToken() const { return voiceToken_; }

    // Counters for tests and diagnostics.
    struct Stats {
        uint64_t callsDelivered = 0;
        uint64_t callsRefused = 0; // unknown view or method, wrong argument
        uint64_t streamsRead = 0;
        uint64_t streamsDropped = 0; // stale, unknown view or not from the owner
        uint64_t framesBad = 0;
    };
    const Stats& stats() const { return stats_; }

private:
    friend class NetworkView;
    void Send(const net::ClientMessage& message);
    void Handle(const net::TransportEvent& event);
    void Handle(const net::ServerMessage& message);
    void SetState(ClientState state) { state_ = state; }
    template <class Fn>
    void Notify(Fn&& fn);
    void OnLinkClosed();
    void DestroyAllLocal();
    void DestroyLocal(NetworkView* root);
    GameObject* MakeCopy(GameObject* tmpl, const std::vector<uint32_t>& views, int owner, uint8_t group,
                         const Vector3& position, const Quaternion& rotation, bool notify = true);
    void NotifyInstantiated(GameObject* copy, int owner, int rootView);
    void DeliverCall(const net::RpcCall& call);
    void DeliverStream(const net::StreamData& data);
    void Register(NetworkView* view);
    void Unregister(NetworkView* view);
    GameObject* FindTemplate(std::string_view name) const;
    bool InRoomOrWarn(std::string_view what) const;
    int NextViewNumber(std::vector<uint32_t>& taken) const;
    void OnRoomScene(const std::string& scene);
    void StartSceneLoad(std::string_view name);

    NetworkSettings settings_;
    TransportFactory transportFactory_;
    TemplateProvider templateProvider_;
    std::unique_ptr<net::ClientTransport> transport_;
    ClientState state_ = ClientState::Idle;
    DisconnectCause disconnectCause_ = DisconnectCause::None;
    bool manualTicks_ = false;
    double nextSerialize_ = 0, nextSend_ = 0;
    std::vector<std::function<void()>> deferred_;

    Room room_;
    int localActor_ = 0;
    uint64_t voiceToken_ = 0;
    std::string pendingLobby_;
    std::vector<RoomInfo> roomList_;
    std::vector<RoomCallbacks*> targets_;
    std::map<int, NetworkView*> views_;
    std::set<uint8_t> groups_;
    std::vector<net::TransportEvent> events_; // received, not yet handled (waiting for a scene load)
    bool sceneSync_ = false;
    std::shared_ptr<AsyncOperation> sceneLoad_;
    Stats stats_;
};

} // namespace engine
