/*
 * Checks when and in which order an avatar's targets start, update and show their sensors, and how
 * target state reaches the event lists. The fixture installs factories that make spy sensors, and
 * these write their calls to one global list along with the collision handler and tracker doubles.
 * A test builds an avatar, often clears the list to drop the start-up calls, triggers an update or
 * a frame and compares what was recorded. Event and ground tests read the targets directly
 * instead.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/TrackingFactories.h"
#include "avatar/targets/FootTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "avatar/targets/HipsTarget.h"
#include "engine/anim/TestAvatar.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "support/WorldTest.h"

namespace vqtest {
namespace {

using namespace Kardel;
using namespace Kardel::Humanoid;
using engine::GameObject;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60;

// Every sensor call, in order, across all sensors of the avatar.
std::vector<std::string>& Calls() {
    // One list serves all tests in the process, which is why SetUp has to clear it.
    static std::vector<std::string> calls;
    return calls;
}

// Works over the head, torso and leg sensor bases alike, so one spy covers the three kinds of
// target. Update and ShowSensor do not call the base version; they only record, apart from the
// optional tracking flag.
template <class Base>
class SpySensor : public Base {
public:
    explicit SpySensor(std::string n) : name_(std::move(n)) {}
    std::string name() const override { return name_; }
    void Start(HumanoidControl* h, engine::Transform* t) override {
        Calls().push_back("start " + name_);
        // Names EngineSensor directly, so an override of Start in Base would be passed over. This
        // call sets up the sensor after the start has been logged.
        EngineSensor::Start(h, t);
    }
    void Update() override {
        Calls().push_back("update " + name_);
        // Only raises the flag and never lowers it, and does nothing when the target is not a
        // head.
        if (tracks)
            if (auto* head = dynamic_cast<HeadTarget*>(this->target.get())) head->tracking = true;
    }
    void ShowSensor(bool shown) override { Calls().push_back((shown ? "show " : "hide ") + name_); }
    bool tracks = false;

private:
    std::string name_;
};

// Stands in for the interaction layer's handler, under its registered name,
// and records what the head target asks of it.
class HeadCollisionHandler : public engine::Behaviour, public HeadTarget::ICollisionHandler {
    VQ_TYPE(HeadCollisionHandler, engine::Behaviour)

public:
    void AddHeadCollider(GameObject* headObject) override { Calls().push_back("collider " + headObject->name); }
    void Initialize(HumanoidControl* humanoid) override {
        Calls().push_back(std::string("initialize ") + (humanoid ? humanoid->gameObject()->name : "none"));
    }
};
VQ_DEFINE_TYPE(HeadCollisionHandler)

bool oculusTracks = false;

// Keeps the factories that were installed before the test and puts them back afterwards, so the
// spies do not leak into other tests.
class TargetSensorsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Calls().clear();
        oculusTracks = false;
        // Has to be read before the Install below, or TearDown would put the spies back.
        previous_ = TrackingFactories::installed();
        TrackingFactories f;
        f.headPredictor = [] { return std::make_unique<SpySensor<HeadSensor>>("predictor"); };
        f.oculusHead = [] {
            auto s = std::make_unique<SpySensor<HeadSensor>>("oculus");
            // Read when the sensor is made, so a test must set oculusTracks before it builds the
            // avatar.
            s->tracks = oculusTracks;
            return s;
        };
        f.engineVRHead = [] {
            auto s = std::make_unique<SpySensor<HeadSensor>>("engine");
            // Starts disabled, yet its updates still show up in the expected lists, because the
            // spy records without looking at this flag.
            s->enabled = false;
            return s;
        };
        f.headAnimator = [] { return std::make_unique<SpySensor<HeadSensor>>("head animator"); };
        f.torsoAnimator = [] { return std::make_unique<SpySensor<TorsoSensor>>("torso animator"); };
        f.legAnimator = [] { return std::make_unique<SpySensor<LegSensor>>("leg animator"); };
        TrackingFactories::Install(f);
        // The fixed step equals the frame length that the tests pass to RunFrame, so one frame
        // spans one fixed step of time.
        engine::Time::SetFixedDeltaTime(kFrame);
    }
    void TearDown() override {
        // The objects go first, while the factories that made their sensors are still installed.
        engine::World::Reset();
        TrackingFactories::Install(previous_);
        WorldTest::TearDown();
    }
    static HumanoidControl* Avatar() {
        GameObject* floor = GameObject::Create("Floor");
        // The box is 1 high and centred at -0.5, so its top face lies at y = 0, where the avatar
        // stands.
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 20});
        GameObject* root = GameObject::Create("Avatar");
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetParent(root->transform(), false);
        engine::BuildTestAvatar(*model);
        return root->AddComponent<HumanoidControl>();
    }
    // Matches at position 0 only, so a name in the middle of an entry does not count, and keeps
    // the order of the calls.
    static std::vector<std::string> CallsStartingWith(const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& c : Calls())
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }

private:
    TrackingFactories previous_;
};

TEST_F(TargetSensorsTest, HeadSensorsStartAndRunInTheirOrder) {
    HumanoidControl* h = Avatar();
    HeadTarget* head = h->headTarget.get();
    ASSERT_EQ(head->sensors.size(), 4u);
    EXPECT_EQ(head->animator(), head->headAnimator.get());
    // The animator starts once on its own, then again with the list.
    std::vector<std::string> headStarts;
    // The hips and feet log their starts into the same list. Filtering on "torso" and "leg" leaves
    // the head's sensors, since "head animator" contains neither word.
    for (const auto& c : CallsStartingWith("start "))
        if (c.find("torso") == std::string::npos && c.find("leg") == std::string::npos) headStarts.push_back(c);
    EXPECT_EQ(headStarts, (std::vector<std::string>{"start head animator", "start predictor", "start oculus",
                                                    "start engine", "start head animator"}));
    EXPECT_EQ(head->oculus->target.get(), head);
    // The engine head has a tracker of its own, off without an XR device.
    ASSERT_NE(head->engine->tracker, nullptr);
    EXPECT_FALSE(head->engine->tracker->enabled);

    Calls().clear();
    // Calls the head alone, so no torso or leg entries can appear and the whole list can be
    // compared.
    head->UpdateTarget();
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"update predictor", "update oculus", "update engine", "update head animator"}));
}

TEST_F(TargetSensorsTest, TrackingEventFollowsTheHeadset) {
    struct Case {
        bool tracks;
    };
    for (Case c : {Case{false}, Case{true}}) {
        // Removes the avatar and floor of the previous case, so each case runs with one avatar
        // whose sensor was made with the current flag.
        engine::World::Reset();
        oculusTracks = c.tracks;
        HumanoidControl* h = Avatar();
        HeadTarget* head = h->headTarget.get();
        auto tracked = std::make_shared<BoolEvent>();
        tracked->eventType = EventHandler::Type::Continuous;
        head->trackingEvent.events.push_back(tracked);
        auto audio = std::make_shared<FloatEvent>();
        audio->eventType = EventHandler::Type::Continuous;
        head->audioEvent.events.push_back(audio);
        // Set by hand, as none of the spies writes an energy; the event must then carry exactly
        // this number after one frame.
        head->audioEnergy = 0.25f;
        engine::Application::RunFrame(kFrame);
        EXPECT_EQ(head->tracking, c.tracks);
        EXPECT_EQ(tracked->value(), c.tracks);
        EXPECT_FLOAT_EQ(audio->value(), 0.25f);
    }
}

// Labels are compared letter for letter, including their odd spellings, so a change of wording in
// the targets has to be made here too.
TEST_F(TargetSensorsTest, EventListsCarryTheirLabels) {
    HumanoidControl* h = Avatar();
    HeadTarget* head = h->headTarget.get();
    EXPECT_EQ(head->trackingEvent.id, 1);
    EXPECT_EQ(head->trackingEvent.label, "Tracking Event");
    EXPECT_EQ(head->trackingEvent.eventTypeLabels[5], "On Tracking Changes");
    EXPECT_EQ(head->audioEvent.id, 2);
    EXPECT_EQ(head->audioEvent.fromEventLabel, "audioEnergy");
    EXPECT_EQ(head->insideColliderEvent.id, 5);
    EXPECT_EQ(head->insideColliderEvent.eventTypeLabels[5], "When Enters/Exists Collider");
    EXPECT_EQ(head->insideColliderEvent.eventTypeLabels[6], "Always");
    FootTarget* foot = h->leftFootTarget.get();
    EXPECT_EQ(foot->groundEvent.id, 1);
    EXPECT_EQ(foot->groundEvent.label, "Ground Event");
    EXPECT_EQ(foot->groundEvent.tooltip, "Call function based on ground standing\nParameter: the ground object");
    EXPECT_EQ(foot->groundEvent.eventTypeLabels[1], "On Grounded");
    EXPECT_EQ(foot->groundEvent.fromEventLabel, "ground.gameObject");
}

TEST_F(TargetSensorsTest, GroundEventGetsTheFloorOnlyWhileGrounded) {
    HumanoidControl* h = Avatar();
    FootTarget* foot = h->leftFootTarget.get();
    auto grounded = std::make_shared<GameObjectEvent>();
    grounded->eventType = EventHandler::Type::Continuous;
    foot->groundEvent.events.push_back(grounded);
    // The event reads the previous frame's ground: two frames to see the floor.
    engine::Application::RunFrame(kFrame);
    engine::Application::RunFrame(kFrame);
    ASSERT_TRUE(foot->ground);
    EXPECT_EQ(grounded->value(), GameObject::Find("Floor"));
    // Lifted well clear of the floor, the foot loses its ground.
    h->transform()->SetPosition({0, 2, 0});
    // Three frames leave room for the event, which lags one frame behind the foot's ground.
    for (int i = 0; i < 3; ++i) engine::Application::RunFrame(kFrame);
    EXPECT_FALSE(foot->ground);
    EXPECT_EQ(grounded->value(), nullptr);
}

// The soles are measured again when the avatar is scaled: grown or shrunk, both feet stand on the floor.
TEST_F(TargetSensorsTest, FeetFindTheGroundAfterTheAvatarIsScaled) {
    // The sole must scale with the avatar. A sole of 0.08, for instance, has to measure 0.16 at
    // scale 2 and 0.04 at scale 0.5, each within 0.01.
    for (float scale : {2.0f, 0.5f}) {
        HumanoidControl* h = Avatar();
        engine::Application::RunFrame(kFrame);
        FootTarget* feet[] = {h->leftFootTarget.get(), h->rightFootTarget.get()};
        // Copied before scaling, because the foot overwrites its own value when it is measured
        // again.
        const float sole = feet[0]->soleThicknessFoot;
        ASSERT_GT(sole, 0.0f);
        h->ScaleAvatar(scale);
        for (int i = 0; i < 3; ++i) engine::Application::RunFrame(kFrame);
        for (FootTarget* foot : feet) {
            EXPECT_NEAR(foot->soleThicknessFoot, sole * scale, 0.01f) << scale;
            EXPECT_EQ(foot->ground.get(), GameObject::Find("Floor")->transform()) << scale;
        }
        // The next pass makes another object called "Floor", and Find goes by name, so the old one
        // has to be gone at once.
        engine::Object::DestroyImmediate(h->gameObject());
        engine::Object::DestroyImmediate(GameObject::Find("Floor"));
    }
}

TEST_F(TargetSensorsTest, LegAndTorsoAnimatorsRunInTheirTargetUpdates) {
    HumanoidControl* h = Avatar();
    EXPECT_EQ(h->leftFootTarget->animator(), h->leftFootTarget->legAnimator.get());
    EXPECT_EQ(h->hipsTarget->animator(), h->hipsTarget->torsoAnimator.get());
    // Counts are totals over the avatar: the two feet share one sensor name, so their entries
    // cannot be told apart.
    EXPECT_EQ(CallsStartingWith("start leg").size(), 2u);
    EXPECT_EQ(CallsStartingWith("start torso").size(), 2u); // alone, then with the list
    Calls().clear();
    h->UpdateTargets();
    EXPECT_EQ(CallsStartingWith("update leg").size(), 2u);
    EXPECT_EQ(CallsStartingWith("update torso").size(), 1u);
}

TEST_F(TargetSensorsTest, ShowControllersReachesEverySensor) {
    HumanoidControl* h = Avatar();
    Calls().clear();
    h->leftFootTarget->ShowControllers(false);
    // A single entry shows that the call stays with the left foot and does not reach the right
    // one.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"hide leg animator"}));
    Calls().clear();
    h->headTarget->ShowControllers(true);
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"show predictor", "show oculus", "show engine", "show head animator"}));
}

TEST_F(TargetSensorsTest, HeadCollisionHandlerIsAddedByNameAndInitialised) {
    HumanoidControl* h = Avatar();
    // The test never adds the handler itself, so finding one here means the avatar's set-up put it
    // on the head target's object.
    EXPECT_NE(h->headTarget->gameObject()->GetComponent<HeadCollisionHandler>(), nullptr);
    EXPECT_EQ(CallsStartingWith("collider"),
              (std::vector<std::string>{"collider " + h->headTarget->gameObject()->name}));
    // The handler logs the name of the humanoid it was given, or "none" for null, so this also
    // checks that the right object was passed.
    EXPECT_EQ(CallsStartingWith("initialize"), (std::vector<std::string>{"initialize Avatar"}));
}

// A headset stand-in that only records that it ran.
struct SpyTracker : HumanoidTracker, IEngineVRTracker {
    void UpdateTracker() override { Calls().push_back("tracker"); }
};

TEST_F(TargetSensorsTest, AFrameRunsTheTrackersThenTheTargetsInTheirOrder) {
    HumanoidControl* h = Avatar();
    h->SetEngineTracker(std::make_shared<SpyTracker>());
    // The first frame runs only to get start-up work out of the way; its calls are cleared and the
    // second frame is compared.
    engine::Application::RunFrame(kFrame);
    Calls().clear();
    engine::Application::RunFrame(kFrame);
    // The tracker runs before any target, then the hips, the head and the two feet. Moving a
    // target in the update order breaks this list.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"tracker", "update torso animator", "update predictor",
                                                 "update oculus", "update engine", "update head animator",
                                                 "update leg animator", "update leg animator"}));
}

} // namespace
} // namespace vqtest
