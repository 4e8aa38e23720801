/*
 * Runs tweens through whole application frames with fixed time steps, then reads the transform or
 * the calls that a listener component has counted. The fixture makes two fresh objects per test,
 * one to tween and one carrying the listener. Callbacks are given as method names in TweenArgs, so
 * the listener has to register those names with its type before a tween can reach it. Where the
 * end of a tween matters, the frames add up to more than its duration, so that rounding in the
 * summed steps cannot leave it unfinished.
 */
#include "engine/anim/Tween.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "support/WorldTest.h"

using namespace engine;

namespace {

class Receiver : public Behaviour {
    VQ_TYPE(Receiver, Behaviour)

public:
    static void Register(TypeInfo& type) {
        // The strings are what onComplete and onUpdate are matched against, so they must stay
        // equal to the ones in the tests.
        type.Method("OnTweenComplete", &Receiver::OnTweenComplete);
        type.Method("OnUpdateDistance", &Receiver::OnUpdateDistance);
    }
    void OnTweenComplete() { ++completed; }
    void OnUpdateDistance(float v) { values.push_back(v); }
    int completed = 0;
    std::vector<float> values;
};
VQ_DEFINE_TYPE(Receiver)

class TweenTest : public vqtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        go = GameObject::Create("Mover");
        target = GameObject::Create("Listener");
        receiver = target->AddComponent<Receiver>();
    }
    GameObject* go = nullptr;
    GameObject* target = nullptr;
    Receiver* receiver = nullptr;
};

TEST(EaseTest, EndsAndTheDefault) {
    EXPECT_EQ(kDefaultEase, EaseType::EaseOutExpo);
    for (EaseType e : {EaseType::Linear, EaseType::EaseInQuad, EaseType::EaseOutQuad, EaseType::EaseInOutQuad,
                       EaseType::EaseInExpo, EaseType::EaseOutExpo, EaseType::EaseInOutExpo}) {
        // A plain exponential ease-in starts at 2^-10, about 0.00098, so the start is only held to
        // 1e-3 while the end has to be 1.
        EXPECT_NEAR(Ease(e, 0.0f), 0.0f, 1e-3f);
        EXPECT_FLOAT_EQ(Ease(e, 1.0f), 1.0f);
    }
    EXPECT_NEAR(Ease(EaseType::EaseOutExpo, 0.1f), 0.5f, 1e-6f); // 1 - 2^-1
}

TEST_F(TweenTest, MoveReachesTheEndAndCallsBackByName) {
    TweenArgs args;
    args.name = "CameraMove";
    args.time = 1.0f;
    args.onComplete = "OnTweenComplete";
    args.onCompleteTarget = target;
    Tween::MoveTo(go, {10, 0, 0}, args);
    Application::RunFrame(0.1f);
    EXPECT_NEAR(go->transform()->position().x, 5.0f, 1e-3f); // ease-out-exponential at 10 %
    EXPECT_EQ(receiver->completed, 0);
    // Eleven frames make 1.1 s in all; the extra one also shows that completion is not reported
    // twice.
    Application::RunFrames(10, 0.1f);
    EXPECT_EQ(go->transform()->position(), Vector3(10, 0, 0));
    EXPECT_EQ(receiver->completed, 1);
    EXPECT_EQ(Tween::Count(go), 0);
}

TEST_F(TweenTest, RotateTurnsTheShortWayToLocalAngles) {
    // From 350 to 10 the short way is 20 degrees, so half the time gives 360, read back as 0. The
    // long way round would be at 180 there.
    go->transform()->SetLocalEulerAngles({0, 350, 0});
    TweenArgs args;
    args.ease = EaseType::Linear;
    args.time = 1.0f;
    Tween::RotateTo(go, {0, 10, 0}, args);
    Application::RunFrames(2, 0.25f);
    EXPECT_NEAR(go->transform()->localEulerAngles().y, 0.0f, 1e-3f);
    Application::RunFrames(3, 0.2f);
    EXPECT_NEAR(go->transform()->localEulerAngles().y, 10.0f, 1e-3f);
}

TEST_F(TweenTest, StopByNameLeavesOthersRunning) {
    TweenArgs a;
    a.name = "move";
    a.onComplete = "OnTweenComplete";
    a.onCompleteTarget = target;
    Tween::MoveTo(go, {1, 0, 0}, a);
    TweenArgs b;
    b.name = "turn";
    Tween::RotateTo(go, {0, 90, 0}, b);
    Application::RunFrame(0.1f);
    EXPECT_TRUE(Tween::Stop(go, "move"));
    // The first call removed the only tween of that name, so there is nothing left to stop.
    EXPECT_FALSE(Tween::Stop(go, "move"));
    Application::RunFrames(12, 0.1f);
    // The move had one frame to run and stays where it was stopped; stopping does not count as
    // completing.
    EXPECT_LT(go->transform()->position().x, 1.0f);
    EXPECT_NEAR(go->transform()->localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(receiver->completed, 0);
}

TEST_F(TweenTest, ValueTweenCallsEveryStep) {
    TweenArgs args;
    args.time = 1.0f;
    args.onUpdate = "OnUpdateDistance";
    args.onUpdateTarget = target;
    Tween::ValueTo(go, 2.0f, 4.0f, args);
    Application::RunFrames(5, 0.25f);
    // Five frames are 1.25 s, but the fourth already reaches 1 s, so the fifth must not call
    // again.
    ASSERT_EQ(receiver->values.size(), 4u);
    // The default ease gives 1 - 2^-2.5, about 0.82, at a quarter, hence a value near 3.65.
    EXPECT_GT(receiver->values[0], 3.0f); // eased out: most of the way after a quarter
    EXPECT_FLOAT_EQ(receiver->values.back(), 4.0f);
}

TEST_F(TweenTest, CallbacksGoToTheTweenedObjectUnlessATargetIsNamed) {
    auto* own = go->AddComponent<Receiver>();
    TweenArgs args;
    args.time = 0.5f;
    args.onComplete = "OnTweenComplete";
    args.onUpdate = "OnUpdateDistance";
    Tween::ValueTo(go, 0.0f, 1.0f, args); // no target: the tweened object
    // Reusing args is part of the check: the first tween must keep calling its own object after
    // these fields change.
    args.onCompleteTarget = target;
    args.onUpdateTarget = target;
    Tween::ValueTo(go, 0.0f, 1.0f, args); // its target goes before the end
    Application::RunFrame(0.25f);
    EXPECT_EQ(receiver->values.size(), 1u);
    Object::DestroyImmediate(target);
    Application::RunFrames(3, 0.25f);
    EXPECT_EQ(own->completed, 1); // not 2: a lost target's callbacks are not redirected
    EXPECT_EQ(own->values.size(), 2u);
}

TEST_F(TweenTest, DestroyedObjectEndsItsTweens) {
    TweenArgs args;
    args.onComplete = "OnTweenComplete";
    args.onCompleteTarget = target;
    Tween::MoveTo(go, {1, 1, 1}, args);
    Object::Destroy(go);
    // Two seconds would be enough to finish: in the stop test a tween with the default time ends
    // within 1.3 s.
    Application::RunFrames(20, 0.1f);
    EXPECT_EQ(receiver->completed, 0);
}

} // namespace
