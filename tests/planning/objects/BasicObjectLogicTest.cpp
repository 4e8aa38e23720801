/*
 * Sends AddObject records as JSON through the planning fixture and checks the game objects that
 * result. Lengths go in as feet and come out as metres, 3.28084 to one, with Z changing sign. The
 * tests cover naming and registration under the jobsite, the colour and shader rule, groups hung
 * under stretched or turned boxes, angle snapping, and two objects sharing one id. They find their
 * objects by id after sending, so they depend on registration as well as on the property under
 * test.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "planning/objects/BoxObjectLogic.h"
#include "planning/support/PlanningFixture.h"

namespace vqtest {
namespace {

class BasicObjectLogicTest : public PlanningTest {};

TEST_F(BasicObjectLogicTest, IdFortyTwoUnderTheJobsiteAtOneZeroMinusTwoMetres) {
    // Z checks both the conversion and the direction: 6.56168 feet are 2 metres, and they land at
    // -2 in the parent's frame.
    Send("AddObject", R"({"ID":42,"Type":"Box","Parent":"Jobsite","X":3.28084,"Y":0,"Z":6.56168})");
    engine::GameObject* box = Object(42);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->name, "42");
    EXPECT_EQ(box->transform()->parent()->gameObject(), jobsite->gameObject());
    const engine::Vector3 p = box->transform()->localPosition();
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 0.0f, 1e-5f);
    EXPECT_NEAR(p.z, -2.0f, 1e-5f);
    // Only the applied name is registered, never the primitive's.
    EXPECT_FALSE(jobsite->IsRegistered("Cube"));
}

struct ColorCase {
    const char* name;
    // Raw JSON keys appended to the box record, so the text starts with a comma.
    const char* extra;
    // The test compares r, g and b with this; the alpha given here is not read, since 0.6 is
    // checked as a constant.
    engine::Color color;
    const char* shader;
};
// GoogleTest finds this by argument-dependent lookup and prints the name of a failing case instead
// of the struct's bytes.
void PrintTo(const ColorCase& c, std::ostream* os) { *os << c.name; }

class ColourRule : public BasicObjectLogicTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(ColourRule, AlphaIsAlwaysPointSix) {
    Send("AddObject", BoxJson(5, GetParam().extra));
    auto* renderer = Object(5)->GetComponent<engine::Renderer>();
    const engine::Color c = renderer->material()->color();
    EXPECT_NEAR(c.r, GetParam().color.r, 1e-3f);
    EXPECT_NEAR(c.g, GetParam().color.g, 1e-3f);
    EXPECT_NEAR(c.b, GetParam().color.b, 1e-3f);
    EXPECT_FLOAT_EQ(c.a, 0.6f);
    EXPECT_EQ(renderer->material()->shader()->name, GetParam().shader);
}

// A colour is taken up when it starts with # and holds valid hex digits; FF0000 and #GG0000 both
// leave white. Transparent switches the shader and leaves the alpha at 0.6.
INSTANTIATE_TEST_SUITE_P(
    Records, ColourRule,
    ::testing::Values(
        ColorCase{"NoHashKeepsTheColour", R"(,"strColor":"FF0000")", {1, 1, 1, 0.6f}, "Legacy Shaders/Diffuse"},
        ColorCase{"HashGivesTheColour", R"(,"strColor":"#FF0000")", {1, 0, 0, 0.6f}, "Legacy Shaders/Diffuse"},
        ColorCase{"TransparentOnlyChangesTheShader",
                  R"(,"strColor":"#00FF00","Transparent":true)",
                  {0, 1, 0, 0.6f},
                  "Legacy Shaders/Transparent/Diffuse"},
        ColorCase{"BadHexLeavesTheColour", R"(,"strColor":"#GG0000")", {1, 1, 1, 0.6f}, "Legacy Shaders/Diffuse"}),
    [](const auto& info) { return std::string(info.param.name); });

// A group not yet completed keeps the world turn and scale it had when it is
// hung under its parent, whatever that parent's frame.
struct HangCase {
    const char* name;
    const char* parent; // extra keys of box 10
};
void PrintTo(const HangCase& c, std::ostream* os) { *os << c.name; }

class HungGroup : public BasicObjectLogicTest, public ::testing::WithParamInterface<HangCase> {};

TEST_P(HungGroup, KeepsItsWorldTurnAndScale) {
    Send("AddObject", BoxJson(10, GetParam().parent));
    // The group stays uncompleted, since no CompleteComplexObject follows. Parent is the box's
    // name, which is its id as text.
    Send("AddObject", R"({"ID":20,"Type":"Complex","Parent":"10","X":3.28084})");
    engine::Transform* group = Object(20)->transform();
    ASSERT_EQ(group->parent(), Object(10)->transform());
    // q and -q are the same turn, so the dot product may be 1 or -1; the absolute value accepts
    // both.
    EXPECT_NEAR(std::fabs(engine::Quaternion::Dot(group->rotation(), engine::Quaternion::identity)), 1.0f, 1e-6f);
    // Under the Stretched box, 2 by 1 by 3 metres, a world scale of 1 needs a local scale of 1/2,
    // 1 and 1/3.
    const engine::Vector3 scale = group->lossyScale();
    EXPECT_NEAR(scale.x, 1.0f, 1e-5f);
    EXPECT_NEAR(scale.y, 1.0f, 1e-5f);
    EXPECT_NEAR(scale.z, 1.0f, 1e-5f);
    // The offset is not divided by the parent's stretch: 3.28084 feet stay 1 in the parent's own
    // units.
    EXPECT_NEAR(group->localPosition().x, 1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Parents, HungGroup,
    ::testing::Values(HangCase{"Stretched", R"(,"Length":6.56168,"Depth":3.28084,"Width":9.84252)"},
                      HangCase{"Turned", R"(,"Length":3.28084,"Depth":3.28084,"Width":3.28084,"Rotation":30)"},
                      HangCase{"StretchedAndTurned",
                               R"(,"Length":6.56168,"Depth":3.28084,"Width":9.84252,"Rotation":30)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BasicObjectLogicTest, CraneIdIsRewrittenWhenApplied) {
    Send("AddObject", BoxJson(6, R"(,"CraneID":7)"));
    auto* logic = Box(6);
    ASSERT_NE(logic, nullptr);
    // The record said 7, so a stored 0 shows that applying it overwrites this key.
    EXPECT_EQ(logic->Settings()->CraneID, 0);
}

TEST_F(BasicObjectLogicTest, GetRotationSnapsToQuarterTurns) {
    Send("AddObject", BoxJson(7));
    auto* logic = Box(7);
    // Halfway angles go down: 45 gives 0 and 135 gives 90, while 45.5 already gives 90. Results
    // are not wrapped, so 359 gives 360, not 0. A small negative angle acts as if one full turn
    // were added: -30 is 330 and gives 360; -45 is 315, halfway again, and gives 270. -400 stays
    // negative.
    const std::pair<float, float> cases[] = {{45, 0},    {45.5f, 90}, {46, 90},   {135, 90},
                                             {359, 360}, {-45, 270},  {-30, 360}, {-400, -90}};
    for (auto [in, out] : cases) EXPECT_FLOAT_EQ(logic->GetRotation(in), out) << in;
}

TEST_F(BasicObjectLogicTest, DuplicateIdsKeepTheFirstUntilItIsDestroyed) {
    engine::LogCapture log;
    Send("AddObject", BoxJson(8, R"(,"X":1)"));
    engine::GameObject* first = Object(8);
    Send("AddObject", BoxJson(8, R"(,"X":2)"));
    EXPECT_EQ(Object(8), first);
    EXPECT_TRUE(log.Contains("Jobsite: a second object is named 8; the first keeps the name in the registry."));
    // Unregistering the second leaves the first's entry.
    engine::GameObject* second = nullptr;
    // Lookup by id returns the first object, so the second has to be found among the jobsite's
    // children.
    for (engine::Transform* child : jobsite->transform()->children())
        if (child->gameObject()->name == "8" && child->gameObject() != first) second = child->gameObject();
    ASSERT_NE(second, nullptr);
    // Called by hand while the second object is still alive, so its unregistering is seen apart
    // from its destruction.
    second->GetComponent<BoxObjectLogic>()->ObjectDestroyed();
    EXPECT_EQ(Object(8), first);
    // Once the first is gone, the second takes the name when it registers again.
    engine::Object::DestroyImmediate(first);
    // Switching it off and on again is the step that makes it register.
    second->SetActive(false);
    second->SetActive(true);
    EXPECT_EQ(Object(8), second);
    EXPECT_TRUE(jobsite->IsRegistered("8"));
}

} // namespace
} // namespace vqtest
