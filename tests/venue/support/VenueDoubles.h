/*
 * Stands in for the avatar, session, panel and pointer services that venue code reaches through
 * interfaces. VenueAvatar is the hub: it holds the control, movement, behaviours, gestures and
 * relay doubles by value and hands out pointers to them. The recording driver, panel and button
 * append to public lists in call order, and tests read those lists or set public fields directly.
 * Many interface methods are empty or give fixed answers, so a call that leaves no trace here does
 * not prove that venue code skipped it.
 */
#pragma once
// Doubles of the neighbour services the venue calls: the local avatar's
// registry (with walking, behaviours, gestures and presence), a session driver
// that records the network rooms asked for, a meeting-room panel, and the
// interaction library's teleport pointer and movements.
#include <string>
#include <vector>

#include "core/services/NeighbourServices.h"
#include "engine/core/Behaviour.h"
#include "venue/IHudPanel.h"
#include "venue/IScheduleButton.h"

namespace vqtest {

// Reports whatever position a test puts in feet. Move and Stop leave feet alone, so the avatar
// does not travel through this double.
class VenueControl : public IHumanoidControl {
public:
    void Calibrate() override { ++calibrations; }
    engine::Vector3 GetHumanoidPosition() const override { return feet; }
    void Move(const engine::Vector3&) override {}
    void Stop() override {}
    std::shared_ptr<IEngineVRTracker> engineTracker() const override { return nullptr; }
    void SetEngineTracker(std::shared_ptr<IEngineVRTracker>) override {}
    int calibrations = 0;
    engine::Vector3 feet;
};

// One flag answers for all four directions, so this double cannot show a state where only some of
// them are open. The walk and turn calls neither consult the flag nor move anything.
class VenueMovement : public IHumanoidMovement {
public:
    float walkSpeed() const override { return 1; }
    float turnSpeed() const override { return 1; }
    float sidewardSpeed() const override { return 1; }
    bool CanWalkForward() const override { return gates; }
    bool CanWalkBackward() const override { return gates; }
    bool CanWalkLeft() const override { return gates; }
    bool CanWalkRight() const override { return gates; }
    bool isInteractingWithObject() const override { return false; }
    void SetInteractingWithObject(bool) override {}
    engine::GameObject* walkingHUDCardboard() override { return nullptr; }
    void EnableAllWakingDirections() override { gates = true; }
    void DisableAllWakingDirections() override { gates = false; }
    void WalkForward(float) override {}
    void WalkBackward(float) override {}
    void WalkLeft(float) override {}
    void WalkRight(float) override {}
    void StopWalking() override {}
    void Turn(float) override {}
    void Walk(float) override {}
    void StartAutomatedPathWalking(engine::GameObject*) override {}
    void StartAutomatedWalking(CHWorldLookAtButton3D*) override {}
    bool gates = true;
};

// The two seat flags are independent and change only when set. The teleport calls here do not
// touch them; seat requests are logged by SeatReceiver when they arrive as messages.
class VenueBehaviours : public IHumanoidBehaviours {
public:
    bool isInSeat() const override { return inSeat; }
    void SetInSeat(bool on) override { inSeat = on; }
    bool isInMeetingRoomSeat() const override { return inMeetingSeat; }
    void SetInMeetingRoomSeat(bool on) override { inMeetingSeat = on; }
    bool teleportHome() const override { return false; }
    void SetTeleportHome(bool) override {}
    engine::Camera* thirdPersonCamera() override { return nullptr; }
    void TeleportToSeat(engine::GameObject*) override {}
    void TeleportToPodium(engine::GameObject*) override {}
    void TeleportOutOfSeat() override {}
    void ToggleFirstAndThirdPersonView(bool) override {}
    void ToggleCrosshair() override {}
    void SetMapActive(bool) override {}
    bool inSeat = false, inMeetingSeat = false;
};

// Gesture calls do not change state, so a test that needs a certain hand state assigns it.
class VenueGestures : public IHumanoidGestures {
public:
    void DefaultPose() override {}
    void Wave() override {}
    void HandShake() override {}
    void Point() override {}
    void FistBump() override {}
    HandState currentHandState() const override { return state; }
    HandState state = HandState::NONE;
};

// The two fields are independent: a test can present an object whose position has not loaded yet.
class VenueRelay : public IRelayPlayer {
public:
    bool isPositionLoaded() const override { return loaded; }
    engine::GameObject* presenceObject() override { return object.get(); }
    bool loaded = false;
    engine::Ref<engine::GameObject> object;
};

// The avatar root ("Humanoid") receives the seat messages.
class SeatReceiver : public engine::Behaviour {
    VQ_TYPE(SeatReceiver, engine::Behaviour)

public:
    // A null seat is logged as a question mark, so the list still gains one entry per call, while
    // lastSeat becomes empty.
    void TeleportToSeat(engine::GameObject* seat) { seats.push_back(seat ? seat->name : "?"), lastSeat = seat; }
    void TeleportToPodium(engine::GameObject* seat) { podiums.push_back(seat ? seat->name : "?"); }
    void StartAutomatedPathWalking(engine::GameObject* node) { walks.push_back(node ? node->name : "?"); }
    // A scene binding that hands over the component that raised it.
    void Selected(engine::Component* by) { selected.push_back(by ? by->GetTypeName() : "?"); }
    // Order is kept within each list but not between lists, so a walk cannot be placed before or
    // after a seat request.
    std::vector<std::string> seats, podiums, walks, selected;
    engine::Ref<engine::GameObject> lastSeat;
    static void Register(engine::TypeInfo& type);
};

// The part pointers it returns point into this component, so they must not be used after it is
// destroyed.
class VenueAvatar : public engine::Behaviour, public IIxoHumanoidManger {
    VQ_TYPE(VenueAvatar, engine::Behaviour)

public:
    IHumanoidControl* humanoidControl() override { return &control; }
    IHumanoidMovement* humanoidMovement() override { return &movement; }
    IHumanoidBehaviours* humanoidBehaviours() override { return &behaviours; }
    IHumanoidGestures* humanoidGestures() override { return &gestures; }
    engine::Transform* rightHandTarget() override { return nullptr; }
    engine::Transform* firstPersonCamera() override { return eyes.get(); }
    void SetFpcNotification(const std::string& text) override { notice = text; }
    bool bManualRightHandControl() const override { return false; }
    void SetManualRightHandControl(bool) override {}
    // Null until a test sets relay.object; setting relay.loaded alone is not enough to make a
    // relay player appear.
    IRelayPlayer* relayPlayer() override { return relay.object ? &relay : nullptr; }
    engine::GameObject* GetHumanoid() override { return humanoid.get(); }
    engine::GameObject* GetLocalPlayer() override { return relay.object.get(); }

    engine::Ref<engine::Transform> eyes; // the first-person camera's object, when a test gives one
    VenueControl control;
    VenueMovement movement;
    VenueBehaviours behaviours;
    VenueGestures gestures;
    VenueRelay relay;
    // Holds only the latest text; an earlier notification is overwritten.
    std::string notice;
    engine::Ref<engine::GameObject> humanoid;
};

// Adds one room name per ChangeRoom call, so a repeated request for the same room shows up as a
// duplicate entry.
class RecordingDriver : public engine::Behaviour, public ILogInOnPC {
    VQ_TYPE(RecordingDriver, engine::Behaviour)

public:
    void ChangeRoom() override;
    std::vector<std::string> rooms;
};

// Keeps each on or off call rather than the final state, so redundant calls are visible. The game
// object's own active state is not changed.
class RecordingPanel : public engine::Behaviour, public IHudPanel {
    VQ_TYPE(RecordingPanel, engine::Behaviour)

public:
    void SetActive(bool on) override { shown.push_back(on); }
    std::vector<bool> shown;
};

class RecordingButton : public engine::Behaviour, public IScheduleButton {
    VQ_TYPE(RecordingButton, engine::Behaviour)

public:
    void SetActive(bool on) override { states.push_back(on); }
    std::vector<bool> states;
};

// Stores the last Init call only; a second call overwrites the first.
class RecordingGroupTrigger : public engine::Behaviour, public IInterestGroupTrigger {
    VQ_TYPE(RecordingGroupTrigger, engine::Behaviour)

public:
    void Init(uint8_t g, bool booth) override {
        group = g;
        isBooth = booth;
    }
    // Outside the range of uint8_t, so -1 means Init has not run and group 0 remains a distinct
    // value.
    int group = -1;
    bool isBooth = false;
};

// Ray type, reach, focus and activation read back as they were set. Clicks do nothing and the
// transport type stays 0 whatever is set.
class FakePointer : public engine::Behaviour, public ITeleporter {
    VQ_TYPE(FakePointer, engine::Behaviour)

public:
    int rayType() const override { return ray; }
    void SetRayType(int r) override { ray = r; }
    float maxDistance() const override { return reach; }
    void SetMaxDistance(float m) override { reach = m; }
    engine::GameObject* focusPointObj() const override { return focus.get(); }
    void SetFocusPointObj(engine::GameObject* f) override { focus = f; }
    bool active() const override { return on; }
    void Activation(bool v) override { on = v; }
    void Click(bool) override {}
    void ActivateClick() override {}
    int transportType() const override { return 0; }
    void SetTransportType(int) override {}
    int ray = 0;
    float reach = 10;
    bool on = false;
    engine::Ref<engine::GameObject> focus;
};

// Teleport at once; dash over frames as the interaction library does (at most 0.1 s).
class FakeMovements : public ITransformMovements {
public:
    void Teleport(engine::Transform& t, const engine::Vector3& goal) override { t.SetPosition(goal); }
    // Unlike Teleport, this takes effect only as the routine is run, so a test has to advance
    // frames before checking the position.
    engine::Routine DashCoroutine(engine::Transform& t, engine::Vector3 goal) override;
};

} // namespace vqtest
