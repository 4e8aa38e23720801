#pragma once
// The receive side of the avatar networking: decoded records make the other
// attendees' avatars appear, move, hold and drop objects, change looks and
// disappear. Each operation is handed the networked player the record came
// in on, which is the sender's copy on this peer.
//
// Peers are not trusted: a record is applied only when it names the
// receiving player (its nwId is the player's view number; the caller has
// checked that the player's owner sent it); body templates and textures come
// from the avatar catalogue; a sender has at most kMaxRemoteHumanoids remote
// avatars; a grab is refused for objects that are players, presence objects
// or avatars, or that may not be grabbed.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "avatar/neighbours/IHumanoidNetworking.h"
#include "engine/core/Object.h"
#include "multiplayer/messages/HumanoidNetworkingMessages.h"

namespace engine {
class GameObject;
}

namespace Kardel::Humanoid {

class HumanoidControl;
class HumanoidPlayer;
class HumanoidTarget;

namespace HumanoidNetworking {

inline constexpr const char* kRemoteHumanoidTemplate = "RemoteHumanoid";
inline constexpr size_t kMaxRemoteHumanoids = 8;

// Decode, then apply; a refused record is dropped with a warning naming the
// message and the reason.
void ReceiveInstantiate(HumanoidPlayer& networking, std::span<const uint8_t> bytes);
void ReceiveDestroy(HumanoidPlayer& networking, std::span<const uint8_t> bytes);
// Nothing for no bytes.
void ReceiveHumanoidPose(HumanoidPlayer& networking, std::span<const uint8_t> bytes);
void ReceiveGrab(HumanoidPlayer& networking, std::span<const uint8_t> bytes);
void ReceiveLetGo(HumanoidPlayer& networking, std::span<const uint8_t> bytes);
void ReceiveChangeAvatar(HumanoidPlayer& networking, std::span<const uint8_t> bytes);
void ReceiveSyncTrackingSpace(HumanoidPlayer& networking, std::span<const uint8_t> bytes);

void Receive(HumanoidPlayer& networking, const InstantiateHumanoid& msg);
void Receive(HumanoidPlayer& networking, const DestroyHumanoid& msg);
void Receive(HumanoidPlayer& networking, HumanoidPose& msg);
void Receive(HumanoidPlayer& networking, const Grab& msg);
void Receive(HumanoidPlayer& networking, const LetGo& msg);
void Receive(HumanoidPlayer& networking, const ChangeAvatar& msg);
void Receive(HumanoidPlayer& networking, const SyncTrackingSpace& msg);

// Puts the pose on the avatar; the last pose (of the same avatar) gives its velocity.
void ReceiveHumanoidPose(HumanoidControl& remoteHumanoid, const HumanoidPose& pose, const HumanoidPose* lastPose,
                         Pawn::PawnNetworking::Smoothing smoothing);

// The first listed, living remote avatar with that id.
HumanoidControl* FindRemoteHumanoid(const std::vector<engine::Ref<HumanoidControl>>& humanoids, int humanoidId);
// An instance of "RemoteHumanoid" named name + " (Remote)" and marked remote; none without the template.
HumanoidControl* InstantiateRemoteHumanoid(std::string_view name, const engine::Vector3& position,
                                           const engine::Quaternion& rotation);
// The player itself when nwId is its number, else the player on the object of view nwId.
HumanoidPlayer* GetHumanoidNetworking(HumanoidPlayer& networking, uint64_t nwId);
HumanoidTarget* GetTarget(HumanoidControl& humanoid, int boneId);
// Every avatar in the scene that is not remote, in the scene's search order.
std::vector<HumanoidControl*> FindLocalHumanoids();

// Why a peer's grab of the object is refused; empty when it may be grabbed.
std::string GrabRefusal(engine::GameObject* obj);

// The room service's synchronisation of an object off while a hand or socket
// holds it, and on again at release. Ownership is asked for only when the
// holder is a local avatar.
void DisableNetworkSync(engine::GameObject* obj, bool localHolder = true);
void ReenableNetworkSync(engine::GameObject* obj, bool localHolder = true);

// Registers the networked player's types and the "HumanoidPlayer" and
// "RemoteHumanoid" templates, and installs the sockets' sync switch.
void Install();

} // namespace HumanoidNetworking
} // namespace Kardel::Humanoid
