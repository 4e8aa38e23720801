#pragma once
// The avatar networking interface that the humanoid, hand interaction and
// the local avatar call; the multiplayer library's networked player
// implements it. Subsystems 6 and 7 add their own operations to this same
// interface. Everything is called on the main thread.
#include <string_view>

#include "avatar/neighbours/IPawnNetworking.h"

namespace Kardel::Humanoid {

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
};

struct HumanoidNetworking {
    // The first component in the scene's search order that implements the
    // interface and is local; none when there is none.
    static IHumanoidNetworking* GetLocalHumanoidNetworking();
};

} // namespace Kardel::Humanoid
