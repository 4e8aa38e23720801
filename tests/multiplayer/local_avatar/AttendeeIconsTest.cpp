// The headset's start check, the marks over other attendees and the
// controller models beside tracked hands.
#include <gtest/gtest.h>

#include "avatar/neighbours/HandSkeleton.h"
#include "core/GameStateManager.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/VoiceClient.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "multiplayer/local_avatar/OculusCenteredCheck.h"
#include "multiplayer/local_avatar/PointersController.h"
#include "multiplayer/local_avatar/VRAvatarControllerVisibility.h"
#include "venue/RoomLoader.h"

namespace {

// Clearing the world both before and after each test keeps objects made by one test, which
// components may look up by tag or name, from being found by the next.
class IconsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::World::Reset(); }
    void TearDown() override { engine::World::Reset(); }
    // Steps are a fixed 1/60 s, so frame counts stand for time: 15 frames make a quarter second.
    void Frames(int n) { engine::Application::RunFrames(n, 1.0f / 60.0f); }
};

// ---- the headset start check ----

class CenteredCheckTest : public IconsTest {
protected:
    // The camera is built and tagged before the check exists. The check is not handed the eye, yet
    // its centerEye is expected to be this camera's transform, so the camera has to be there to be
    // found.
    void SetUp() override {
        IconsTest::SetUp();
        engine::GameObject* rig = engine::GameObject::Create("Camera Rig");
        rig->transform()->SetPosition({0.0f, 0.0f, 0.0f});
        engine::GameObject* camera = engine::GameObject::Create("Main Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<engine::Camera>();
        camera->transform()->SetParent(rig->transform(), false);
        // The rig stands at the origin, so this local position is also the world position, with
        // the eyes at a height of 1.6.
        camera->transform()->SetLocalPosition({0.0f, 1.6f, 0.0f});
        eye = camera->transform();
        states = engine::GameObject::Create("GameStateManager")->AddComponent<GameStateManager>();
        panel = engine::GameObject::Create("Start Panel")->transform();
        // All three coordinates differ from the eye's, so a lift that also moved the panel
        // sideways or in depth would show up in the comparison.
        panel->SetPosition({2.0f, 0.5f, 3.0f});
        warning = engine::GameObject::Create("Warning")->AddComponent<engine::Text>();
        check = engine::GameObject::Create("Check")->AddComponent<OculusCenteredCheck>();
        check->parentContainer = panel;
        check->warningText = warning;
    }
    engine::Transform* eye = nullptr;
    engine::Transform* panel = nullptr;
    engine::Text* warning = nullptr;
    GameStateManager* states = nullptr;
    OculusCenteredCheck* check = nullptr;
};

// Ten frames are about 0.17 s, short of the quarter second, so the panel keeps its height of 0.5.
// Twenty are about 0.33 s, by which time y has become the eye's 1.6 while x and z stay at 2 and 3.
TEST_F(CenteredCheckTest, ThePanelIsLiftedToTheEyesAfterAQuarterSecond) {
    EXPECT_EQ(check->centerEye.get(), eye);
    Frames(10);
    EXPECT_FALSE(check->heightSet);
    EXPECT_FLOAT_EQ(panel->position().y, 0.5f);
    Frames(10);
    EXPECT_TRUE(check->heightSet);
    EXPECT_EQ(panel->position(), engine::Vector3(2.0f, 1.6f, 3.0f));
}

struct OffsetCase {
    // Sideways offset of the eye from the rig, in metres.
    float x;
    bool centred;
};
class CenteredOffsetTest : public CenteredCheckTest, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(CenteredOffsetTest, TheViewCountsAsCentredUpTo8Centimetres) {
    eye->SetLocalPosition({GetParam().x, 1.6f, 0.0f});
    // Twenty frames pass the quarter second, so the check has had time to judge the offset.
    Frames(20);
    EXPECT_EQ(check->showText, !GetParam().centred);
    EXPECT_EQ(warning->text, GetParam().centred ? "" : OculusCenteredCheck::kRecenterText);
    EXPECT_EQ(states->currentGameState, GetParam().centred ? GameStateManager::GameState::COMPANY_LOGIN
                                                           : GameStateManager::GameState::CREATE_OR_JOIN_GAME);
}

// The limit itself counts as centred: 0.08 passes and 0.081 does not. The negative rows make the
// distance matter and not the sign, since a plain "x <= 0.08" would accept -0.2.
INSTANTIATE_TEST_SUITE_P(Offsets, CenteredOffsetTest,
                         ::testing::Values(OffsetCase{0.0f, true}, OffsetCase{0.08f, true}, OffsetCase{-0.08f, true},
                                           OffsetCase{0.081f, false}, OffsetCase{-0.2f, false}));

TEST_F(CenteredCheckTest, TheLoginStartsOnceAndTheWarningClearsWhenCentred) {
    // An offset of 0.3 lies well beyond the limit, so the warning is up before the view is moved
    // back. After that a single frame must be enough to clear it and start the login.
    eye->SetLocalPosition({0.3f, 1.6f, 0.0f});
    Frames(20);
    EXPECT_EQ(warning->text, OculusCenteredCheck::kRecenterText);
    eye->SetLocalPosition({0.0f, 1.6f, 0.0f});
    Frames(1);
    EXPECT_EQ(warning->text, "");
    EXPECT_EQ(states->currentGameState, GameStateManager::GameState::COMPANY_LOGIN);
    // A later state is not put back while the view stays centred.
    states->currentGameState = GameStateManager::GameState::HOST_LOGIN;
    // If the check wrote its state on every centred frame, these five frames would bring
    // COMPANY_LOGIN back.
    Frames(5);
    EXPECT_EQ(states->currentGameState, GameStateManager::GameState::HOST_LOGIN);
}

// ---- the marks over another attendee ----

class PointersTest : public IconsTest {
protected:
    // The voice speaker is added to the same object before the controller, which is expected to
    // find it there without being given it. Only the icons and pictures are wired by hand. The
    // room is set explicitly because the mute icon depends on it.
    void SetUp() override {
        IconsTest::SetUp();
        engine::GameObject* presence = engine::GameObject::Create("IxoPlayer (Remote)");
        speaker = presence->AddComponent<engine::VoiceSpeaker>();
        speakingIcon = engine::GameObject::Create("SpeakingIcon");
        speakingIcon->SetActive(false);
        outOfRange = engine::GameObject::Create("OutOfRangeIcon");
        outOfRange->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Plain());
        engine::GameObject* back = engine::GameObject::Create("Back");
        back->transform()->SetParent(outOfRange->transform(), false);
        back->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Plain());
        outOfRange->SetActive(false);
        pointers = presence->AddComponent<PointersController>();
        pointers->speakingIcon = speakingIcon;
        pointers->outOfRangeIcon = outOfRange;
        // Two separate textures of the same size: the tests tell them apart by address, not by
        // content.
        pointers->muteIcon = std::make_shared<engine::Texture2D>(2, 2);
        pointers->muteInBoothIcon = std::make_shared<engine::Texture2D>(2, 2);
        RoomLoader::Instance()->currentRoom = RoomLoader::ROOMS::LOBBY;
    }
    // Makes a new material on each call, so the icon and its back do not share one and each has to
    // be given the picture itself.
    static std::shared_ptr<engine::Material> Plain() {
        return std::make_shared<engine::Material>(engine::Shader::Find("Standard"));
    }
    std::shared_ptr<engine::Texture> Picture(engine::GameObject* o) {
        return o->GetComponent<engine::MeshRenderer>()->material()->mainTexture();
    }
    engine::VoiceSpeaker* speaker = nullptr;
    engine::GameObject* speakingIcon = nullptr;
    engine::GameObject* outOfRange = nullptr;
    PointersController* pointers = nullptr;
};

// The first argument shows or hides the icon and the second picks the booth picture. Going from
// booth to plain while the icon is already visible must repaint both the front and the child
// behind it.
TEST_F(PointersTest, TheMuteIconShowsWithTheBoothOrPlainPicture) {
    engine::GameObject* back = outOfRange->transform()->GetChild(0)->gameObject();
    pointers->SetMuteIconActive(true, true);
    EXPECT_TRUE(outOfRange->activeSelf());
    EXPECT_EQ(Picture(outOfRange), pointers->muteInBoothIcon);
    EXPECT_EQ(Picture(back), pointers->muteInBoothIcon);
    pointers->SetMuteIconActive(true, false);
    EXPECT_EQ(Picture(outOfRange), pointers->muteIcon);
    EXPECT_EQ(Picture(back), pointers->muteIcon);
    pointers->SetMuteIconActive(false, false);
    EXPECT_FALSE(outOfRange->activeSelf());
}

TEST_F(PointersTest, InTheMeetingRoomTheMuteIconNeverShows) {
    RoomLoader::Instance()->currentRoom = RoomLoader::ROOMS::MEETING_ROOM;
    // The same arguments show the icon in the lobby, so the room alone makes the difference here.
    pointers->SetMuteIconActive(true, true);
    EXPECT_FALSE(outOfRange->activeSelf());
}

// A missing picture does not stop the icon from being shown. With the icon itself unset, both the
// call and the next frame must get by without it.
TEST_F(PointersTest, MissingIconsAndTexturesAreSkipped) {
    pointers->muteInBoothIcon = nullptr;
    pointers->SetMuteIconActive(true, true);
    EXPECT_TRUE(outOfRange->activeSelf());
    pointers->outOfRangeIcon = nullptr;
    pointers->SetMuteIconActive(true, true);
    Frames(1); // no icon to read: the speaking icon follows the voice
    EXPECT_FALSE(speakingIcon->activeSelf());
}

TEST_F(PointersTest, TheOutOfRangeIconHidesTheSpeakingIcon) {
    // Switched on by hand so that the frame has something to turn off; it starts hidden, and the
    // expectation would otherwise hold without any work by the controller.
    speakingIcon->SetActive(true);
    Frames(1);
    EXPECT_EQ(pointers->relayVoiceView.get(), speaker);
    EXPECT_FALSE(speakingIcon->activeSelf()) << "silent";
    pointers->SetMuteIconActive(true, false);
    speakingIcon->SetActive(true);
    Frames(1);
    EXPECT_FALSE(speakingIcon->activeSelf());
}

// ---- controller models ----

struct SideCase {
    bool leftHand, rightHand; // a hand mesh of that side exists and is shown
    // Expected results: in each row a controller's flag is the opposite of the hand flag on its
    // side.
    bool leftController, rightController;
};
class ControllerVisibilityTest : public IconsTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(ControllerVisibilityTest, AControllerShowsOnlyWhileItsHandMeshIsNot) {
    const SideCase& c = GetParam();
    // The material is registered before the component exists because it is loaded by name. The
    // factory makes a new object whenever it runs, so the pointer comparison further down also
    // needs repeated loads to return the same one.
    engine::Resources::RegisterAsset(VRAvatarControllerVisibility::kHandMaterial, [] {
        return std::make_shared<engine::Material>(engine::Shader::Find("Standard"));
    });
    auto* visibility = engine::GameObject::Create("Controllers")->AddComponent<VRAvatarControllerVisibility>();
    visibility->leftController = engine::GameObject::Create("Left Touch Controller");
    visibility->rightController = engine::GameObject::Create("Right Touch Controller");
    engine::SkinnedMeshRenderer* leftSkin = nullptr;
    // The hand fields are not assigned in this test: the component has to find the meshes by these
    // object names.
    if (c.leftHand)
        leftSkin = engine::GameObject::Create(VRAvatarControllerVisibility::kLeftHandMesh)
                       ->AddComponent<engine::SkinnedMeshRenderer>();
    if (c.rightHand)
        engine::GameObject::Create(VRAvatarControllerVisibility::kRightHandMesh)
            ->AddComponent<engine::SkinnedMeshRenderer>();
    Frames(1);
    EXPECT_EQ(visibility->leftController->activeSelf(), c.leftController);
    EXPECT_EQ(visibility->rightController->activeSelf(), c.rightController);
    if (leftSkin) {
        ASSERT_NE(leftSkin->sharedMaterial(), nullptr);
        EXPECT_EQ(leftSkin->sharedMaterial(),
                  engine::Resources::Load<engine::Material>(VRAvatarControllerVisibility::kHandMaterial));
        // A hand hidden later brings its controller back; the field stays.
        leftSkin->gameObject()->SetActive(false);
        // The hand is now inactive but still referenced, so the component must judge by whether it
        // is shown and not by whether the field is set.
        Frames(1);
        EXPECT_TRUE(visibility->leftController->activeSelf());
        EXPECT_EQ(visibility->leftHand.get(), leftSkin->gameObject());
    }
}

// The headset's tracked hands are skeletons that stay active: the controller
// hides while the hand tracks and comes back when tracking is lost.
TEST_F(IconsTest, ATrackedHandSkeletonHidesItsControllerWhileItTracks) {
    // Only the right side is wired, so these frames also run with neither a left controller nor a
    // left hand.
    auto* visibility = engine::GameObject::Create("Controllers")->AddComponent<VRAvatarControllerVisibility>();
    visibility->rightController = engine::GameObject::Create("Right Touch Controller");
    auto* skeleton = engine::GameObject::Create("Right Hand Skeleton")->AddComponent<Kardel::Humanoid::HandSkeleton>();
    visibility->rightHand = skeleton->gameObject();
    using Status = Kardel::Tracker::Status;
    // Tracking comes twice so that both ways of losing it start from a hidden controller. Present
    // is not enough to hide it: the hand must actually be tracking.
    for (const auto& [status, controllerShown] :
         {std::pair{Status::Tracking, false}, std::pair{Status::Present, true}, std::pair{Status::Tracking, false},
          std::pair{Status::Unavailable, true}}) {
        skeleton->status = status;
        Frames(1);
        EXPECT_EQ(visibility->rightController->activeSelf(), controllerShown) << static_cast<int>(status);
    }
}

// The four combinations of hands, which also show that one side does not affect the other.
INSTANTIATE_TEST_SUITE_P(Sides, ControllerVisibilityTest,
                         ::testing::Values(SideCase{false, false, true, true}, SideCase{true, false, false, true},
                                           SideCase{false, true, true, false}, SideCase{true, true, false, false}));

} // namespace
