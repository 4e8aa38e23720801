#pragma once
// An avatar with physics over the test avatar, the interaction library's
// components, and a hand-interaction service that records the touches and
// grab checks the hand physics reports.
#include <memory>
#include <string>
#include <vector>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/HandInteraction.h"
#include "avatar/targets/HandTarget.h"
#include "engine/physics/PhysicsTest.h"

namespace vqtest {

// "<call> <object>" for each touch start, touch end and grab check.
class TouchRecorder : public Kardel::Humanoid::IHandInteraction {
public:
    std::vector<std::string> calls;
    int Count(const std::string& call) const;

    void CheckLetGo(Kardel::Humanoid::HandTarget*) override {}
    void Grab(Kardel::Humanoid::HandTarget*, engine::GameObject*, bool) override {}
    void LetGo(Kardel::Humanoid::HandTarget*) override {}
    engine::Component* CreateGrabSocket(Kardel::Humanoid::HandTarget*) override { return nullptr; }
    engine::Component* CreatePinchSocket(Kardel::Humanoid::HandTarget*) override { return nullptr; }
    void DeterminePalmPosition(Kardel::Humanoid::HandTarget*) override {}
    void StartInteraction(Kardel::Humanoid::HandTarget*) override {}
    void OnTouchStart(Kardel::Humanoid::HandTarget*, engine::GameObject* obj) override { Note("OnTouchStart", obj); }
    void OnTouchEnd(Kardel::Humanoid::HandTarget*, engine::GameObject* obj) override { Note("OnTouchEnd", obj); }
    void GrabCheck(Kardel::Humanoid::HandTarget*, engine::GameObject* obj) override { Note("GrabCheck", obj); }

private:
    void Note(const char* call, engine::GameObject* obj);
};

// Logs "Vibrate <strength>" for every vibration asked of it.
class VibrationRecorder : public Kardel::Humanoid::ArmController {
public:
    explicit VibrationRecorder(std::vector<std::string>& log) : log_(log) {}
    void Vibrate(float seconds, float strength) override;

private:
    std::vector<std::string>& log_;
};

class HandPhysicsTest : public PhysicsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A local avatar with physics at the position, without gravity, started.
    Kardel::Humanoid::HumanoidControl* Avatar(const engine::Vector3& at = {}, bool physics = true);
    // Moves the hand's target (where tracking wants the hand).
    static void MoveHandTarget(Kardel::Humanoid::HandTarget* hand, const engine::Vector3& position);
    static engine::Transform* HandBone(Kardel::Humanoid::HandTarget* hand) { return hand->hand.bone->transform.get(); }
    static engine::Rigidbody* HandBody(Kardel::Humanoid::HandTarget* hand) { return hand->handRigidbody.get(); }
    // A static solid box.
    static engine::GameObject* Solid(const std::string& name, const engine::Vector3& at, const engine::Vector3& size);

    std::shared_ptr<TouchRecorder> touches;
    // Vibrations of the hands' headset controllers.
    std::vector<std::string> vibrations;
};

} // namespace vqtest
