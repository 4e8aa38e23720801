#pragma once
// The local attendee's avatar as the gesture and dressing tests need it: a
// humanoid on the dev body with both hands' pose mixers filled, the registry
// wired to it, a seat stand-in for the behaviours, a presence stand-in that
// records the hand-collider requests, and the profile with its preferences
// in a temporary folder of its own.
#include <filesystem>
#include <string>
#include <vector>

#include "avatar/humanoid/HumanoidControl.h"
#include "core/DoNotDestroyData.h"
#include "core/services/MultiplayerServices.h"
#include "engine/core/Behaviour.h"
#include "multiplayer/local_avatar/IxoHumanoidManger.h"

namespace mptest {

// Preferences in a fresh folder for the fixture's life; `Restart` keeps the folder.
class TempPrefsFolder {
public:
    explicit TempPrefsFolder(const std::string& tag);
    ~TempPrefsFolder();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Seats as flags; leaving a seat and trying one are counted.
class SeatStandIn : public engine::Behaviour, public IHumanoidBehaviours {
    VQ_TYPE(SeatStandIn, engine::Behaviour)

public:
    SeatStandIn() : Behaviour(false) {}
    bool isInSeat() const override { return inSeat; }
    void SetInSeat(bool on) override { inSeat = on; }
    bool isInMeetingRoomSeat() const override { return inMeetingSeat; }
    void SetInMeetingRoomSeat(bool on) override { inMeetingSeat = on; }
    bool teleportHome() const override { return false; }
    void SetTeleportHome(bool) override {}
    engine::Camera* thirdPersonCamera() override { return nullptr; }
    void TeleportToSeat(engine::GameObject*) override {}
    void TeleportToPodium(engine::GameObject*) override {}
    void TeleportOutOfSeat() override {
        if (!inSeat) return;
        inSeat = false;
        ++outOfSeat;
    }
    void ToggleFirstAndThirdPersonView(bool) override {}
    void ToggleCrosshair() override {}
    void SetMapActive(bool) override {}
    void ActivateTouchInteractiveObject() override { ++seatTries; }
    bool inSeat = false, inMeetingSeat = false;
    int outOfSeat = 0, seatTries = 0;
};

class PresenceStandIn : public engine::Behaviour, public IRelayPlayer {
    VQ_TYPE(PresenceStandIn, engine::Behaviour)

public:
    bool isPositionLoaded() const override { return true; }
    engine::GameObject* presenceObject() override { return gameObject(); }
    void EnableHandCollider(bool enabled) override { handCollider.push_back(enabled); }
    std::vector<bool> handCollider;
};

struct LocalAvatarRig {
    // Call in a fresh world, after the preferences folder is set.
    LocalAvatarRig();

    Kardel::Humanoid::HumanoidControl* humanoid = nullptr;
    IxoHumanoidManger* registry = nullptr;
    SeatStandIn* seat = nullptr;
    PresenceStandIn* presence = nullptr;
    DoNotDestroyData* profile = nullptr;
};

} // namespace mptest
