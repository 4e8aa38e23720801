/*
 * Checks the shared helper functions on plain values, zoom, object bounds and crane lookups. The
 * value tests call the helpers directly, while the others build small object trees in the world of
 * their base fixture. For bounds, a provider installed by the fixture answers with hand-made boxes
 * looked up by object name, so no real renderer is needed. Crane lookups walk trees whose fake
 * components carry just a marker type or a level number.
 */
#include "core/ExtensionMethods.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

#include "core/CraneMarkers.h"
#include "core/RendererBounds.h"
#include "core/Tags.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"
#include "support/WorldTest.h"

namespace {

using engine::Bounds;
using engine::GameObject;
using engine::Vector3;

// A row's input is printed on failure, since rows have no names. References that name no valid
// character come back unchanged, not dropped: 1114112 is 0x110000, one past the last Unicode code
// point, and 55296 is 0xD800, the first surrogate.
TEST(DecodeHtmlCharsTest, Table) {
    struct Case {
        const char* in;
        std::string out;
    };
    const Case cases[] = {
        {"A&#66;C", "ABC"},
        {"x&#abc;y", "x&#abc;y"}, // not a number: kept as it stands
        {"&#65", "&#65"},         // no semicolon: kept
        {"a&#b", "a&#b"},
        {"&apos;Hi&apos;", "\"Hi\""},     // the page's escape for a double quote
        {"&#65601;", "\xF0\x90\x81\x81"}, // U+10041 as UTF-8, not wrapped to 16 bits
        {"&#233;t&#233;", "\xC3\xA9t\xC3\xA9"},
        {"&#8364;", "\xE2\x82\xAC"},
        {"&#1114112;", "&#1114112;"}, // above U+10FFFF
        {"&#55296;", "&#55296;"},     // a lone surrogate
        {"&#-5;", "&#-5;"},
        {"&# 66 ;", "B"}, // blanks around the number are allowed
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ExtensionMethods::DecodeHtmlChars(c.in), c.out) << c.in;
}

TEST(ExtensionMethodsTest, VectorsAndLists) {
    // Highest means largest by magnitude: -5 beats 3 and comes back without its sign.
    EXPECT_FLOAT_EQ(ExtensionMethods::HighestValue({-5, 2, 3}), 5);
    EXPECT_EQ(ExtensionMethods::ToMeters({3.28084f, 0, 6.56168f}), Vector3(1, 0, 2));
    EXPECT_EQ(ExtensionMethods::ToFeet({1, 0, 2}), Vector3(3.28084f, 0, 6.56168f));
    EXPECT_EQ(ExtensionMethods::DivideValuesBy({2, 4, 6}, {2, 2, 3}), Vector3(1, 2, 2));
    std::vector<int> list{1, 2};
    EXPECT_EQ(ExtensionMethods::Pop(list), 2);
    EXPECT_EQ(ExtensionMethods::Pop(list), 1);
    // An empty list gives no value instead of failing, so callers must check the optional.
    EXPECT_EQ(ExtensionMethods::Pop(list), std::nullopt);
    // 2.95 rounds to 3.0 at one decimal and then loses the trailing zero; 2.5 keeps its decimal.
    EXPECT_EQ(ExtensionMethods::FormatLength(2.95f), "3");
    EXPECT_EQ(ExtensionMethods::FormatLength(2.5f), "2.5");
    EXPECT_EQ(ExtensionMethods::ToArray(std::set<int>{3, 1, 2}), (std::vector<int>{1, 2, 3}));
}

using ZoomTest = vqtest::WorldTest;

// Frame time x speed x direction, clamped, on a scale and on a field of view.
TEST_F(ZoomTest, StepsByFrameTimeAndClamps) {
    // Fixes the frame time that the zoom steps use: speed 4 then moves the value by 4 x 0.25 = 1
    // per call.
    engine::Application::RunFrame(0.25f);
    auto* camera = GameObject::Create("Cam")->AddComponent<engine::Camera>();
    camera->fieldOfView = 60;
    // 60 + 1 = 61 is above the limit, so the value stops at 60.5; the step back in starts from
    // there and ends at 59.5.
    ExtensionMethods::SetZoom(camera, 10, 60.5f, 4, ZoomDirection::Out);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.5f);
    ExtensionMethods::SetZoom(camera, 10, 60.5f, 4, ZoomDirection::In);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 59.5f);
    GameObject* go = GameObject::Create("Scaled");
    ExtensionMethods::SetZoom(go->transform(), 0.5f, 3, 2, ZoomDirection::Out);
    EXPECT_EQ(go->transform()->localScale(), Vector3(1.5f, 1.5f, 1.5f));
    // The cast picks the camera overload, which a bare nullptr could not; the call only has to
    // return.
    ExtensionMethods::SetZoom(static_cast<engine::Camera*>(nullptr), 0, 1, 1, ZoomDirection::In);
}

// Renderer boxes for the bounds tests, by object name.
class BoundsTest : public vqtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The lambda holds this fixture's address, so the former provider is kept and put back in
        // TearDown before boxes_ is gone. A name without an entry yields nullopt, as for an object
        // without a renderer.
        previous_ = RendererBounds::SetProvider([this](const GameObject& go) -> std::optional<Bounds> {
            auto it = boxes_.find(go.name);
            if (it == boxes_.end()) return std::nullopt;
            return it->second;
        });
    }
    void TearDown() override {
        RendererBounds::SetProvider(previous_);
        WorldTest::TearDown();
    }
    // Boxes are stored by name, so two children with one name would share the last box. The
    // corners are used as given, whatever the child's transform says.
    GameObject* Child(GameObject* parent, const std::string& name, Vector3 min, Vector3 max) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform());
        Bounds b;
        b.SetMinMax(min, max);
        boxes_[name] = b;
        return go;
    }
    std::map<std::string, Bounds> boxes_;
    RendererBounds::Provider previous_;
};

TEST_F(BoundsTest, EmptyObjectGivesAZeroBoxAtItsPosition) {
    GameObject* go = GameObject::Create("Empty");
    go->transform()->SetPosition({1, 2, 3});
    Bounds b = ExtensionMethods::ComputeBounds(go);
    EXPECT_EQ(b.center, Vector3(1, 2, 3));
    EXPECT_EQ(b.size(), Vector3::zero);
}

// B rises to 5 against A's 4, yet the result keeps A's top, because B's x and z range of -1 to 1
// lies within -2 to 2.
TEST_F(BoundsTest, OnlyTheHorizontalFootprintGrowsTheBase) {
    GameObject* root = GameObject::Create("Root");
    Child(root, "A", {-2, 0, -2}, {2, 4, 2});
    Child(root, "B", {-1, 0, -1}, {1, 5, 1}); // taller, but inside A's footprint
    Bounds b = ExtensionMethods::ComputeBounds(root);
    EXPECT_EQ(b.min(), Vector3(-2, 0, -2));
    EXPECT_EQ(b.max(), Vector3(2, 4, 2));
}

// B reaches 3 in x and z, past A's 2, so the two boxes are joined. The top stays at 4, as B is
// only 1 high.
TEST_F(BoundsTest, BoxesOutsideTheFootprintAreMerged) {
    GameObject* root = GameObject::Create("Root");
    Child(root, "A", {-2, 0, -2}, {2, 4, 2});
    Child(root, "B", {1, 0, 1}, {3, 1, 3});
    Bounds b = ExtensionMethods::ComputeBounds(root);
    EXPECT_EQ(b.min(), Vector3(-2, 0, -2));
    EXPECT_EQ(b.max(), Vector3(3, 4, 3));
}

// TChild carries no tag itself and must go with its parent. Each left-out box reaches beyond A, so
// a single one slipping through would change the result.
TEST_F(BoundsTest, TaggedSubtreesAndFailedConditionsAreLeftOut) {
    GameObject* root = GameObject::Create("Root");
    GameObject* tagged = Child(root, "T", {-9, 0, -9}, {9, 1, 9});
    tagged->tag = Tags::REMOVE_FROM_BOUNDS;
    Child(tagged, "TChild", {-8, 0, -8}, {8, 1, 8});
    Child(root, "Skip", {5, 0, 5}, {7, 1, 7});
    Child(root, "A", {-1, 0, -1}, {1, 1, 1});
    Bounds b = ExtensionMethods::ComputeBounds(root, {[](GameObject* go) { return go->name != "Skip"; }});
    EXPECT_EQ(b.min(), Vector3(-1, 0, -1));
    EXPECT_EQ(b.max(), Vector3(1, 1, 1));
}

class FakeCrane : public engine::Behaviour, public ICraneLogic {
    VQ_TYPE(FakeCrane, engine::Behaviour)
};
class FakeLevel : public engine::Behaviour, public ICranePartLogic {
    VQ_TYPE(FakeLevel, engine::Behaviour)

public:
    int level = 0;
    int GetLevelNumber() const override { return level; }
};
VQ_DEFINE_TYPE(FakeCrane)
VQ_DEFINE_TYPE(FakeLevel)

GameObject* Level(GameObject* parent, int number) {
    GameObject* go = GameObject::Create("L" + std::to_string(number));
    go->transform()->SetParent(parent->transform());
    go->AddComponent<FakeLevel>()->level = number;
    return go;
}

using CraneLookupTest = vqtest::WorldTest;

// The part hangs below level 3, which hangs below level 16. Its nearest level alone would not do,
// so the search has to go on upwards. The other object has just level 4 between it and the crane
// and is refused.
TEST_F(CraneLookupTest, RiggingLevelAboveAnyOtherLevel) {
    GameObject* crane = GameObject::Create("C1");
    crane->AddComponent<FakeCrane>();
    GameObject* rigging = Level(crane, 16);
    GameObject* inner = Level(rigging, 3);
    GameObject* part = GameObject::Create("part");
    part->transform()->SetParent(inner->transform());
    EXPECT_TRUE(ExtensionMethods::IsPartOfRiggingOrLoad(part));
    EXPECT_TRUE(ExtensionMethods::IsPartOfCrane(part));
    GameObject* other = GameObject::Create("other");
    other->transform()->SetParent(Level(crane, 4)->transform());
    EXPECT_FALSE(ExtensionMethods::IsPartOfRiggingOrLoad(other));
    EXPECT_FALSE(ExtensionMethods::IsPartOfCrane(GameObject::Create("box")));
}

// The inactive level 0 must not supply its (9, 9, 9). The expected base is nested under level 5,
// so looking at direct children alone would miss it.
TEST_F(CraneLookupTest, BoundsOffsetIsTheFirstActiveBaseLevel) {
    GameObject* crane = GameObject::Create("C1");
    crane->AddComponent<FakeCrane>();
    GameObject* hidden = Level(crane, 0);
    hidden->transform()->SetPosition({9, 9, 9});
    hidden->SetActive(false);
    GameObject* base = Level(Level(crane, 5), 1);
    base->transform()->SetPosition({1, 2, 3});
    EXPECT_EQ(ExtensionMethods::GetBoundsOffsetForObject(crane), Vector3(1, 2, 3));
    EXPECT_EQ(ExtensionMethods::GetBoundsOffsetForObject(GameObject::Create("box")), Vector3::zero);
}

TEST_F(CraneLookupTest, ChildByNameStartsWithItself) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A");
    a->transform()->SetParent(root->transform());
    EXPECT_EQ(ExtensionMethods::GetChildByName(root, "Root"), root);
    EXPECT_EQ(ExtensionMethods::GetChildByName(root, "A"), a);
    EXPECT_EQ(ExtensionMethods::GetChildByName(root, "Z"), nullptr);
}

} // namespace
