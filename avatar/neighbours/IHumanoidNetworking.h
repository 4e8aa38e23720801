#pragma once
// The avatar networking interface that the humanoid, hand interaction and
// the local avatar call; the multiplayer library's networked player
// implements it. Subsystems 6 and 7 add their own operations to this same
// interface. Everything is called on the main thread.
#include <string_view>

#include "avatar/neighbours/HandInteraction.h"
#include "avatar/neighbours/IPawnNetworking.h"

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
    // Announce a hand's grab or pinch, and its let-go, before the hand does
    // it. Nothing by default, for implementers that carry no hands.
    using Pawn::IPawnNetworking::Grab;
    using Pawn::IPawnNetworking::LetGo;
    virtual void Grab(HandTarget* handTarget, engine::GameObject* obj, bool rangeCheck,
                      HandInteraction::GrabType grabType) {
        (void)handTarget, (void)obj, (void)rangeCheck, (void)grabType;
    }
    virtual void LetGo(HandTarget* handTarget) { (void)handTarget; }
};

struct HumanoidNetworking {
    // The first component in the scene's search order that implements the
    // interface and is local; none when there is none.
    static IHumanoidNetworking* GetLocalHumanoidNetworking();
};

} // namespace Kardel::Humanoid
