/*
 * Checks how the text of an object command is turned into a typed record. ParseObjectParams first
 * picks the record class from the top-level Type, then reads the fields into it, so a key that the
 * chosen class lacks makes the whole read fail. The remaining tests cover default values, null
 * offsets, copying and approximate equality. PlanningScene::Install() comes before the parsing in
 * each test that parses.
 */
#include <gtest/gtest.h>

#include "core/commands/ParametersHelper.h"
#include "engine/core/Debug.h"
#include "planning/PlanningScene.h"
#include "planning/records/BoxSettingsParameter.h"
#include "planning/records/CustomSettingsParameter.h"
#include "planning/records/ShapeSettingsParameters.h"

namespace {

struct KindCase {
    const char* name;
    const char* text;
    const char* recordClass; // empty: the read fails
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class KindRule : public ::testing::TestWithParam<KindCase> {
protected:
    void SetUp() override { PlanningScene::Install(); }
};

TEST_P(KindRule, PicksTheRecordClassByTheTopLevelType) {
    engine::LogCapture log;
    engine::JsonRead<AbstractParameter> read = ParametersHelper::ParseObjectParams(GetParam().text);
    const std::string expected = GetParam().recordClass;
    if (expected.empty()) {
        EXPECT_FALSE(read.ok());
        return;
    }
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_NE(read.record, nullptr);
    EXPECT_EQ(read.record->GetRecordClass().name(), expected);
}

// Names match by exact case, so "sphere" falls back to Custom, which has no Radius, and the read
// fails. A number given as text is looked up as a kind: "3" is the sphere, while "42" matches none
// and becomes Custom. In the Description case the word Type comes first as a value and must not be
// taken for the key.
INSTANTIATE_TEST_SUITE_P(
    Texts, KindRule,
    ::testing::Values(
        KindCase{"SphereByName", R"({"ID":3,"Type":"Sphere","Radius":2})", "SphereSettingsParameter"},
        KindCase{"OtherCaseIsCustomAndRadiusUnknown", R"({"ID":3,"Type":"sphere","Radius":2})", ""},
        KindCase{"NumberAsText", R"({"ID":3,"Type":"3"})", "SphereSettingsParameter"},
        // Custom by the rule; then the number does not fit the text field "Type".
        KindCase{"JsonNumberIsCustomAndFails", R"({"ID":3,"Type":3})", ""},
        KindCase{"Dimension", R"({"ID":3,"Type":"Dimension","X1":1})", "DimensionsSettingsParameter"},
        KindCase{"NoTypeIsCustom", R"({"ID":12})", "CustomSettingsParameter"},
        KindCase{"NumberOutsideTheTable", R"({"ID":3,"Type":"42"})", "CustomSettingsParameter"},
        KindCase{"ComplexIsTheGroupRecord", R"({"ID":3,"Type":"Complex"})", "WidthHeightLengthSettingsParameter"},
        KindCase{"TypeAsAnEarlierValueDoesNotCount", R"({"Description":"Type","Type":"Box"})", "BoxSettingsParameter"},
        KindCase{"BoxKeyOnACylinderFails", R"({"Type":"Cylinder","Length":3})", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ObjectRecords, DefaultsAndTheTypeTextKept) {
    PlanningScene::Install();
    auto read = ParametersHelper::ParseObjectParams(R"({"ID":3,"Type":"3"})");
    auto* sphere = dynamic_cast<SphereSettingsParameter*>(read.record.get());
    ASSERT_NE(sphere, nullptr);
    // The text is kept as it was sent; choosing the sphere class does not rewrite it to "Sphere".
    EXPECT_EQ(sphere->Type, "3");
    EXPECT_FLOAT_EQ(sphere->Radius, 1.64042f);

    EXPECT_EQ(ParametersHelper::GetObjectType(R"({"ID":3,"Type":3})"), EObjectType::Custom);

    CylinderSettingsParameter cylinder;
    // Defaults are in feet: 6.56168 is 2 m and 1.64042 is 0.5 m.
    EXPECT_FLOAT_EQ(cylinder.Size, 6.56168f);
    EXPECT_FLOAT_EQ(cylinder.Radius, 1.64042f);
    BoxSettingsParameter box;
    EXPECT_FLOAT_EQ(box.Length, 3.28084f);
    EXPECT_FLOAT_EQ(box.ComplexDepth, 3.28084f);
    CustomSettingsParameter model;
    EXPECT_EQ(model.Length, 0.0f);
}

TEST(ObjectRecords, NullOffsetReadsAsZero) {
    PlanningScene::Install();
    auto read = ParametersHelper::ParseObjectParams(R"({"ID":1,"Type":"Box","TopOffset":null})");
    ASSERT_TRUE(read.ok()) << read.error;
    auto* box = dynamic_cast<BoxSettingsParameter*>(read.record.get());
    ASSERT_NE(box, nullptr);
    // A null is accepted for the offset and leaves its parts at zero.
    EXPECT_EQ(box->TopOffset.Y, 0.0f);
}

TEST(ObjectRecords, EqualityIsApproximateForFloatsAndLeavesOutLevel) {
    CylinderSettingsParameter a, b;
    a.X = 1.0f;
    b.X = 1.0f + 1e-8f;
    // A different Level alone must not make two records unequal, while a different ImageURL must.
    b.Level = 7;
    EXPECT_TRUE(a.IsEqual(b));
    b.ImageURL = "x";
    EXPECT_FALSE(a.IsEqual(b));
    EXPECT_TRUE(ApproximatelyEqual(0.0f, 0.0f));
    EXPECT_FALSE(ApproximatelyEqual(1.0f, 1.001f));

    BoxSettingsParameter box;
    box.ID = 4;
    box.IsGlass = true;
    box.TopOffset.Y = 2;
    // CopyOf leaves IsGlass and TopOffset at their defaults, so a caller that needs them has to
    // set them on the copy.
    BoxSettingsParameter copy = BoxSettingsParameter::CopyOf(box);
    EXPECT_EQ(copy.ID, 4);
    EXPECT_FALSE(copy.IsGlass);
    EXPECT_EQ(copy.TopOffset.Y, 0.0f);
    EXPECT_TRUE(copy.IsEqual(box)); // glass and offsets are not compared
}

} // namespace
