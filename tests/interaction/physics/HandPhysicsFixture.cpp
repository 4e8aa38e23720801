/*
 * Prepares the ground for tests of hands and bodies: SetUp puts recorders for touches and
 * vibrations in place of the real services, and Avatar() builds a started humanoid for a test to
 * move about. The recorders are installed globally, so TearDown has to take them out again.
 */
#include "HandPhysicsFixture.h"

#include <cstdio>

#include "avatar/neighbours/TrackingFactories.h"
#include "engine/anim/TestAvatar.h"
#include "interaction/InteractionLibrary.h"

namespace vqtest {

using namespace engine;
using Kardel::Humanoid::HandInteraction;
using Kardel::Humanoid::HandTarget;
using Kardel::Humanoid::HumanoidControl;

void TouchRecorder::Note(const char* call, GameObject* obj) {
    calls.push_back(std::string(call) + " " + (obj ? obj->name : std::string("<none>")));
}

// Matches a whole entry or its leading words. "OnTouchStart" counts "OnTouchStart Table", but
// "OnTouchStart Table" does not count "OnTouchStart Tablecloth", because a space has to follow.
int TouchRecorder::Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls)
        if (c == call || c.rfind(call + " ", 0) == 0) ++n;
    return n;
}

void VibrationRecorder::Vibrate(float, float strength) {
    char text[32];
    // Two fixed decimals let tests compare text: a strength of 2 is logged as "Vibrate 2.00".
    std::snprintf(text, sizeof text, "Vibrate %.2f", strength);
    log_.push_back(text);
}

void HandPhysicsTest::SetUp() {
    PhysicsTest::SetUp();
    Kardel::TrackingFactories f;
    // The recorder writes into this fixture's own list, so the factory must not outlive the
    // fixture; TearDown replaces it.
    f.oculusHand = [this] { return std::make_unique<VibrationRecorder>(vibrations); };
    Kardel::TrackingFactories::Install(std::move(f));
    Kardel::InteractionLibrary::Install();
    touches = std::make_shared<TouchRecorder>();
    HandInteraction::Install(touches);
}

void HandPhysicsTest::TearDown() {
    HandInteraction::Install(nullptr);
    Kardel::TrackingFactories::Install({});
    PhysicsTest::TearDown();
}

HumanoidControl* HandPhysicsTest::Avatar(const Vector3& at, bool physics) {
    GameObject* root = GameObject::Create("Avatar");
    root->transform()->SetPosition(at);
    // Set up as scene data is: before the avatar wakes.
    root->SetActive(false);
    GameObject* model = GameObject::Create("Model");
    model->transform()->SetParent(root->transform(), false);
    BuildTestAvatar(*model);
    auto* humanoid = root->AddComponent<HumanoidControl>();
    humanoid->physics = physics;
    humanoid->useGravity = false;
    root->SetActive(true);
    // One step, so that callers get an avatar that has started.
    Step();
    return humanoid;
}

void HandPhysicsTest::MoveHandTarget(HandTarget* hand, const Vector3& position) {
    hand->transform()->SetPosition(position);
}

GameObject* HandPhysicsTest::Solid(const std::string& name, const Vector3& at, const Vector3& size) {
    GameObject* go = Box(name, at, size);
    go->isStatic = true;
    return go;
}

} // namespace vqtest
