/*
 * Checks the scene objects made from shape, text, ground, crane model and line records. Most tests
 * send AddObject or EditObject JSON through the fixture and compare the object's transform,
 * material, mesh or text with the record; the line test attaches its component by hand. Record
 * lengths are in feet and the scene is in metres, so many inputs are multiples of 3.28084 that
 * come out as round metre values. Images arrive over later frames, so tests that need one run
 * frames until the loader counts a use of its URL.
 */
#include <gtest/gtest.h>

#include "core/ExtensionMethods.h"
#include "core/Settings.h"
#include "core/SettingsManager.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "planning/objects/CraneObjectLogic.h"
#include "planning/objects/CylinderObjectLogic.h"
#include "planning/objects/GroundObjectLogic.h"
#include "planning/objects/LineObjectLogic.h"
#include "planning/objects/SphereObjectLogic.h"
#include "planning/objects/TextObjectLogic.h"
#include "planning/objects/ZCylinderObjectLogic.h"
#include "planning/support/PlanningFixture.h"

namespace vqtest {
namespace {

// Wide enough for the float rounding left by turning feet into metres.
constexpr float kTol = 1e-4f;

// Compares axis by axis, so a failure shows which component is off.
void ExpectNear(const engine::Vector3& a, const engine::Vector3& b, float tol = kTol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class ShapeObjectsTest : public PlanningHttpTest {
protected:
    // The object must already exist, since the lookup result is used without a check.
    float Alpha(int id) { return Object(id)->GetComponent<engine::Renderer>()->material()->color().a; }
};

// The JSON must use ID 1, because the test looks up Object(1).
struct ScaleCase {
    const char* name;
    const char* json;
    engine::Vector3 scale;
};
// GoogleTest prints parameters through this overload, so a failure shows the case name instead of
// raw bytes.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class ShapeScales : public ShapeObjectsTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ShapeScales, FollowTheRecordInFeet) {
    Send("AddObject", GetParam().json);
    ASSERT_NE(Object(1), nullptr);
    ExpectNear(Object(1)->transform()->localScale(), GetParam().scale);
}

// The cylinder mesh is two units tall and one across. Radius 3.28084 ft is 1 m, so the diameter
// scale is 2; Size 3.28084 ft is 1 m, so the height scale is 0.5. The default radius of 1.64042 ft
// and Size of 6.56168 ft come out as 1 on every axis. A sphere radius of 0.82021 ft is 0.25 m,
// hence 0.5 across.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ShapeScales,
    ::testing::Values(
        ScaleCase{"CylinderDefaults", R"({"ID":1,"Type":"Cylinder","Parent":"Jobsite"})", {1, 1, 1}},
        ScaleCase{"Cylinder",
                  R"({"ID":1,"Type":"Cylinder","Parent":"Jobsite","Radius":3.28084,"Size":3.28084})",
                  {2, 0.5f, 2}},
        ScaleCase{"Sphere", R"({"ID":1,"Type":"Sphere","Parent":"Jobsite","Radius":0.82021})", {0.5f, 0.5f, 0.5f}},
        ScaleCase{"LyingCylinder", R"({"ID":1,"Type":"ZCylinder","Parent":"Jobsite","Radius":3.28084})", {2, 1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShapeObjectsTest, TheLyingCylinderKeepsItsLyingTurnAndTakesTheYaw) {
    Send("AddObject", R"({"ID":1,"Type":"ZCylinder","Parent":"Jobsite","Rotation":30})");
    engine::GameObject* o = Object(1);
    EXPECT_EQ(o->tag, "55555");
    // The 90 about x lays the cylinder down and the record's 30 is the yaw. Comparing by the angle
    // between the rotations avoids false failures, since a quaternion and its negative describe
    // the same turn.
    const engine::Quaternion want = engine::Quaternion::Euler(90, 30, 0);
    EXPECT_NEAR(engine::Quaternion::Angle(o->transform()->localRotation(), want), 0, 0.01f);
}

TEST_F(ShapeObjectsTest, RotationXTurnsTheCylinderButNotItsDefaultRotation) {
    Send("AddObject", R"({"ID":1,"Type":"Cylinder","Parent":"Jobsite","RotationX":44})");
    auto* logic = Object(1)->GetComponent<CylinderObjectLogic>();
    EXPECT_NEAR(engine::Quaternion::Angle(Object(1)->transform()->localRotation(), engine::Quaternion::Euler(44, 0, 0)),
                0, 0.01f);
    // DefaultRotation() leaves the record's RotationX out, so it stays at identity while the
    // transform is turned by 44 degrees.
    EXPECT_NEAR(engine::Quaternion::Angle(logic->DefaultRotation(), engine::Quaternion::identity), 0, 0.01f);
}

TEST_F(ShapeObjectsTest, AHandResizeKeepsTheRecordInStep) {
    Send("AddObject", R"({"ID":1,"Type":"Cylinder","Parent":"Jobsite","X":3.28084})");
    auto* cylinder = Object(1)->GetComponent<CylinderObjectLogic>();
    // The first argument is a diameter in feet: 6.56168 ft gives a scale of 2, and half of it,
    // 3.28084, goes back into the record as Radius. The 0 leaves the height scale at 1.
    cylinder->AdjustScale(6.56168f, 0, engine::Vector3::zero, false);
    ExpectNear(Object(1)->transform()->localScale(), {2, 1, 2});
    EXPECT_NEAR(cylinder->cylinderSettings()->Radius, 3.28084f, kTol);
    EXPECT_NEAR(cylinder->cylinderSettings()->X, 3.28084f, kTol); // a zero position keeps the record's
    EXPECT_TRUE(cylinder->lockSides);
    Send("AddObject", R"({"ID":2,"Type":"Sphere","Parent":"Jobsite"})");
    auto* sphere = Object(2)->GetComponent<SphereObjectLogic>();
    sphere->AdjustScale(6.56168f);
    ExpectNear(Object(2)->transform()->localScale(), {2, 2, 2});
    // Position takes scene metres and the record keeps feet, so 1 m on y is stored as 3.28084.
    sphere->Position({0, 1, 0});
    EXPECT_NEAR(sphere->sphereSettings()->Y, 3.28084f, kTol);
}

TEST_F(ShapeObjectsTest, AnImageIsRequestedOnceAndAgainAfterClearing) {
    const std::string url = Url("/img/c.png");
    const std::string add = R"({"ID":1,"Type":"Cylinder","Parent":"Jobsite","ImageURL":")" + url + R"("})";
    Send("AddObject", add);
    // Read before any wait for the download: the object is already opaque once its record names an
    // image.
    EXPECT_EQ(Alpha(1), 1.0f); // opaque with an image
    ASSERT_TRUE(FramesUntil([&] { return loader->ImageUseCount(url) == 1; }));
    auto* logic = Object(1)->GetComponent<CylinderObjectLogic>();
    EXPECT_TRUE(logic->HasImageAttached());
    // Sending the same record again must not use the image twice. The frames that follow give a
    // second request time to show up as a count of 2.
    Send("EditObject", add);
    Frame(3);
    EXPECT_EQ(loader->ImageUseCount(url), 1);
    // Side entries 0 to 39 spread u over the image; the rest keep the primitive's.
    const auto& uv = Object(1)->GetComponent<engine::MeshFilter>()->sharedMesh()->uv();
    const auto& original = engine::Primitives::GetMesh(engine::PrimitiveType::Cylinder)->uv();
    // The three samples fit (i % 20 + 1) / 20: entry 0 gives 1/20 = 0.05, entry 10 gives 11/20 =
    // 0.55 and entry 39 gives 20/20 = 1. So u runs across the image once for each row of 20.
    EXPECT_NEAR(uv[0].x, 0.05f, kTol);
    EXPECT_NEAR(uv[10].x, 0.55f, kTol);
    EXPECT_NEAR(uv[39].x, 1.0f, kTol);
    for (size_t i = 40; i < uv.size(); ++i) EXPECT_EQ(uv[i].x, original[i].x) << i;

    // Clearing gives up the loader's use of the image and resets LastImage(), after which the same
    // URL counts as new and is loaded again by the next edit.
    Send("EditObject", R"({"ID":1,"Type":"Cylinder","ImageURL":""})");
    EXPECT_EQ(loader->ImageUseCount(url), 0);
    EXPECT_EQ(logic->LastImage(), "");
    Send("EditObject", add);
    ASSERT_TRUE(FramesUntil([&] { return loader->ImageUseCount(url) == 1; }));
}

TEST_F(ShapeObjectsTest, WithoutAnImageAShapeHasTheCommonAlpha) {
    Send("AddObject", R"({"ID":1,"Type":"Cylinder","Parent":"Jobsite"})");
    EXPECT_NEAR(Alpha(1), 0.6f, kTol);
}

TEST_F(ShapeObjectsTest, TheLyingCylinderMarksItsImageForGroupMerges) {
    Send("AddObject", R"({"ID":1,"Type":"ZCylinder","Parent":"Jobsite","ImageURL":")" + Url("/img/z.png") + R"("})");
    // Both checks run straight after the command, without waiting for the picture, so the flag and
    // the shader have to be set when the record is applied.
    EXPECT_TRUE(Object(1)->GetComponent<ZCylinderObjectLogic>()->HasImageAttached());
    EXPECT_EQ(Object(1)->GetComponent<engine::Renderer>()->material()->shader()->name, "VOSK/LitAlpha");
}

TEST_F(ShapeObjectsTest, AShortMeshIsLeftAloneAndLogged) {
    Send("AddObject", R"({"ID":1,"Type":"Cylinder","Parent":"Jobsite"})");
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(std::vector<engine::Vector3>(8));
    mesh->SetUVs(std::vector<engine::Vector2>(8, engine::Vector2(0.3f, 0.3f)));
    // The mesh is swapped after the object is built and before it has an image, so the coming edit
    // is the first to wrap an image on it. Wrapping touches entries 0 to 39, and this mesh has
    // only 8.
    Object(1)->GetComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    engine::LogCapture log;
    Send("EditObject", R"({"ID":1,"Type":"Cylinder","ImageURL":")" + Url("/img/short.png") + R"("})");
    ASSERT_TRUE(FramesUntil([&] { return loader->ImageUseCount(Url("/img/short.png")) == 1; }));
    // One more frame lets the step that follows the image's arrival run before the log is read.
    Frame();
    EXPECT_TRUE(log.Contains(engine::LogType::Warning,
                             "Object 1: the mesh has 8 texture coordinates, fewer than 40; the image is not wrapped."));
    // The coordinates must be untouched, not partly rewritten. The wait above also shows that the
    // image itself is still used.
    EXPECT_EQ(Object(1)->GetComponent<engine::MeshFilter>()->sharedMesh()->uv()[0].x, 0.3f);
}

// ---- text ----

TextObjectLogic* Text(engine::GameObject* o) { return o ? o->GetComponent<TextObjectLogic>() : nullptr; }

// The keys are pasted in after the Parent value, so each string starts with a comma.
struct TextCase {
    const char* name;
    const char* keys;
    const char* shown;
    int fontSize;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
class TextCases : public ShapeObjectsTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextCases, ShowTheDecodedTextAtTheCutSize) {
    Send("AddObject", std::string(R"({"ID":1,"Type":"Text","Parent":"Jobsite")") + GetParam().keys + "}");
    TextObjectLogic* text = Text(Object(1));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(text->mText.get(), nullptr);
    EXPECT_EQ(text->mText->text, GetParam().shown);
    EXPECT_EQ(text->mText->fontSize, GetParam().fontSize);
    EXPECT_EQ(Object(1)->tag, "Text");
}

// Sizes are cut toward zero, not rounded or floored: 12.9 gives 12 and -3.7 gives -3. A record
// without Size gives 0. The reference &#38; becomes the ampersand, while &#x; has no digits and is
// shown as it came.
INSTANTIATE_TEST_SUITE_P(Texts, TextCases,
                         ::testing::Values(TextCase{"Size", R"(,"TextToDisplay":"Hi","Size":12.9)", "Hi", 12},
                                           TextCase{"NegativeSize", R"(,"TextToDisplay":"Hi","Size":-3.7)", "Hi", -3},
                                           TextCase{"Ampersand", R"(,"TextToDisplay":"A&#38;B")", "A&B", 0},
                                           TextCase{"UnreadReference", R"(,"TextToDisplay":"A&#x;B")", "A&#x;B", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShapeObjectsTest, TextIsWhiteByDefaultAndAnUnreadableColourIsLoggedAndKept) {
    Send("AddObject", R"({"ID":1,"Type":"Text","Parent":"Jobsite","TextToDisplay":"x"})");
    TextObjectLogic* text = Text(Object(1));
    EXPECT_EQ(text->mText->color, engine::Color::white);
    Send("EditObject", R"({"ID":1,"Type":"Text","strColor":"#00FF00"})");
    EXPECT_EQ(text->mText->color, engine::Color(0, 1, 0, 1));
    engine::LogCapture log;
    // One bad field must not stop the rest: the colour stays green from the edit before, yet the
    // new text and size in the same record are applied and the object stays registered.
    Send("EditObject", R"({"ID":1,"Type":"Text","strColor":"#zz","TextToDisplay":"y","Size":4})");
    EXPECT_FALSE(log.entries().empty());
    EXPECT_EQ(text->mText->color, engine::Color(0, 1, 0, 1));
    EXPECT_EQ(text->mText->text, "y");
    EXPECT_EQ(text->mText->fontSize, 4);
    EXPECT_TRUE(jobsite->IsRegistered("1"));
}

TEST_F(ShapeObjectsTest, TextStandsAtItsRecordPositionWhateverItsParent) {
    Send("AddObject", R"({"ID":10,"Type":"Complex","Parent":"Jobsite","X":32.8084})");
    Send("AddObject", R"({"ID":1,"Type":"Text","Parent":"10","X":3.28084,"TextToDisplay":"x"})");
    // The group stands at 32.8084 ft, or 10 m, and the text at 3.28084 ft, or 1 m. The text ends
    // at 1 m and not 11 m, because its position is taken in scene coordinates even though the
    // group is its parent.
    ExpectNear(Object(1)->transform()->position(), {1, 0, 0});
    EXPECT_EQ(Object(1)->transform()->parent()->gameObject(), Object(10));
    EXPECT_NE(Object(1)->tag, "Text"); // only directly under the jobsite
}

// ---- ground ----

struct PivotCase {
    const char* name;
    const char* keys;
    engine::Vector3 centre; // scene metres
};
void PrintTo(const PivotCase& c, std::ostream* os) { *os << c.name; }
class GroundPivots : public ShapeObjectsTest, public ::testing::WithParamInterface<PivotCase> {};

TEST_P(GroundPivots, TurnTheSlabAboutItsOrigin) {
    Send("AddObject", std::string(R"({"ID":1,"Type":"Ground","Parent":"Jobsite")") + GetParam().keys + "}");
    ASSERT_NE(Object(1), nullptr);
    // The looser tolerance leaves room for rounding in both the unit change and the turn.
    ExpectNear(Object(1)->transform()->position(), GetParam().centre, 1e-3f);
}

// OriginX sets the pivot, 10 m here, and X is the slab's offset from it, 5 m. With no offset a
// turn leaves the slab in place. With one, 90 degrees about y swings +x to -z, so the centre goes
// from (15, 0, 0) to (10, 0, -5).
INSTANTIATE_TEST_SUITE_P(
    Slabs, GroundPivots,
    ::testing::Values(PivotCase{"InPlace", R"(,"OriginX":32.8084,"Rotation":90)", {10, 0, 0}},
                      PivotCase{"OnACircle", R"(,"OriginX":32.8084,"X":16.4042,"Rotation":90)", {10, 0, -5}},
                      PivotCase{"Unturned", R"(,"OriginX":32.8084,"X":16.4042)", {15, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShapeObjectsTest, TheGroundPivotIsPlacedInSceneCoordinatesUnderAMovedParent) {
    Send("AddObject", R"({"ID":10,"Type":"Complex","Parent":"Jobsite","X":10})");
    Send("AddObject", R"({"ID":1,"Type":"Ground","Parent":"10","OriginX":3.28084})");
    auto* slab = Object(1)->GetComponent<GroundObjectLogic>();
    // The parent stands about 3.05 m along x. If OriginX were read as a local offset the holder
    // would be near 4.05 m, but it is placed at 1 m in the scene while still being the group's
    // child.
    ExpectNear(slab->PivotHolder()->position(), {1, 0, 0});
    EXPECT_EQ(slab->PivotHolder()->parent()->gameObject(), Object(10));
}

TEST_F(ShapeObjectsTest, ResetOriginMovesThePositionIntoThePivot) {
    Send("AddObject", R"({"ID":1,"Type":"Ground","Parent":"Jobsite","OriginX":2,"X":3})");
    auto* slab = Object(1)->GetComponent<GroundObjectLogic>();
    const engine::Vector3 before = Object(1)->transform()->position();
    slab->ResetOrigin(-1);
    // The offset is folded into the origin, 2 + 3 = 5, and X goes to 0. The sum is the same, so
    // the slab does not move in the scene.
    EXPECT_FLOAT_EQ(slab->GroundSettings()->OriginX, 5);
    EXPECT_FLOAT_EQ(slab->GroundSettings()->X, 0);
    ExpectNear(Object(1)->transform()->position(), before);
}

TEST_F(ShapeObjectsTest, TheSlabsPivotHolderGoesWithIt) {
    Send("AddObject", R"({"ID":1,"Type":"Ground","Parent":"Jobsite","OriginX":2})");
    // A Ref reads as null once its object is destroyed, so it can be checked safely after the
    // undo, where a plain pointer could not.
    engine::Ref<engine::Transform> holder = Object(1)->GetComponent<GroundObjectLogic>()->PivotHolder();
    commander->UndoLastCommand();
    // Gives a destruction that is put off to the end of a frame time to take place.
    Frame(2);
    EXPECT_EQ(holder.get(), nullptr);
}

// ---- crane model ----

TEST_F(ShapeObjectsTest, ACraneModelIsRenamedButStaysRegisteredUnderItsID) {
    // The crane and its level come first because the model's record names C1_L2 as its parent.
    Send("AddCrane", R"({"ID":"C1"})");
    Send("AddCraneLevel", R"({"ID":"C1_L2","Parent":"C1","Level":2})");
    Send("AddObject", R"({"ID":5,"Type":"Crane","Parent":"C1_L2","CraneType":"M","URL":")" +
                          Url("/models/crane.engine3d") + R"("})");
    ASSERT_TRUE(FramesUntil([&] { return Object(5) != nullptr; }));
    // The shown name is CraneType followed by the ID, "M" + "5". Object(5) still finds it, so
    // lookups must go through the registered ID and not the name.
    EXPECT_EQ(Object(5)->name, "M5");
    EXPECT_NE(Object(5)->GetComponent<CraneObjectLogic>(), nullptr);
    EXPECT_EQ(Object(5)->transform()->parent()->gameObject(), jobsite->FindGameObjectInJobSite("C1_L2"));
    // Hidden cranes hide the model with them.
    Send("EditSettings", R"({"ShowCranes":false})");
    // activeInHierarchy() also takes in the parents, so the model counts as hidden when an object
    // above it is switched off.
    EXPECT_FALSE(Object(5)->activeInHierarchy());
}

// ---- line ----

TEST_F(ShapeObjectsTest, ALineKeepsItsThinSectionAndIsTaggedUnderTheJobsite) {
    engine::GameObject* cube = engine::CreatePrimitive(engine::PrimitiveType::Cube);
    cube->transform()->SetParent(jobsite->transform(), false);
    auto* line = cube->AddComponent<LineObjectLogic>();
    auto record = std::make_shared<LineDistanceParameter>();
    // Only Length shapes the line: 32.8084 ft gives 10 m on x. The Width and Depth of 9 are there
    // to show that they do not change the 0.1 by 0.2 section.
    record->ID = 7;
    record->Length = 32.8084f;
    record->Width = 9;
    record->Depth = 9;
    line->Settings(record);
    ExpectNear(cube->transform()->localScale(), {10, 0.1f, 0.2f});
    EXPECT_EQ(cube->tag, "Line");

    // This cube has no parent, so the tag must be left as it was. The line tag depends on standing
    // under the jobsite.
    engine::GameObject* other = engine::CreatePrimitive(engine::PrimitiveType::Cube);
    auto* free = other->AddComponent<LineObjectLogic>();
    free->Settings(std::make_shared<LineDistanceParameter>());
    EXPECT_EQ(other->tag, "Untagged");
}

} // namespace
} // namespace vqtest
