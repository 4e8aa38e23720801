/*
 * Checks how a FunctionCall turns a target object and a "Component/Method" text into a call, and
 * when it keeps, drops or renews the binding. Call() fills in target, name and parameter type;
 * Execute or GetTargetMethod then resolves the name, and bindingKind() tells what was found.
 * Recorder and Door show whether the call arrived. Names that begin with SetAnimatorParameter or
 * Script take paths of their own, to an animator parameter or to a whole script.
 */
#include "avatar/events/FunctionCall.h"

#include <gtest/gtest.h>

#include "EventsFixture.h"
#include "avatar/events/EventHandlers.h"
#include "avatar/events/Script.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Debug.h"

namespace vqtest {
namespace {

using namespace Kardel;
using engine::GameObject;
using PT = FunctionCall::ParameterType;

class FunctionCallTest : public WorldTest {
protected:
    // Without a type the parameter list stays empty, which is how a parameterless method is asked
    // for. With one, the type takes part in choosing the method.
    static FunctionCall Call(GameObject* target, std::string name, std::optional<PT> type = std::nullopt) {
        FunctionCall call;
        call.targetGameObject = target;
        call.methodName = std::move(name);
        if (type) call.AddParameter().type = *type;
        return call;
    }
};

TEST_F(FunctionCallTest, DoorOpenRunsOnlyWhereThereIsADoor) {
    GameObject* withDoor = GameObject::Create("WithDoor");
    Door* door = withDoor->AddComponent<Door>();
    GameObject* without = GameObject::Create("Without");
    FunctionCall open = Call(withDoor, "Door/Open");
    open.Execute(FunctionCall::Networking::No);
    EXPECT_EQ(door->opened, 1);
    EXPECT_EQ(open.bindingKind(), FunctionCall::BindingKind::Method);
    engine::LogCapture log;
    FunctionCall none = Call(without, "Door/Open");
    none.Execute(FunctionCall::Networking::No);
    EXPECT_EQ(none.bindingKind(), FunctionCall::BindingKind::None);
    EXPECT_TRUE(log.entries().empty()) << "a name that finds nothing logs nothing";
}

TEST_F(FunctionCallTest, NamesSplitAtTheLastSlash) {
    GameObject* go = GameObject::Create("Go");
    go->AddComponent<Door>();
    std::string method;
    // The split gives "A/B" as the component and "C" as the method. The method part is written
    // even though no such component is found.
    EXPECT_EQ(FunctionCall::GetComponent(go, "A/B/C", method), nullptr);
    EXPECT_EQ(method, "C");
    EXPECT_NE(FunctionCall::GetComponent(go, "Door/Open", method), nullptr);
    // Each name lacks something: the slash, the component part or the method part.
    for (const char* name : {"Open", "/Open", "Door/"}) {
        FunctionCall call = Call(go, name);
        call.Execute(FunctionCall::Networking::No);
        EXPECT_EQ(call.bindingKind(), FunctionCall::BindingKind::None) << name;
    }
    EXPECT_EQ(go->GetComponent<Door>()->opened, 0);
}

TEST_F(FunctionCallTest, QualifiedComponentNamesBindToo) {
    GameObject* go = GameObject::Create("Go");
    Door* door = go->AddComponent<Door>();
    FunctionCall call = Call(go, "vqtest.Door/Open");
    call.Execute(FunctionCall::Networking::No);
    EXPECT_EQ(door->opened, 1);
}

TEST_F(FunctionCallTest, OnlyRegisteredVoidMethodsOfTheExactKindBind) {
    GameObject* go = GameObject::Create("Go");
    Recorder* r = go->AddComponent<Recorder>();
    struct Case {
        const char* name;
        PT type;
        FunctionCall::BindingKind kind;
    };
    // The first four rows fail because Hidden is not registered, Count returns a value, Ping takes
    // no int and Value has no parameterless overload. The others each match an overload of Value;
    // Rigidbody and String report kinds of their own, while GameObject reports the general Method.
    for (Case c : {Case{"Recorder/Hidden", PT::Void, FunctionCall::BindingKind::None},
                   Case{"Recorder/Count", PT::Void, FunctionCall::BindingKind::None},
                   Case{"Recorder/Ping", PT::Int, FunctionCall::BindingKind::None},
                   Case{"Recorder/Value", PT::Void, FunctionCall::BindingKind::None},
                   Case{"Recorder/Value", PT::Rigidbody, FunctionCall::BindingKind::MethodRigidbody},
                   Case{"Recorder/Value", PT::GameObject, FunctionCall::BindingKind::Method},
                   Case{"Recorder/Value", PT::String, FunctionCall::BindingKind::MethodString}}) {
        FunctionCall call = Call(go, c.name, c.type);
        // Resolves the name without running it, which is why the recorder must still be empty at
        // the end.
        call.GetTargetMethod();
        EXPECT_EQ(call.bindingKind(), c.kind) << c.name << " " << static_cast<int>(c.type);
    }
    EXPECT_TRUE(r->calls.empty());
}

TEST_F(FunctionCallTest, TypedFormsRunOwnKindOrParameterlessBindings) {
    GameObject* go = GameObject::Create("Go");
    Recorder* r = go->AddComponent<Recorder>();
    FunctionCall f = Call(go, "Recorder/Value", PT::Float);
    f.Execute(0.5f);
    // The binding is for float, and the int 3 is not converted to fit it.
    f.Execute(3); // another kind: not invoked
    FunctionCall ping = Call(go, "Recorder/Ping");
    ping.Execute(7); // parameterless: invoked without the value
    EXPECT_EQ(r->calls, (std::vector<std::string>{"float 0.5", "Ping"}));
}

TEST_F(FunctionCallTest, AnimatorSpeedReachesARealAnimator) {
    GameObject* go = GameObject::Create("Avatar");
    auto* animator = go->AddComponent<engine::Animator>();
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddParameter("Speed", engine::AnimatorControllerParameterType::Float);
    controller->AddParameter("Jump", engine::AnimatorControllerParameterType::Trigger);
    animator->SetRuntimeAnimatorController(controller);
    // Supplies the setter interface that the "SetAnimatorParameter" name is routed to; the text
    // after the slash is the animator parameter.
    go->AddComponent<AnimatorParameters>();

    FloatEvent speed(EventHandler::Type::Continuous);
    speed.functionCall = Call(go, "SetAnimatorParameter/Speed", PT::Float);
    // Takes the 0.5 given to SetValue rather than the parameter's own constant.
    speed.functionCall.parameters[0].fromEvent = true;
    speed.SetValue(0.5f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.5f);

    // Without parameters the animator form fires the trigger.
    BoolEvent jump(EventHandler::Type::OnStart);
    jump.functionCall = Call(go, "SetAnimatorParameter/Jump");
    jump.SetValue(true);
    EXPECT_TRUE(animator->GetBool("Jump"));

    // This object has no component with the animator setters, so the same name binds to nothing
    // and the push passes quietly.
    GameObject* plain = GameObject::Create("Plain");
    plain->AddComponent<Recorder>();
    FloatEvent none(EventHandler::Type::Continuous);
    none.functionCall = Call(plain, "SetAnimatorParameter/Speed", PT::Float);
    none.SetValue(0.5f);
    EXPECT_EQ(none.functionCall.bindingKind(), FunctionCall::BindingKind::None);
}

TEST_F(FunctionCallTest, AScriptTargetRunsTheScriptWithoutTheValue) {
    GameObject* go = GameObject::Create("Go");
    Door* door = go->AddComponent<Door>();
    Script* script = go->AddComponent<Script>();
    // Keeps the script from running by itself, so that the door counts only the explicit calls. A
    // disabled script can still be run this way.
    script->SetEnabled(false);
    script->functionCalls.push_back(Call(go, "Door/Open"));
    // The part after the slash need not name a real method: the script is run as a whole and the
    // bool is not handed on.
    FunctionCall call = Call(go, "Script/Anything", PT::Bool);
    call.Execute(true, FunctionCall::Networking::No);
    EXPECT_EQ(door->opened, 1);
    // The static bool form does not run a script.
    FunctionCall::Execute(go, "Script/Execute", true);
    EXPECT_EQ(door->opened, 1);
    FunctionCall::Execute(go, "Script/Execute");
    // The static form without a value does run the script, which brings the count from 1 to 2.
    EXPECT_EQ(door->opened, 2);
}

TEST_F(FunctionCallTest, TheSceneObjectConstantIsCapturedAtBinding) {
    GameObject* go = GameObject::Create("Go");
    Recorder* r = go->AddComponent<Recorder>();
    GameObject* oldObject = GameObject::Create("Old");
    FunctionCall call = Call(go, "Recorder/Value", PT::GameObject);
    call.parameters[0].gameObjectConstant = oldObject;
    call.Execute(FunctionCall::Networking::No);
    // The first Execute has bound the call and kept Old, so this change comes too late and the
    // second call still passes Old.
    call.parameters[0].gameObjectConstant = GameObject::Create("New");
    call.Execute(FunctionCall::Networking::No);
    engine::Object::Destroy(oldObject);
    // No frame has run since Destroy, yet the kept reference already reads as null. The call still
    // happens and does not fall back to New.
    call.Execute(FunctionCall::Networking::No);
    EXPECT_EQ(r->calls, (std::vector<std::string>{"object Old", "object Old", "object none"}));
}

TEST_F(FunctionCallTest, AddParameterReplacesTheLast) {
    FunctionCall call;
    call.AddParameter().type = PT::Int;
    EXPECT_EQ(call.parameters.size(), 1u);
    // With two entries, AddParameter overwrites the second with a fresh one, whose type is Void,
    // and leaves the first at Int. Only on an empty list, as above, does it append.
    call.parameters.push_back({});
    call.parameters[1].type = PT::Float;
    call.AddParameter();
    ASSERT_EQ(call.parameters.size(), 2u);
    EXPECT_EQ(call.parameters[0].type, PT::Int);
    EXPECT_EQ(call.parameters[1].type, PT::Void);
}

TEST_F(FunctionCallTest, AnUnboundCallIsRetriedAndADestroyedBindingRebinds) {
    GameObject* go = GameObject::Create("Go");
    FunctionCall call = Call(go, "Door/Open");
    // No Door exists yet. The failed lookup is not remembered, so the same call binds once a Door
    // has been added.
    call.Execute(FunctionCall::Networking::No);
    Door* first = go->AddComponent<Door>();
    call.Execute(FunctionCall::Networking::No);
    EXPECT_EQ(first->opened, 1);
    // Removes the component at once, so the next Execute meets a binding whose target is gone. It
    // drops the binding, and the Execute after that finds the second Door.
    engine::Object::DestroyImmediate(first);
    call.Execute(FunctionCall::Networking::No); // no call, no crash
    EXPECT_EQ(call.bindingKind(), FunctionCall::BindingKind::None);
    Door* second = go->AddComponent<Door>();
    call.Execute(FunctionCall::Networking::No);
    EXPECT_EQ(second->opened, 1);
}

TEST_F(FunctionCallTest, StaticStringFormWarnsWhenNothingFits) {
    GameObject* go = GameObject::Create("Go");
    Recorder* r = go->AddComponent<Recorder>();
    // The explicit string_view matters: the static form also takes a bool, and a bare literal
    // would convert to that one first.
    FunctionCall::Execute(go, "Recorder/Value", std::string_view("hi"));
    EXPECT_EQ(r->calls, std::vector<std::string>{"text hi"});
    engine::LogCapture log;
    // Go has no Door. Unlike the member Execute, which stays silent in this case, the static
    // string form logs a warning.
    FunctionCall::Execute(go, "Door/Open", std::string_view("hi"));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Could not find Method Door/Open for "));
}

} // namespace
} // namespace vqtest
