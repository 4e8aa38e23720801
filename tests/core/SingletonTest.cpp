/*
 * Pins down how two kinds of global manager are found. IxoSingleton types search the scene, keep
 * the first instance, create one on demand and refuse to do so after one was destroyed, until a
 * manager of some type wakes; FunctionDelayer hands out the last one created and makes none
 * itself. The delayer tests then count callbacks across hand-stepped frames. Because the singleton
 * state is static and outlives a test, the world reset has to clear it between cases.
 */
#include <gtest/gtest.h>

#include "core/FunctionDelayer.h"
#include "core/IxoSingleton.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "support/WorldTest.h"

namespace {

// Empty types are enough, since the base supplies Instance(); two of them are needed to show that
// the quitting state is shared between types.
class SampleManager : public IxoSingleton<SampleManager> {
    VQ_TYPE(SampleManager, IxoSingleton<SampleManager>)
};
class OtherManager : public IxoSingleton<OtherManager> {
    VQ_TYPE(OtherManager, IxoSingleton<OtherManager>)
};
VQ_DEFINE_TYPE(SampleManager)
VQ_DEFINE_TYPE(OtherManager)

using SingletonTest = vqtest::WorldTest;

TEST_F(SingletonTest, TwoInstancesLogTheErrorAndReturnTheFirst) {
    auto* first = engine::GameObject::Create("A")->AddComponent<SampleManager>();
    engine::GameObject::Create("B")->AddComponent<SampleManager>();
    // The capture opens after both objects exist, so the error it holds comes from the lookup and
    // not from their creation.
    engine::LogCapture log;
    EXPECT_EQ(SampleManager::Instance(), first);
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                             "Reopening the scene might fix it."));
    // Stored now: no second search, no second error.
    log.Clear();
    EXPECT_EQ(SampleManager::Instance(), first);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(SingletonTest, CreatesOnDemandAndSurvivesASceneLoad) {
    engine::SceneManager::RegisterScene("SingletonTestEmpty", [](engine::Scene&) {});
    engine::LogCapture log;
    SampleManager* made = SampleManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name, "(singleton) SampleManager");
    EXPECT_TRUE(log.Contains(engine::LogType::Log,
                             "[Singleton] An instance of SampleManager is needed in the scene, so '(singleton) "
                             "SampleManager (GameObject)' was created with DontDestroyOnLoad."));
    // A raw pointer would stay non-null after its object was gone; the Ref is there to tell
    // whether the object survived the load.
    engine::Ref<SampleManager> kept(made);
    engine::SceneManager::LoadScene("SingletonTestEmpty");
    engine::Application::RunFrame(0.02f);
    EXPECT_TRUE(kept);
    EXPECT_EQ(SampleManager::Instance(), made);
}

TEST_F(SingletonTest, TeardownWarnsAndMakesNothingUntilAnyManagerWakes) {
    auto* go = engine::GameObject::Create("M");
    go->AddComponent<SampleManager>();
    // Destroying the one instance is what the singleton takes for the application quitting.
    engine::Object::DestroyImmediate(go);
    {
        engine::LogCapture log;
        EXPECT_EQ(SampleManager::Instance(), nullptr);
        EXPECT_TRUE(log.Contains(engine::LogType::Warning,
                                 "[Singleton] Instance 'SampleManager' already destroyed on application quit. Won't "
                                 "create again - returning null."));
        EXPECT_EQ(engine::GameObject::Find("(singleton) SampleManager"), nullptr);
    }
    // Another type's creation makes every type usable again.
    engine::GameObject::Create("O")->AddComponent<OtherManager>();
    SampleManager* made = SampleManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name, "(singleton) SampleManager");
}

TEST_F(SingletonTest, EachTestStartsWithFreshState) {
    // Destroyed in the previous world by the reset; flags must be clear now.
    EXPECT_TRUE(singletonUtil::isApplicationLive);
    EXPECT_FALSE(SampleManager::ApplicationIsQuitting());
}

using DelayerTest = vqtest::WorldTest;

TEST_F(DelayerTest, NoDelayerIsNull) { EXPECT_EQ(FunctionDelayer::Instance(), nullptr); }

// The opposite of IxoSingleton, where the first of two instances is kept.
TEST_F(DelayerTest, LastCreatedWins) {
    engine::GameObject::Create("D1")->AddComponent<FunctionDelayer>();
    auto* second = engine::GameObject::Create("D2")->AddComponent<FunctionDelayer>();
    EXPECT_EQ(FunctionDelayer::Instance(), second);
}

TEST_F(DelayerTest, UntilRunsInsideTheCallWhenTheConditionIsAlreadyFalse) {
    auto* delayer = engine::GameObject::Create("D")->AddComponent<FunctionDelayer>();
    int runs = 0;
    delayer->DelayFunctionUntil([&] { ++runs; }, [] { return false; });
    EXPECT_EQ(runs, 1);
}

TEST_F(DelayerTest, UntilTestsOncePerFrameUntilTheDelayerIsDestroyed) {
    auto* go = engine::GameObject::Create("D");
    auto* delayer = go->AddComponent<FunctionDelayer>();
    int tests = 0, runs = 0;
    delayer->DelayFunctionUntil([&] { ++runs; }, [&] { return ++tests, true; });
    engine::Application::RunFrames(3, 0.02f);
    // One test inside the call and one in each of the three frames makes four.
    EXPECT_EQ(tests, 4);
    engine::Object::DestroyImmediate(go);
    engine::Application::RunFrames(3, 0.02f);
    EXPECT_EQ(tests, 4);
    EXPECT_EQ(runs, 0);
}

TEST_F(DelayerTest, DelayOfZeroRunsNextFrameAndSecondsAreGameTime) {
    auto* delayer = engine::GameObject::Create("D")->AddComponent<FunctionDelayer>();
    int zero = 0, half = 0;
    delayer->DelayFunction([&] { ++zero; }, 0.0f);
    delayer->DelayFunction([&] { ++half; }, 0.5f);
    EXPECT_EQ(zero, 0);
    engine::Application::RunFrame(0.1f);
    EXPECT_EQ(zero, 1);
    // Game time is now 0.1; three frames bring it to 0.4, short of 0.5, and two more to 0.6. Going
    // past 0.5 instead of landing on it keeps the check free of rounding in the sum.
    engine::Application::RunFrames(3, 0.1f);
    EXPECT_EQ(half, 0);
    engine::Application::RunFrames(2, 0.1f);
    EXPECT_EQ(half, 1);
    EXPECT_EQ(zero, 1);
}

} // namespace
