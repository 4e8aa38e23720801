/*
 * Checks the geometry and life cycle of support lines between two crane levels. Each test sends
 * records in feet through the command entry, then reads the resulting SupportLinesLogic in metres.
 * The tables cover the number of lines, their thickness and unusable levels; the single tests
 * cover offsets, edits, undo, lifting and registration. The tests share the crane made in SetUp
 * and vary one default record through LinesJson, so a change to either shifts the expected numbers
 * throughout.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Transform.h"
#include "planning/support/PlanningFixture.h"
#include "planning/supportlines/SupportLinesLogic.h"
#include "planning/supportlines/SupportLinesManager.h"

namespace vqtest {
namespace {

// Feet per metre: dividing a record's value by it gives world units, so 100 ft becomes 30.48 m.
constexpr float kFeet = 3.28084f;

// Crane C1 with its boom-tip level 9 at 100 ft and its hook level 16 at 20 ft,
// both straight above the origin, so the falls hang vertically.
class SupportLinesTest : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        Send("AddCrane", R"({"ID":"C1"})");
        Send("AddCraneLevel", R"({"ID":"C1_L9","Parent":"C1","Level":9,"Y":100})");
        Send("AddCraneLevel", R"({"ID":"C1_L16","Parent":"C1","Level":16,"Y":20})");
    }
    // Sheaves 1 ft in radius and 2 ft wide; rope 0.1 ft in radius; `changes` is a JSON
    // object whose keys replace or add to these.
    static std::string LinesJson(int id, int parts, const std::string& changes = "{}") {
        nlohmann::json record = nlohmann::json::parse(
            R"({"Type":"SupportLine","Parent":"C1","Level1":"9","Level2":"16","Sheave1Radius":1,"Sheave1Width":2,)"
            R"("Sheave2Radius":1,"Sheave2Width":2,"LineRadius":0.1,"strColor":"#00FF00"})");
        record["ID"] = id;
        record["PartsOfLine"] = parts;
        // Merged last, so the changes can also override the ID and the number of parts. The update
        // replaces whole top-level keys.
        record.update(nlohmann::json::parse(changes));
        return record.dump();
    }
    // Gives null both for an unknown ID and for an object without the component, so tests that
    // expect neither can dereference it directly.
    SupportLinesLogic* Lines(int id) const {
        engine::GameObject* o = Object(id);
        return o ? o->GetComponent<SupportLinesLogic>() : nullptr;
    }
    static void ExpectNear(const engine::Vector3& a, const engine::Vector3& b, float eps = 1e-4f) {
        EXPECT_NEAR(a.x, b.x, eps);
        EXPECT_NEAR(a.y, b.y, eps);
        EXPECT_NEAR(a.z, b.z, eps);
    }
    // All the lines of one object name their holder alike, for example "50_1", so this counts the
    // lines present in the scene. Comparing it with Lines() shows holders left behind by a
    // rebuild.
    int HoldersUnder(int id) const {
        int holders = 0;
        for (engine::Transform* child : Object(id)->transform()->children())
            holders += child->gameObject()->name == std::to_string(id) + "_1";
        return holders;
    }
};

struct PartsCase {
    const char* name;
    int parts;
    // Per line: the z across the sheave width in feet, and the tangent (1 top, -1 bottom, 0 none).
    std::vector<std::pair<float, int>> lines;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const PartsCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from the GoogleTest base class, so only the parameter interface is
// added.
class PartsOfLine : public SupportLinesTest, public ::testing::WithParamInterface<PartsCase> {};

TEST_P(PartsOfLine, SpreadsTheLinesAcrossTheSheavesTangentToTopAndBottom) {
    const PartsCase& c = GetParam();
    Send("AddObject", LinesJson(50, c.parts));
    Frame();
    SupportLinesLogic* lines = Lines(50);
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->Lines().size(), c.lines.size());
    EXPECT_EQ(HoldersUnder(50), static_cast<int>(c.lines.size()));
    // The rope's centre runs inside the sheave's edge by its own radius: 0.9 ft, or about 0.274 m.
    const float r = (1.0f - 0.1f) / kFeet; // sheave radius less the rope radius
    for (size_t i = 0; i < c.lines.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& line = *lines->Lines()[i];
        // In the "Four" case the first line is given at 1 ft, so it is expected at z = -0.3048 m.
        const float z = -c.lines[i].first / kFeet; // record z points the other way
        // The tangent also serves as the sign of the x offset below: 1 gives +r, -1 gives -r, and
        // 0 leaves the line on the level's axis.
        EXPECT_EQ(line.SheaveTangent(), c.lines[i].second);
        EXPECT_NEAR(line.LocalStart().z, z, 1e-5f);
        EXPECT_NEAR(line.LocalEnd().z, z, 1e-5f);
        // A vertical fall: the top tangent lies on +x, the bottom one on −x, both ends alike.
        const float x = static_cast<float>(c.lines[i].second) * r;
        ExpectNear(line.StartPosition(), {x, 100 / kFeet, z});
        ExpectNear(line.EndPosition(), {x, 20 / kFeet, z});
        // The cylinder exists but is switched off, even after a frame has run; its transform is
        // still kept up to date, as the thickness and level tests read it.
        EXPECT_EQ(line.Cylinder()->activeSelf(), false);
        EXPECT_EQ(line.StartPointObject()->name, "startPoint");
        EXPECT_EQ(line.EndPointObject()->name, "endPoint");
    }
}

// Positive counts fill each z position with a top line and then a bottom one, so an odd count ends
// on a lone top line: the fifth sits at -1 with tangent 1. Minus two gives two lines side by side
// with no tangent, while zero and minus one give none.
INSTANTIATE_TEST_SUITE_P(Parts, PartsOfLine,
                         ::testing::Values(PartsCase{"One", 1, {{0, 1}}}, PartsCase{"Two", 2, {{0, 1}, {0, -1}}},
                                           PartsCase{"MinusTwo", -2, {{1, 0}, {-1, 0}}},
                                           PartsCase{"Four", 4, {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}},
                                           PartsCase{"Five", 5, {{1, 1}, {1, -1}, {0, 1}, {0, -1}, {-1, 1}}},
                                           PartsCase{"Zero", 0, {}}, PartsCase{"MinusOne", -1, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The offset is the sheave radius less the rope radius. At the start that is 0.1 - 0.1 = 0, so the
// line begins on the axis; the other end keeps 1 - 0.1 = 0.9 ft.
TEST_F(SupportLinesTest, EqualSheaveAndLineRadiiGiveNoOffsetAtThatEnd) {
    Send("AddObject", LinesJson(50, 1, R"({"Sheave1Radius":0.1})"));
    const auto& line = *Lines(50)->Lines()[0];
    ExpectNear(line.StartPosition(), {0, 100 / kFeet, 0});
    ExpectNear(line.EndPosition(), {0.9f / kFeet, 20 / kFeet, 0});
}

// A quarter turn carries the start offset from (r, 0, 0) to (0, 0, r). The end offset stays on x,
// so the line is no longer vertical.
TEST_F(SupportLinesTest, RotationTurnsOnlyTheStartOffset) {
    Send("AddObject", LinesJson(50, 1, R"({"Rotation":90})"));
    const auto& line = *Lines(50)->Lines()[0];
    const float r = 0.9f / kFeet;
    ExpectNear(line.StartPosition(), {0, 100 / kFeet, r});
    ExpectNear(line.EndPosition(), {r, 20 / kFeet, 0});
}

struct ThicknessCase {
    const char* name;
    float lineRadius; // feet
    float size;       // metres
};
void PrintTo(const ThicknessCase& c, std::ostream* os) { *os << c.name; }
class Thickness : public SupportLinesTest, public ::testing::WithParamInterface<ThicknessCase> {};

TEST_P(Thickness, TheCylinderIsAtLeastNineCentimetresThick) {
    Send("AddObject", LinesJson(50, 1, "{\"LineRadius\":" + std::to_string(GetParam().lineRadius) + "}"));
    const auto& line = *Lines(50)->Lines()[0];
    EXPECT_NEAR(line.LineSize(), GetParam().size, 1e-5f);
    const engine::Vector3 scale = line.Cylinder()->transform()->localScale();
    EXPECT_NEAR(scale.x, GetParam().size, 1e-5f);
    EXPECT_NEAR(scale.z, GetParam().size, 1e-5f);
    // The y scale is half the line's length, which suits a cylinder mesh two units high.
    EXPECT_NEAR(scale.y, (line.StartPosition() - line.EndPosition()).magnitude() / 2, 1e-4f);
    ExpectNear(line.Cylinder()->transform()->up(), {0, 1, 0}); // turned along the line
}

INSTANTIATE_TEST_SUITE_P(Radii, Thickness,
                         ::testing::Values(ThicknessCase{"Thin", 0.01f, 0.09f},
                                           ThicknessCase{"HalfFoot", 0.5f, 0.3048f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SupportLinesTest, ALevelEditMovesEveryObjectsEndsAndKeepsTheObjects) {
    Send("AddObject", LinesJson(50, 2));
    // Object 51 names the levels the other way round, so the same edit must move its start where
    // it moves the ends of object 50.
    Send("AddObject", LinesJson(51, 1, R"({"Level1":"16","Level2":"9"})"));
    Frame();
    // Kept from before the edit: the comparisons below show that the lines are moved in place, not
    // made anew.
    const engine::GameObject* holder = Lines(50)->Lines()[0]->Holder();
    const engine::GameObject* cylinder = Lines(50)->Lines()[0]->Cylinder();
    Send("EditCraneLevel", R"({"ID":"C1_L16","Y":10})");
    EXPECT_NEAR(Lines(50)->Lines()[0]->EndPosition().y, 10 / kFeet, 1e-4f);
    EXPECT_NEAR(Lines(50)->Lines()[1]->EndPosition().y, 10 / kFeet, 1e-4f);
    EXPECT_NEAR(Lines(51)->Lines()[0]->StartPosition().y, 10 / kFeet, 1e-4f);
    // The cylinder is centred between the ends: (100 + 10) / 2 = 55 ft, or about 16.76 m.
    EXPECT_NEAR(Lines(50)->Lines()[0]->Cylinder()->transform()->position().y, (100 + 10) / 2 / kFeet, 1e-4f);
    EXPECT_EQ(Lines(50)->Lines()[0]->Holder(), holder);
    EXPECT_EQ(Lines(50)->Lines()[0]->Cylinder(), cylinder);
    EXPECT_EQ(HoldersUnder(50), 2);
    // Undoing the level edit has to carry the lines back as well, without a frame in between.
    commander->UndoLastCommand();
    EXPECT_NEAR(Lines(50)->Lines()[0]->EndPosition().y, 20 / kFeet, 1e-4f);
}

// Goes from 4 parts to 2 and then to 5, so both shrinking and growing are covered. A holder left
// from an earlier build would make the count exceed the number of lines.
TEST_F(SupportLinesTest, AnObjectEditRebuildsTheLinesWithoutLeavingTheOldOnes) {
    Send("AddObject", LinesJson(50, 4));
    Send("EditObject", R"({"ID":50,"Type":"SupportLine","PartsOfLine":2})");
    Frame();
    ASSERT_EQ(Lines(50)->Lines().size(), 2u);
    EXPECT_EQ(HoldersUnder(50), 2);
    Send("EditObject", R"({"ID":50,"Type":"SupportLine","PartsOfLine":5})");
    Frame();
    EXPECT_EQ(Lines(50)->Lines().size(), 5u);
    EXPECT_EQ(HoldersUnder(50), 5);
    // The edits carry no Parent key, so the object must keep the crane it was added under.
    EXPECT_EQ(Object(50)->transform()->parent()->gameObject()->name, "C1");
}

// The keys are merged into the default record to spoil one reference, and the log is the warning
// text then expected.
struct MissingCase {
    const char* name;
    const char* keys;
    const char* log;
};
void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }
class MissingLevel : public SupportLinesTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingLevel, IsLoggedAndTheObjectIsMadeWithoutLines) {
    // Has to exist before the command is sent in order to catch its warning.
    engine::LogCapture log;
    Send("AddObject", LinesJson(50, 2, GetParam().keys));
    Frame();
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, GetParam().log));
    ASSERT_NE(Lines(50), nullptr);
    EXPECT_TRUE(Lines(50)->Lines().empty());
    EXPECT_EQ(HoldersUnder(50), 0);
    // A record that can't be drawn must still be among those to store, or saving would lose it.
    // The cast gives null for records of other types, which are passed over.
    bool stored = false;
    for (const auto& record : jobsite->RecordsToStore())
        if (auto* lines = dynamic_cast<const SupportLinesParameter*>(record.get())) stored |= lines->ID == 50;
    EXPECT_TRUE(stored);
}

// A level is looked up as the crane's ID, "_L" and the number. With the unknown crane C4 both
// levels are absent, and the warning names the first, C4_L9. Text that is no number gets a message
// of its own, quoting the key and its value.
INSTANTIATE_TEST_SUITE_P(
    Levels, MissingLevel,
    ::testing::Values(MissingCase{"Level1", R"({"Level1":"3"})",
                                  "Support lines 50: the crane level C1_L3 does not exist; no lines drawn."},
                      MissingCase{"Level2", R"({"Level2":"7"})",
                                  "Support lines 50: the crane level C1_L7 does not exist; no lines drawn."},
                      MissingCase{"Crane", R"({"Parent":"C4"})",
                                  "Support lines 50: the crane level C4_L9 does not exist; no lines drawn."},
                      MissingCase{"NotANumber", R"({"Level2":"hook"})",
                                  "Support lines 50: \"Level2\" \"hook\" is not a level number; no lines drawn."}),
    [](const auto& info) { return std::string(info.param.name); });

// Text that is no number gives -1 instead of an error, and the object is still made.
TEST_F(SupportLinesTest, GetLevelReadsLevel2AsAnInteger) {
    Send("AddObject", LinesJson(50, 1));
    EXPECT_EQ(Lines(50)->GetLevel(), 16);
    Send("AddObject", LinesJson(51, 1, R"({"Level2":"hook"})"));
    EXPECT_EQ(Lines(51)->GetLevel(), -1);
}

// Lifting by 2 m puts the ends at level 16 at about 6.10 + 2 = 8.10 m, and the cylinder's centre
// moves up by half as much. Object 51 ends at level 9, so that end stays at 30.48 m.
TEST_F(SupportLinesTest, UpdateLinesOnLoadRaisesOnlyTheEndsAtTheLoadLevel) {
    Send("AddObject", LinesJson(50, 2));
    Send("AddObject", LinesJson(51, 1, R"({"Level1":"16","Level2":"9"})"));
    Frame();
    SupportLinesManager* manager = engine::FindObjectOfType<SupportLinesManager>();
    ASSERT_NE(manager, nullptr);
    const engine::Vector3 start = Lines(50)->Lines()[1]->StartPosition();
    manager->UpdateLinesOnLoad(2.0f);
    EXPECT_NEAR(Lines(50)->Lines()[1]->EndPosition().y, 20 / kFeet + 2.0f, 1e-4f);
    ExpectNear(Lines(50)->Lines()[1]->StartPosition(), start);
    EXPECT_NEAR(Lines(50)->Lines()[1]->Cylinder()->transform()->position().y, (100 / kFeet + 20 / kFeet + 2) / 2,
                1e-4f);
    EXPECT_NEAR(Lines(51)->Lines()[0]->EndPosition().y, 100 / kFeet, 1e-4f);
    // Recomputes the ends from the crane levels, which drops the lift: the lift is not added to
    // the level itself.
    manager->UpdateAllLineEnds();
    EXPECT_NEAR(Lines(50)->Lines()[1]->EndPosition().y, 20 / kFeet, 1e-4f);
}

TEST_F(SupportLinesTest, OnlyEnabledObjectsAreRegisteredForDrawingAndNoneIsSelectable) {
    Send("AddObject", LinesJson(50, 1));
    Frame();
    // Reads the jobsite's list anew on each call, so the checks see a switch of the active state
    // at once, with no frame between.
    auto registered = [&] {
        for (engine::Behaviour* b : jobsite->SupportLines())
            if (b == Lines(50)) return true;
        return false;
    };
    EXPECT_TRUE(registered());
    EXPECT_FALSE(Lines(50)->Selectable());
    Object(50)->SetActive(false);
    EXPECT_FALSE(registered());
    Object(50)->SetActive(true);
    EXPECT_TRUE(registered());
}

} // namespace
} // namespace vqtest
