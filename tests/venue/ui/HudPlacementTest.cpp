// World-space panels hung on their anchor while open, the cardboard walking
// panel and the placement helpers.
#include <gtest/gtest.h>

#include "core/GlobalInputController.h"
#include "core/services/MultiplayerServices.h"
#include "engine/ui/UiTestSupport.h"
#include "engine/xr/XRSettings.h"
#include "venue/support/VenueDoubles.h"
#include "venue/ui/CameraSnapper.h"
#include "venue/ui/CardboadHudPositionManager.h"
#include "venue/ui/HudPositionManager.h"

namespace {

struct CountingGestures : vqtest::VenueGestures {
    void DefaultPose() override { ++poses; }
    int poses = 0;
};

class HandsAvatar : public vqtest::VenueAvatar {
    VQ_TYPE(HandsAvatar, vqtest::VenueAvatar)
public:
    IHumanoidGestures* humanoidGestures() override { return &hands; }
    CountingGestures hands;
};
VQ_DEFINE_TYPE(HandsAvatar)

class HudPlacementTest : public vqtest::UiTest {
protected:
    template <class T>
    T* Panel() {
        head = engine::GameObject::Create("Head");
        head->transform()->SetPosition({0, 1.6f, 0});
        anchor = engine::GameObject::Create("WorldAnchor");
        engine::GameObject* go = engine::GameObject::Create("ExpoRoomHud");
        go->SetActive(false);
        go->transform()->SetParent(head->transform(), false);
        go->transform()->SetLocalPosition({0, 0, 1});
        go->transform()->SetLocalEulerAngles({0, 10, 0});
        content = engine::GameObject::Create("Content");
        content->SetActive(false);
        T* panel = go->AddComponent<T>();
        panel->worldParent = anchor->transform();
        panel->container = content;
        go->SetActive(true);
        return panel;
    }
    engine::GameObject *head = nullptr, *anchor = nullptr, *content = nullptr;
};

TEST_F(HudPlacementTest, OpenPanelsHangWhereTheyWereAndCloseBackToTheirStart) {
    auto* panel = Panel<HudPositionManager>();
    panel->SetActive(true);
    panel->SetActive(true); // again: the same pose, still shown
    EXPECT_EQ(panel->transform()->parent(), anchor->transform());
    EXPECT_NEAR(panel->transform()->position().z, 1.0f, 1e-5f);
    EXPECT_TRUE(content->activeSelf());
    head->transform()->SetPosition({5, 1.6f, 0}); // the avatar walks away
    EXPECT_NEAR(panel->transform()->position().x, 0.0f, 1e-5f);
    panel->SetActive(false);
    panel->SetActive(false);
    EXPECT_EQ(panel->transform()->parent(), head->transform());
    EXPECT_EQ(panel->transform()->localPosition(), engine::Vector3(0, 0, 1));
    EXPECT_NEAR(panel->transform()->localEulerAngles().y, 10.0f, 1e-3f);
    EXPECT_FALSE(content->activeSelf());
    panel->FemaleSetup({0, -0.2f, 1});
    panel->SetActive(false);
    EXPECT_EQ(panel->transform()->localPosition(), engine::Vector3(0, -0.2f, 1));
}

TEST_F(HudPlacementTest, WalkingPanelOpensOnceWhileStandingInCardboard) {
    auto* avatar = engine::GameObject::Create("Avatar")->AddComponent<HandsAvatar>();
    auto* panel = Panel<CardboadHudPositionManager>();
    Frame();
    EXPECT_FALSE(content->activeSelf()); // not in cardboard mode
    engine::PhoneViewer::SetViewEnabled(true);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(content->activeSelf());
    EXPECT_EQ(avatar->hands.poses, 1);
    Ixo_OvrInputUtility::hasKeyboardInputWalking = true;
    Frame();
    EXPECT_FALSE(content->activeSelf());
    EXPECT_EQ(panel->transform()->parent(), head->transform());
    engine::PhoneViewer::SetViewEnabled(false);
}

TEST_F(HudPlacementTest, SnapperKeepsTheObjectOffsetFromTheRightEdge) {
    engine::Screen::SetResolution(1920, 1080);
    auto* marker = engine::GameObject::Create("Marker");
    marker->transform()->SetPosition({0, 0, 0});
    auto* snap = marker->AddComponent<CameraSnapper>();
    snap->uiCamera = camera;
    Frame();
    engine::Vector3 screen = camera->WorldToScreenPoint(marker->transform()->position());
    EXPECT_NEAR(screen.x, 1820.0f, 0.05f);
    EXPECT_NEAR(screen.y, 540.0f, 0.05f);
}

} // namespace
