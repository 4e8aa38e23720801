/*
 * Checks when an event handler runs its call, and with which argument, as values are pushed into
 * it one after another. A recorder component on a target object notes each call as text, and the
 * table of cases expects one list of such texts per push. The tests after the table deal with
 * whole lists of handlers, with replacing a handler's method and with when a handler counts as
 * dead.
 */
#include "avatar/events/EventHandlers.h"

#include <functional>
#include <gtest/gtest.h>

#include "EventsFixture.h"
#include "engine/core/Debug.h"

namespace vqtest {
namespace {

using namespace Kardel;
using engine::GameObject;
using engine::Vector3;
using Type = EventHandler::Type;
using PT = FunctionCall::ParameterType;

class EventTest : public WorldTest {
public:
    void SetUp() override {
        WorldTest::SetUp();
        target = GameObject::Create("Target");
        recorder = target->AddComponent<Recorder>();
    }
    // A call of Recorder/<method> with a first parameter of that kind.
    void Bind(EventHandler& e, PT type, bool fromEvent = true, const char* method = "Recorder/Value") {
        e.functionCall.targetGameObject = target;
        e.functionCall.methodName = method;
        auto& p = e.functionCall.AddParameter();
        p.type = type;
        // From the event, the call receives the pushed value turned into the parameter's kind;
        // otherwise it receives the constant stored in the parameter.
        p.fromEvent = fromEvent;
    }
    GameObject* target = nullptr;
    Recorder* recorder = nullptr;
};

TEST_F(EventTest, EmptyListsReadNothingAndPushIntoNothing) {
    BoolEventHandlers b;
    IntEventHandlers i;
    FloatEventHandlers f;
    Vector3EventList v;
    GameObjectEventHandlers g;
    EXPECT_FALSE(b.value());
    EXPECT_EQ(i.value(), 0);
    EXPECT_EQ(f.value(), 0.0f);
    EXPECT_EQ(v.value(), Vector3::zero);
    EXPECT_EQ(g.value(), nullptr);
    // A push into an empty list must not make an event to hold the value, as the last line checks
    // for the bool list.
    b.SetValue(true);
    i.SetValue(3);
    f.SetValue(1);
    v.SetValue({1, 2, 3});
    g.SetValue(target);
    EXPECT_TRUE(b.events.empty());
}

// One push sequence into one event, against the calls it runs (one row per push).
struct PushCase {
    const char* name;
    // Event types differ from row to row, so each row makes its own event, binds it and returns
    // what its pushes collected. Further checks on the event's fields can go inside.
    std::function<std::vector<std::vector<std::string>>(EventTest&, Recorder&)> run;
    std::vector<std::vector<std::string>> expected;
};

// Runs each push and collects the calls that push made.
template <class E, class V>
std::vector<std::vector<std::string>> Pushes(E& e, Recorder& r, std::vector<V> values) {
    std::vector<std::vector<std::string>> out;
    // The elements of a std::vector<bool> are proxies, not bools. The const reference binds to a
    // bool made from the proxy, which a plain reference could not do.
    for (const V& v : values) {
        r.calls.clear();
        e.SetValue(v);
        out.push_back(r.calls);
    }
    return out;
}

class PushTable : public EventTest, public ::testing::WithParamInterface<PushCase> {};

// The rows hold only functions and expected texts. Events and objects are made when a test calls
// `run`, after SetUp has made the target.
const std::vector<PushCase> kPushCases = {
    {"BoolInverseRunsOnStartWhenFalseFollowsTrue",
     [](EventTest& t, Recorder& r) {
         // Inverted, the pushes read false, true, true: the start falls on the second, the call
         // receives the inverted value, and the third is no new start.
         BoolEvent e(Type::OnStart);
         e.boolInverse = true;
         t.Bind(e, PT::Bool);
         return Pushes(e, r, std::vector<bool>{true, false, false});
     },
     {{}, {"bool true"}, {}}},
    {"IntWithZeroBoundsStartsAtTheSecondPush",
     [](EventTest& t, Recorder& r) {
         IntEventHandler e(Type::OnStart);
         t.Bind(e, PT::Int);
         // The pushes are split in two so that the fields can be checked in between. The event
         // keeps its state from one call of the helper to the next.
         auto out = Pushes(e, r, std::vector<int>{5});
         EXPECT_EQ(e._intValue, 0);
         EXPECT_EQ(e._floatValue, 5.0f);
         auto second = Pushes(e, r, std::vector<int>{0});
         out.push_back(second.front());
         return out;
     },
     {{}, {"int 0"}}},
    {"IntOnChangeRunsAtEveryPush",
     [](EventTest& t, Recorder& r) {
         // An int event takes a repeated 3 as a change, whereas the bool and object events in this
         // table run nothing at a repeat.
         IntEventHandler e;
         e.maxValue = 10;
         t.Bind(e, PT::Int);
         return Pushes(e, r, std::vector<int>{3, 3});
     },
     {{"int 3"}, {"int 3"}}},
    {"FloatOnStartAtTheLowValue",
     [](EventTest& t, Recorder& r) {
         // A float event turns active at a low value and inactive at a high one, and keeps its
         // state in the band between. Here 0.05 starts it, 0.5 holds it and 0.95 ends it.
         FloatEvent e(Type::OnStart);
         t.Bind(e, PT::Float);
         return Pushes(e, r, std::vector<float>{0.5f, 0.05f, 0.5f, 0.95f});
     },
     {{}, {"float 0.05"}, {}, {}}},
    {"FloatOnEndFirstPushInactiveAndAboveTheHighValue",
     [](EventTest& t, Recorder& r) {
         // The first push leaves the event inactive and runs the OnEnd call, though nothing was
         // active before. The later call at 0.95 is the end of the activity begun at 0.05.
         FloatEvent e(Type::OnEnd);
         t.Bind(e, PT::Float);
         return Pushes(e, r, std::vector<float>{0.5f, 0.05f, 0.5f, 0.95f});
     },
     {{"float 0.5"}, {}, {}, {"float 0.95"}}},
    {"FloatWhileActiveHoldsThroughTheBand",
     [](EventTest& t, Recorder& r) {
         FloatEvent e(Type::WhileActive);
         t.Bind(e, PT::Float);
         return Pushes(e, r, std::vector<float>{0.5f, 0.05f, 0.5f, 0.95f});
     },
     {{}, {"float 0.05"}, {"float 0.5"}, {}}},
    {"FloatInverseHeldInTheBandStaysPut",
     [](EventTest& t, Recorder& r) {
         // Inverted, a low value reads false and a high one true. The first push in the band
         // counts as a change to false; after that the band keeps the side reached last, so 0.5
         // runs nothing whether it follows 0.95 or 0.05.
         FloatEvent e(Type::OnChange);
         e.boolInverse = true;
         t.Bind(e, PT::Bool);
         return Pushes(e, r, std::vector<float>{0.5f, 0.5f, 0.95f, 0.5f, 0.05f, 0.5f});
     },
     {{"bool false"}, {}, {"bool true"}, {}, {"bool false"}, {}}},
    {"FloatNaNTruncatesToZero",
     [](EventTest& t, Recorder& r) {
         // A plain cast of NaN or 3e10 to int is undefined, so the conversion has to settle both:
         // NaN becomes 0 and the too large value the greatest int.
         FloatEvent e(Type::Continuous);
         t.Bind(e, PT::Int);
         auto out = Pushes(e, r, std::vector<float>{NAN, 3e10f});
         return out;
     },
     {{"int 0"}, {"int 2147483647"}}},
    {"SceneObjectTwiceThenNoneThenDestroyed",
     [](EventTest& t, Recorder& r) {
         GameObjectEvent e; // OnChange
         t.Bind(e, PT::GameObject);
         GameObject* a = GameObject::Create("A");
         auto out = Pushes(e, r, std::vector<GameObject*>{a, a});
         EXPECT_FALSE(e.boolChanged || e.objectChanged) << "nothing changed at the repeat";
         // Joined one by one, the results of the separate helper calls still make one row per
         // push, as the expected lists need.
         for (auto& calls : Pushes(e, r, std::vector<GameObject*>{nullptr, a})) out.push_back(calls);
         // A destroyed object counts as none, the same as the stored one now reads.
         engine::Object::Destroy(a);
         for (auto& calls : Pushes(e, r, std::vector<GameObject*>{a})) out.push_back(calls);
         EXPECT_FALSE(e.boolValue());
         EXPECT_EQ(e.value(), nullptr);
         return out;
     },
     {{"object A"}, {}, {"object none"}, {"object A"}, {}}},
    {"SceneObjectOnEndWhenNoneFollows",
     [](EventTest& t, Recorder& r) {
         GameObjectEvent e(Type::OnEnd);
         t.Bind(e, PT::GameObject);
         GameObject* a = GameObject::Create("A");
         return Pushes(e, r, std::vector<GameObject*>{a, a, nullptr});
     },
     {{}, {}, {"object none"}}},
    {"Vector3OnStartAtEachNewNonZeroVector",
     [](EventTest& t, Recorder& r) {
         // A different vector starts the event again without a zero vector in between; a repeat or
         // the zero vector starts nothing.
         Vector3Event e(Type::OnStart);
         t.Bind(e, PT::Vector3);
         return Pushes(e, r, std::vector<Vector3>{{1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}});
     },
     {{"vector 1 0 0"}, {}, {"vector 0 1 0"}, {}}},
    {"Vector3OtherFormsAreInactiveAndChangedForEver",
     [](EventTest& t, Recorder& r) {
         // For OnEnd the event is never active and always changed, so the same vector runs the
         // call at both pushes.
         Vector3Event e(Type::OnEnd);
         t.Bind(e, PT::Void, false, "Recorder/Ping");
         return Pushes(e, r, std::vector<Vector3>{{1, 0, 0}, {1, 0, 0}});
     },
     {{"Ping"}, {"Ping"}}},
    {"TwentyOneCharacterNameIsAnOrdinaryLookup",
     [](EventTest& t, Recorder& r) {
         // The name has 20 letters and a slash with nothing after it. It is looked up like other
         // names, and the push goes through with no recorded call.
         t.target->AddComponent<AnimatorParameters>();
         BoolEvent e(Type::Continuous);
         t.Bind(e, PT::Void, false, "SetAnimatorParameter/");
         return Pushes(e, r, std::vector<bool>{true});
     },
     {{}}},
    {"StringParameterRunsItsConstant",
     [](EventTest& t, Recorder& r) {
         BoolEvent e(Type::OnStart);
         t.Bind(e, PT::String, false);
         // The text must reach the recorder unchanged, quotes and braces included. Being OnStart,
         // the second true runs nothing.
         e.functionCall.parameters[0].stringConstant = "{\"ViewMode\":1}";
         return Pushes(e, r, std::vector<bool>{true, true});
     },
     {{"text {\"ViewMode\":1}"}, {}}},
    {"BoolEventOnChangeOfTheFloatFormFollowsThePressState",
     [](EventTest& t, Recorder& r) {
         // The bool reaches the float parameter as 1 or 0, and the repeated true is no change.
         BoolEvent e(Type::OnChange);
         t.Bind(e, PT::Float);
         return Pushes(e, r, std::vector<bool>{true, true, false});
     },
     {{"float 1"}, {}, {"float 0"}}},
};

TEST_P(PushTable, CallsRunPerPush) { EXPECT_EQ(GetParam().run(*this, *recorder), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Table, PushTable, ::testing::ValuesIn(kPushCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventTest, ListPushesInOrderAndAThrowingCallEndsThePush) {
    IntEventHandlers list;
    for (const char* method : {"Recorder/Ping", "Recorder/Throw", "Recorder/Ping"}) {
        auto e = std::make_shared<IntEventHandler>();
        Bind(*e, PT::Void, false, method);
        list.events.push_back(e);
    }
    engine::LogCapture log;
    // The exception does not leave SetValue: it is caught and logged under the name of the call.
    list.SetValue(1);
    // A single Ping: the first event ran, the second threw and the third was not reached.
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"Ping"});
    EXPECT_TRUE(log.Contains("Call Recorder/Throw")) << "logged with the call's name";
    EXPECT_TRUE(log.Contains("door jammed"));
    recorder->calls.clear();
    list.SetValue(2);
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"Ping"}) << "the next push runs again";
}

TEST_F(EventTest, ListReadsItsFirstEvent) {
    FloatEventHandlers list;
    // With type Never no call runs, yet a push still stores its value, which is all this test
    // reads.
    list.events.push_back(std::make_shared<FloatEvent>(Type::Never));
    list.events.push_back(std::make_shared<FloatEvent>(Type::Never));
    // The factor is set on the first event alone, so a push of 0.25 leaves 0.5 there and 0.25 in
    // the second; the list's value shows which one it reads.
    list.events[0]->multiplicationFactor = 2;
    list.SetValue(0.25f);
    EXPECT_EQ(list.value(), 0.5f);
    EXPECT_EQ(list.events[1]->value(), 0.25f);
}

TEST_F(EventTest, SetMethodKeepsOnlyTheType) {
    GameObjectEventHandlers list;
    list.events.push_back(std::make_shared<GameObjectEvent>(Type::Never));
    // The list's form leaves its event at OnStart although WhileActive is passed, while the single
    // event below takes the type it is given. The function is not kept: the method name stays
    // empty.
    list.SetMethod(
        Type::WhileActive, [] {}, 0);
    EXPECT_EQ(list.events[0]->eventType, Type::OnStart);
    BoolEvent b;
    b.SetMethod(Type::OnEnd, [](bool) {});
    EXPECT_EQ(b.eventType, Type::OnEnd);
    EXPECT_TRUE(b.functionCall.methodName.empty());
}

TEST_F(EventTest, IsDeadFollowsTheTarget) {
    BoolEvent e;
    EXPECT_TRUE(e.isDead());
    Bind(e, PT::Void);
    EXPECT_FALSE(e.isDead());
    // DestroyImmediate takes effect at once, without a frame in between. The recorder goes with
    // its object, so neither pointer may be used afterwards.
    engine::Object::DestroyImmediate(target);
    EXPECT_TRUE(e.isDead());
}

} // namespace
} // namespace vqtest
