/*
 * Answers the core's service interfaces from plain public fields, which a test may set beforehand
 * and read afterwards. FakeAvatar leads to the humanoid doubles by returning pointers to its own
 * control and movement members. Calls whose order matters are appended to string lists, while
 * others just bump a counter or overwrite a last value. The behaviours have to be added to a scene
 * object, whereas RecordingPage connects itself to HostPage for as long as it lives.
 */
#pragma once
// Test doubles of the neighbour services: scene components that record what
// the core asks of them.
#include <string>
#include <vector>

#include "core/services/NeighbourServices.h"
#include "core/web/HostPage.h"
#include "engine/core/Behaviour.h"

namespace vqtest {

// Carries no state, so two trackers can be told apart only by address.
struct FakeTracker : IEngineVRTracker {};

class FakeHumanoidControl : public IHumanoidControl {
public:
    void Calibrate() override { ++calibrations; }
    engine::Vector3 GetHumanoidPosition() const override { return {}; }
    void Move(const engine::Vector3& v) override { velocity = v; }
    // Leaves the same value as a Move with a default vector; velocity holds the latest call, not a
    // history.
    void Stop() override { velocity = {}; }
    std::shared_ptr<IEngineVRTracker> engineTracker() const override { return tracker; }
    void SetEngineTracker(std::shared_ptr<IEngineVRTracker> t) override {
        tracker = std::move(t);
        // Counts each call, even one that passes null or the tracker already held.
        ++trackerSwaps;
    }
    int calibrations = 0, trackerSwaps = 0;
    engine::Vector3 velocity;
    std::shared_ptr<IEngineVRTracker> tracker;
};

// All four direction queries read the single gates flag, so a test cannot close one direction
// alone. The walk methods ignore the flag and record the call even while it is false, which lets a
// test see whether the caller checked the gates itself.
class FakeMovement : public IHumanoidMovement {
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
    void EnableAllWakingDirections() override {
        gates = true;
        calls.push_back("Enable");
    }
    void DisableAllWakingDirections() override {
        // Disabling is counted apart from calls, so its order relative to the walking entries is
        // not kept, unlike that of enabling.
        gates = false;
        ++disables;
    }
    // std::to_string writes six decimals, so WalkForward(0.5f) is recorded as "WalkForward
    // 0.500000"; expected strings must be spelled that way.
    void WalkForward(float r) override { calls.push_back("WalkForward " + std::to_string(r)); }
    void WalkBackward(float r) override { calls.push_back("WalkBackward " + std::to_string(r)); }
    // Sideways walking leaves no entry in calls, so a test cannot observe it here.
    void WalkLeft(float) override {}
    void WalkRight(float) override {}
    void StopWalking() override { calls.push_back("StopWalking"); }
    void Turn(float r) override { calls.push_back("Turn " + std::to_string(r)); }
    void Walk(float v) override { calls.push_back("Walk " + std::to_string(v)); }
    void StartAutomatedPathWalking(engine::GameObject*) override {}
    void StartAutomatedWalking(CHWorldLookAtButton3D*) override {}

    bool gates = true;
    int disables = 0;
    std::vector<std::string> calls;
};

class FakeTeleporter : public engine::Behaviour, public ITeleporter {
    VQ_TYPE(FakeTeleporter, engine::Behaviour)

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
    int transportType() const override { return transport; }
    void SetTransportType(int t) override { transport = t; }
    int ray = 0, transport = 0;
    float reach = 10;
    bool on = false;
    engine::Ref<engine::GameObject> focus;
};

// The local avatar's registry, with its parts held by value.
class FakeAvatar : public engine::Behaviour, public IIxoHumanoidManger {
    VQ_TYPE(FakeAvatar, engine::Behaviour)

public:
    // Points into this component, so the pointer must not be used after the FakeAvatar is gone.
    IHumanoidControl* humanoidControl() override { return &control; }
    IHumanoidMovement* humanoidMovement() override { return &movement; }
    // Null, like the gestures, hand target, first person camera, relay player and local player
    // below: code under test meets an avatar without these parts.
    IHumanoidBehaviours* humanoidBehaviours() override { return nullptr; }
    IHumanoidGestures* humanoidGestures() override { return nullptr; }
    engine::Transform* rightHandTarget() override { return nullptr; }
    engine::Transform* firstPersonCamera() override { return nullptr; }
    void SetFpcNotification(const std::string&) override {}
    bool bManualRightHandControl() const override { return false; }
    void SetManualRightHandControl(bool) override {}
    IRelayPlayer* relayPlayer() override { return nullptr; }
    engine::GameObject* GetHumanoid() override { return humanoid.get(); }
    engine::GameObject* GetLocalPlayer() override { return nullptr; }

    FakeHumanoidControl control;
    FakeMovement movement;
    engine::Ref<engine::GameObject> humanoid;
};

class FakeMobileHUD : public engine::Behaviour, public IMobileHUD {
    VQ_TYPE(FakeMobileHUD, engine::Behaviour)

public:
    // The flag becomes a 1 or 0 after the name, so switching on reads "ThirdPerson 1".
    void ToggleThirdPersonCamera(bool v) override { calls.push_back(std::string("ThirdPerson ") + (v ? "1" : "0")); }
    void ToggleMobileGUI(bool v) override { calls.push_back(std::string("MobileGUI ") + (v ? "1" : "0")); }
    void HideLookUI() override { calls.push_back("HideLook"); }
    void ShowLookUI() override { calls.push_back("ShowLook"); }
    std::vector<std::string> calls;
};

// One component implements both interfaces, so a single object in the scene can serve as view
// manager and skybox handler.
class FakeViews : public engine::Behaviour, public IViewManager, public ISkyboxHandler {
    VQ_TYPE(FakeViews, engine::Behaviour)

public:
    void SetStartCamera(engine::Camera* c) override { startCamera = c; }
    void Init() override { ++inits; }
    // Keeps the index only if current is true: SetSkyBox(3, true) leaves 3, SetSkyBox(3, false)
    // leaves -1. The start value 0 looks the same as a call with index 0.
    void SetSkyBox(int s, bool current) override { sky = current ? s : -1; }
    engine::Camera* startCamera = nullptr;
    int inits = 0, sky = 0;
};

struct PageCall {
    std::string function;
    std::vector<std::string> args;
};

// The hosting page: records calls and scripts.
class RecordingPage : public IHostPage {
public:
    // Connecting here means a test only has to declare the page. Disconnect names no page, so keep
    // one RecordingPage alive at a time.
    RecordingPage() { HostPage::Connect(this); }
    ~RecordingPage() override { HostPage::Disconnect(); }
    void CallPageFunction(std::string_view f, const std::vector<std::string>& args) override {
        // The name is copied into a string because a string_view does not own its text, which may
        // be gone by the time the test looks.
        calls.push_back({std::string(f), args});
    }
    void EvaluateScript(std::string_view s) override { scripts.emplace_back(s); }
    std::vector<PageCall> calls;
    std::vector<std::string> scripts;
};

} // namespace vqtest
