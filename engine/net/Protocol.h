#pragma once
// The frames between room clients and the room server. One transport packet
// carries one message: a type byte, then its fields, little-endian. Every
// decoder checks each read against the remaining bytes and the caps below and
// refuses trailing data, so a peer's frame either decodes whole or not at all.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine::net {

inline constexpr uint16_t kProtocolVersion = 1;

// Caps on what a peer may send.
inline constexpr size_t kMaxPacketBytes = 8192;
inline constexpr size_t kMaxNameBytes = 64;    // room, lobby, template, method and scene names
inline constexpr size_t kMaxVersionBytes = 32; // game version text
inline constexpr size_t kMaxModeratorKeyBytes = 128;
inline constexpr size_t kMaxByteArray = 4096; // one byte-array argument or stream item
inline constexpr size_t kMaxStreamItems = 64;
inline constexpr size_t kMaxViewsPerObject = 16;
inline constexpr size_t kMaxGroupsPerChange = 32;
inline constexpr size_t kMaxVoicePayload = 1275; // the codec's largest frame
inline constexpr size_t kMaxRoomList = 256;
inline constexpr size_t kMaxActors = 1024;
inline constexpr int kViewsPerActor = 1000; // view number = actor × 1000 + k, k in 1..999

enum class Channel : uint8_t { Reliable = 0, Unreliable = 1 };
inline constexpr int kChannelCount = 2;

enum class RpcTarget : uint8_t { All = 0, Others = 1 };

// Room flags on the wire.
inline constexpr uint8_t kRoomVisible = 1;
inline constexpr uint8_t kRoomOpen = 2;

// A remote call's single argument.
using RpcArg = std::variant<std::monostate, std::vector<uint8_t>, bool, uint8_t>;
// One item of the serialisation stream.
using StreamItem = std::variant<std::vector<uint8_t>, bool, uint8_t, int32_t, float, Vector3, Quaternion>;

// ---- client → server ----
struct Hello {
    // A constructor, so the hellos that carry no key need not name it.
    Hello(uint16_t protocol_ = kProtocolVersion, std::string gameVersion_ = {}, std::string moderatorKey_ = {})
        : protocol(protocol_), gameVersion(std::move(gameVersion_)), moderatorKey(std::move(moderatorKey_)) {}
    uint16_t protocol;
    std::string gameVersion;
    // Empty for a plain attendee; a key the server knows makes this peer a moderator.
    std::string moderatorKey;
};
struct JoinLobby {
    std::string lobby;
};
struct LeaveLobby {};
struct JoinRoom {
    std::string room;
    std::string lobby;
    bool create = true; // join-or-create; false: join only
    uint16_t maxPlayers = 0;
    uint8_t flags = kRoomVisible | kRoomOpen;
};
struct LeaveRoom {
    bool becomeInactive = false;
};
struct SetRoomFlags {
    uint8_t flags = 0;
};
struct InstantiateRequest {
    std::string templateName;
    uint8_t group = 0;
    Vector3 position;
    Quaternion rotation;
    std::vector<uint32_t> views; // pre-order of the template's views
};
struct DestroyRequest {
    uint32_t view = 0;
};
struct RpcRequest {
    uint32_t view = 0;
    RpcTarget target = RpcTarget::All;
    std::string method;
    RpcArg arg;
};
struct StreamRequest {
    uint32_t view = 0;
    uint16_t sequence = 0;
    std::vector<StreamItem> items;
};
struct ChangeGroups {
    std::vector<uint8_t> remove;
    std::vector<uint8_t> add;
};
struct RequestOwnership {
    uint32_t view = 0;
};
struct TransferOwnership {
    uint32_t view = 0;
    uint16_t actor = 0;
};
struct JoinVoice {
    uint64_t token = 0; // handed to the room connection when it joined
};
struct VoiceListen {
    uint8_t group = 1;
};
struct VoiceSend {
    uint8_t group = 1;
    uint16_t sequence = 0;
    std::vector<uint8_t> payload;
};
// The master client's scene, kept with the room for its members and later joiners.
struct SetRoomScene {
    std::string scene;
};

using ClientMessage = std::variant<Hello, JoinLobby, LeaveLobby, JoinRoom, LeaveRoom, SetRoomFlags, InstantiateRequest,
                                   DestroyRequest, RpcRequest, StreamRequest, ChangeGroups, RequestOwnership,
                                   TransferOwnership, JoinVoice, VoiceListen, VoiceSend, SetRoomScene>;

// ---- server → client ----
struct Welcome {
    uint16_t protocol = kProtocolVersion;
};
struct Refused {
    std::string reason;
};
struct JoinedLobby {
    std::string lobby;
};
struct LeftLobby {};
struct RoomEntry {
    std::string name;
    uint16_t playerCount = 0;
    uint16_t maxPlayers = 0;
    uint8_t flags = 0;
};
struct RoomList {
    std::vector<RoomEntry> rooms;
};
struct Joined {
    std::string room;
    std::string lobby;
    uint16_t maxPlayers = 0;
    uint8_t flags = 0;
    uint16_t actor = 0;
    uint16_t master = 0;
    uint64_t voiceToken = 0;
    std::vector<uint16_t> actors; // everyone in the room, this client included
};
struct JoinFailed {
    int16_t code = 0;
    std::string message;
};
struct Left {};
struct PlayerEntered {
    uint16_t actor = 0;
};
struct PlayerLeft {
    uint16_t actor = 0;
};
struct MasterChanged {
    uint16_t actor = 0;
};
struct RoomFlags {
    uint8_t flags = 0;
};
struct Instantiated {
    uint16_t owner = 0;
    std::string templateName;
    uint8_t group = 0;
    Vector3 position;
    Quaternion rotation;
    std::vector<uint32_t> views;
};
struct Destroyed {
    uint32_t view = 0;
};
struct RpcCall {
    RpcCall(uint16_t sender_ = 0, uint32_t view_ = 0, std::string method_ = {}, RpcArg arg_ = {},
            bool senderIsModerator_ = false)
        : sender(sender_), view(view_), method(std::move(method_)), arg(std::move(arg_)),
          senderIsModerator(senderIsModerator_) {}
    uint16_t sender;
    uint32_t view;
    std::string method;
    RpcArg arg;
    bool senderIsModerator; // set by the server alone
};
struct StreamData {
    uint16_t sender = 0;
    uint32_t view = 0;
    uint16_t sequence = 0;
    std::vector<StreamItem> items;
};
struct OwnershipRequested {
    uint32_t view = 0;
    uint16_t requester = 0;
};
struct OwnerChanged {
    uint32_t view = 0;
    uint16_t owner = 0;
};
struct VoiceJoined {
    uint16_t actor = 0;
};
struct VoiceData {
    uint16_t speaker = 0;
    uint8_t group = 0;
    uint16_t sequence = 0;
    std::vector<uint8_t> payload;
};
// The room's scene: to members when the master client sets it, to a joiner after Joined.
struct RoomScene {
    std::string scene;
};

using ServerMessage =
    std::variant<Welcome, Refused, JoinedLobby, LeftLobby, RoomList, Joined, JoinFailed, Left, PlayerEntered,
                 PlayerLeft, MasterChanged, RoomFlags, Instantiated, Destroyed, RpcCall, StreamData, OwnershipRequested,
                 OwnerChanged, VoiceJoined, VoiceData, RoomScene>;

// Join failure codes.
inline constexpr int16_t kJoinRoomNotFound = 1;
inline constexpr int16_t kJoinRoomFull = 2;
inline constexpr int16_t kJoinRoomClosed = 3;
inline constexpr int16_t kJoinBadRequest = 4;

std::vector<uint8_t> Encode(const ClientMessage& message);
std::vector<uint8_t> Encode(const ServerMessage& message);
// Nothing, with the reason in *error, when the frame is malformed or breaks a cap.
std::optional<ClientMessage> DecodeClientMessage(std::span<const uint8_t> frame, std::string* error = nullptr);
std::optional<ServerMessage> DecodeServerMessage(std::span<const uint8_t> frame, std::string* error = nullptr);

// Which channel a message travels on.
Channel ChannelOf(const ClientMessage& message);
Channel ChannelOf(const ServerMessage& message);

// True for text that is valid UTF-8 without control characters.
bool IsCleanText(std::string_view text);

} // namespace engine::net
