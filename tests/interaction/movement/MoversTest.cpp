/*
 * Moves objects by dash, walk, turn and teleport and checks where they end and how many frames
 * they take. A test makes an object that carries a behaviour, starts a movement coroutine on it or
 * lets MoveTo do so, and then runs frames by hand, since a dash or walk advances only as frames
 * pass. The frame length is fixed by the fixture, so a count of frames stands for a time. End
 * positions after a dash or walk are compared exactly: the object must be on its target, not
 * merely near it.
 */
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "interaction/InteractionLibrary.h"
#include "interaction/movement/TransformMovements.h"
#include "interaction/movement/TransformTransport.h"
#include "interaction/movement/Transport.h"
#include "interaction/movement/Transportation.h"
#include "support/WorldTest.h"

namespace vqtest {
namespace {

using namespace engine;
using Kardel::MovementType;
using Kardel::TransformMovements;
using Kardel::TransformTransport;
using Kardel::Transport;

class Host : public Behaviour {};

// Seconds per frame: 100 frames make one second, and a duration divided by this gives the frames
// it needs.
constexpr float kFrame = 0.01f;

class MoversTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Time::SetFixedDeltaTime(kFrame);
        Application::RunFrame(kFrame); // the frame time is known from here on
    }
    static GameObject* Mover(const Vector3& at = Vector3::zero) {
        GameObject* go = GameObject::Create("Mover");
        go->transform()->SetPosition(at);
        go->AddComponent<Host>();
        return go;
    }
    // Frames until the routine has ended (at most `limit`).
    static int FramesUntilDone(const Coroutine& c, int limit, float dt = kFrame) {
        // A routine that has already ended gives 0. One still running at the limit gives the
        // limit, so a caller must also test isRunning or bound the count to tell an end from a
        // hang.
        int frames = 0;
        while (c.isRunning() && frames < limit) {
            Application::RunFrame(dt);
            ++frames;
        }
        return frames;
    }
};

struct DashCase {
    const char* name;
    Vector3 target;
    float lerpTime; // s
};

class DashTest : public MoversTest, public ::testing::WithParamInterface<DashCase> {};

// The duration is measured to the point half a metre short of the target.
TEST_P(DashTest, TakesItsDurationAndEndsExactlyOnTarget) {
    const DashCase& c = GetParam();
    GameObject* go = Mover();
    Coroutine dash =
        go->GetComponent<Host>()->StartCoroutine(TransformMovements::DashCoroutine(*go->transform(), c.target));
    EXPECT_NEAR(TransformMovements::lerpTime(), c.lerpTime, 1e-5f);
    // Rounded, since a quotient of floats such as 0.03 / 0.01 may come out just under 3 and a
    // plain cast would lose a frame.
    const int expected = static_cast<int>(std::lround(c.lerpTime / kFrame));
    const int frames = FramesUntilDone(dash, 100);
    EXPECT_GE(frames, expected);
    EXPECT_LE(frames, expected + 1);
    EXPECT_EQ(go->transform()->position().x, c.target.x);
    EXPECT_EQ(go->transform()->position().y, c.target.y);
    EXPECT_EQ(go->transform()->position().z, c.target.z);
}

// The times fit 0.02 s per metre with a ceiling of 0.1 s. For (2, 0, 0.5) the point half a metre
// short in z is (2, 0, 0), so 2 m give 0.04 s; (0, 0, 2) leaves 1.5 m and 0.03 s; 20 m would give
// 0.4 s and is held at 0.1. A dash to its own place still measures the half metre, hence 0.01 s.
INSTANTIATE_TEST_SUITE_P(Distances, DashTest,
                         ::testing::Values(DashCase{"TwoMetres", {2.0f, 0.0f, 0.5f}, 0.04f},
                                           DashCase{"TwentyMetres", {20.0f, 0.0f, 0.5f}, 0.1f},
                                           DashCase{"TwoMetresAhead", {0.0f, 0.0f, 2.0f}, 0.03f},
                                           DashCase{"OwnPlace", {0.0f, 0.0f, 0.0f}, 0.01f}),
                         [](const auto& info) { return std::string(info.param.name); });

// lerpTime is shared by all dashes and holds the duration of the last one started, so a dash under
// way must not go on reading it. Here 0.1 s is followed by 0.01 s.
TEST_F(MoversTest, ASecondDashLeavesTheFirstItsOwnDuration) {
    GameObject* first = Mover();
    Coroutine long_ = first->GetComponent<Host>()->StartCoroutine(
        TransformMovements::DashCoroutine(*first->transform(), {20.0f, 0.0f, 0.5f}));
    Application::RunFrames(2, kFrame);
    GameObject* second = Mover({5.0f, 0.0f, 0.0f});
    Coroutine short_ = second->GetComponent<Host>()->StartCoroutine(
        TransformMovements::DashCoroutine(*second->transform(), {5.0f, 0.0f, 0.0f}));
    EXPECT_NEAR(TransformMovements::lerpTime(), 0.01f, 1e-6f); // the last dash's
    Application::RunFrame(kFrame);
    EXPECT_FALSE(short_.isRunning());
    EXPECT_TRUE(long_.isRunning());
    // Three of ten frames have run, about 6 m of 20. Had the first dash taken over the 0.01 s, it
    // would be at 20 by now.
    EXPECT_LT(first->transform()->position().x, 19.0f); // still at a tenth of a second's pace
    EXPECT_LE(FramesUntilDone(long_, 100), 9);
    EXPECT_EQ(first->transform()->position(), (Vector3{20.0f, 0.0f, 0.5f}));
}

TEST_F(MoversTest, TurnByZeroLeavesTheRotationAndNinetyFacesRight) {
    GameObject* go = Mover();
    const Quaternion tilted = Quaternion::Euler(10.0f, 20.0f, 30.0f);
    go->transform()->SetRotation(tilted);
    TransformMovements::Turn(*go->transform(), 0.0f);
    EXPECT_EQ(go->transform()->rotation().x, tilted.x);
    EXPECT_EQ(go->transform()->rotation().w, tilted.w);
    go->transform()->SetRotation(Quaternion::identity);
    TransformMovements::Turn(*go->transform(), 90.0f);
    EXPECT_NEAR(Vector3::Distance(go->transform()->forward(), Vector3::right), 0.0f, 1e-5f);
}

TEST_F(MoversTest, AWalkTurnsFirstThenWalksOntoItsTarget) {
    GameObject* go = Mover();
    go->transform()->SetRotation(Quaternion::Euler(0.0f, -90.0f, 0.0f)); // facing left, target ahead
    const Vector3 target{0.0f, 0.0f, 3.0f};
    Coroutine walk = go->GetComponent<Host>()->StartCoroutine(Transport::WalkCoroutine(*go->transform(), target, 1.0f));
    // At 60 degrees a second this covers 60 of the 90 degrees, so a change of position would show
    // that walking had not waited.
    Application::RunFrames(100, kFrame); // 1 s of a 1.5 s quarter turn
    EXPECT_EQ(go->transform()->position(), Vector3::zero);
    const int frames = FramesUntilDone(walk, 1000);
    EXPECT_FALSE(walk.isRunning());
    // 1.5 s of turning and 3 m at 1 m/s make 4.5 s, or 450 frames, with 10 to spare either way.
    EXPECT_NEAR((100 + frames) * kFrame, 1.5f + 3.0f, 0.1f);
    EXPECT_EQ(go->transform()->position(), target);
}

// With frames of 0.1 s the walk steps over the 3 cm arrival distance; it
// ends once the target is behind it instead of walking on for ever.
TEST_F(MoversTest, AWalkThatStepsPastItsTargetEnds) {
    GameObject* go = Mover();
    // Steps are 0.1 m, so the walk stands at 3.0 and then at 3.1: 5 cm before the target and 5 cm
    // behind it, not within 3 cm.
    const Vector3 target{0.0f, 0.0f, 3.05f};
    Coroutine walk = go->GetComponent<Host>()->StartCoroutine(Transport::WalkCoroutine(*go->transform(), target, 1.0f));
    FramesUntilDone(walk, 200, 0.1f);
    EXPECT_FALSE(walk.isRunning());
    EXPECT_EQ(go->transform()->position(), target);
}

// The turn stops up to one step's allowance short (0.6 degrees here), so a
// long walk passes 5 cm beside its target; it ends there, on the target.
TEST_F(MoversTest, AWalkPassingBesideItsTargetEnds) {
    GameObject* go = Mover();
    const Vector3 target{0.0f, 0.0f, 5.0f};
    // One step of 0.6 degrees leaves 0.59, which is within the allowance and ends the turn. Over 5
    // m that error puts the path about 5.1 cm to the side, outside the arrival distance.
    go->transform()->SetRotation(Quaternion::Euler(0.0f, 1.19f, 0.0f));
    Coroutine walk = go->GetComponent<Host>()->StartCoroutine(Transport::WalkCoroutine(*go->transform(), target, 1.0f));
    const int frames = FramesUntilDone(walk, 1000);
    EXPECT_FALSE(walk.isRunning());
    EXPECT_LT(frames * kFrame, 5.5f);
    EXPECT_EQ(go->transform()->position(), target);
}

// A first frame, or paused time, gives the turn no time: it turns at the next step instead of being skipped.
TEST_F(MoversTest, AWalkStartedAtAStepOfNoTimeStillTurnsFirst) {
    GameObject* go = Mover();
    const Vector3 behind{0.0f, 0.0f, -3.0f};
    Application::RunFrame(0.0f);
    TransformTransport::MoveTo(*go->transform(), behind, MovementType::Walk);
    Application::RunFrame(0.0f);
    Application::RunFrames(3, kFrame);
    EXPECT_EQ(go->transform()->position(), Vector3::zero) << "still turning, not on target";
    // Three steps of 0.6 degrees make 1.8, whose cosine is about 0.9995; an untouched rotation
    // would give 1.
    EXPECT_LT(go->transform()->forward().z, 1.0f - 1e-4f) << "the turn has begun";
    Application::RunFrames(300, kFrame); // 3 s for the half turn
    Application::RunFrames(400, kFrame);
    EXPECT_EQ(go->transform()->position(), behind);
    EXPECT_LT(go->transform()->forward().z, -0.99f);
}

// Walk and Dash need a behaviour to run their coroutine and only log without one. Teleport sets
// the position at once and so works on the bare object.
TEST_F(MoversTest, MoveToWithoutAHostLogsAndLeavesTheObject) {
    GameObject* bare = GameObject::Create("Crate");
    LogCapture log;
    TransformTransport::MoveTo(*bare->transform(), {1.0f, 0.0f, 0.0f}, MovementType::Walk);
    TransformTransport::MoveTo(*bare->transform(), {1.0f, 0.0f, 0.0f}, MovementType::Dash);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "Walk is not possible because no behaviour component was found on transform Crate"));
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "Dash is not possible because no behaviour component was found on transform Crate"));
    Application::RunFrames(20, kFrame);
    EXPECT_EQ(bare->transform()->position(), Vector3::zero);
    TransformTransport::MoveTo(*bare->transform(), {1.0f, 0.0f, 0.0f}, MovementType::Teleport);
    EXPECT_EQ(bare->transform()->position(), (Vector3{1.0f, 0.0f, 0.0f}));
}

TEST_F(MoversTest, MoveToDashesOnTheObjectsFirstBehaviour) {
    GameObject* go = Mover();
    TransformTransport::MoveTo(*go->transform(), {0.0f, 0.0f, 2.0f}, MovementType::Dash);
    Application::RunFrames(5, kFrame);
    EXPECT_EQ(go->transform()->position(), (Vector3{0.0f, 0.0f, 2.0f}));
}

TEST_F(MoversTest, TransportationTeleportGoesOneMetreAheadWhateverItsSpeeds) {
    GameObject* go = GameObject::Create("Cart");
    go->transform()->SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    auto* cart = go->AddComponent<Kardel::Transportation>();
    cart->forwardSpeed = 7.0f;
    cart->Teleport();
    EXPECT_NEAR(Vector3::Distance(go->transform()->position(), Vector3::right), 0.0f, 1e-5f);
}

TEST_F(MoversTest, TheLibraryFillsTheAvatarsMovementHook) {
    Kardel::InteractionLibrary::Install();
    ITransformMovements* movements = TransformMovementsService::Get();
    ASSERT_NE(movements, nullptr);
    GameObject* go = Mover();
    // Started through the interface alone. The way measured is about 3.04 m, or 0.06 s, well
    // inside the ten frames below.
    go->GetComponent<Host>()->StartCoroutine(movements->DashCoroutine(*go->transform(), {3.0f, 0.0f, 0.0f}));
    Application::RunFrames(10, kFrame);
    EXPECT_EQ(go->transform()->position(), (Vector3{3.0f, 0.0f, 0.0f}));
}

} // namespace
} // namespace vqtest
