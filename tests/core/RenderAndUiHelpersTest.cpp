/*
 * Checks helpers that group event listeners by type, detect transparency in a texture and convert
 * vectors and quaternions to serialisable forms.
 */
#include <gtest/gtest.h>

#include "core/EventTriggerUtil.h"
#include "core/ExtensionMethods.h"
#include "core/MaterialUtil.h"
#include "engine/render/Texture.h"
#include "support/WorldTest.h"

namespace {

using HelpersTest = vqtest::WorldTest;

TEST_F(HelpersTest, ListenersGoToTheFirstEntryOfTheirType) {
    auto* trigger = engine::GameObject::Create("T")->AddComponent<engine::EventTrigger>();
    int enters = 0;
    EventTriggerUtil::AddListener(*trigger, engine::EventTriggerType::PointerEnter,
                                  [&](engine::BaseEventData&) { ++enters; });
    // A second listener of the same type joins the existing entry, so three calls leave two
    // entries and one PointerEnter event raises enters by 2.
    EventTriggerUtil::AddListener(*trigger, engine::EventTriggerType::PointerEnter,
                                  [&](engine::BaseEventData&) { ++enters; });
    EventTriggerUtil::AddListener(*trigger, engine::EventTriggerType::PointerExit, [](engine::BaseEventData&) {});
    EXPECT_EQ(trigger->triggers.size(), 2u);
    engine::BaseEventData data;
    EXPECT_TRUE(EventTriggerUtil::InvokeEvent(*trigger, engine::EventTriggerType::PointerEnter, data));
    EXPECT_EQ(enters, 2);
    // With no entry of the requested type, the invocation reports false.
    EXPECT_FALSE(EventTriggerUtil::InvokeEvent(*trigger, engine::EventTriggerType::PointerClick, data));
    // Removal leaves the whole list empty, the PointerExit entry included.
    EventTriggerUtil::RemoveListener(*trigger, engine::EventTriggerType::PointerEnter);
    EXPECT_TRUE(trigger->triggers.empty());
}

TEST_F(HelpersTest, TextureAlphaAndSerialisableForms) {
    engine::Texture2D texture(2, 2);
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y) texture.SetPixel(x, y, engine::Color::white);
    texture.Apply();
    EXPECT_FALSE(MaterialUtil::TextureHasAlpha(texture));
    // One texel out of four below full alpha is enough to make the answer true. Apply follows the
    // pixel writes before each query.
    texture.SetPixel(1, 1, engine::Color(1, 1, 1, 0.5f));
    texture.Apply();
    EXPECT_TRUE(MaterialUtil::TextureHasAlpha(texture));

    SerializableVector3 v = ExtensionMethods::ToSerializable(engine::Vector3(1, 2, 3));
    EXPECT_EQ(v.Z, 3); // no axis changed
    SerializableQuaternion q = ExtensionMethods::ToSerializable(engine::Quaternion(0.1f, 0.2f, 0.3f, 0.9f));
    // MatrixNum carries the quaternion's fourth component, 0.9 here.
    EXPECT_FLOAT_EQ(q.MatrixNum, 0.9f);
}

} // namespace
