#pragma once
// The avatar networking interface that the humanoid, hand interaction and
// the local avatar call; the multiplayer library's networked player
// implements it. Subsystems 6 and 7 add their own operations to this same
// interface. Everything is called on the main thread.
#include <cstdint>
#include <string_view>
#include <vector>

#include "avatar/neighbours/HandInteraction.h"
#include "avatar/neighbours/IPawnNetworking.h"
#include "engine/core/Object.h"

namespace Kardel::Humanoid {

class HandTarget;
class HumanoidControl;

class IHumanoidNetworking : public Pawn::IPawnNetworking {
public:
    // Counted, so the lookup below skips the scene search when there is none.
    IHumanoidNetworking();
    IHumanoidNetworking(const IHumanoidNetworking& other);
    IHumanoidNetworking& operator=(const IHumanoidNetworking&) = default;
    ~IHumanoidNetworking() override;

    // Announces a local humanoid to the other peers, which make a remote copy;
    // called once when the humanoid registers, for local humanoids only.
    virtual void InstantiateHumanoid(HumanoidControl* humanoid) = 0;
    // Tells the other peers a local humanoid is gone (nothing for none).
    virtual void DestroyHumanoid(HumanoidControl* humanoid) = 0;
    // Tells the other peers the name of the humanoid's new model.
    virtual void ChangeAvatar(HumanoidControl* humanoid, std::string_view avatarPrefabName) = 0;

    // The rest has bodies that do nothing, for doubles that need only the above.
    // The network identity: the number of the object's network view.
    virtual uint64_t nwId() const { return 0; }
    virtual bool syncFingerSwing() const { return false; }
    virtual bool syncTracking() const { return false; }
    virtual void SetSyncTracking(bool value) { (void)value; }
    virtual bool fuseTracking() const { return false; }
    // On the owner the local avatars, elsewhere the remote avatars made for
    // the owner; an entry reads as null once its avatar is gone.
    virtual std::vector<engine::Ref<HumanoidControl>> humanoids() const { return {}; }
    // The number of the object's network view; 0 without one.
    virtual uint64_t GetObjectIdentity(engine::GameObject* obj) const {
        (void)obj;
        return 0;
    }
    // The object of the network view with that number, or none.
    virtual engine::GameObject* GetGameObject(uint64_t viewNumber) const {
        (void)viewNumber;
        return nullptr;
    }
    virtual void UpdateHumanoidPose(HumanoidControl* humanoid) { (void)humanoid; }
    // Announced before the hand does it.
    virtual void Grab(HandTarget* handTarget, engine::GameObject* obj, bool rangeCheck,
                      HandInteraction::GrabType grabType) {
        (void)handTarget;
        (void)obj;
        (void)rangeCheck;
        (void)grabType;
    }
    virtual void LetGo(HandTarget* handTarget) { (void)handTarget; }
    virtual void SyncTrackingSpace(HumanoidControl* humanoid) { (void)humanoid; }
    // The object's view number, ": " and the text, to the information, warning or error log.
    virtual void DebugLog(std::string_view text) { (void)text; }
    virtual void DebugWarning(std::string_view text) { (void)text; }
    virtual void DebugError(std::string_view text) { (void)text; }
    virtual void ReenableNetworkSync(engine::GameObject* obj) { (void)obj; }
    virtual void DisableNetworkSync(engine::GameObject* obj) { (void)obj; }

    using Pawn::IPawnNetworking::Grab;
    using Pawn::IPawnNetworking::LetGo;
};

// The avatar networking's shared operations; the multiplayer library adds
// the records and their receive side to this namespace.
namespace HumanoidNetworking {
// The first component in the scene's search order that implements the
// interface and is local; none when there is none.
IHumanoidNetworking* GetLocalHumanoidNetworking();
} // namespace HumanoidNetworking

} // namespace Kardel::Humanoid
