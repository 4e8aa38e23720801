/*
 * Moves walls and other objects onto and off an avatar's head and checks the resulting screen fade
 * frame by frame. Head() builds the avatar, starts the engine head sensor if asked and initialises
 * the collision handler; it fills the fixture's pointers, so a test calls it before it reads them.
 * Step() then advances frames, and the outcome is read from the handler's alpha and faded flag,
 * the head's isInsideCollider and the count of logged fade messages.
 */
#include <algorithm>
#include <string>

#include "HandPhysicsFixture.h"
#include "avatar/neighbours/TrackingFactories.h"
#include "avatar/targets/HeadTarget.h"
#include "core/services/AvatarServices.h"
#include "engine/core/Debug.h"
#include "engine/xr/XRProvider.h"
#include "engine/xr/XRSettings.h"
#include "interaction/physics/HeadCollisionHandler.h"
#include "tracking/xr/EngineVRHead.h"
#include "tracking/xr/EngineXRDevices.h"

namespace vqtest {
namespace {

using namespace engine;
using Kardel::Humanoid::EngineVRHead;
using Kardel::Humanoid::HeadCollisionHandler;
using Kardel::Humanoid::HeadTarget;
using Kardel::Humanoid::HumanoidControl;

class HeadCollisionTest : public HandPhysicsTest {
protected:
    void SetUp() override {
        HandPhysicsTest::SetUp();
        ScriptedXR::Install();
        Kardel::Humanoid::EngineXRDevices::Install();
        XRSettings::SetEnabled(true);
        XRSettings::LoadDeviceByName("cardboard");
        Step();
    }
    // The factories are set through static calls and would outlive this fixture object, so they
    // are cleared before the base class tears down the scene.
    void TearDown() override {
        Kardel::TrackingFactories::Install({});
        TrackingServices::SetEngineVRTrackerFactory(nullptr);
        HandPhysicsTest::TearDown();
    }
    // An avatar whose scene switched the engine head on (with or without the
    // fader) before its head's collision handler was initialised.
    HeadCollisionHandler* Head(bool engineHead = true, bool collisionFader = true) {
        avatar = Avatar({}, false);
        head = avatar->headTarget.get();
        // Set before Initialize below, as is the sensor start: the handler is expected to have no
        // fade material when either switch is off at that moment.
        head->collisionFader = collisionFader;
        auto* sensor = dynamic_cast<EngineVRHead*>(head->engine.get());
        // EXPECT instead of ASSERT because this function returns a value and a fatal assertion
        // needs a void one; hence the null checks that follow.
        EXPECT_NE(sensor, nullptr);
        if (sensor && engineHead) {
            sensor->enabled = true;
            sensor->Start(avatar, head->transform());
        }
        handler = head->GetComponent<HeadCollisionHandler>();
        EXPECT_NE(handler, nullptr) << "added by the head target";
        if (handler) handler->Initialize(avatar);
        return handler;
    }
    // The local offset equals the centre of the head collider, so the point stays in the middle of
    // the trigger sphere wherever the head stands.
    Vector3 HeadSphere() const { return head->transform()->TransformPoint({0, 0, 0.05f}); }
    // A static wall through the head sphere.
    GameObject* WallAtHead(const std::string& name = "Wall") { return Solid(name, HeadSphere(), {1, 1, 0.1f}); }
    // Ends an overlap while the object and its collider stay alive, unlike the Destroy in
    // TwoWallsAreLeftOneAtATime.
    static void MoveAway(GameObject* go) { go->transform()->SetPosition({0, -50, 0}); }
    // Counts entries equal to the whole text. The count runs from the start of the test, so an
    // expected 1 after several phases means no repeat.
    int Logged(const char* text) const {
        auto texts = log.Texts();
        return static_cast<int>(std::count(texts.begin(), texts.end(), std::string(text)));
    }

    LogCapture log;
    HumanoidControl* avatar = nullptr;
    HeadTarget* head = nullptr;
    HeadCollisionHandler* handler = nullptr;
};

TEST_F(HeadCollisionTest, HeadSphereAndBody) {
    Head();
    ASSERT_TRUE(handler->headCollider);
    EXPECT_TRUE(handler->headCollider->isTrigger());
    EXPECT_FLOAT_EQ(handler->headCollider->radius(), 0.1f);
    EXPECT_EQ(handler->headCollider->center(), (Vector3{0, 0, 0.05f}));
    ASSERT_TRUE(head->headRigidbody);
    EXPECT_TRUE(head->headRigidbody->isKinematic());
    EXPECT_FALSE(head->headRigidbody->useGravity());
    EXPECT_FLOAT_EQ(head->headRigidbody->mass(), 1.0f);
    ASSERT_NE(handler->fadeMaterial, nullptr);
    EXPECT_EQ(handler->alpha(), 0.0f);
}

TEST_F(HeadCollisionTest, IntoAStaticWallFadesOutAndOutOfItFadesIn) {
    Head();
    GameObject* wall = WallAtHead();
    Step();
    EXPECT_EQ(Logged("Fade Out"), 1);
    EXPECT_TRUE(head->isInsideCollider);
    // Linear over 0.3 s of frame time: 1/15 per 0.02 s frame, the first at the end of the entering frame.
    EXPECT_NEAR(handler->alpha(), 1.0f / 15, 1e-4f);
    // Seven frames in all: 7 * 0.02 s / 0.3 s = 7/15.
    Step(6);
    EXPECT_NEAR(handler->alpha(), 7.0f / 15, 1e-4f);
    // The fifteenth frame completes the 0.3 s, which also sets faded.
    Step(8);
    EXPECT_NEAR(handler->alpha(), 1.0f, 1e-5f);
    EXPECT_TRUE(handler->faded);
    Step(5);
    EXPECT_EQ(Logged("Fade Out"), 1) << "staying inside asks nothing more";

    MoveAway(wall);
    // The exit is noticed and the first fade-in step taken in the same frame, so alpha is already
    // down to 14/15; the 14 frames below bring it to 0.
    Step();
    EXPECT_EQ(Logged("Fade In"), 1);
    EXPECT_FALSE(head->isInsideCollider);
    EXPECT_NEAR(handler->alpha(), 14.0f / 15, 1e-4f);
    Step(14);
    EXPECT_NEAR(handler->alpha(), 0.0f, 1e-5f);
    EXPECT_FALSE(handler->faded);
}

// Three overlaps that must not count: a collider with a Rigidbody, a trigger, and the colliders of
// a second avatar 0.1 m away.
TEST_F(HeadCollisionTest, OnlyFixedSolidSceneryFades) {
    Head();
    auto* box = Box("Moving Box", HeadSphere(), {0.3f, 0.3f, 0.3f});
    box->AddComponent<Rigidbody>()->SetUseGravity(false);
    auto* zone = Solid("Zone", HeadSphere(), {0.5f, 0.5f, 0.5f});
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    HumanoidControl* other = Avatar({0, 0, 0.1f}, false);
    // Longer than the 15 frames of a full fade, so a fade that started late would show as well.
    Step(20);
    ASSERT_TRUE(other->headTarget);
    EXPECT_EQ(Logged("Fade Out"), 0);
    EXPECT_FALSE(head->isInsideCollider);
    EXPECT_EQ(handler->alpha(), 0.0f);
}

TEST_F(HeadCollisionTest, WithoutAFaderOverlapsAreIgnored) {
    struct Case {
        const char* what;
        bool engineHead;
        bool collisionFader;
    };
    for (const Case& c : {Case{"no engine head camera", false, true}, Case{"collisionFader off", true, false}}) {
        SCOPED_TRACE(c.what);
        Head(c.engineHead, c.collisionFader);
        EXPECT_EQ(handler->fadeMaterial, nullptr);
        GameObject* wall = WallAtHead();
        Step(3);
        EXPECT_EQ(Logged("Fade Out"), 0);
        EXPECT_FALSE(head->isInsideCollider);
        // Wall and avatar are removed, and a frame is run, so that the second case starts without
        // the first one's objects.
        Object::DestroyImmediate(wall);
        Object::DestroyImmediate(avatar->gameObject());
        Step();
    }
}

TEST_F(HeadCollisionTest, TwoWallsAreLeftOneAtATime) {
    Head();
    GameObject* first = WallAtHead("First Wall");
    // Thin along x where the first wall is thin along z, so the two cross at the head sphere and
    // both are entered together; still one Fade Out is expected.
    GameObject* second = Solid("Second Wall", HeadSphere(), {0.1f, 1, 1});
    Step(20);
    EXPECT_EQ(Logged("Fade Out"), 1);
    EXPECT_TRUE(handler->faded);
    MoveAway(first);
    Step(5);
    EXPECT_EQ(Logged("Fade In"), 0) << "still inside the second";
    EXPECT_TRUE(head->isInsideCollider);
    EXPECT_EQ(handler->alpha(), 1.0f);
    // Destroyed, not moved: the handler has to notice the end of an overlap whose collider no
    // longer exists, or the view would stay black.
    Object::Destroy(second);
    Step(20);
    EXPECT_EQ(Logged("Fade In"), 1);
    EXPECT_FALSE(head->isInsideCollider);
    EXPECT_EQ(handler->alpha(), 0.0f);
}

TEST_F(HeadCollisionTest, AWithdrawalMidFadeTurnsRoundFromTheAlphaReached) {
    Head();
    GameObject* wall = WallAtHead();
    Step(5);
    EXPECT_NEAR(handler->alpha(), 5.0f / 15, 1e-4f);
    MoveAway(wall);
    Step();
    EXPECT_EQ(Logged("Fade In"), 1);
    EXPECT_NEAR(handler->alpha(), 4.0f / 15, 1e-4f) << "from where it was, at the same rate";
    Step(4);
    EXPECT_NEAR(handler->alpha(), 0.0f, 1e-5f);
    // The fade-out was left with 10 of its 15 frames to go. Running that many more shows that it
    // was dropped and not merely paused.
    Step(10);
    EXPECT_EQ(handler->alpha(), 0.0f) << "the fade-out does not come back";
    EXPECT_FALSE(handler->faded);
}

TEST_F(HeadCollisionTest, AFadeTimeOfZeroFadesAtOnce) {
    Head();
    // Elapsed time over a zero duration has no usable fraction. The exact comparisons below would
    // fail on a NaN as well as on a partial fade.
    handler->fadeTime = 0.0f;
    GameObject* wall = WallAtHead();
    Step();
    EXPECT_EQ(handler->alpha(), 1.0f);
    EXPECT_TRUE(handler->faded);
    MoveAway(wall);
    Step();
    EXPECT_EQ(handler->alpha(), 0.0f);
    EXPECT_FALSE(handler->faded);
}

} // namespace
} // namespace vqtest
