// The phone HUD over a stand-in avatar, frame by frame: two-tap windows,
// gesture icons, switches, room buttons, phone look and the panels around loading.
#include "venue/ui/MobileHUD.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/AssetLoader.h"
#include "core/GlobalInputController.h"
#include "core/services/MultiplayerServices.h"
#include "engine/core/Debug.h"
#include "engine/render/Screen.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTestSupport.h"
#include "engine/xr/XRSettings.h"
#include "venue/RoomLoader.h"
#include "venue/support/VenueDoubles.h"
#include "venue/ui/CHWorldLookAtButton.h"
#include "venue/ui/MobileJoystick.h"

namespace {

using Room = RoomLoader::ROOMS;

// Runs the phone HUD against doubles that record what it asks of the avatar. The fixture creates
// the input controller, room loader, asset loader, voice and avatar first, then wires the HUD
// while its root is inactive, activates it and lets one frame pass. Taps are direct calls to the
// HUD's methods; their effects are read from icon colours, shared flags, the current room and the
// recorded calls. Timed behaviour is reached by running frames of a tenth of a second. The stereo
// view and the automated-walk flag are global, so tests that set them put them back.
struct RecordingGestures : vqtest::VenueGestures {
    void DefaultPose() override { played.push_back("DefaultPose"); }
    void Wave() override { played.push_back("Wave"); }
    void HandShake() override { played.push_back("HandShake"); }
    void Point() override { played.push_back("Point"); }
    void FistBump() override { played.push_back("FistBump"); }
    std::vector<std::string> played;
};

// Arguments are kept in lists so that a test can compare their order and number, while calls
// without an argument are counted. TeleportOutOfSeat does nothing but count, so a test can tell a
// request to leave the seat from a change of room.
struct RecordingBehaviours : vqtest::VenueBehaviours {
    void ToggleCrosshair() override { ++crosshairToggles; }
    void SetMapActive(bool on) override { map.push_back(on); }
    void ToggleFirstAndThirdPersonView(bool on) override { views.push_back(on); }
    void TeleportOutOfSeat() override { ++outOfSeat; }
    bool teleportHome() const override { return home; }
    void SetTeleportHome(bool on) override { home = on; }
    int crosshairToggles = 0, outOfSeat = 0;
    bool home = false;
    std::vector<bool> map, views;
};

// Sits on the right-hand target and plays two parts: the hand target returns itself as its pose
// mixer. Each pose is recorded, so the list's size tells how often the hand was posed.
class HudPoseMixer : public engine::Behaviour, public IHandTarget, public IPoseMixer {
    VQ_TYPE(HudPoseMixer, engine::Behaviour)
public:
    IPoseMixer* poseMixer() override { return this; }
    bool SetPoseValue(int pose, float weight) override {
        poses.push_back({pose, weight});
        return true;
    }
    std::vector<std::pair<int, float>> poses;
};
VQ_DEFINE_TYPE(HudPoseMixer)

class HudAvatar : public engine::Behaviour, public IIxoHumanoidManger {
    VQ_TYPE(HudAvatar, engine::Behaviour)
public:
    // The four parts are members handed out by pointer, so a test can change one, such as
    // movement.gates, and the HUD sees the change on its next call.
    IHumanoidControl* humanoidControl() override { return &control; }
    IHumanoidMovement* humanoidMovement() override { return &movement; }
    IHumanoidBehaviours* humanoidBehaviours() override { return &behaviours; }
    IHumanoidGestures* humanoidGestures() override { return &gestures; }
    // Null until a hand is assigned, like the camera below.
    engine::Transform* rightHandTarget() override { return hand ? hand->transform() : nullptr; }
    engine::Transform* firstPersonCamera() override { return camera ? camera->transform() : nullptr; }
    // Each text is kept, the empty ones that clear the display included; the last entry is what
    // the user would see.
    void SetFpcNotification(const std::string& text) override { notices.push_back(text); }
    bool bManualRightHandControl() const override { return manual; }
    void SetManualRightHandControl(bool on) override { manual = on; }
    IRelayPlayer* relayPlayer() override { return nullptr; }
    engine::GameObject* GetHumanoid() override { return humanoid.get(); }
    engine::GameObject* GetLocalPlayer() override { return nullptr; }
    // Returns a reference, so the case without notices needs a member string to refer to; a
    // temporary would be gone on return.
    const std::string& notice() const { return notices.empty() ? empty : notices.back(); }

    vqtest::VenueControl control;
    vqtest::VenueMovement movement;
    RecordingBehaviours behaviours;
    RecordingGestures gestures;
    bool manual = false;
    std::vector<std::string> notices;
    std::string empty;
    engine::Ref<engine::GameObject> humanoid, camera, hand;
};
VQ_DEFINE_TYPE(HudAvatar)

class FakeVoice : public engine::Behaviour, public IVoiceManager, public IVoiceRecorder {
    VQ_TYPE(FakeVoice, engine::Behaviour)
public:
    // One object is both manager and recorder, so a test reads transmit and sets voice in the same
    // place.
    IVoiceRecorder* recorder() override { return this; }
    bool transmitEnabled() const override { return transmit; }
    void SetTransmitEnabled(bool on) override { transmit = on; }
    bool voiceDetected() const override { return voice; }
    bool transmit = false, voice = false;
};
VQ_DEFINE_TYPE(FakeVoice)

const engine::Color kGreen{0, 1, 0, 1}, kWhite{1, 1, 1, 1};

// Holds the shared services, the avatar double and a fully wired HUD. The raw pointers refer to
// objects of the world that UiTest sets up, so they are meant for use within one test.
class MobileHudTest : public vqtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The view switch is global; each test starts from the flat phone view.
        engine::PhoneViewer::SetViewEnabled(false);
        input = GlobalInputController::Instance();
        loader = RoomLoader::Instance();
        assets = engine::GameObject::Create("AssetLoader")->AddComponent<AssetLoader>();
        voice = engine::GameObject::Create("Voice")->AddComponent<FakeVoice>();
        avatar = engine::GameObject::Create("Avatar")->AddComponent<HudAvatar>();
        avatar->humanoid = engine::GameObject::Create("Humanoid");
        avatar->hand = engine::GameObject::Create("RightHandTarget");
        mixer = avatar->hand->AddComponent<HudPoseMixer>();
        engine::GameObject* head = engine::GameObject::Create("Head");
        avatar->camera = engine::GameObject::Create("FirstPersonCamera");
        // The first-person camera needs a parent, because the HUD places the phone's camera under
        // that same parent.
        avatar->camera->transform()->SetParent(head->transform());

        root = ScreenCanvas();
        root->name = "MobileHUD";
        root->SetActive(false); // references first, as a scene file sets them
        hud = root->AddComponent<MobileHUD>();
        driver = root->AddComponent<MobileJoystick>();
        hud->LeftPanel = Child(root, "LeftPanel", {0, 0}, {0.3f, 1});
        hud->RightPanel = Child(root, "RightPanel", {0.7f, 0}, {1, 1});
        hud->LeftJoystick = Child(hud->LeftPanel.get(), "LeftJoystick", {0, 0}, {0, 0}, {200, 200});
        hud->RightJoystick = Child(hud->RightPanel.get(), "RightJoystick", {0, 0}, {0, 0}, {200, 200});
        left = hud->LeftJoystick->AddComponent<engine::Joystick>();
        right = hud->RightJoystick->AddComponent<engine::Joystick>();
        driver->LeftStick = left;
        driver->RightStick = right;
        // Fills the HUD's image references through their addresses, each with an image on its own
        // small child object. An image reference added to the HUD needs an entry here, or it stays
        // unset in these tests.
        for (auto [slot, name] : {std::pair{&hud->waveIMG, "Wave"},
                                  {&hud->shakeHandIMG, "ShakeHand"},
                                  {&hud->pointIMG, "Point"},
                                  {&hud->fistBumpIMG, "FistBump"},
                                  {&hud->gestureIconIMG, "Gestures"},
                                  {&hud->helpKeyboardIMG, "HelpKeyboard"},
                                  {&hud->saveIMG, "Save"},
                                  {&hud->joystickIconIMG, "Sticks"},
                                  {&hud->mapIMG, "Map"},
                                  {&hud->crosshairIMG, "Crosshair"},
                                  {&hud->cameraIMG, "Camera"},
                                  {&hud->lookJoystickIMG, "PhoneLook"},
                                  {&hud->pushToTalkIMG, "PushToTalk"},
                                  {&hud->pushToTalk_IsTalkingIMG, "Talking"}})
            *slot = Child(hud->RightPanel.get(), name, {0, 0}, {0, 0}, {50, 50})->AddComponent<engine::Image>();
        // The HUD gets no reference to this label; it has to find it under the phone-look icon.
        lookLabel = Child(hud->lookJoystickIMG->gameObject(), "Label", {0, 0}, {1, 1})->AddComponent<engine::Text>();
        hud->ToggleMapButton = Child(hud->RightPanel.get(), "MapButton", {0, 0}, {0, 0});
        hud->ReturnHomeButton = Child(hud->RightPanel.get(), "HomeButton", {0, 0}, {0, 0});
        hud->TogglePhoneLookButton = Child(hud->RightPanel.get(), "PhoneLookButton", {0, 0}, {0, 0});
        hud->LookUI = Child(root, "LookUI", {0, 0}, {1, 1});
        hud->fpcCamera = avatar->camera;
        hud->cardboardCamera = engine::GameObject::Create("CardboardCamera")->transform();
        // A value other than NeverSleep, so that finding NeverSleep later shows that the HUD set
        // it.
        engine::Screen::SetSleepTimeout(0);
        root->SetActive(true);
        Frame();
    }
    // Runs frames of 0.1 s until the time is covered: Wait(5) takes 50. The small margin keeps
    // rounding in the running sum from adding one frame too many.
    void Wait(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.1f) engine::Application::RunFrame(0.1f);
    }
    // A reference that is not set counts as hidden, so a check for false also passes when the
    // object is missing.
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
    static bool Shown(const engine::Ref<engine::Image>& image) { return image && image->gameObject()->activeSelf(); }

    GlobalInputController* input = nullptr;
    RoomLoader* loader = nullptr;
    AssetLoader* assets = nullptr;
    FakeVoice* voice = nullptr;
    HudAvatar* avatar = nullptr;
    HudPoseMixer* mixer = nullptr;
    engine::GameObject* root = nullptr;
    MobileHUD* hud = nullptr;
    MobileJoystick* driver = nullptr;
    engine::Joystick *left = nullptr, *right = nullptr;
    engine::Text* lookLabel = nullptr;
};

TEST_F(MobileHudTest, BeforeTheFirstFrameTheCrosshairAndPhoneLookAreOnAndTheRightStickHidden) {
    EXPECT_TRUE(hud->bCrosshairOn);
    EXPECT_TRUE(input->IsCrosshairOn());
    // One toggle on start-up turned the crosshair on, so later tests count from 1.
    EXPECT_EQ(avatar->behaviours.crosshairToggles, 1);
    EXPECT_EQ(hud->crosshairIMG->color, hud->onColor);
    EXPECT_EQ(hud->cameraIMG->color, hud->offColor);
    EXPECT_TRUE(input->IsPhoneLookEnabled());
    // Phone look takes the place of the right stick, so with look on the stick is hidden.
    EXPECT_FALSE(Shown(hud->RightJoystick));
    EXPECT_TRUE(Shown(hud->LeftPanel) && Shown(hud->RightPanel));
    EXPECT_TRUE(driver->enabled());
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::NeverSleep);
}

TEST_F(MobileHudTest, HelpTakesTwoTapsWithinTenSeconds) {
    loader->currentRoom = Room::LOBBY;
    hud->HelpButton();
    EXPECT_EQ(avatar->notice(), MobileHUD::kHelpNotice);
    // Half of the ten seconds, so the next tap is still a second one.
    Wait(5);
    hud->HelpButton();
    EXPECT_EQ(avatar->notice(), "");
    EXPECT_EQ(loader->currentRoom, Room::PRACTICE_ROOM);
    EXPECT_FALSE(hud->bHelpButtonActive);
    EXPECT_FALSE(Shown(hud->helpKeyboardIMG));

    // In the practice room the second tap only closes the window.
    hud->HelpButton();
    hud->HelpButton();
    EXPECT_EQ(loader->currentRoom, Room::PRACTICE_ROOM);
    // A repeated change into the practice room would have made it the previous room as well; the
    // lobby here shows that no change took place.
    EXPECT_EQ(loader->previousRoom, Room::LOBBY);
    EXPECT_FALSE(hud->bHelpButtonActive);

    // Once the window has run out, a tap is a first tap again.
    loader->currentRoom = Room::LOBBY;
    hud->HelpButton();
    // Just past the ten seconds. The window closes by itself and clears its notice.
    Wait(10.2f);
    EXPECT_FALSE(hud->bHelpButtonActive);
    EXPECT_EQ(avatar->notice(), "");
    hud->HelpButton();
    EXPECT_EQ(avatar->notice(), MobileHUD::kHelpNotice);
    EXPECT_EQ(loader->currentRoom, Room::LOBBY);
}

TEST_F(MobileHudTest, SaveTakesTwoTapsWithinFiveSecondsAndFlipsTheCache) {
    hud->ExecuteSaveButton();
    // The notice says what the second tap would do: keep images while the cache is off, clear them
    // while it is on.
    EXPECT_EQ(avatar->notice(), MobileHUD::kSaveKeepNotice);
    hud->ExecuteSaveButton();
    EXPECT_TRUE(assets->saveImages);
    EXPECT_EQ(hud->saveIMG->color, hud->onColor);
    EXPECT_EQ(avatar->notice(), "");

    hud->ExecuteSaveButton();
    EXPECT_EQ(avatar->notice(), MobileHUD::kSaveClearNotice);
    // The unanswered first tap runs out after five seconds and leaves the cache as it was.
    Wait(5.2f);
    EXPECT_FALSE(hud->bSaveButtonActive);
    hud->ExecuteSaveButton(); // a first tap again
    // Had the window still been open, this tap would have been the second and switched the cache
    // off.
    EXPECT_TRUE(assets->saveImages);
    hud->ExecuteSaveButton();
    EXPECT_FALSE(assets->saveImages);
    EXPECT_EQ(hud->saveIMG->color, hud->offColor);
}

TEST_F(MobileHudTest, GestureIconsArePureGreenAndWhite) {
    hud->onColor = {0, 0.5f, 0, 1}; // the gesture icons do not use it
    hud->Wave();
    EXPECT_EQ(hud->waveIMG->color, kGreen);
    // Choosing another gesture turns the previous icon white, so one icon at a time is green.
    hud->Point();
    EXPECT_EQ(hud->waveIMG->color, kWhite);
    EXPECT_EQ(hud->pointIMG->color, kGreen);
    // A second tap on the active gesture ends it: the icon turns white and no gesture remains
    // active.
    hud->Point();
    EXPECT_EQ(hud->pointIMG->color, kWhite);
    EXPECT_FALSE(hud->activeGestureIMG);
    hud->ShakeHand();
    hud->FistBump();
    // Five taps give five entries. DefaultPose stands for the second tap on Point; going from one
    // gesture straight to another does not pass through it.
    EXPECT_EQ(avatar->gestures.played,
              (std::vector<std::string>{"Wave", "Point", "DefaultPose", "HandShake", "FistBump"}));

    // A light grey that differs from pure white shows that the reset, unlike the taps, takes its
    // colour from offColor.
    hud->offColor = {0.9f, 0.9f, 0.9f, 1};
    hud->ResetGestureIcons();
    EXPECT_FALSE(hud->activeGestureIMG);
    EXPECT_EQ(hud->fistBumpIMG->color, hud->offColor);

    hud->ToggleGestures(false);
    EXPECT_FALSE(Shown(hud->waveIMG) || Shown(hud->pointIMG));
    // In this sequence the calls with false flip the icons, while this one with true leaves them
    // hidden.
    hud->ToggleGestures(true);
    EXPECT_FALSE(Shown(hud->waveIMG));
    hud->ToggleGestures(false);
    EXPECT_TRUE(Shown(hud->waveIMG) && Shown(hud->fistBumpIMG));
    EXPECT_EQ(hud->gestureIconIMG->color, hud->onColor);
}

TEST_F(MobileHudTest, SticksAndPhoneLookSwitches) {
    // Look is on after start-up, so the first call turns it off and brings the right stick back.
    hud->ToggleLookJoystick();
    EXPECT_FALSE(input->IsPhoneLookEnabled());
    EXPECT_TRUE(Shown(hud->RightJoystick));
    EXPECT_EQ(lookLabel->text, "Phone Look Off");

    hud->ToggleJoysticks();
    EXPECT_FALSE(Shown(hud->LeftJoystick) || Shown(hud->RightJoystick) || Shown(hud->TogglePhoneLookButton));
    // With the sticks hidden the switch only rewrites the shared flag.
    input->SetIsPhoneLookEnabled(true);
    hud->ToggleLookJoystick();
    EXPECT_FALSE(hud->bLook);
    EXPECT_FALSE(input->IsPhoneLookEnabled());
    EXPECT_EQ(lookLabel->text, "Phone Look Off");

    hud->ToggleJoysticks();
    // Both sticks return because look is still off; with look on the right one would stay hidden.
    EXPECT_TRUE(Shown(hud->LeftJoystick) && Shown(hud->RightJoystick) && Shown(hud->TogglePhoneLookButton));
    hud->ToggleLookJoystick();
    EXPECT_EQ(lookLabel->text, "Phone Look On");
    EXPECT_FALSE(Shown(hud->RightJoystick));
}

TEST_F(MobileHudTest, MapOnlyInTheExpoHallCrosshairAndCamera) {
    loader->currentRoom = Room::LOBBY;
    // Outside the expo hall the request is dropped entirely: no shared flag, no call to the
    // avatar, no change of colour.
    hud->ToggleMap();
    EXPECT_FALSE(input->IsMobileMapOn());
    EXPECT_TRUE(avatar->behaviours.map.empty());
    EXPECT_EQ(hud->mapIMG->color, hud->offColor);
    // A numbered area counts as part of the expo hall.
    loader->currentRoom = Room::EXPO_HALL_AREA2;
    hud->ToggleMap();
    EXPECT_TRUE(input->IsMobileMapOn() && hud->bMapOn);
    EXPECT_EQ(avatar->behaviours.map, std::vector<bool>{true});
    EXPECT_EQ(hud->mapIMG->color, hud->onColor);

    hud->ToggleCrosshair();
    // It was on from start-up, so a single call turns it off and makes the second toggle on the
    // avatar.
    EXPECT_FALSE(input->IsCrosshairOn());
    EXPECT_EQ(avatar->behaviours.crosshairToggles, 2);

    hud->ToggleThirdPersonCamera(false);
    hud->ToggleThirdPersonCamera(true);
    // The avatar receives the opposite of each argument: false asks for the third-person view,
    // true goes back to first person.
    EXPECT_EQ(avatar->behaviours.views, (std::vector<bool>{true, false}));
    EXPECT_EQ(hud->cameraIMG->color, hud->offColor);
}

TEST_F(MobileHudTest, ButtonsFollowTheRoom) {
    struct Case {
        Room room;
        bool map, save, home;
    };
    // The map button belongs to the expo hall and its areas, the save icon to the lobby and its
    // seats. The home button shows in the expo hall and the meeting room but not in the lobby,
    // where the user already is.
    for (Case c : {Case{Room::ENTRANCE, false, false, false},
                   {Room::LOBBY, false, true, false},
                   {Room::LOBBY_SITTING, false, true, false},
                   {Room::EXPO_HALL, true, false, true},
                   {Room::EXPO_HALL_AREA3, true, false, true},
                   {Room::MEETING_ROOM, false, false, true}}) {
        // The room is written straight into the loader, so the HUD has to notice it by itself
        // during the next frame.
        loader->currentRoom = c.room;
        Frame();
        EXPECT_EQ(Shown(hud->ToggleMapButton), c.map) << RoomLoader::Name(c.room);
        EXPECT_EQ(Shown(hud->saveIMG), c.save) << RoomLoader::Name(c.room);
        EXPECT_EQ(Shown(hud->ReturnHomeButton), c.home) << RoomLoader::Name(c.room);
    }
}

TEST_F(MobileHudTest, HomeFromAMeetingSeatGoesThroughTheSeat) {
    loader->currentRoom = Room::MEETING_ROOM;
    // Set to false beforehand, so the later true can be credited to the HUD.
    avatar->movement.gates = false;
    hud->TeleportHome();
    EXPECT_TRUE(avatar->behaviours.home);
    EXPECT_TRUE(avatar->behaviours.inSeat);
    EXPECT_EQ(avatar->behaviours.outOfSeat, 1);
    // From a meeting seat the HUD marks the wish to go home and asks the avatar to leave the seat.
    // The double only counts that request, so the room stays as it is.
    EXPECT_EQ(loader->currentRoom, Room::MEETING_ROOM);
    EXPECT_TRUE(avatar->movement.gates);

    loader->currentRoom = Room::COCKTAIL_LOUNGE;
    // Away from the meeting room the change is made at once, and the seat count stays at 1.
    hud->TeleportHome();
    EXPECT_EQ(loader->currentRoom, Room::LOBBY);
    EXPECT_EQ(avatar->behaviours.outOfSeat, 1);
}

TEST_F(MobileHudTest, PushToTalkShowsTheReminderOnlyTheFirstTime) {
    hud->PushToTalk();
    EXPECT_TRUE(voice->transmit);
    EXPECT_EQ(avatar->notice(), MobileHUD::kTalkNotice);
    voice->voice = true;
    Frame();
    // The talking sign is switched through the image component's enabled flag, not by hiding its
    // object.
    EXPECT_TRUE(hud->pushToTalk_IsTalkingIMG->enabled());
    voice->voice = false;
    Frame();
    EXPECT_FALSE(hud->pushToTalk_IsTalkingIMG->enabled());
    // The reminder is still there after 9.5 s and gone after a further 0.6 s, which puts its life
    // at about ten seconds.
    Wait(9.5f);
    EXPECT_EQ(avatar->notice(), MobileHUD::kTalkNotice);
    Wait(0.6f);
    EXPECT_EQ(avatar->notice(), "");

    hud->PushToTalk();
    EXPECT_FALSE(voice->transmit);
    voice->voice = true;
    Frame();
    EXPECT_FALSE(hud->pushToTalk_IsTalkingIMG->enabled()); // left as it is while off
    // Comparing the number of notices also catches one that was shown and cleared again; looking
    // at the last text would not.
    size_t notices = avatar->notices.size();
    hud->PushToTalk();
    EXPECT_TRUE(voice->transmit);
    EXPECT_EQ(avatar->notices.size(), notices);
}

TEST_F(MobileHudTest, PanelsAroundLoadingAndTheStereoView) {
    // Drags far beyond the 200 by 200 stick, which leaves it clearly deflected.
    auto push = [](engine::Joystick* stick) {
        engine::PointerEventData data;
        data.position = {1000, 1000};
        stick->OnDrag(data);
    };
    push(left);
    EXPECT_NE(left->Horizontal(), 0.0f);
    // True is the loading state: both panels go, the driver stops and the sticks are centred, so a
    // stick held at that moment does not keep its value.
    hud->ToggleMobileGUI(true);
    EXPECT_FALSE(Shown(hud->LeftPanel) || Shown(hud->RightPanel));
    EXPECT_FALSE(driver->enabled());
    EXPECT_EQ(left->Horizontal(), 0.0f);

    engine::PhoneViewer::SetViewEnabled(true);
    // In the stereo view the end of loading does not bring the panels back; that takes
    // RestoreMobileUI.
    hud->ToggleMobileGUI(false);
    EXPECT_FALSE(Shown(hud->LeftPanel));
    hud->RestoreMobileUI();
    EXPECT_TRUE(Shown(hud->LeftPanel) && Shown(hud->RightPanel) && driver->enabled());
    engine::PhoneViewer::SetViewEnabled(false);

    hud->HideLookUI();
    EXPECT_FALSE(Shown(hud->LookUI));
    hud->ShowLookUI();
    EXPECT_TRUE(Shown(hud->LookUI));

    // Without both panels nothing changes, the joystick driver included.
    hud->RightPanel = nullptr;
    push(left);
    hud->ToggleMobileGUI(true);
    hud->RestoreMobileUI();
    EXPECT_TRUE(driver->enabled());
    // The stick keeps its deflection, which shows that the calls left before they touched
    // anything.
    EXPECT_NE(left->Horizontal(), 0.0f);
}

TEST_F(MobileHudTest, PhoneLookTurnsTheAvatarWithinTheSeatAndPitchWindows) {
    // With the shared parent already in place, the HUD has no need to move the camera, and the
    // angles set below stay as written.
    hud->cardboardCamera->SetParent(avatar->camera->transform()->parent());
    struct Case {
        Room room;
        bool seated;
        float yaw;
        float expectedHeading; // -1: unchanged
    };
    // In the lobby the heading is the phone's yaw less 180 degrees: 200 gives 20. In the meeting
    // room the yaw is used as it is. A seated user turns only near straight ahead: 30 and 330 are
    // followed, while 50, 310 and 180 are ignored.
    for (Case c : {Case{Room::LOBBY, false, 200, 20},
                   {Room::MEETING_ROOM, false, 200, 200},
                   {Room::MEETING_ROOM, true, 30, 30},
                   {Room::MEETING_ROOM, true, 330, 330},
                   {Room::MEETING_ROOM, true, 50, -1},
                   {Room::MEETING_ROOM, true, 310, -1},
                   {Room::MEETING_ROOM, true, 180, -1}}) {
        loader->currentRoom = c.room;
        avatar->behaviours.inMeetingSeat = c.seated;
        // None of the expected headings is 100, so an ignored yaw can be told from a followed one.
        avatar->humanoid->transform()->SetLocalEulerAngles({0, 100, 0});
        hud->cardboardCamera->SetLocalEulerAngles({0, c.yaw, 0});
        Frame();
        const float heading = avatar->humanoid->transform()->localEulerAngles().y;
        EXPECT_NEAR(heading, c.expectedHeading < 0 ? 100 : c.expectedHeading, 0.01f)
            << RoomLoader::Name(c.room) << " " << c.seated << " " << c.yaw;
    }
    loader->currentRoom = Room::LOBBY;
    // The order matters: 60 and 330 lie outside the pitch window, so the camera keeps the 340 from
    // the step before them.
    for (auto [pitch, expected] : {std::pair{20.0f, 20.0f}, {340.0f, 340.0f}, {60.0f, 340.0f}, {330.0f, 340.0f}}) {
        hud->cardboardCamera->SetLocalEulerAngles({pitch, 180, 0});
        Frame();
        EXPECT_NEAR(avatar->camera->transform()->localEulerAngles().x, expected, 0.01f) << pitch;
    }
    avatar->camera->transform()->SetLocalPosition({0, 1.7f, 0});
    Frame();
    // The phone's camera takes its position from the first-person camera, so a change in eye
    // height carries over.
    EXPECT_NEAR(hud->cardboardCamera->localPosition().y, 1.7f, 1e-4f);

    // Off, or during an automated walk: the avatar keeps its heading.
    for (bool automated : {false, true}) {
        // One value drives both switches, so each pass has a single reason to hold still: first
        // look is off with no walk, then look is on during a walk.
        input->SetIsPhoneLookEnabled(automated);
        Ixo_OvrInputUtility::isAutomatedWalking = automated;
        avatar->humanoid->transform()->SetLocalEulerAngles({0, 100, 0});
        hud->cardboardCamera->SetLocalEulerAngles({0, 200, 0});
        Frame();
        EXPECT_NEAR(avatar->humanoid->transform()->localEulerAngles().y, 100, 0.01f);
    }
    // The flag is static and would outlast this test.
    Ixo_OvrInputUtility::isAutomatedWalking = false;
}

TEST_F(MobileHudTest, ACameraOfAnotherParentIsMovedUnderTheFirstPersonCamerasParent) {
    hud->cardboardCamera->SetParent(nullptr);
    avatar->camera->transform()->SetLocalPosition({0, 1.6f, 0});
    avatar->camera->transform()->SetLocalEulerAngles({10, 0, 0});
    Frame();
    EXPECT_EQ(hud->cardboardCamera->parent(), avatar->camera->transform()->parent());
    EXPECT_NEAR(hud->cardboardCamera->localPosition().y, 1.6f, 1e-4f);
    // On moving, the phone's camera also takes over the first-person camera's pose, here the
    // height of 1.6 and a pitch of 10.
    EXPECT_NEAR(hud->cardboardCamera->localEulerAngles().x, 10, 0.01f);
    // In the stereo view the phone's rotation goes onto the first-person camera.
    engine::PhoneViewer::SetViewEnabled(true);
    hud->cardboardCamera->SetLocalEulerAngles({5, 40, 0});
    Frame();
    // The yaw arrives as 40, without the 180 degrees taken off for the avatar's heading.
    EXPECT_NEAR(avatar->camera->transform()->localEulerAngles().y, 40, 0.01f);
    engine::PhoneViewer::SetViewEnabled(false);
}

TEST_F(MobileHudTest, MessagesByNamePlaceTheHandAndResetAfterFiveSeconds) {
    // SendMessage finds the method by its name; the assertion fails if the HUD does not offer one
    // called this.
    ASSERT_TRUE(root->SendMessage("BaseGesture"));
    EXPECT_TRUE(avatar->manual);
    EXPECT_NEAR(avatar->hand->transform()->localPosition().x, 0.2632f, 1e-4f);
    EXPECT_EQ(mixer->poses.size(), 1u);
    root->SendMessage("BaseGesture"); // only once
    EXPECT_EQ(mixer->poses.size(), 1u);

    hud->Wave();
    // Moved to the origin, so that the reset has to bring the height of 1 back.
    avatar->hand->transform()->SetLocalPosition({0, 0, 0});
    ASSERT_TRUE(root->SendMessage("ResetHandAfterXTime", 1.0f));
    root->SendMessage("ResetHandAfterXTime", 1.0f); // one pending
    Wait(4.8f);
    // The 1.0 passed in does not set the delay: after 4.8 s the gesture is still on, and it ends
    // within the next 0.4 s.
    EXPECT_EQ(hud->waveIMG->color, kGreen);
    Wait(0.4f);
    EXPECT_EQ(hud->waveIMG->color, kWhite);
    EXPECT_NEAR(avatar->hand->transform()->localPosition().y, 1.0f, 1e-4f);
    // One pose from BaseGesture and one from the reset. If both requests had run, there would be
    // three.
    EXPECT_EQ(mixer->poses.size(), 2u);
    EXPECT_FALSE(hud->bClearingGesturePending);

    hud->debugTextOutput1 = Child(root, "Debug1", {0, 0}, {1, 1})->AddComponent<engine::Text>();
    hud->debugTextOutput1->SetText("x");
    ASSERT_TRUE(root->SendMessage("ExecuteAfterTime", 2.0f));
    // Here the text has to be gone soon after the two seconds passed in.
    Wait(2.1f);
    EXPECT_EQ(hud->debugTextOutput1->text, "");
}

TEST_F(MobileHudTest, MapNodesAreResetWithTheirPressedImages) {
    auto* withImage = Child(root, "Node1", {0, 0}, {0, 0})->AddComponent<CHWorldLookAtButton>();
    withImage->pressedImage = Child(withImage->gameObject(), "Pressed", {0, 0}, {1, 1})->AddComponent<engine::Image>();
    withImage->pressedImage->SetFillAmount(0.6f);
    auto* without = Child(root, "Node2", {0, 0}, {0, 0})->AddComponent<CHWorldLookAtButton>();
    withImage->resetFill = without->resetFill = false;
    // One node has no pressed image and one entry is null; the reset has to get past both and
    // still mark the real nodes.
    hud->mapNodes = {withImage, without, nullptr};
    hud->ResetMapNodes();
    EXPECT_TRUE(withImage->resetFill && without->resetFill);
    // Besides marking the node, the reset empties the partly filled image, from 0.6 to 0.
    EXPECT_EQ(withImage->pressedImage->fillAmount(), 0.0f);
}

TEST_F(MobileHudTest, TheMainButtonsAreBoundAtCreation) {
    // Hides the panels first, so that the button has something to bring back.
    hud->ToggleMobileGUI(true);
    engine::GameObject* close = Child(root, "Close", {0, 0}, {0, 0});
    auto* button = close->AddComponent<engine::Button>();
    // The fixture's HUD woke without a close button. A second one, inactive until its button is
    // assigned, shows the binding, and it shares the first one's panels so that the effect can be
    // seen.
    engine::GameObject* other = engine::GameObject::Create("MobileHUD 2");
    other->SetActive(false);
    auto* second = other->AddComponent<MobileHUD>();
    second->closeButton = button;
    second->LeftPanel = hud->LeftPanel;
    second->RightPanel = hud->RightPanel;
    other->SetActive(true);
    // No frame runs after activation, so the button must have been bound while the HUD was waking.
    button->Press();
    EXPECT_TRUE(Shown(hud->LeftPanel) && Shown(hud->RightPanel));
}

} // namespace
