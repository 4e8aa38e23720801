/*
 * Checks that event handlers, counters and scripts find their targets by object path and
 * "Component/Method" text, both in worlds built from JSON and in a cloned object tree. The first
 * test loads a scene, runs frames so that physics raises trigger enters, and reads the strings
 * that the Sink's Recorder has stored. The second feeds malformed event fields and expects log
 * messages in place of events. The last clones an owner with its child and checks whose Recorder
 * the clone's event reaches. Recorder entries stand in call order, so comparing the list also
 * checks the order.
 */
#include <gtest/gtest.h>

#include "EventsFixture.h"
#include "avatar/events/Counter.h"
#include "avatar/events/TriggerEventHandler.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/io/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/SphereCollider.h"

namespace vqtest {
namespace {

using engine::GameObject;

// A zone that counts who enters, a counter that tells the sink once it leaves its minimum,
// and a script that runs once at start when the sink's gauge is on.
constexpr const char* kScene = R"({"objects": [
  {"name": "Stage", "children": [
    {"name": "Sink", "components": [{"type": "vqtest.Recorder"}, {"type": "Gauge", "fields": {"on": true}}]},
    {"name": "Zone", "components": [
      {"type": "BoxCollider", "fields": {"isTrigger": true}},
      {"type": "TriggerEventHandler", "fields": {"triggerHandlers": [
        {"eventType": "On Trigger Enter",
         "functionCall": {"targetGameObject": "Stage/Zone/Counter", "methodName": "Counter/Increment"}}]}}],
     "children": [{"name": "Counter", "components": [{"type": "Kardel.Counter", "fields": {"max": 2, "counterEvent": [
        {"eventType": "On Max", "maxValue": 2,
         "functionCall": {"targetGameObject": "Stage/Sink", "methodName": "Recorder/Value",
                          "parameters": [{"type": "String", "stringConstant": {"ViewMode": 1}}]}}]}}]}]},
    {"name": "Script", "components": [{"type": "Script", "fields": {
      "conditions": [{"targetGameObject": "Stage/Sink", "fullPropertyName": "Gauge/on", "propertyType": "Bool",
                      "operandIndex": 1}],
      "functionCalls": [{"targetGameObject": "Stage/Sink", "methodName": "Recorder/Ping"}]}}]}
  ]}
]})";

using EventSceneTest = WorldTest;

TEST_F(EventSceneTest, AZoneACounterAndAScriptBoundByNamesAndPathsRun) {
    engine::SceneManager::RegisterScene("EVENTS", [](engine::Scene&) { engine::SceneFile::Build(kScene, "EVENTS"); });
    // Capturing starts before LoadScene, so that a message logged while the scene is built or its
    // names are bound fails the check below. There, front() is evaluated only on failure, never on
    // an empty list.
    engine::LogCapture log;
    engine::SceneManager::LoadScene("EVENTS");
    engine::Application::RunFrame(engine::Time::fixedDeltaTime());
    EXPECT_TRUE(log.Texts().empty()) << log.Texts().front();
    auto* sink = GameObject::Find("Sink")->GetComponent<Recorder>();
    EXPECT_EQ(sink->calls, std::vector<std::string>{"Ping"}) << "the script ran at start";

    GameObject* walker = GameObject::Create("Walker");
    walker->transform()->SetPosition({5, 0, 0});
    walker->AddComponent<engine::SphereCollider>();
    walker->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    // Three visits to 0 with a 5 between them make three enters. The first two raise the counter
    // to its max of 2 and the third leaves it there, hence one On Max call. Each position needs
    // its own frame, since the enter comes from the physics step.
    for (float x : {0.0f, 5.0f, 0.0f, 5.0f, 0.0f}) {
        walker->transform()->SetPosition({x, 0, 0});
        engine::Application::RunFrame(engine::Time::fixedDeltaTime());
    }
    EXPECT_EQ(GameObject::Find("Counter")->GetComponent<Kardel::Counter>()->value(), 2);
    // The string constant is a JSON object in the scene; it arrives as compact text, without the
    // space after the colon.
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"Ping", "text {\"ViewMode\":1}"}));
}

TEST_F(EventSceneTest, BadEventDataIsLoggedAndLeftOut) {
    // One defect per component: an unknown event label, a number where methodName wants a text,
    // and the unknown key "method".
    constexpr const char* kBad = R"({"objects": [{"name": "Zone", "components": [
      {"type": "TriggerEventHandler", "fields": {"triggerHandlers": [{"eventType": "On Lunch"}]}},
      {"type": "Counter", "fields": {"counterEvent": [{"functionCall": {"methodName": 5}}]}},
      {"type": "Script", "fields": {"functionCalls": [{"method": "Door/Open"}]}}]}]})";
    engine::LogCapture log;
    engine::SceneFile::Build(kBad, "BAD");
    EXPECT_TRUE(log.Contains("eventType is not an event type"));
    EXPECT_TRUE(log.Contains("methodName is not a text"));
    EXPECT_TRUE(log.Contains("a function call has no field 'method'"));
    auto* zone = GameObject::Find("Zone")->GetComponent<Kardel::TriggerEventHandler>();
    EXPECT_TRUE(zone->triggerHandlers.events.empty());
}

} // namespace
} // namespace vqtest

namespace vqtest {
namespace {

TEST_F(EventSceneTest, ACopiedOwnerCallsIntoItsOwnTree) {
    GameObject* root = GameObject::Create("Owner");
    GameObject* child = GameObject::Create("Sink");
    child->transform()->SetParent(root->transform(), false);
    auto* recorder = child->AddComponent<Recorder>();
    auto* counter = root->AddComponent<Kardel::Counter>();
    auto e = std::make_shared<Kardel::IntEventHandler>();
    // The target lies inside the tree that is cloned, so the clone's event has to point at the
    // clone's own Sink.
    e->functionCall.targetGameObject = child;
    e->functionCall.methodName = "Recorder/Ping";
    counter->counterEvent.events.push_back(e);
    counter->Increment();
    GameObject* copy = engine::Object::Instantiate(root);
    copy->GetComponent<Kardel::Counter>()->Increment();
    EXPECT_EQ(recorder->calls.size(), 1u) << "the original's sink is not called by the copy";
    // One call, not two: the Ping recorded before the cloning is not carried into the copied
    // Recorder.
    EXPECT_EQ(copy->transform()->Find("Sink")->gameObject()->GetComponent<Recorder>()->calls.size(), 1u);
    EXPECT_EQ(counter->counterEvent.events.size(), 1u);
}

} // namespace
} // namespace vqtest
