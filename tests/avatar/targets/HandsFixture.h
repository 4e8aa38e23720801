#pragma once
// Avatars with hands for the hand, arm and finger tests: a recording
// hand-interaction service that makes the real socket and palm objects and
// can hold an object, hand-physics doubles registered under the library's
// names, and arm sensors from a scripted factory.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/HandInteraction.h"
#include "avatar/neighbours/HandPhysics.h"
#include "avatar/targets/HandTarget.h"
#include "engine/anim/TestAvatar.h"
#include "support/WorldTest.h"

namespace vqtest {

// Stands in for the library's sockets.
class HandSocketDouble : public engine::Behaviour {
    VQ_TYPE(HandSocketDouble, engine::Behaviour)
};

// Counts its physics steps.
class BasicHandPhysics : public engine::Behaviour, public Kardel::Humanoid::IBasicHandPhysics {
    VQ_TYPE(BasicHandPhysics, engine::Behaviour)

public:
    engine::Component* component() override { return this; }
    Kardel::Humanoid::HandTarget* handTarget() const override { return target; }
    void SetHandTarget(Kardel::Humanoid::HandTarget* h) override { target = h; }
    void ManualFixedUpdate(Kardel::Humanoid::HandTarget*) override { ++steps; }
    Kardel::Humanoid::HandTarget* target = nullptr;
    int steps = 0;
};

class AdvancedHandPhysics : public engine::Behaviour, public Kardel::Humanoid::IAdvancedHandPhysics {
    VQ_TYPE(AdvancedHandPhysics, engine::Behaviour)

public:
    engine::Component* component() override { return this; }
    Kardel::Humanoid::HandTarget* handTarget() const override { return target; }
    void SetHandTarget(Kardel::Humanoid::HandTarget* h) override { target = h; }
    void ManualFixedUpdate(Kardel::Humanoid::HandTarget*) override { ++steps; }
    PhysicsMode mode() const override { return mode_; }
    void SetMode(PhysicsMode m) override { mode_ = m; }
    Kardel::Humanoid::HandTarget* target = nullptr;
    int steps = 0;
    PhysicsMode mode_ = PhysicsMode::HybridKinematic;
};

// Records every call as "<call> L" or "<call> R" into a shared log.
class RecordingInteraction : public Kardel::Humanoid::IHandInteraction {
public:
    explicit RecordingInteraction(std::vector<std::string>& log) : log_(log) {}
    // Let go of a held object at the next let-go check.
    bool openHand = false;

    void CheckLetGo(Kardel::Humanoid::HandTarget* h) override;
    void Grab(Kardel::Humanoid::HandTarget* h, engine::GameObject* obj, bool rangeCheck) override;
    void LetGo(Kardel::Humanoid::HandTarget* h) override;
    engine::Component* CreateGrabSocket(Kardel::Humanoid::HandTarget* h) override;
    engine::Component* CreatePinchSocket(Kardel::Humanoid::HandTarget* h) override;
    void DeterminePalmPosition(Kardel::Humanoid::HandTarget* h) override;
    void StartInteraction(Kardel::Humanoid::HandTarget* h) override;

private:
    void Note(const char* call, Kardel::Humanoid::HandTarget* h);
    std::vector<std::string>& log_;
};

// An arm sensor that logs its updates and vibrations and runs a script.
class ScriptedArmSensor : public Kardel::Humanoid::ArmController {
public:
    ScriptedArmSensor(std::string sensorName, std::vector<std::string>& log)
        : name_(std::move(sensorName)), log_(log) {}
    void Update() override;
    void Vibrate(float seconds, float strength) override;
    Kardel::Humanoid::HandTarget* hand() const;
    std::function<void(Kardel::Humanoid::HandTarget*)> script;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

class HandsTest : public WorldTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A humanoid over the test avatar (the variant given), standing at the position.
    Kardel::Humanoid::HumanoidControl* Avatar(const engine::TestAvatarOptions& options = {},
                                              const engine::Vector3& at = {});
    static Kardel::Humanoid::HandTarget* Left(Kardel::Humanoid::HumanoidControl* h) { return h->leftHandTarget.get(); }
    static Kardel::Humanoid::HandTarget* Right(Kardel::Humanoid::HumanoidControl* h) {
        return h->rightHandTarget.get();
    }
    static engine::Transform* Bone(Kardel::Humanoid::HumanoidControl* h, engine::HumanBodyBones b) {
        return h->avatarRig->GetBoneTransform(b);
    }
    // Every arm sensor the factory made, in order of making.
    std::vector<ScriptedArmSensor*> sensors;
    std::vector<std::string> log;
    std::shared_ptr<RecordingInteraction> interaction;
    bool installInteraction = true;
};

} // namespace vqtest
