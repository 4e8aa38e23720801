/*
 * Checks two things: when a condition on a component property holds, and how a script runs its
 * calls. The fixture builds one object with a gauge, and its helper aims a condition at a property
 * of that gauge. The table then evaluates single conditions against values written just before the
 * check. The later tests place conditions and calls on a script and read the recorder to see which
 * calls ran and in what order.
 */
#include "avatar/events/Script.h"

#include <gtest/gtest.h>

#include "EventsFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"

namespace vqtest {
namespace {

using namespace Kardel;
using engine::GameObject;
using PT = Condition::PropertyType;

class ScriptTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        holder = GameObject::Create("Holder");
        gauge = holder->AddComponent<Gauge>();
    }
    // The constants keep their defaults here, so a caller that compares against a number sets
    // intConstant or floatConstant afterwards.
    Condition On(const char* property, PT type, int operand) {
        Condition c;
        c.targetGameObject = holder;
        c.fullPropertyName = property;
        c.propertyType = type;
        c.operandIndex = operand;
        return c;
    }
    GameObject* holder = nullptr;
    Gauge* gauge = nullptr;
};

struct OperandCase {
    const char* name;
    const char* property;
    PT type;
    int operand;
    int intConstant;
    float floatConstant;
    // Runs on the fixture's fresh gauge right before Check, so a row states just the property it
    // depends on.
    std::function<void(Gauge&)> set;
    bool holds;
};

class OperandTable : public ScriptTest, public ::testing::WithParamInterface<OperandCase> {};

TEST_P(OperandTable, Check) {
    const OperandCase& c = GetParam();
    Condition condition = On(c.property, c.type, c.operand);
    condition.intConstant = c.intConstant;
    condition.floatConstant = c.floatConstant;
    c.set(*gauge);
    EXPECT_EQ(condition.Check(), c.holds);
}

// The operand is an index whose meaning depends on the property type: index 3 on an int with
// constant 5 accepts 5 and rejects 4, while index 1 on a bool tests for true. A property that
// cannot be found counts as holding, but a property found with the wrong kind counts as failing,
// as the int test on ratio shows.
INSTANTIATE_TEST_SUITE_P(
    Table, OperandTable,
    ::testing::Values(
        OperandCase{"IntAtLeastFiveWithFive", "Gauge/level", PT::Int, 3, 5, 0, [](Gauge& g) { g.level = 5; }, true},
        OperandCase{"IntAtLeastFiveWithFour", "Gauge/level", PT::Int, 3, 5, 0, [](Gauge& g) { g.level = 4; }, false},
        OperandCase{"IntNotEqual", "Gauge/level", PT::Int, 1, 5, 0, [](Gauge& g) { g.level = 4; }, true},
        OperandCase{"IntOperandOutsideTheTable", "Gauge/level", PT::Int, 6, 5, 0, [](Gauge& g) { g.level = 5; }, false},
        OperandCase{"FloatBelowHalfWithHalf", "Gauge/ratio", PT::Float, 1, 0, 0.5f, [](Gauge& g) { g.ratio = 0.5f; }, false},
        OperandCase{"FloatAboveHalf", "Gauge/ratio", PT::Float, 0, 0, 0.5f, [](Gauge& g) { g.ratio = 0.6f; }, true},
        OperandCase{"BoolTrue", "Gauge/on", PT::Bool, 1, 0, 0, [](Gauge& g) { g.on = true; }, true},
        OperandCase{"BoolIndexSevenTestsForFalse", "Gauge/on", PT::Bool, 7, 0, 0, [](Gauge& g) { g.on = false; }, true},
        OperandCase{"IntTestOfAFloatPropertyFails", "Gauge/ratio", PT::Int, 5, 100, 0, [](Gauge& g) { g.ratio = 1; }, false},
        OperandCase{"NotNullWithAnObject", "Gauge/holder", PT::Object, 1, 0, 0,
                    [](Gauge& g) { g.holder = g.gameObject(); }, true},
        OperandCase{"NotNullOnADestroyedObject", "Gauge/holder", PT::Object, 1, 0, 0,
                    [](Gauge& g) {
                        g.holder = GameObject::Create("Gone");
                        // No frame runs between this and the check, so a destroyed object has to
                        // count as null at once even though the reference was assigned.
                        engine::Object::Destroy(g.holder.get());
                    },
                    false},
        OperandCase{"NullOnADestroyedObject", "Gauge/holder", PT::Object, 0, 0, 0,
                    [](Gauge& g) {
                        g.holder = GameObject::Create("Gone");
                        engine::Object::Destroy(g.holder.get());
                    },
                    true},
        OperandCase{"NullOnANullValue", "Gauge/holder", PT::Object, 0, 0, 0, [](Gauge&) {}, true},
        OperandCase{"MissingPropertyHolds", "Gauge/nothing", PT::Int, 0, 9, 0, [](Gauge&) {}, true},
        OperandCase{"MissingComponentHolds", "Door/level", PT::Int, 0, 9, 0, [](Gauge&) {}, true},
        OperandCase{"NoSlashHolds", "level", PT::Int, 0, 9, 0, [](Gauge&) {}, true},
        OperandCase{"UnsupportedHolds", "Gauge/level", PT::Unsupported, 0, 9, 0, [](Gauge&) {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptTest, ADestroyedTargetHolds) {
    Condition c = On("Gauge/level", PT::Int, 0);
    // The constant makes the condition false while the target lives, so the later true can come
    // from nothing but the destroyed target.
    c.intConstant = 9;
    EXPECT_FALSE(c.Check());
    engine::Object::Destroy(holder);
    EXPECT_TRUE(c.Check());
}

TEST_F(ScriptTest, ConditionsShortCircuitAndCallsRunInOrder) {
    GameObject* go = GameObject::Create("Go");
    Recorder* r = go->AddComponent<Recorder>();
    Script* script = go->AddComponent<Script>();
    // A script that is enabled runs by itself at start. Disabled, it runs just when Execute is
    // called directly, which keeps the counts exact.
    script->SetEnabled(false);
    FunctionCall ping;
    ping.targetGameObject = go;
    ping.methodName = "Recorder/Ping";
    script->functionCalls = {ping, ping};

    script->Execute();
    EXPECT_EQ(r->calls.size(), 2u) << "no conditions: every call runs";

    r->calls.clear();
    Condition a = On("Gauge/on", PT::Bool, 1); // false
    // B would fail on the kind if it were read; it is never reached.
    Condition b = On("Gauge/ratio", PT::Int, 0);
    // The script holds copies, so the state left by testing has to be read from script->conditions
    // and not from a or b.
    script->conditions = {a, b};
    script->Execute();
    EXPECT_TRUE(r->calls.empty());
    EXPECT_EQ(script->conditions[1].propertyInfo, nullptr) << "B is never tested";

    gauge->on = true;
    script->conditions = {a};
    script->Execute();
    EXPECT_EQ(r->calls.size(), 2u);
}

TEST_F(ScriptTest, AThrowingCallEndsTheScriptAndAnEnabledScriptRunsAtStart) {
    GameObject* go = GameObject::Create("Go");
    Recorder* r = go->AddComponent<Recorder>();
    Script* script = go->AddComponent<Script>();
    FunctionCall call;
    call.targetGameObject = go;
    // The throwing call sits between two pings. One recorded ping therefore proves both that the
    // first call ran and that the third was dropped.
    for (const char* name : {"Recorder/Ping", "Recorder/Throw", "Recorder/Ping"}) {
        call.methodName = name;
        script->functionCalls.push_back(call);
    }
    engine::LogCapture log;
    // Nothing calls Execute here: the frame starts the component, and that start runs the calls.
    // The log capture has to exist before it.
    engine::Application::RunFrame(1.0f / 60);
    EXPECT_EQ(r->calls, std::vector<std::string>{"Ping"});
    EXPECT_TRUE(log.Contains("Call Recorder/Throw"));
}

TEST_F(ScriptTest, ACommentTurnsItsForwardUp) {
    GameObject* go = GameObject::Create("Note");
    go->AddComponent<Comment>()->text = "why";
    engine::Application::RunFrame(1.0f / 60);
    EXPECT_LT((go->transform()->forward() - engine::Vector3::up).magnitude(), 1e-5f);
}

} // namespace
} // namespace vqtest
