/*
 * Checks how a "Custom" object record becomes a loaded model in the scene. Each test sends an
 * AddObject command with a model URL, then runs frames until the object appears or the command
 * stops waiting, because the model exists only once its bundle has arrived. The result is then
 * read from the object's transform, its renderer, the command or the captured log.
 */
#include "planning/objects/CustomObjectLogic.h"

#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "planning/commands/AddObjectCommand.h"
#include "planning/support/PlanningFixture.h"

namespace vqtest {
namespace {

using engine::Vector3;

class CustomObjectLogicTest : public PlanningHttpTest {
protected:
    // The extra text is pasted in after the URL value, so it must be empty or begin with a comma,
    // as in ,"Angle":30.
    std::string Model(int id, const std::string& extra, const std::string& path = "/models/truck.engine3d") {
        return "{\"ID\":" + std::to_string(id) + ",\"Type\":\"Custom\",\"Parent\":\"Jobsite\",\"URL\":\"" + Url(path) +
               "\"" + extra + "}";
    }
    // Adds the model and waits for its bundle.
    CustomObjectLogic* Add(int id, const std::string& extra) {
        Send("AddObject", Model(id, extra));
        // Null is returned if the object never appears, so callers assert on the pointer before
        // using it.
        if (!FramesUntil([&] { return Object(id) != nullptr; })) return nullptr;
        return Object(id)->GetComponent<CustomObjectLogic>();
    }
};

TEST_F(CustomObjectLogicTest, NonCraneModelsTurnHalfWayAndCranesDoNot) {
    CustomObjectLogic* model = Add(1, "");
    CustomObjectLogic* crane = Add(2, R"(,"IsCrane":true)");
    ASSERT_NE(model, nullptr);
    ASSERT_NE(crane, nullptr);
    // Neither record asks for a turn. The plain model still faces -z because it gets a half turn,
    // while the crane keeps +z.
    const Vector3 f = model->transform()->forward();
    const Vector3 c = crane->transform()->forward();
    EXPECT_NEAR(f.z, -1.0f, 1e-4f);
    EXPECT_NEAR(c.z, 1.0f, 1e-4f);
    EXPECT_EQ(model->gameObject()->name, "1");
    EXPECT_NE(model->gameObject()->transform()->Find("Body"), nullptr);
}

struct ScaleCase {
    const char* name;
    const char* extra;
    Vector3 scale;
    bool warned;
};
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class ModelScale : public CustomObjectLogicTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ModelScale, SizesOverDefaultSizes) {
    engine::LogCapture log;
    CustomObjectLogic* model = Add(3, GetParam().extra);
    ASSERT_NE(model, nullptr);
    const Vector3 s = model->transform()->localScale();
    EXPECT_NEAR(s.x, GetParam().scale.x, 1e-5f);
    EXPECT_NEAR(s.y, GetParam().scale.y, 1e-5f);
    EXPECT_NEAR(s.z, GetParam().scale.z, 1e-5f);
    // The flag is compared both ways: a size that is simply absent must give 1 without a warning,
    // a zero on either side of the division must give 1 with one.
    EXPECT_EQ(log.Contains("give no usable scale; 1 is used."), GetParam().warned);
}

// Each axis is size over default size, so Length 20 over DefaultL 10 gives 2 on x.
INSTANTIATE_TEST_SUITE_P(
    Records, ModelScale,
    ::testing::Values(ScaleCase{"TwentyOverTenDoubles", R"(,"Length":20,"DefaultL":10)", {2, 1, 1}, false},
                      ScaleCase{"MissingSizesAreOne", "", {1, 1, 1}, false},
                      ScaleCase{"ZeroDefaultIsOneAndLogged", R"(,"Width":5,"DefaultW":0)", {1, 1, 1}, true},
                      ScaleCase{"ZeroSizeIsOneAndLogged", R"(,"Depth":0,"DefaultD":4)", {1, 1, 1}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CustomObjectLogicTest, AngleTiltsTheOtherWayAndColourHasNoEffect) {
    CustomObjectLogic* model = Add(4, R"(,"Angle":30,"IsCrane":true,"strColor":"#FF0000")");
    ASSERT_NE(model, nullptr);
    const Vector3 e = model->transform()->localEulerAngles();
    // Angle 30 is applied as -30 about z, which reads back as 330. IsCrane keeps the half turn out
    // of the angles.
    EXPECT_NEAR(e.z, 330.0f, 1e-3f);
    auto* body = model->transform()->Find("Body")->gameObject()->GetComponent<engine::Renderer>();
    EXPECT_FALSE(body->sharedMaterial()->color() == engine::Color(1, 0, 0, 0.6f));
}

TEST_F(CustomObjectLogicTest, TwoWaitsOnOneUrlEachMakeTheirCopy) {
    Send("AddObject", Model(5, ""));
    Send("AddObject", Model(6, ""));
    ASSERT_TRUE(FramesUntil([&] { return Object(5) && Object(6); }));
    EXPECT_NE(Object(5), Object(6));
}

TEST_F(CustomObjectLogicTest, AFailedBundleIsLoggedAndEndsTheWait) {
    engine::LogCapture log;
    Send("AddObject", Model(7, "", "/models/missing.engine3d"));
    // No object will appear for this URL, so the end of the wait has to be read from the command
    // itself.
    auto* command = dynamic_cast<AddObjectCommand*>(commander->ExecutedCommands().back().get());
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->IsWaiting());
    ASSERT_TRUE(FramesUntil([&] { return !command->IsWaiting(); }));
    EXPECT_TRUE(log.Contains("AddObject: model " + Url("/models/missing.engine3d") + " could not be loaded: "));
    EXPECT_EQ(Object(7), nullptr);
}

} // namespace
} // namespace vqtest
