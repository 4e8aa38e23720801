/*
 * Checks the helpers that read crane, level and booth numbers out of object names, the searches
 * through the transform tree, and the colour, angle and unit functions. The crane and level tests
 * build chains of nested objects under a root called Jobsite and ask from the innermost one, since
 * the lookups climb through the parents. The hex colour and maths tests need no world and call the
 * functions directly.
 */
#include "core/Utilities.h"

#include <gtest/gtest.h>

#include "core/ColorUtil.h"
#include "core/GameObjectHelpers.h"
#include "core/MathUtil.h"
#include "core/UnitConversion.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "support/WorldTest.h"

namespace {

using engine::GameObject;
using engine::Transform;

GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform());
    return go;
}

// Builds a chain under "Jobsite" and returns the innermost object.
GameObject* Chain(std::initializer_list<const char*> names) {
    GameObject* node = Make("Jobsite");
    for (const char* n : names) node = Make(n, node);
    return node;
}

using UtilitiesTest = vqtest::WorldTest;

TEST_F(UtilitiesTest, CraneNumberOfAnObject) {
    struct Case {
        std::initializer_list<const char*> chain;
        int crane;
    };
    const Case cases[] = {
        {{"C12", "C12_L3", "57"}, 12}, // under a level
        {{"C7", "57"}, 7},             // directly under a crane root
        {{"57"}, 0},                   // a plain object under the jobsite root
        {{"C4", "C_L3", "9"}, 4},      // the level's first piece has no digit: the walk goes on
        {{"C2", "C2_L5", "C2_L5_L9", "x"}, 2},
        {{"Cab", "x"}, 0},
    };
    for (const auto& c : cases) {
        // Each round builds a new Jobsite, so the previous one is cleared away first.
        engine::World::Reset();
        EXPECT_EQ(Utilities::FindCraneParent(Chain(c.chain)->transform()), c.crane) << *(c.chain.end() - 1);
    }
}

TEST_F(UtilitiesTest, LevelNumberOfAnObject) {
    EXPECT_EQ(Utilities::FindLevelParentID(Chain({"C3", "C3_L12", "mesh"})->transform()), 12);
    EXPECT_EQ(Utilities::FindLevelParentID(Chain({"C3", "C3_L12_mesh1"})->transform()), 12);
    EXPECT_EQ(Utilities::FindLevelParentID(Chain({"C1_L4"})->transform()), 4); // its own name counts
    // No level gives -1, while a name without a crane number gives 0.
    EXPECT_EQ(Utilities::FindLevelParentID(Chain({"57", "58"})->transform()), -1);
    EXPECT_EQ(Utilities::FindLevelParent(Chain({"C3", "C3_L12", "a"})->transform()), "C3_L12");
    EXPECT_EQ(Utilities::FindLoadParent(Chain({"C3", "C3_L18", "a"})->transform()), "C3_L18");
    EXPECT_EQ(Utilities::GetCraneID("C3_L12"), 3);
    EXPECT_EQ(Utilities::GetCraneID("C15"), 15);
    EXPECT_EQ(Utilities::GetCraneID("Lobby"), 0);
    // An empty text passes, so a caller that needs a number has to rule it out.
    EXPECT_TRUE(Utilities::IsAllDigits(""));
    EXPECT_FALSE(Utilities::IsAllDigits("1a"));
}

TEST_F(UtilitiesTest, BoothNames) {
    // Two zeros go before 9 but one before 10 and 123, so the width is not fixed: 123 becomes
    // 0123.
    EXPECT_EQ(Utilities::BoothReferenceName(9), "Booth_Reference009");
    EXPECT_EQ(Utilities::BoothReferenceName(10), "Booth_Reference010");
    EXPECT_EQ(Utilities::BoothReferenceName(123), "Booth_Reference0123");
    GameObject* placeholder = Make("Booth_Reference012");
    EXPECT_EQ(Utilities::GetBooth(12), placeholder);
}

TEST_F(UtilitiesTest, SearchDownIsPreOrderAndSearchUpIncludesSelf) {
    GameObject* root = Make("Root");
    GameObject* a = Make("A", root);
    // The partial match goes to Wall_Left under A because A's whole subtree is searched before B;
    // the exact match passes over it and finds the Wall under B.
    GameObject* deep = Make("Wall_Left", Make("A1", a));
    Make("Wall", Make("B", root)); // shallower, but in a later subtree
    EXPECT_EQ(Utilities::SearchDownForChild(root->transform(), "Wall", true), deep);
    EXPECT_EQ(
        Utilities::SearchDownForChild(root->transform(), "Wall", false)->transform()->parent()->gameObject()->name,
        "B");
    EXPECT_EQ(Utilities::SearchDownForChild(root->transform(), "Root"), nullptr);
    EXPECT_EQ(Utilities::SearchUp(deep->transform(), "Wall_Left"), deep->transform());
    EXPECT_EQ(Utilities::SearchUp(deep->transform(), "Root"), root->transform());
    EXPECT_EQ(Utilities::SearchUp(deep->transform(), "None"), nullptr);
}

TEST_F(UtilitiesTest, DestroyChildrenDestroysAllFive) {
    GameObject* parent = Make("P");
    // With several children, a loop that removed them while counting forward would skip some: of
    // five, two would be left. The frame lets put-off destruction finish.
    for (int i = 0; i < 5; ++i) Make("c" + std::to_string(i), parent);
    Utilities::DestroyChildren(parent->transform());
    engine::Application::RunFrame(0.02f);
    EXPECT_EQ(parent->transform()->childCount(), 0);
}

struct ISample {
    virtual ~ISample() = default;
};
class SampleHolder : public engine::Behaviour, public ISample {
    VQ_TYPE(SampleHolder, engine::Behaviour)
};
VQ_DEFINE_TYPE(SampleHolder)

TEST_F(UtilitiesTest, AllInterfacesComeFromActiveObjectsOnly) {
    GameObject* on = Make("On");
    auto* a = on->AddComponent<SampleHolder>();
    auto* b = on->AddComponent<SampleHolder>();
    // A disabled component is still found; it is the inactive object that keeps its components
    // out.
    b->SetEnabled(false);
    GameObject* off = Make("Off");
    off->AddComponent<SampleHolder>();
    off->SetActive(false);
    auto found = GameObjectHelpers::GetAllInterfaces<ISample>();
    ASSERT_EQ(found.size(), 2u);
    // ISample is the second base, so its address can differ from the component's and the cast
    // adjusts it.
    EXPECT_EQ(found[0], static_cast<ISample*>(a));
    EXPECT_EQ(found[1], static_cast<ISample*>(b));
}

TEST_F(UtilitiesTest, ColourFromEngineText) {
    engine::Color c = engine::Color::black;
    EXPECT_TRUE(Utilities::GetColorFromString("RGBA(1.000, 0.500, 0.000, 1.000)", c));
    EXPECT_EQ(c, engine::Color(1, 0.5f, 0, 1));
    // Too few parts, a part that is no number, no RGBA wrapper, too many parts, empty text. Each
    // must leave the colour as it was and log once.
    for (const char* bad : {"RGBA(1, 0.5, 0)", "RGBA(1, x, 0, 1)", "1, 0, 0, 1", "RGBA(1,0,0,1,1)", ""}) {
        engine::LogCapture log;
        engine::Color kept = engine::Color::blue;
        EXPECT_FALSE(Utilities::GetColorFromString(bad, kept)) << bad;
        EXPECT_EQ(kept, engine::Color::blue) << bad;
        EXPECT_EQ(log.entries().size(), 1u) << bad;
    }
}

TEST(ColorUtilTest, HexColours) {
    engine::Color c;
    EXPECT_TRUE(ColorUtil::ColorFromHex("#FF8000", c));
    EXPECT_NEAR(c.r, 1.0f, 1e-6);
    EXPECT_NEAR(c.g, 0.502f, 1e-3);
    EXPECT_NEAR(c.b, 0.0f, 1e-6);
    EXPECT_EQ(c.a, 1.0f);
    EXPECT_EQ(ColorUtil::ColorFromHex(""), engine::Color::white);
    for (const char* bad : {"#FF80", "#GG8000", "FF8000", "#FF8000FF", "ff80000"}) {
        engine::LogCapture log;
        engine::Color kept = engine::Color::blue;
        EXPECT_FALSE(ColorUtil::ColorFromHex(bad, kept)) << bad;
        EXPECT_EQ(kept, engine::Color::blue) << bad;
        EXPECT_TRUE(log.Contains(engine::LogType::Warning, bad)) << bad;
    }
}

TEST(MathUtilTest, ModuloAngleAndRange) {
    // The result takes the divisor's sign: -1 by 8 gives 7, 1 by -8 gives -7, and a zero divisor
    // gives 0. The large pair would overflow an int if the divisor were added to the remainder,
    // and the smallest int by -1 is undefined for the built-in operator, so both need care of
    // their own.
    EXPECT_EQ(MathUtil::Modulo(-1, 8), 7);
    EXPECT_FLOAT_EQ(MathUtil::Modulo(-90.0f, 360.0f), 270.0f);
    EXPECT_EQ(MathUtil::Modulo(5, 0), 0);
    EXPECT_EQ(MathUtil::Modulo(2147483646, 2147483647), 2147483646);
    EXPECT_EQ(MathUtil::Modulo(1, -8), -7);
    EXPECT_EQ(MathUtil::Modulo(-2147483647 - 1, -1), 0);
    struct Case {
        float in, out;
    };
    // At most one turn is added or taken off, so 725 ends at 365 and -400 at -40, both still
    // outside 0 to 360.
    for (Case c : {Case{-30, 330}, Case{360, 0}, Case{725, 365}, Case{-400, -40}, Case{10, 10}})
        EXPECT_FLOAT_EQ(MathUtil::GetTrueAngle(c.in), c.out) << c.in;
    EXPECT_FALSE(MathUtil::IsInRange(1, 1, 2));
    EXPECT_TRUE(MathUtil::IsInRange(1.5f, 1, 2));
    // Going over one end comes out at the other; the value is not clamped.
    EXPECT_FLOAT_EQ(MathUtil::KeepWithinLimit(0, 10, 11), 0);
    EXPECT_FLOAT_EQ(MathUtil::KeepWithinLimit(0, 10, -1), 10);
    EXPECT_FLOAT_EQ(MathUtil::ScaledValue(5, 0, 10, 100, 200), 150);
    EXPECT_FLOAT_EQ(MathUtil::ConvertToTwoDecimalPoints(1.23456f), 1.23f);
    EXPECT_FLOAT_EQ(UnitConversion::FeetToMeters(3.28084f), 1.0f);
    EXPECT_FLOAT_EQ(UnitConversion::MetersToFeet(2.0f), 6.56168f);
}

} // namespace
