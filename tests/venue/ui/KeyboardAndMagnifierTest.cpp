// The keyboard buffer and the magnifier's surface search.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/ui/UiTestSupport.h"
#include "venue/ui/HandButtonUI.h"
#include "venue/ui/KeyboardManager.h"
#include "venue/ui/Magnifier.h"

namespace {

class KeyboardTest : public vqtest::WorldTest {};

TEST_F(KeyboardTest, KeysEditTheBufferKeepingTextPlacedInTheField) {
    auto* field = engine::GameObject::Create("Field")->AddComponent<engine::InputField>();
    auto* add = engine::GameObject::Create("Add")->AddComponent<HandButtonUI>();
    engine::GameObject* go = engine::GameObject::Create("Keyboard");
    go->SetActive(false);
    auto* keys = go->AddComponent<KeyboardManager>();
    keys->ifTextBox = field;
    keys->addAccountButton = add;
    go->SetActive(true);
    field->SetText("No"); // placed by another part before the first key
    ASSERT_TRUE(go->SendMessage("AddCharacter", engine::Value(std::string("r"))));
    keys->Space();
    keys->AddCharacter("t");
    keys->BackSpace();
    EXPECT_EQ(field->text(), "Nor ");
    EXPECT_EQ(add->stringValue, "Nor ");
    keys->Clear();
    keys->BackSpace(); // on an empty buffer: the empty text written back
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(add->stringValue, "");
}

class MagnifierTest : public vqtest::UiTest {};

TEST_F(MagnifierTest, FindsOnlyTaggedSurfacesWithinReach) {
    engine::GameObject* container = engine::GameObject::Create("Lens");
    engine::GameObject* quad = engine::GameObject::Create("Quad");
    quad->transform()->SetParent(container->transform(), false);
    engine::GameObject* surface = engine::GameObject::Create("Poster");
    surface->SetActive(false);
    surface->AddComponent<engine::BoxCollider>()->SetSize({4, 4, 0.1f});
    surface->transform()->SetPosition({0, 0, 5}); // 15 m from the camera at z = -10
    auto* lens = surface->AddComponent<Magnifier>();
    lens->magnifyingContainer = container;
    surface->SetActive(true);
    PointAt({640, 360});
    Frame();
    EXPECT_EQ(lens->FindWorldPosition(), Magnifier::kNowhere);
    surface->transform()->SetPosition({0, 0, -5}); // 5 m, untagged
    Frame();
    EXPECT_EQ(lens->FindWorldPosition(), Magnifier::kNowhere);
    surface->tag = Magnifier::kTag;
    EXPECT_NEAR(lens->FindWorldPosition().z, -5.05f, 1e-3f);
    lens->ActivateAndView({1, 2, 3});
    EXPECT_TRUE(container->activeSelf());
    EXPECT_NEAR(quad->transform()->position().z, 2.99f, 1e-4f);
    lens->DeActivate();
    EXPECT_FALSE(container->activeSelf());
}

TEST_F(MagnifierTest, ADragOffTheSurfaceLeavesTheQuadWhereItWas) {
    engine::GameObject* container = engine::GameObject::Create("Lens");
    engine::GameObject* quad = engine::GameObject::Create("Quad");
    quad->transform()->SetParent(container->transform(), false);
    container->SetActive(false);
    engine::GameObject* surface = engine::GameObject::Create("Poster");
    surface->SetActive(false);
    surface->tag = Magnifier::kTag;
    surface->AddComponent<engine::BoxCollider>()->SetSize({4, 4, 0.1f});
    surface->transform()->SetPosition({0, 0, -5});
    auto* lens = surface->AddComponent<Magnifier>();
    lens->magnifyingContainer = container;
    surface->SetActive(true);
    PointAt({640, 360});
    Frame();
    lens->OnMouseDown();
    EXPECT_TRUE(container->activeSelf());
    lens->OnMouseDrag();
    EXPECT_NEAR(quad->transform()->position().z, -5.06f, 1e-3f);
    PointAt({0, 0}); // off the poster
    Frame();
    lens->OnMouseDrag();
    EXPECT_NEAR(quad->transform()->position().z, -5.06f, 1e-3f);
    lens->OnMouseUp();
    EXPECT_FALSE(container->activeSelf());
}

} // namespace
