/*
 * Checks when coroutines started on a component go on, what they can wait for and what ends them.
 * A test starts a routine, drives the world with Application::RunFrame and then looks at a log or
 * a flag the routine wrote. The routines write through references to the test's locals, so those
 * must live as long as the routine may still run. The frame time is passed in by hand, which makes
 * the number of frames a wait takes exact.
 */
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/WorldTest.h"

using namespace engine;

namespace {

// Writes the frame callbacks into the same log the routines can use, so the order of entries shows
// where in the frame a routine step ran.
class Host : public Behaviour {
    VQ_TYPE(Host, Behaviour)
public:
    std::vector<std::string> log;
    void Update() override { log.push_back("Update"); }
    void LateUpdate() override { log.push_back("LateUpdate"); }
    void FixedUpdate() override { log.push_back("FixedUpdate"); }
};
VQ_DEFINE_TYPE(Host)

class RoutineTest : public vqtest::WorldTest {
protected:
    // The frame of zero length gets the component's start out of the way. Clearing the log
    // afterwards lets each test begin with an empty one.
    void SetUp() override {
        WorldTest::SetUp();
        host = GameObject::Create("host")->AddComponent<Host>();
        Application::RunFrame(0.0f); // started
        host->log.clear();
    }
    Host* host = nullptr;
};

// Two yields make three steps: the first runs in the start call and the other two take one frame
// each.
Routine Steps(std::vector<std::string>& log) {
    log.push_back("first");
    co_yield nullptr;
    log.push_back("second");
    co_yield nullptr;
    log.push_back("third");
}

TEST_F(RoutineTest, FirstStepRunsInsideStartAndLaterStepsAfterUpdate) {
    auto c = host->StartCoroutine(Steps(host->log));
    EXPECT_EQ(host->log, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(c.isRunning());
    Application::RunFrame(0.0f);
    // The second step falls between Update and LateUpdate of the frame after the start.
    EXPECT_EQ(host->log, (std::vector<std::string>{"first", "Update", "second", "LateUpdate"}));
    Application::RunFrame(0.0f);
    EXPECT_FALSE(c.isRunning());
}

// The coroutine keeps the reference, not a copy, so the caller's flag has to outlive the wait.
Routine WaitSeconds(float seconds, bool& done) {
    co_yield WaitForSeconds(seconds);
    done = true;
}

TEST_F(RoutineTest, WaitForSecondsUsesGameTime) {
    // Counts how many frames pass before the wait is over. A wait of 0.25 with frames of 0.1 is
    // still short at 0.2 and done at 0.3, hence 3 frames. A wait of 0 still takes one frame.
    struct Case {
        float wait;
        float frame;
        int framesUntilDone;
    } cases[] = {{0.0f, 0.1f, 1}, {0.5f, 0.1f, 5}, {0.25f, 0.1f, 3}, {2.0f, 0.25f, 8}};
    for (const auto& c : cases) {
        bool done = false;
        host->StartCoroutine(WaitSeconds(c.wait, done));
        int frames = 0;
        // The limit of 100 turns a wait that never ends into a failed count instead of a hanging
        // test.
        while (!done && frames < 100) {
            Application::RunFrame(c.frame);
            ++frames;
        }
        EXPECT_EQ(frames, c.framesUntilDone) << "wait " << c.wait << " frame " << c.frame;
    }
}

TEST_F(RoutineTest, TimeScaleStopsGameTimeButNotRealTime) {
    Time::SetTimeScale(0.0f);
    bool game = false, real = false;
    host->StartCoroutine(WaitSeconds(0.1f, game));
    // The flag comes in as a parameter, not as a capture. Parameters are kept in the coroutine's
    // own frame, while captures live in the lambda object, which is gone after this statement
    // although the routine goes on. The other lambda routines here are written the same way.
    host->StartCoroutine([](bool& flag) -> Routine {
        co_yield WaitForSecondsRealtime(0.1f);
        flag = true;
    }(real));
    // Real time moves on by 0.3, well past the 0.1 waited for, while game time stands still at
    // scale 0.
    Application::RunFrames(3, 0.1f);
    EXPECT_FALSE(game);
    EXPECT_TRUE(real);
}

TEST_F(RoutineTest, EndOfFrameAndFixedStepWaits) {
    host->StartCoroutine([](Host* h) -> Routine {
        co_yield WaitForEndOfFrame();
        h->log.push_back("end");
        co_yield WaitForFixedUpdate();
        h->log.push_back("fixed");
    }(host));
    // A frame of 0.02 holds one fixed step. The routine goes on after LateUpdate and then asks for
    // the next fixed step, which comes with the following frame, after FixedUpdate and before
    // Update.
    Application::RunFrame(0.02f);
    EXPECT_EQ(host->log, (std::vector<std::string>{"FixedUpdate", "Update", "LateUpdate", "end"}));
    host->log.clear();
    Application::RunFrame(0.02f);
    EXPECT_EQ(host->log, (std::vector<std::string>{"FixedUpdate", "fixed", "Update", "LateUpdate"}));
}

TEST_F(RoutineTest, WaitUntilAndWhile) {
    int counter = 0;
    bool untilDone = false, whileDone = false;
    host->StartCoroutine([](int& n, bool& flag) -> Routine {
        // The condition reads the counter through a reference, so it sees the increments the test
        // makes between frames.
        co_yield WaitUntil([&n] { return n >= 3; });
        flag = true;
    }(counter, untilDone));
    host->StartCoroutine([](int& n, bool& flag) -> Routine {
        co_yield WaitWhile([&n] { return n < 2; });
        flag = true;
    }(counter, whileDone));
    // After two frames the counter is 2: "while below 2" has ended, but "until at least 3" still
    // holds its routine back.
    for (int i = 0; i < 2; ++i) {
        ++counter;
        Application::RunFrame(0.0f);
    }
    EXPECT_TRUE(whileDone);
    EXPECT_FALSE(untilDone);
    ++counter;
    Application::RunFrame(0.0f);
    EXPECT_TRUE(untilDone);
}

// With 0 frames the loop never yields, so the routine runs from start to end in one go.
Routine Inner(std::vector<std::string>& log, int frames) {
    log.push_back("inner start");
    for (int i = 0; i < frames; ++i) co_yield nullptr;
    log.push_back("inner end");
}

Routine Outer(std::vector<std::string>& log, int frames) {
    log.push_back("outer start");
    co_yield Inner(log, frames);
    log.push_back("outer end");
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndFirst) {
    std::vector<std::string> log;
    host->StartCoroutine(Outer(log, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}))
        << "a nested routine that never waits finishes inside the start call";
    log.clear();
    host->StartCoroutine(Outer(log, 2));
    // The first frame only moves the inner routine from its first yield to its second, so nothing
    // is logged. The second frame ends the inner routine and carries the outer one to its end as
    // well.
    Application::RunFrame(0.0f);
    EXPECT_EQ(log.back(), "inner start");
    Application::RunFrame(0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

// The outer routine's own step goes on after a nested routine that ends at
// once: its next wait holds, and a stop asked for from inside the nested
// routine ends it without its frame being read again.
TEST_F(RoutineTest, NestedRoutineEndingAtOnceLeavesTheOuterStepInCharge) {
    std::vector<std::string> log;
    host->StartCoroutine([](std::vector<std::string>& out) -> Routine {
        co_yield Inner(out, 0);
        out.push_back("after inner");
        co_yield nullptr;
        out.push_back("next frame");
    }(log));
    EXPECT_EQ(log, (std::vector<std::string>{"inner start", "inner end", "after inner"}))
        << "the wait for the next frame was skipped";
    Application::RunFrame(0.0f);
    EXPECT_EQ(log.back(), "next frame");

    Coroutine outer;
    bool resumed = false;
    outer = host->StartCoroutine([](Host* h, Coroutine& self, bool& flag) -> Routine {
        co_yield nullptr; // `self` is set once the start call returns
        co_yield [](Host* h2, Coroutine& s) -> Routine {
            h2->StopCoroutine(s);
            co_return;
        }(h, self);
        flag = true;
    }(host, outer, resumed));
    Application::RunFrame(0.0f); // the nested routine stops the outer one inside the outer's step
    EXPECT_FALSE(outer.isRunning());
    EXPECT_FALSE(resumed);
}

TEST_F(RoutineTest, WaitsForARoutineRunningOnAnotherObject) {
    // Ends by itself, or is stopped with its object: either way the waiter goes on.
    for (bool destroyOther : {false, true}) {
        auto* other = GameObject::Create("other")->AddComponent<Host>();
        Coroutine running = other->StartCoroutine([]() -> Routine { co_yield WaitForSeconds(1.0f); }());
        bool done = false;
        host->StartCoroutine([](Coroutine c, bool& flag) -> Routine {
            co_yield c;
            flag = true;
        }(running, done));
        // Half of the one second has passed, so the waiter must still be held. Seven more frames
        // bring the time to 1.2, beyond the end of the wait; after the object is destroyed a
        // single frame is enough.
        Application::RunFrames(5, 0.1f);
        EXPECT_FALSE(done) << destroyOther;
        if (destroyOther) Object::DestroyImmediate(other->gameObject());
        Application::RunFrames(destroyOther ? 1 : 7, 0.1f);
        EXPECT_TRUE(done) << destroyOther;
        EXPECT_FALSE(running.isRunning()) << destroyOther;
    }
}

TEST_F(RoutineTest, WaitsForAnAsyncOperation) {
    auto op = std::make_shared<AsyncOperation>();
    bool done = false;
    // The shared pointer is taken by value, so the routine holds its own share of the operation
    // while it waits.
    host->StartCoroutine([](std::shared_ptr<AsyncOperation> o, bool& flag) -> Routine {
        co_yield o;
        flag = true;
    }(op, done));
    // Frames alone do not finish the wait; it depends on Complete being called.
    Application::RunFrames(3, 0.0f);
    EXPECT_FALSE(done);
    op->Complete();
    Application::RunFrame(0.0f);
    EXPECT_TRUE(done);
}

// Counts one step inside the start call and one more for each frame, and ends only when something
// stops it.
Routine Forever(int& steps) {
    for (;;) {
        ++steps;
        co_yield nullptr;
    }
}

TEST_F(RoutineTest, StopsWithItsObjectAndOnRequest) {
    struct Case {
        const char* how;
    } cases[] = {{"destroy"}, {"deactivate"}, {"stop one"}, {"stop all"}};
    for (const auto& c : cases) {
        auto* go = GameObject::Create("owner");
        auto* b = go->AddComponent<Host>();
        int steps = 0;
        Coroutine co = b->StartCoroutine(Forever(steps));
        Application::RunFrame(0.0f);
        // One step from the start call and one from the frame. The count must stay at 2 whichever
        // way the routine is stopped.
        ASSERT_EQ(steps, 2);
        std::string how = c.how;
        if (how == "destroy") Object::DestroyImmediate(go);
        if (how == "deactivate") go->SetActive(false);
        if (how == "stop one") b->StopCoroutine(co);
        if (how == "stop all") b->StopAllCoroutines();
        Application::RunFrames(2, 0.0f);
        EXPECT_EQ(steps, 2) << how;
        EXPECT_FALSE(co.isRunning()) << how;
        if (how == "deactivate") {
            go->SetActive(true);
            Application::RunFrame(0.0f);
            EXPECT_EQ(steps, 2) << "a stopped routine does not come back";
        }
    }
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
    auto* go = GameObject::Create("sleeping");
    auto* b = go->AddComponent<Host>();
    go->SetActive(false);
    LogCapture log;
    int steps = 0;
    Coroutine co = b->StartCoroutine(Forever(steps));
    EXPECT_FALSE(co);
    // The start is refused before the body runs at all, so not even the first step is counted.
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(log.Contains(LogType::Error, "inactive"));
}

TEST_F(RoutineTest, ARoutineMayDestroyItsOwnObject) {
    auto* go = GameObject::Create("self");
    auto* b = go->AddComponent<Host>();
    bool after = false;
    b->StartCoroutine([](GameObject* g, bool& flag) -> Routine {
        co_yield nullptr;
        // The step that destroys the object still runs on to its next yield. After that the
        // routine is not resumed, so the flag stays false.
        Object::DestroyImmediate(g);
        co_yield nullptr;
        flag = true;
    }(go, after));
    Application::RunFrames(3, 0.0f);
    EXPECT_FALSE(after);
    EXPECT_EQ(GameObject::Find("self"), nullptr);
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutine) {
    LogCapture log;
    int steps = 0;
    host->StartCoroutine([]() -> Routine {
        co_yield nullptr;
        throw std::runtime_error("bad step");
    }());
    host->StartCoroutine(Forever(steps));
    Application::RunFrames(2, 0.0f);
    EXPECT_TRUE(log.Contains(LogType::Exception, "bad step"));
    // One step at the start and one in each of the two frames. The exception is thrown in the
    // first of them by a routine started earlier, and this one loses no step to it.
    EXPECT_EQ(steps, 3);
}

} // namespace
