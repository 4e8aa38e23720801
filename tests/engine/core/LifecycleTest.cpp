/*
 * Checks when behaviours get their callbacks and what happens to objects, handles and scenes
 * around them. A recording behaviour appends each callback to one shared list, and tests compare
 * that list with the exact order they expect. Most tests empty the list after setting up, then run
 * a frame or a destroy call and take what was added. Other small behaviours throw, change the
 * component list or destroy their object in the middle of a callback, to show that the engine
 * carries on correctly.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/WorldTest.h"

using namespace engine;

namespace {

// One list for all recorders, so the order between objects can be checked as well as the order
// within one. It outlives the tests and has to be emptied between them.
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// Writes "<object>.<Callback>" for every callback it receives.
class Recorder : public Behaviour {
    VQ_TYPE(Recorder, Behaviour)
public:
    int value = 0;
    // Uses the object's name and not an identity, so recorders on one object write identical
    // entries.
    void Note(const char* what) { Events().push_back(GetName() + "." + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationQuit() override { Note("OnApplicationQuit"); }
};
VQ_DEFINE_TYPE(Recorder)

class Thrower : public Behaviour {
    VQ_TYPE(Thrower, Behaviour)
public:
    // The message must turn up in the log next to the type and callback name.
    void Update() override { throw std::runtime_error("boom"); }
};
VQ_DEFINE_TYPE(Thrower)

// While its object is torn down, removes the component before it or adds new ones.
class Meddler : public Behaviour {
    VQ_TYPE(Meddler, Behaviour)
public:
    bool removeFirst = false;
    int add = 0;
    void OnDisable() override {
        Events().push_back("meddle");
        // Index 0 is the Transform, so index 1 is the component added first. By now its own
        // OnDisable has already run.
        if (removeFirst) Object::DestroyImmediate(gameObject()->components()[1].get());
        // Each new Recorder wakes and is enabled during this call, while the object is still being
        // torn down.
        for (int i = 0; i < add; ++i) gameObject()->AddComponent<Recorder>();
    }
};
VQ_DEFINE_TYPE(Meddler)

// Destroys its own object as soon as it wakes.
class SelfDestroyer : public Behaviour {
    VQ_TYPE(SelfDestroyer, Behaviour)
public:
    // Runs inside AddComponent, so the object is gone before that call can return.
    void Awake() override { Object::DestroyImmediate(gameObject()); }
};
VQ_DEFINE_TYPE(SelfDestroyer)

// No frame callbacks of its own.
class Quiet : public Behaviour {
    VQ_TYPE(Quiet, Behaviour)
};
VQ_DEFINE_TYPE(Quiet)

class LifecycleTest : public vqtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Cleared after the base set-up, so nothing recorded until then reaches the test.
        Events().clear();
    }
    // Returns what was recorded since the last call and empties the list, so each check sees only
    // its own step.
    std::vector<std::string> Take() {
        auto out = Events();
        Events().clear();
        return out;
    }
};

using V = std::vector<std::string>;

TEST_F(LifecycleTest, AddComponentRunsAwakeThenOnEnableDuringTheCall) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable"}));
}

TEST_F(LifecycleTest, FirstFrameStartsBeforeFixedStepAndUpdate) {
    GameObject::Create("a")->AddComponent<Recorder>();
    Take();
    // 0.02 s is enough for one fixed step. The 0.01 s frame below is not, yet it still gets Update
    // and LateUpdate. Start does not come again.
    Application::RunFrame(0.02f);
    EXPECT_EQ(Take(), (V{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    Application::RunFrame(0.01f); // shorter than a fixed step: no FixedUpdate
    EXPECT_EQ(Take(), (V{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivated) {
    auto* go = GameObject::Create("a");
    // Awake waits for the object to become active and not merely for the component to be added.
    // Both callbacks then arrive inside SetActive.
    go->SetActive(false);
    go->AddComponent<Recorder>();
    EXPECT_TRUE(Take().empty());
    go->SetActive(true);
    EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable"}));
    go->SetActive(false);
    EXPECT_EQ(Take(), (V{"a.OnDisable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourAwakesButStartsWhenFirstEnabled) {
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    // Awake and OnEnable already ran in AddComponent. Start is still pending, and a disabled
    // behaviour gets neither it nor any frame callback.
    r->SetEnabled(false);
    Application::RunFrame(0.02f);
    EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    r->SetEnabled(true);
    Application::RunFrame(0.02f);
    // Enabling calls OnEnable at once, and the delayed Start comes in the next frame, still ahead
    // of the fixed step.
    EXPECT_EQ(Take(), (V{"a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyingATreeDisablesAllThenDestroysAllInPreOrder) {
    auto* root = GameObject::Create("root");
    auto* child = GameObject::Create("child");
    auto* grandchild = GameObject::Create("grandchild");
    child->transform()->SetParent(root->transform());
    grandchild->transform()->SetParent(child->transform());
    // Created last but attached to the root, so pre-order puts it after the grandchild: a whole
    // branch is finished before the next one.
    auto* sibling = GameObject::Create("sibling");
    sibling->transform()->SetParent(root->transform());
    for (auto* go : {root, child, grandchild, sibling}) go->AddComponent<Recorder>();
    Take();
    Ref<GameObject> handle(grandchild);
    Object::Destroy(root);
    EXPECT_TRUE(Take().empty()) << "Destroy waits for the end of the frame";
    EXPECT_TRUE(handle);
    // No time passes, so there is no FixedUpdate, but the frame still runs Start, Update and
    // LateUpdate on the doomed tree. The destroy follows at its end, with every OnDisable ahead of
    // the first OnDestroy.
    Application::RunFrame(0.0f);
    EXPECT_EQ(Take(), (V{"root.Start",      "child.Start",      "grandchild.Start",      "sibling.Start",
                         "root.Update",     "child.Update",     "grandchild.Update",     "sibling.Update",
                         "root.LateUpdate", "child.LateUpdate", "grandchild.LateUpdate", "sibling.LateUpdate",
                         "root.OnDisable",  "child.OnDisable",  "grandchild.OnDisable",  "sibling.OnDisable",
                         "root.OnDestroy",  "child.OnDestroy",  "grandchild.OnDestroy",  "sibling.OnDestroy"}));
    EXPECT_FALSE(handle);
    // A handle to a destroyed object compares equal to null as well as testing false.
    EXPECT_EQ(handle, nullptr);
}

TEST_F(LifecycleTest, CallbacksThatChangeTheComponentListDuringDestructionMissNoOne) {
    // Components: Recorder, Meddler, Recorder; the Meddler acts in its OnDisable.
    struct Case {
        const char* name;
        bool removeFirst;
        int add;
        // In the first case the Meddler destroys the first Recorder, which is already disabled and
        // so gets only OnDestroy; the last Recorder then gets both callbacks. In the second the
        // new Recorder wakes at once, the old ones finish, and the new one gets its OnDisable and
        // OnDestroy after them.
        V expected;
    } cases[] = {
        {"the first is destroyed: the last is still disabled",
         true,
         0,
         {"a.OnDisable", "meddle", "a.OnDestroy", "a.OnDisable", "a.OnDestroy"}},
        {"one is added (the list grows): it is disabled and destroyed last",
         false,
         1,
         {"a.OnDisable", "meddle", "a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy", "a.OnDestroy", "a.OnDisable",
          "a.OnDestroy"}},
    };
    for (const auto& c : cases) {
        auto* go = GameObject::Create("a");
        go->AddComponent<Recorder>();
        // Added between the two Recorders, so one has been disabled and one is still waiting when
        // the Meddler acts.
        auto* m = go->AddComponent<Meddler>();
        m->removeFirst = c.removeFirst;
        m->add = c.add;
        go->AddComponent<Recorder>();
        Take();
        Object::DestroyImmediate(go);
        EXPECT_EQ(Take(), c.expected) << c.name;
    }
}

TEST_F(LifecycleTest, DestroyImmediateRunsCallbacksDuringTheCallAndNullsHandles) {
    auto* go = GameObject::Create("a");
    // Handles to the components must turn null too, not only those to the object.
    Ref<Recorder> r = go->AddComponent<Recorder>();
    Ref<Transform> t = go->transform();
    Take();
    Object::DestroyImmediate(go);
    EXPECT_EQ(Take(), (V{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(r);
    EXPECT_FALSE(t);
    EXPECT_EQ(GameObject::Find("a"), nullptr);
}

// Handles made before Destroy, between it and the end of the frame, and after
// it all agree: the object is there until the frame carries the destroy out.
TEST_F(LifecycleTest, HandlesFollowDestroyWheneverTheyAreMade) {
    auto* go = GameObject::Create("a");
    auto* recorder = go->AddComponent<Recorder>();
    auto* transform = go->transform();
    Ref<GameObject> before(go);
    // Only marks the object. Handles made from here to the end of the frame still reach it, just
    // like the one made before.
    Object::Destroy(go);
    Ref<GameObject> during(go);
    Ref<Recorder> component(recorder);
    Ref<Transform> place(transform);
    EXPECT_TRUE(before && during && component && place);
    Application::RunFrame(0.02f);
    EXPECT_FALSE(before);
    EXPECT_FALSE(during);
    EXPECT_FALSE(component);
    EXPECT_FALSE(place);

    // Made after the frame has carried out a destroy, so a handle to a new object must not take
    // over the dead state of an old one.
    auto* other = GameObject::Create("b");
    EXPECT_EQ(Ref<GameObject>(other).get(), other) << "a first handle, made late, reads the object";
}

TEST_F(LifecycleTest, AddComponentWhoseAwakeDestroysItsObjectGivesNull) {
    auto* go = GameObject::Create("doomed");
    // The component died during its own Awake, so the caller gets null and not a pointer to
    // something destroyed.
    EXPECT_EQ(go->AddComponent<SelfDestroyer>(), nullptr);
    EXPECT_EQ(GameObject::Find("doomed"), nullptr);
}

// Objects destroyed in any order go, each when asked, and the others stay:
// the world's list fills a gap with its last object, which must still be
// found there when its turn comes.
TEST_F(LifecycleTest, ObjectsDestroyedInAnyOrderEachGoWhenAsked) {
    std::vector<GameObject*> made;
    std::vector<Ref<GameObject>> refs;
    for (int i = 0; i < 40; ++i) {
        made.push_back(GameObject::Create("o" + std::to_string(i)));
        refs.emplace_back(made.back());
    }
    std::vector<bool> gone(made.size(), false);
    for (int step = 0; step < 40; ++step) {
        // 17 and 40 share no factor, so 40 steps visit each index once, starting 5, 22, 39, 16. No
        // raw pointer is used again after its object is gone.
        const int i = (step * 17 + 5) % 40; // middle, first and last alike
        // Odd steps destroy at once and even steps at the end of the frame, so both ways work on
        // the same list in turn.
        if (step % 2)
            Object::DestroyImmediate(made[i]);
        else
            Object::Destroy(made[i]);
        Application::RunFrame(0.02f);
        gone[i] = true;
        // Checks all 40 handles after each step, which catches a wrong object being removed as
        // well as the right one being kept.
        for (size_t k = 0; k < refs.size(); ++k) ASSERT_EQ(!refs[k], gone[k]) << "object " << k << ", step " << step;
        EXPECT_EQ(GameObject::Find("o" + std::to_string(i)), nullptr);
    }
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    Take();
    Object::DestroyImmediate(r);
    EXPECT_EQ(Take(), (V{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    LogCapture log;
    // An object cannot be without its Transform, so the call is refused with an error and the
    // object stays whole.
    Object::DestroyImmediate(go->transform());
    EXPECT_TRUE(log.Contains(LogType::Error, "Can't destroy the Transform"));
    EXPECT_NE(go->transform(), nullptr);
}

// Behaviours without frame callbacks among those with them, then most of the
// former destroyed (the frame list is compacted and the rest move), then more
// made: each frame every recorder gets each callback once, in creation order.
TEST_F(LifecycleTest, FrameCallbacksReachEveryBehaviourThatHasThemAfterOthersGo) {
    // Makes all the objects before adding any component, and returns them so that a caller can
    // destroy them later.
    auto quiet = [](int count) {
        std::vector<GameObject*> made;
        for (int i = 0; i < count; ++i) made.push_back(GameObject::Create("q"));
        for (GameObject* go : made) go->AddComponent<Quiet>();
        return made;
    };
    std::vector<GameObject*> doomed = quiet(100);
    GameObject::Create("r0")->AddComponent<Recorder>();
    quiet(10);
    GameObject::Create("r1")->AddComponent<Recorder>();
    quiet(10);
    GameObject::Create("r2")->AddComponent<Recorder>();
    // Uses up the pending Start calls, so the next list holds frame callbacks only.
    Application::RunFrame(0.02f);
    Take();
    // Removes 100 of 123 behaviours, all of them ahead of the first recorder, so the recorders'
    // places in the list have to change.
    for (GameObject* go : doomed) Object::DestroyImmediate(go);
    Application::RunFrame(0.02f);
    EXPECT_EQ(Take(), (V{"r0.FixedUpdate", "r1.FixedUpdate", "r2.FixedUpdate", "r0.Update", "r1.Update", "r2.Update",
                         "r0.LateUpdate", "r1.LateUpdate", "r2.LateUpdate"}));
    // Grows the list again after it shrank. The new recorder must come last in each phase, while
    // its Start comes before the fixed step of all.
    quiet(200);
    GameObject::Create("r3")->AddComponent<Recorder>();
    Take();
    Application::RunFrame(0.02f);
    EXPECT_EQ(Take(), (V{"r3.Start", "r0.FixedUpdate", "r1.FixedUpdate", "r2.FixedUpdate", "r3.FixedUpdate",
                         "r0.Update", "r1.Update", "r2.Update", "r3.Update", "r0.LateUpdate", "r1.LateUpdate",
                         "r2.LateUpdate", "r3.LateUpdate"}));
}

// An object's components stay in the order added, however many it holds and
// whichever of them go.
TEST_F(LifecycleTest, ComponentsKeepTheirOrderThroughAdditionsAndRemovals) {
    for (int count : {4, 7, 8, 20}) {
        auto* go = GameObject::Create("a");
        std::vector<Recorder*> added;
        for (int i = 0; i < count; ++i) {
            added.push_back(go->AddComponent<Recorder>());
            added.back()->value = i;
        }
        // Going backwards keeps the lower indices valid while entries are erased. With 7
        // components, indices 6, 3 and 0 go and 1, 2, 4 and 5 stay in that order.
        for (int i = count - 1; i >= 0; i -= 3) { // the last, then every third back to the first
            Object::DestroyImmediate(added[i]);
            added.erase(added.begin() + i);
        }
        std::vector<Component*> expected{go->transform()};
        expected.insert(expected.end(), added.begin(), added.end());
        EXPECT_EQ(go->GetComponents(), expected) << count << " added";
        // A later addition goes to the end and does not fill a place left by a removal.
        Recorder* more = go->AddComponent<Recorder>();
        expected.push_back(more);
        EXPECT_EQ(go->GetComponents(), expected) << count << " added, one more";
        // The next line reads the first element, which is undefined for an empty vector.
        ASSERT_FALSE(added.empty());
        EXPECT_EQ(go->GetComponent<Recorder>(), added.front()) << count << " added";
        Object::DestroyImmediate(go);
    }
}

TEST_F(LifecycleTest, InstantiateCopiesFieldsAndWakesTheCopy) {
    auto* original = GameObject::CreateTemplate("Booth");
    // Value 7 here and 8 on the child show that each copy takes the fields of its own source.
    original->AddComponent<Recorder>()->value = 7;
    auto* child = GameObject::CreateTemplate("Sign");
    child->transform()->SetParent(original->transform());
    child->AddComponent<Recorder>()->value = 8;
    EXPECT_TRUE(Take().empty()) << "templates get no callbacks";
    EXPECT_EQ(GameObject::Find("Booth"), nullptr) << "templates are not in any scene";

    GameObject* copy = Object::Instantiate(original, Vector3(1, 2, 3), Quaternion::identity);
    ASSERT_NE(copy, nullptr);
    // Only the root of the copy gets the suffix. The child is still called Sign.
    EXPECT_EQ(copy->name, "Booth(Clone)");
    EXPECT_EQ(copy->transform()->GetChild(0)->gameObject()->name, "Sign");
    EXPECT_EQ(copy->GetComponent<Recorder>()->value, 7);
    EXPECT_EQ(copy->transform()->GetChild(0)->GetComponent<Recorder>()->value, 8);
    EXPECT_EQ(copy->transform()->position(), Vector3(1, 2, 3));
    // The copy wakes from the top down, and each object gets both Awake and OnEnable before its
    // child gets either.
    EXPECT_EQ(Take(), (V{"Booth(Clone).Awake", "Booth(Clone).OnEnable", "Sign.Awake", "Sign.OnEnable"}));
    EXPECT_EQ(GameObject::Find("Booth(Clone)"), copy);
}

TEST_F(LifecycleTest, SceneLoadAndUnloadCallbacks) {
    // The function builds the scene each time it is loaded. What it creates wakes during the load.
    SceneManager::RegisterScene("LifecycleRoom", [](Scene&) { GameObject::Create("r")->AddComponent<Recorder>(); });
    GameObject::Create("old")->AddComponent<Recorder>();
    Take();
    SceneManager::LoadScene("LifecycleRoom");
    // The old scene is torn down completely before the new one is built, all inside the call.
    EXPECT_EQ(Take(), (V{"old.OnDisable", "old.OnDestroy", "r.Awake", "r.OnEnable"}));
    auto op = SceneManager::LoadSceneAsync("LifecycleRoom", LoadSceneMode::Additive);
    ASSERT_TRUE(op);
    // The asynchronous load has only been requested. Its objects are made when frames run, so
    // nothing is recorded yet.
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, AnExceptionInOneCallbackIsLoggedAndTheFrameGoesOn) {
    GameObject::Create("bad")->AddComponent<Thrower>();
    GameObject::Create("good")->AddComponent<Recorder>();
    Take();
    LogCapture log;
    Application::RunFrame(0.0f);
    EXPECT_TRUE(log.Contains(LogType::Exception, "Thrower.Update: boom"));
    // The thrower is updated first, so a frame that stopped at the exception would leave the good
    // object without its Update.
    EXPECT_EQ(Take(), (V{"good.Start", "good.Update", "good.LateUpdate"}));
}

TEST_F(LifecycleTest, AThrowFromAnyFrameCallbackIsLoggedAndTheFrameGoesOn) {
    // Throws an int, which is not a std::exception, so a handler for that type alone would miss
    // it. Two of the cases below also show that a scene whose building failed is still announced
    // and still completes.
    SceneManager::RegisterScene("ThrowingRoom", [](Scene&) { throw 7; });
    struct Case {
        // Text the log must contain, naming the place where the exception was caught.
        const char* where;
        std::function<void()> arrange;
    } cases[] = {
        {"Frame hook", [] { Application::AddHook(FramePhase::Render, [] { throw 7; }); }},
        {"sceneLoaded",
         [] {
             SceneManager::AddSceneLoaded([](Scene&, LoadSceneMode) { throw std::runtime_error("x"); });
             // Additive, because a single load would destroy the good object whose callbacks are
             // counted.
             SceneManager::LoadSceneAsync("ThrowingRoom", LoadSceneMode::Additive);
         }},
        {"Building scene 'ThrowingRoom'",
         [] { SceneManager::LoadSceneAsync("ThrowingRoom", LoadSceneMode::Additive); }},
        {"Operation completed callback",
         [] {
             SceneManager::LoadSceneAsync("ThrowingRoom", LoadSceneMode::Additive)->OnCompleted([](AsyncOperation&) {
                 throw std::runtime_error("x");
             });
         }},
    };
    for (const auto& c : cases) {
        // Each case starts in a fresh world, so the count covers one good object only.
        World::Reset();
        GameObject::Create("good")->AddComponent<Recorder>();
        c.arrange();
        Take();
        LogCapture log;
        Application::RunFrames(3, 0.0f);
        EXPECT_TRUE(log.Contains(LogType::Exception, c.where)) << c.where;
        // 3 frames with 3 callbacks each would be 9. Start comes only in the first, which takes
        // off 2 and leaves 7. The zero time step keeps FixedUpdate out.
        EXPECT_EQ(Take().size(), 3u * 3u - 2u) << c.where << ": Start once, then Update and LateUpdate every frame";
    }
}

TEST_F(LifecycleTest, ARoutineWhoseConditionThrowsEnds) {
    auto* r = GameObject::Create("a")->AddComponent<Recorder>();
    bool after = false;
    // The flag is a parameter and not a capture: the lambda is a temporary that is gone after this
    // statement, while a coroutine keeps its parameters until it ends.
    Coroutine co = r->StartCoroutine([](bool& flag) -> Routine {
        // The return type must be written out, as a body that only throws would be deduced as void
        // and not bool.
        co_yield WaitUntil([]() -> bool { throw std::runtime_error("unreadable"); });
        flag = true;
    }(after));
    // Opened after the routine is started, so the exception has to come from a check made during
    // the frames.
    LogCapture log;
    Application::RunFrames(2, 0.0f);
    EXPECT_TRUE(log.Contains(LogType::Exception, "Routine condition: unreadable"));
    EXPECT_FALSE(after);
    // The failed condition ends the routine and does not leave it waiting to be checked again in
    // each frame.
    EXPECT_FALSE(co.isRunning());
}

TEST_F(LifecycleTest, QuitIsDeliveredOnce) {
    GameObject::Create("a")->AddComponent<Recorder>();
    Take();
    Application::Quit();
    // The second call finds the application already quitting and delivers nothing more.
    Application::Quit();
    EXPECT_EQ(Take(), (V{"a.OnApplicationQuit"}));
    EXPECT_TRUE(Application::isQuitting());
}

} // namespace

// A target frame rate of 0 runs frames back to back on a fixed 1/60 s step:
// game and real time advance by the step, whatever the wall clock does.
TEST_F(LifecycleTest, RunAtZeroFpsStepsAFixedClock) {
    Application::SetTargetFrameRate(0);
    // Real time need not be zero here, so only the difference is checked.
    const float realStart = Time::realtimeSinceStartup();
    EXPECT_EQ(Application::Run(61), 61);
    // 61 frames give 60 steps, since the first adds no time: 60 x 1/60 s = 1 s. The tolerance
    // allows for float rounding but is far below one step of about 0.0167 s, so one step too many
    // or too few would fail.
    EXPECT_NEAR(Time::time(), 1.0f, 1e-4f);
    EXPECT_NEAR(Time::realtimeSinceStartup() - realStart, 1.0f, 1e-4f);
}
