// The headset's loading room layout and the cardboard walk buttons.
#include <gtest/gtest.h>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "support/WorldTest.h"
#include "venue/support/VenueDoubles.h"
#include "venue/ui/CardboardInputButton.h"
#include "venue/ui/VRLoadingBox.h"

namespace {

class LoadingBoxTest : public vqtest::WorldTest {};

TEST_F(LoadingBoxTest, LaysOutOnceInTheNextFrame) {
    auto* box = engine::GameObject::Create("LoadingBox")->AddComponent<VRLoadingBox>();
    for (const char* name : {"N", "S", "W", "E", "Ceiling", "Floor"}) {
        engine::GameObject* wall = engine::GameObject::Create(name);
        wall->transform()->SetParent(box->transform(), false);
        box->walls.push_back(wall);
    }
    box->textContainer = engine::GameObject::Create("Text");
    box->textContainer->transform()->SetParent(box->transform(), false);
    box->updateSize = true;
    engine::Application::RunFrame(0.02f);
    EXPECT_FALSE(box->updateSize);
    EXPECT_EQ(box->transform()->localPosition(), engine::Vector3(0, 0, 0));
    const engine::Vector3 expected[6] = {{0, 0, 10}, {0, 0, -10}, {-10, 0, 0}, {10, 0, 0}, {0, 2.5f, 0}, {0, -10, 0}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(box->walls[i]->transform()->localPosition(), expected[i]) << i;
        EXPECT_EQ(box->walls[i]->transform()->localScale(), engine::Vector3(20, 20, 20)) << i;
    }
    EXPECT_EQ(box->textContainer->transform()->localPosition(), engine::Vector3(0, -0.25f, -0.1f));
    box->walls.pop_back();
    engine::LogCapture log;
    EXPECT_FALSE(box->Layout());
    EXPECT_TRUE(log.Contains("six walls"));
}

struct WalkLog : vqtest::VenueMovement {
    void WalkForward(float r) override { log += "F" + std::to_string(int(r)); }
    void StopWalking() override { log += "S"; }
    std::string log;
};

class WalkAvatar : public vqtest::VenueAvatar {
    VQ_TYPE(WalkAvatar, vqtest::VenueAvatar)
public:
    IHumanoidMovement* humanoidMovement() override { return &walk; }
    WalkLog walk;
};
VQ_DEFINE_TYPE(WalkAvatar)

TEST_F(LoadingBoxTest, WalkButtonStopsOnReleaseUnlessSetOtherwise) {
    auto* avatar = engine::GameObject::Create("Avatar")->AddComponent<WalkAvatar>();
    auto* button = engine::GameObject::Create("Forward")->AddComponent<CardboardInputButton>();
    ASSERT_TRUE(button->gameObject()->SendMessage("ButtonPress"));
    button->ButtonRelease();
    EXPECT_EQ(avatar->walk.log, "F1S");
    button->onReleaseMovement = CardboardInputButton::Movement::FORWARD;
    button->ButtonPress();
    button->ButtonRelease();
    EXPECT_EQ(avatar->walk.log, "F1SF1F1");
}

} // namespace
