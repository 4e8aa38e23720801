/*
 * Drives controller lists, counters, trigger zones and collision zones, and checks which pushes
 * reach a Recorder. The tests share the sink made in SetUp, and events built by Event() call into
 * it by method name. Lists and counters are pushed directly with values, while zones react to
 * bodies that are moved and then simulated for a frame. A zone also lends its controller events to
 * the input of whoever enters, and takes them back later. Where a test has several phases, it
 * clears recorder->calls so that the next comparison covers one phase.
 */
#include <gtest/gtest.h>

#include "EventsFixture.h"
#include "avatar/events/CollisionEventHandler.h"
#include "avatar/events/ControllerEventHandlers.h"
#include "avatar/events/Counter.h"
#include "avatar/events/TriggerEventHandler.h"
#include "avatar/neighbours/ControllerInputLists.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"

namespace vqtest {

// A controller input whose lists the test pushes with scripted values.
class ScriptedControllerInput : public engine::Behaviour, public Kardel::ControllerInputLists {
    // Being a Behaviour lets it sit on a player object as a component; the second base supplies
    // the lists that a zone lends into.
    VQ_TYPE(ScriptedControllerInput, engine::Behaviour)
};
VQ_DEFINE_TYPE(ScriptedControllerInput)

namespace {

using namespace Kardel;
using engine::GameObject;
using engine::Vector3;
using Type = EventHandler::Type;
using PT = FunctionCall::ParameterType;

class EventSourcesTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        sink = GameObject::Create("Sink");
        recorder = sink->AddComponent<Recorder>();
    }
    // Builds an event whose call goes to the sink. Without param the call has no parameter and
    // fits a parameterless method such as Ping. With one, its type selects the overload of
    // Recorder/Value, and fromEvent makes the call pass on the pushed value instead of the
    // parameter's own constant.
    template <class E>
    std::shared_ptr<E> Event(Type type, const char* method, std::optional<PT> param = std::nullopt,
                             bool fromEvent = true) {
        auto e = std::make_shared<E>();
        e->eventType = type;
        e->functionCall.targetGameObject = sink;
        e->functionCall.methodName = method;
        if (param) {
            // The parameter list is still empty here, so AddParameter appends and the new entry is
            // index 0.
            e->functionCall.AddParameter().type = *param;
            e->functionCall.parameters[0].fromEvent = fromEvent;
        }
        return e;
    }
    // Each frame lasts one fixed step, so that moved bodies are simulated before the caller looks
    // at the recorder.
    static void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) engine::Application::RunFrame(engine::Time::fixedDeltaTime());
    }
    GameObject* sink = nullptr;
    Recorder* recorder = nullptr;
};

// One row of the table. The values go into a single list in order, so the outcome of a push
// depends on the pressed state left by the ones before it.
struct TraceCase {
    const char* name;
    Type type;
    bool inverse;
    std::vector<float> values;
    std::vector<int> runsAt; // indices of the pushes that ran the call
};

class ControllerTrace : public EventSourcesTest, public ::testing::WithParamInterface<TraceCase> {};

// Notes the index of each push that ran the call. For 0, 0.95, 0.5, 0.05 the press comes at index
// 1, 0.5 lies between the thresholds and keeps it, and 0.05 releases at index 3. OnStart therefore
// gives {1}, WhileActive {1, 2}, OnEnd {3} and OnChange {1, 3}.
TEST_P(ControllerTrace, PressAndReleaseWithHysteresis) {
    ControllerEventHandlers list(7, "Left Trigger 1");
    auto e = Event<ControllerEventHandler>(GetParam().type, "Recorder/Ping");
    e->boolInverse = GetParam().inverse;
    list.events.push_back(e);
    std::vector<int> runs;
    for (size_t i = 0; i < GetParam().values.size(); ++i) {
        // Ties a recorded call to the push that made it; without the clearing, each index after
        // the first call would be noted too.
        recorder->calls.clear();
        list.SetFloatValue(GetParam().values[i]);
        if (!recorder->calls.empty()) runs.push_back(static_cast<int>(i));
    }
    EXPECT_EQ(runs, GetParam().runsAt);
}

// Inverse rows read a resting trigger as pressed: for 0, 0.95, 0.05 the first push already starts
// a press, 0.95 ends it and 0.05 starts the next, so OnStart gives {0, 2} and OnEnd {1}. The row's
// name becomes part of the test name, so it must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, ControllerTrace,
    ::testing::Values(
        TraceCase{"OnPressOnce", Type::OnStart, false, {0, 0.95f, 0.5f, 0.05f}, {1}},
        TraceCase{"WhileDown", Type::WhileActive, false, {0, 0.95f, 0.5f, 0.05f}, {1, 2}},
        TraceCase{"OnRelease", Type::OnEnd, false, {0, 0.95f, 0.5f, 0.05f}, {3}},
        TraceCase{"OnChangeAtPressAndRelease", Type::OnChange, false, {0, 0.95f, 0.5f, 0.05f}, {1, 3}},
        TraceCase{"InverseRestingTriggerPresses", Type::OnStart, true, {0, 0.95f, 0.05f}, {0, 2}},
        TraceCase{"InverseReleasesAtFull", Type::OnEnd, true, {0, 0.95f, 0.05f}, {1}},
        // Between the two thresholds the raw state holds, and so does its inverse.
        TraceCase{"InverseHeldHalfwayStaysPut", Type::OnStart, true, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, {}},
        TraceCase{
            "InverseChangesOnlyOnCrossingTheFarThreshold", Type::OnChange, true, {0.95f, 0.5f, 0.5f, 0.05f}, {3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventSourcesTest, ControllerFormsAndListHelpers) {
    ControllerEventHandlers list;
    EXPECT_EQ(list.eventTypeLabels[1], "On Press");
    EXPECT_EQ(ControllerEventHandlers::LayoutLabel(false, 8), "Right Trigger 2");
    EXPECT_EQ(list.floatValue(), 0.0f);
    auto e = Event<ControllerEventHandler>(Type::OnChange, "Recorder/Value", PT::Float);
    e->multiplicationFactor = 2;
    list.events.push_back(e);
    // 0.95 is a press, so the call gets 0.95 * 2 = 1.9. The following 0.96 leaves the state
    // pressed and makes no call, yet it is stored as the list's value.
    list.SetFloatValue(0.95f);
    list.SetFloatValue(0.96f);
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"float 1.9"}) << "On Change follows the press state";
    EXPECT_FLOAT_EQ(list.floatValue(), 0.96f);
    // The test's own pointer shows what happens to the event in the list: Clear switches it off
    // with Never, and SetMethod takes the same event up again, its Float parameter now Bool.
    list.Clear();
    EXPECT_EQ(e->eventType, Type::Never);
    list.SetMethod(Type::OnStart, [] {});
    EXPECT_EQ(e->functionCall.parameters[0].type, PT::Bool);
    EXPECT_EQ(e->eventType, Type::OnStart);
    // A parameterless controller event runs its void form.
    recorder->calls.clear();
    // This event stands in no list and takes the push itself. 1 is a press from rest, which
    // OnStart answers.
    ControllerEventHandler bare(nullptr, Type::OnStart);
    bare.functionCall.targetGameObject = sink;
    bare.functionCall.methodName = "Recorder/Ping";
    bare.SetFloatValue(1);
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"Ping"});
    std::array<ControllerEventHandlers, 10> lists;
    lists[3].events.push_back(std::make_shared<ControllerEventHandler>());
    ControllerEventHandlers::Cleanup(lists);
    EXPECT_TRUE(lists[3].events.empty()) << "an event without a target is removed";
}

TEST_F(EventSourcesTest, CounterStaysInsideItsBounds) {
    Counter* counter = sink->AddComponent<Counter>();
    counter->counterEvent.events.push_back(Event<IntEventHandler>(Type::OnChange, "Recorder/Value", PT::Int));
    counter->counterEvent.events[0]->maxValue = 100;
    counter->SetValue(9);
    EXPECT_TRUE(recorder->calls.empty()) << "a plain store pushes nothing";
    // From the stored 9 the first Increment reaches 10 and pushes it; the second is stopped at the
    // upper bound and pushes nothing. In the same way Decrement at 0 stays silent, so "int 10"
    // remains the one entry.
    counter->Increment();
    counter->Increment();
    counter->SetValue(0);
    counter->Decrement();
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"int 10"});
    EXPECT_EQ(counter->counterEvent.label, "Value Change Event");
    EXPECT_EQ(counter->counterEvent.eventTypeLabels[5], "When Changed");
}

// A static trigger zone and kinematic probes moved through it by Bullet.
class ZoneTest : public EventSourcesTest {
protected:
    // The box spans -1 to 1 on each axis around the origin. Probes of radius 0.2 placed at x = 0,
    // 0.5 or 0.3 to either side are thus inside, and those at 10 or -10 are well outside.
    void SetUp() override {
        EventSourcesTest::SetUp();
        GameObject* zoneObject = GameObject::Create("Zone");
        auto* box = zoneObject->AddComponent<engine::BoxCollider>();
        box->SetSize({2, 2, 2});
        box->SetIsTrigger(true);
        zone = zoneObject->AddComponent<TriggerEventHandler>();
        zone->triggerHandlers.events.push_back(
            Event<GameObjectEvent>(Type::Continuous, "Recorder/Value", PT::GameObject));
    }
    // Makes a sphere that starts outside the zone. It is kinematic, so gravity does not shift it
    // and it moves only when a test places it. With a parent, several probes can belong to one
    // player.
    static GameObject* Probe(const char* name, engine::Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent, false);
        go->transform()->SetPosition({-10, 0, 0});
        go->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
        go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        return go;
    }
    // The frame after the move delivers the enter or exit before the caller checks for it.
    static void Move(GameObject* go, const Vector3& to) {
        go->transform()->SetPosition(to);
        Step();
    }
    TriggerEventHandler* zone = nullptr;
};

TEST_F(ZoneTest, AnExitPushesNoneOnlyWhenTheZoneIsEmpty) {
    GameObject* a = Probe("A");
    GameObject* b = Probe("B");
    // Simulates the probes once while they are outside, so that the moves below are seen as
    // enters.
    Step();
    Move(a, {0, 0, 0});
    Move(b, {0.5f, 0, 0});
    recorder->calls.clear();
    // A leaves while B stays, so the push names the remaining occupant. Only B's own exit, which
    // empties the zone, pushes null.
    Move(a, {-10, 0, 0});
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"object B"}) << "B is still inside";
    recorder->calls.clear();
    Move(b, {10, 0, 0});
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"object none"});
}

TEST_F(ZoneTest, ADestroyedOccupantLeavesTheZoneEmpty) {
    GameObject* a = Probe("A");
    Step();
    Move(a, {0, 0, 0});
    recorder->calls.clear();
    engine::Object::Destroy(a);
    // The probe never moves out; its destruction alone has to count as leaving. The frames give
    // the engine time to remove it and the zone time to notice.
    Step(2);
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"object none"});
}

TEST_F(ZoneTest, TheLendingBelongsToTheInputThatReceivedIt) {
    auto lent = Event<ControllerEventHandler>(Type::OnStart, "Recorder/Ping");
    zone->rightInputEvents[7].events.push_back(lent);
    zone->rightInputEvents[3].events.push_back(Event<ControllerEventHandler>(Type::Never, "Recorder/Ping"));
    GameObject* first = GameObject::Create("First");
    auto* firstInput = first->AddComponent<ScriptedControllerInput>();
    // Hand and palm are children of the object that holds the input, so the zone has to get from a
    // collider to an input further up the tree. Three colliders here belong to two inputs.
    GameObject* firstHand = Probe("FirstHand", first->transform());
    GameObject* firstPalm = Probe("FirstPalm", first->transform());
    GameObject* second = GameObject::Create("Second");
    auto* secondInput = second->AddComponent<ScriptedControllerInput>();
    GameObject* secondHand = Probe("SecondHand", second->transform());
    Step();

    Move(firstHand, {0, 0, 0});
    Move(firstPalm, {0.3f, 0, 0});
    Move(secondHand, {-0.3f, 0, 0});
    ASSERT_EQ(firstInput->rightInputEvents[7].events.size(), 1u);
    // The very same event object is in both lists, not a copy, so its press state is shared with
    // the zone's entry.
    EXPECT_EQ(firstInput->rightInputEvents[7].events[0], lent);
    EXPECT_TRUE(firstInput->rightInputEvents[3].events.empty()) << "a Never event is not lent";
    EXPECT_TRUE(secondInput->rightInputEvents[7].events.empty()) << "only the first input receives them";
    EXPECT_TRUE(zone->entered);

    // The loan ends when the last collider of the receiving input has left. Second's hand never
    // held it, First's hand leaves the palm behind, and only the palm's exit empties the list.
    Move(secondHand, {10, 0, 0});
    EXPECT_EQ(firstInput->rightInputEvents[7].events.size(), 1u) << "another input leaving takes nothing back";
    Move(firstHand, {10, 0, 0});
    EXPECT_EQ(firstInput->rightInputEvents[7].events.size(), 1u) << "the input's palm is still inside";
    Move(firstPalm, {10, 0, 0});
    EXPECT_TRUE(firstInput->rightInputEvents[7].events.empty());
    EXPECT_FALSE(zone->entered);
}

// Lends into the list being pushed, from inside that push.
class Lender : public engine::Behaviour {
    VQ_TYPE(Lender, engine::Behaviour)

public:
    // The event below finds this method through the text "Lender/Lend", so it has to be registered
    // under that name.
    static void Register(engine::TypeInfo& type) { type.Method("Lend", &Lender::Lend); }
    TriggerEventHandler* zone = nullptr;
    engine::Collider* hand = nullptr;
    // Enters the zone by a direct call, without a physics step, so the lending happens while the
    // pushing list is still going through its events.
    void Lend() { zone->OnTriggerEnter(hand); }
};

TEST_F(ZoneTest, ALendingDuringAPushTakesEffectAtTheNext) {
    GameObject* player = GameObject::Create("Player");
    auto* input = player->AddComponent<ScriptedControllerInput>();
    GameObject* hand = Probe("Hand", player->transform());
    // Drops the event from SetUp, which would otherwise record an object entry when Lend enters
    // the zone.
    zone->triggerHandlers.events.clear();
    auto* lender = sink->AddComponent<Lender>();
    lender->zone = zone;
    lender->hand = hand->GetComponent<engine::Collider>();
    zone->rightInputEvents[0].events.push_back(
        Event<ControllerEventHandler>(Type::Continuous, "Recorder/Value", PT::Float));
    // Lend stands before Ping so that the list changes while an event is still to come. A walk
    // disturbed by the insertion could skip Ping or run an event twice.
    input->rightInputEvents[0].events.push_back(Event<ControllerEventHandler>(Type::OnStart, "Lender/Lend"));
    input->rightInputEvents[0].events.push_back(Event<ControllerEventHandler>(Type::Continuous, "Recorder/Ping"));
    recorder->calls.clear();
    input->rightInputEvents[0].SetFloatValue(1);
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"Ping"}) << "the own events each once, the lent one not yet";
    // Two own events and one lent. This size check must stop the test if it fails, because the
    // next push relies on the loan.
    ASSERT_EQ(input->rightInputEvents[0].events.size(), 3u);
    recorder->calls.clear();
    input->rightInputEvents[0].SetFloatValue(1);
    // The value is still 1, so OnStart does not lend again. The lent event now runs, and ahead of
    // the input's own Ping.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"float 1", "Ping"}));
}

TEST_F(EventSourcesTest, ACollisionZonePushesWhatHitsIt) {
    GameObject* wall = GameObject::Create("Wall");
    // The wall's top is at y = 0.5. The ball, of radius 0.25 and centred at 1, starts with its
    // underside at 0.75 and falls 0.25 before it touches.
    wall->AddComponent<engine::BoxCollider>()->SetSize({4, 1, 4});
    auto* handler = wall->AddComponent<CollisionEventHandler>();
    handler->collisionHandlers.events.push_back(
        Event<GameObjectEvent>(Type::OnChange, "Recorder/Value", PT::GameObject));
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({0, 1.0f, 0});
    ball->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
    ball->AddComponent<engine::Rigidbody>();
    // Stops at the first recorded call; the limit of 60 steps makes a missing collision fail
    // instead of looping forever.
    for (int i = 0; i < 60 && recorder->calls.empty(); ++i) Step();
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"object Ball"});
    recorder->calls.clear();
    ball->transform()->SetPosition({0, 10, 0});
    // Without this the lifted ball would fall towards the wall again. Held up there, it ends the
    // contact, which is pushed as null.
    ball->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    Step(2);
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"object none"});
}

} // namespace

VQ_DEFINE_TYPE(Lender)

} // namespace vqtest
