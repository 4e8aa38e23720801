/*
 * Checks the rigging components in small scenes built by hand: the load line under the hook,
 * joints between touching bodies, the return of a fallen body, the prefab lookup and the command
 * entry probe. The load line tests place the named objects before adding the JointManager and read
 * the result at once, with no frame in between. The joint, redrop and probe tests need frames to
 * run before there is anything to check.
 */
#include <gtest/gtest.h>

#include "core/commands/CommLineIn.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Primitives.h"
#include "planning/rigging/EmbeddedRigging.h"
#include "planning/rigging/JointCreator.h"
#include "planning/rigging/JointManager.h"
#include "planning/rigging/Redrop.h"
#include "planning/rigging/TestCrane.h"
#include "planning/support/PlanningFixture.h"

namespace vqtest {
namespace {

class RiggingTest : public PlanningTest {
protected:
    // The cube is one unit wide and centred on the given point, so two cubes placed 0.9 apart
    // overlap by 0.1.
    static engine::GameObject* Cube(const char* name, const engine::Vector3& at) {
        engine::GameObject* o = engine::CreatePrimitive(engine::PrimitiveType::Cube);
        o->name = name;
        o->transform()->SetPosition(at);
        return o;
    }
};

TEST_F(RiggingTest, TheLoadLineHangsFromTheRiggingLineOnAJointToTheHook) {
    engine::GameObject* rope = engine::GameObject::Create(JointManager::kLineObject);
    auto* line = rope->AddComponent<engine::LineRenderer>();
    // The line runs from y 10 down to y 4, so the load line is 6 m long and its centre is at y 7.
    // The hook stands at the upper point.
    line->SetPositions({{2, 10, 0}, {2, 4, 0}});
    engine::GameObject* hook = Cube(JointManager::kHookObject, {2, 10, 0});
    engine::GameObject::Create("Rigging")->AddComponent<JointManager>();
    auto* hookBody = hook->GetComponent<engine::Rigidbody>();
    ASSERT_NE(hookBody, nullptr);
    // The hook gets a kinematic body without gravity, so it holds its place and the cylinder can
    // swing from it.
    EXPECT_TRUE(hookBody->isKinematic());
    EXPECT_FALSE(hookBody->useGravity());
    ASSERT_EQ(hook->transform()->childCount(), 1);
    engine::GameObject* cylinder = hook->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(cylinder->GetComponent<engine::CharacterJoint>()->connectedBody(), hookBody);
    EXPECT_TRUE(cylinder->GetComponent<engine::Rigidbody>()->useGravity());
    EXPECT_NEAR(cylinder->transform()->lossyScale().y, 3.0f, 1e-4f); // two units tall: 6 m long
    EXPECT_NEAR(cylinder->transform()->lossyScale().x, 0.1f, 1e-4f);
    EXPECT_NEAR(cylinder->transform()->position().y, 7.0f, 1e-4f);
}

struct MissingCase {
    const char* name;
    // twoPoints matters only when line is set.
    bool line, twoPoints, hook;
    const char* log;
};
void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }
class JointManagerMissing : public RiggingTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(JointManagerMissing, LogsWhatIsMissingAndBuildsNothing) {
    const MissingCase& c = GetParam();
    if (c.line) {
        auto* line = engine::GameObject::Create(JointManager::kLineObject)->AddComponent<engine::LineRenderer>();
        line->SetPositions(c.twoPoints ? std::vector<engine::Vector3>{{0, 5, 0}, {0, 1, 0}}
                                       : std::vector<engine::Vector3>{{0, 5, 0}});
    }
    engine::GameObject* hook = c.hook ? Cube(JointManager::kHookObject, {0, 5, 0}) : nullptr;
    // Counting the bodies in the whole scene also catches one given to the hook before the missing
    // part was noticed.
    const size_t before = engine::FindObjectsOfType<engine::Rigidbody>().size();
    engine::LogCapture log;
    engine::GameObject::Create("Rigging")->AddComponent<JointManager>();
    // There is one message for all that is missing: the "Neither" case expects both names joined
    // by "and".
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, c.log));
    EXPECT_EQ(engine::FindObjectsOfType<engine::Rigidbody>().size(), before);
    if (hook) {
        EXPECT_EQ(hook->transform()->childCount(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, JointManagerMissing,
    ::testing::Values(
        MissingCase{"NoLine", false, false, true,
                    "JointManager: the scene has no \"1032_1\" with a line of two points; no load line built."},
        MissingCase{"OnePoint", true, false, true,
                    "JointManager: the scene has no \"1032_1\" with a line of two points; no load line built."},
        MissingCase{"NoHook", true, true, false, "JointManager: the scene has no \"969\"; no load line built."},
        MissingCase{"Neither", false, false, false,
                    "JointManager: the scene has no \"1032_1\" with a line of two points and \"969\"; no load "
                    "line built."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RiggingTest, TwoTouchingCreatorsMakeOneJointBetweenThem) {
    engine::GameObject* a = Cube("A", {0, 30, 0});
    engine::GameObject* b = Cube("B", {0.9f, 30, 0});
    // Both cubes carry a creator, so each of them can notice the same contact.
    for (engine::GameObject* o : {a, b}) {
        o->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        o->AddComponent<JointCreator>();
    }
    Frame(5);
    // The joint may sit on either cube, so both are counted. Two would mean that each creator had
    // made its own joint.
    const size_t joints = a->GetComponents<engine::FixedJoint>().size() + b->GetComponents<engine::FixedJoint>().size();
    EXPECT_EQ(joints, 1u);
    EXPECT_TRUE(a->GetComponent<JointCreator>()->IsConnectedTo(b) || b->GetComponent<JointCreator>()->IsConnectedTo(a));
}

TEST_F(RiggingTest, ACreatorGivesAStaticObjectItTouchesABodyWithoutGravity) {
    engine::GameObject* a = Cube("A", {0, 30, 0});
    // The wall starts without a Rigidbody. The creator has to add one for the joint to connect to,
    // and with gravity off, so that the wall does not begin to fall.
    engine::GameObject* wall = Cube("Wall", {0.9f, 30, 0});
    a->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    a->AddComponent<JointCreator>();
    Frame(3);
    auto* joint = a->GetComponent<engine::FixedJoint>();
    ASSERT_NE(joint, nullptr);
    ASSERT_NE(wall->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_FALSE(wall->GetComponent<engine::Rigidbody>()->useGravity());
    EXPECT_EQ(joint->connectedBody(), wall->GetComponent<engine::Rigidbody>());
}

struct DropCase {
    const char* name;
    float height;
    bool reset;
};
void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }
class Redropping : public RiggingTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(Redropping, PutsAFallenBodyBackAboveItsStart) {
    engine::GameObject* box = Cube("Box", {300, 5, -4});
    auto* body = box->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    box->AddComponent<Redrop>();
    Frame(); // the start pose is taken
    body->SetPosition({300, GetParam().height, -4});
    body->SetVelocity({0, -1, 0});
    Frame();
    // A body found at 0.1 is put back at y 2, over its starting x and z, and its velocity is
    // cleared so that it does not carry on with the old fall. One at 0.3 is left to move.
    if (GetParam().reset) {
        EXPECT_NEAR(box->transform()->position().y, 2.0f, 1e-4f);
        EXPECT_NEAR(box->transform()->position().x, 300.0f, 1e-4f);
        EXPECT_NEAR(box->transform()->position().z, -4.0f, 1e-4f);
        EXPECT_EQ(body->velocity(), engine::Vector3::zero);
    } else {
        // The body sinks at 1 m/s for a single frame, so it ends just below 0.3. The lower bound
        // holds for any frame shorter than 0.1 s.
        EXPECT_LT(box->transform()->position().y, 0.3f);
        EXPECT_GT(box->transform()->position().y, 0.2f);
    }
}

// The two heights lie on either side of the limit below which a body counts as fallen.
INSTANTIATE_TEST_SUITE_P(Heights, Redropping,
                         ::testing::Values(DropCase{"Fallen", 0.1f, true}, DropCase{"Resting", 0.3f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RiggingTest, GetRiggingMatchesTheNameBeforeTheBundleExtensionIgnoringCase) {
    auto* rigging = engine::GameObject::Create("EmbeddedRigging")->AddComponent<EmbeddedRigging>();
    EXPECT_EQ(EmbeddedRigging::Instance(), rigging);
    engine::GameObject* shackle = engine::GameObject::Create("Shackle");
    engine::GameObject* sling = engine::GameObject::Create("Sling_A");
    // The first entry is an empty reference, which the lookup has to step over.
    rigging->embeddedPrefabs = {engine::Ref<engine::GameObject>(), shackle, sling};
    // The name is the last part of the URL without its .engine3d ending, and case is ignored in
    // both. The .glb address finds nothing although its name matches a prefab.
    EXPECT_EQ(rigging->GetRigging("http://127.0.0.1/Content/Rigging/SLING_A.ENGINE3D"), sling);
    EXPECT_EQ(rigging->GetRigging("http://127.0.0.1/Content/Rigging/Sling_B.engine3d"), nullptr);
    EXPECT_EQ(rigging->GetRigging("http://127.0.0.1/Content/Rigging/Sling_A.glb"), nullptr);
}

TEST_F(RiggingTest, TestCraneFindsTheCommandEntryAFrameAfterItStarts) {
    auto* probe = engine::GameObject::Create("TestCrane")->AddComponent<TestCrane>();
    // One frame lets the component start and the next lets it look for the entry; a single frame
    // would be too early.
    Frame();
    Frame();
    EXPECT_EQ(probe->CommandEntry(), entry);
}

} // namespace
} // namespace vqtest
