/*
 * Checks the helpers that touch interface parts: copying a rectangle's layout, setting its depth,
 * selecting an object and measuring a word, plus the debug cross. Each test builds its own objects
 * in the fixture's world and reads the results back.
 */
#include <gtest/gtest.h>

#include "core/DebugUtils.h"
#include "core/ExtensionMethods.h"
#include "engine/core/Application.h"
#include "engine/render/DebugDraw.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "support/WorldTest.h"

using namespace engine;

namespace {

using ExtensionMethodsUiTest = vqtest::WorldTest;

TEST_F(ExtensionMethodsUiTest, RectCopiesAndDepth) {
    auto* a = GameObject::Create("A")->AddComponent<RectTransform>();
    auto* b = GameObject::Create("B")->AddComponent<RectTransform>();
    a->SetAnchorMin({0.1f, 0.2f});
    a->SetAnchorMax({0.9f, 0.8f});
    a->SetSizeDelta({30, 40});
    a->SetAnchoredPosition({5, 6});
    a->transform()->SetLocalScale({2, 2, 2});
    // The target comes first and the source second. The copy includes the scale held by the
    // transform, not just the rectangle's own values.
    ExtensionMethods::CopyRectTransform(b, a);
    EXPECT_EQ(b->anchorMin(), a->anchorMin());
    EXPECT_EQ(b->anchorMax(), a->anchorMax());
    EXPECT_EQ(b->sizeDelta(), a->sizeDelta());
    EXPECT_EQ(b->anchoredPosition(), a->anchoredPosition());
    EXPECT_EQ(b->transform()->localScale(), Vector3(2, 2, 2));
    ExtensionMethods::SetAnchoredPositionZ(b, 7);
    EXPECT_FLOAT_EQ(b->anchoredPosition3D().z, 7);
    EXPECT_EQ(b->anchoredPosition(), a->anchoredPosition());
}

TEST_F(ExtensionMethodsUiTest, SelectionWordWidthAndDebugCross) {
    auto* es = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    auto* target = GameObject::Create("Button");
    ExtensionMethods::SetSelected(es, target->transform());
    EXPECT_EQ(es->currentSelectedGameObject(), target);

    auto* label = GameObject::Create("Label")->AddComponent<Text>();
    label->fontSize = 20;
    float one = ExtensionMethods::GetSizeOfWord(label, "W");
    EXPECT_GT(one, 0.0f);
    // Width has to grow in proportion to the letters and to the font size. Both checks compare
    // with twice the first measurement, so no fixed width is tied to a font.
    EXPECT_NEAR(ExtensionMethods::GetSizeOfWord(label, "WW"), 2 * one, 1e-3f);
    label->fontSize = 40;
    EXPECT_NEAR(ExtensionMethods::GetSizeOfWord(label, "W"), 2 * one, 1e-3f);

    DebugUtils::DrawXAt(Vector3(1, 2, 3));
    // The first of the three lines is the vertical one: 2 units either way from y = 2, so 0 to 4.
    auto lines = DebugDraw::ActiveLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].start, Vector3(1, 0, 3));
    EXPECT_EQ(lines[0].end, Vector3(1, 4, 3));
    Application::RunFrames(40, 0.3f); // 12 s later
    EXPECT_TRUE(DebugDraw::ActiveLines().empty());
}

} // namespace
