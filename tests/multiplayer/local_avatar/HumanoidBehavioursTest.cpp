// The local avatar's behaviours on a real avatar body in a Bullet world:
// seats and podium, getting up frame by frame, the map, the three gaze rays.
// Walking and gestures are stand-ins that record what they are asked.
#include "multiplayer/local_avatar/HumanoidBehaviours.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/Sensor.h"
#include "avatar/poses/Pose.h"
#include "avatar/targets/HandTarget.h"
#include "core/GlobalInputController.h"
#include "engine/anim/TestAvatar.h"
#include "engine/core/Debug.h"
#include "engine/physics/PhysicsTest.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "interaction/movement/TeleportTarget.h"
#include "multiplayer/local_avatar/IxoHumanoidManger.h"
#include "venue/IxoSitInChair.h"
#include "venue/RoomLoader.h"
#include "venue/ui/CHWorldLookAtButton.h"
#include "venue/ui/CHWorldLookAtButton3D.h"
#include "venue/ui/HudPositionManager.h"
#include "venue/ui/Magnifier.h"
#include "venue/ui/MobileHUD.h"

namespace {

using namespace engine;
using Kardel::TeleportTarget;
using Kardel::Humanoid::HumanoidControl;
using Kardel::Humanoid::Pose;
using Room = RoomLoader::ROOMS;

// Puts a HumanoidBehaviours on a full avatar and checks seats, getting up, the map, the gaze and
// calibration. The fixture fills an IxoHumanoidManger with the avatar's parts and two recording
// components, then hands it to the behaviours, which reach movement, gestures and camera through
// it. Tests either call the behaviours directly or turn the eye and step the world, since the gaze
// is worked out during a step. Results are read from the avatar, the HUD and the recorders. Much
// of the behaviour is spread over frames, so the number of steps between checks is part of what is
// tested.
class RecordingMovement : public Behaviour, public IHumanoidMovement {
    VQ_TYPE(RecordingMovement, Behaviour)

public:
    float walkSpeed() const override { return 1; }
    float turnSpeed() const override { return 1; }
    float sidewardSpeed() const override { return 1; }
    bool CanWalkForward() const override { return true; }
    bool CanWalkBackward() const override { return true; }
    bool CanWalkLeft() const override { return true; }
    bool CanWalkRight() const override { return true; }
    bool isInteractingWithObject() const override { return interacting; }
    void SetInteractingWithObject(bool on) override { interacting = on; }
    GameObject* walkingHUDCardboard() override { return nullptr; }
    void EnableAllWakingDirections() override {}
    void DisableAllWakingDirections() override {}
    void WalkForward(float) override {}
    void WalkBackward(float) override {}
    void WalkLeft(float) override {}
    void WalkRight(float) override {}
    void StopWalking() override { ++stops; }
    void Turn(float) override {}
    void Walk(float) override {}
    void StartAutomatedPathWalking(GameObject*) override {}
    void StartAutomatedWalking(CHWorldLookAtButton3D*) override {}
    int stops = 0;
    bool interacting = false;
};
VQ_DEFINE_TYPE(RecordingMovement)

// Notes, for each default pose, whether the avatar counted as seated then.
class RecordingGestures : public Behaviour, public IHumanoidGestures {
    VQ_TYPE(RecordingGestures, Behaviour)

public:
    // Stores the seated flag as it stands at the moment of the call, which lets a test check the
    // order of the two changes and not just their end result. Counts as not seated while
    // behaviours is still unset.
    void DefaultPose() override { seatedAtDefaultPose.push_back(behaviours && behaviours->isInSeat()); }
    void Wave() override {}
    void HandShake() override {}
    void Point() override {}
    void FistBump() override {}
    HandState currentHandState() const override { return HandState::NONE; }
    Ref<HumanoidBehaviours> behaviours;
    std::vector<bool> seatedAtDefaultPose;
};
VQ_DEFINE_TYPE(RecordingGestures)

class HumanoidBehavioursTest : public vqtest::PhysicsTest {
protected:
    // Order matters here: the model is built before HumanoidControl is added, because the hand
    // targets are read from it right afterwards, and the registry is filled before AddTo receives
    // it. The closing step lets the components start before a test body runs.
    void SetUp() override {
        PhysicsTest::SetUp();
        Floor();
        container = GameObject::Create("Humanoids");
        GameObject* root = GameObject::Create("Humanoid");
        root->transform()->SetParent(container->transform(), false);
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetParent(root->transform(), false);
        BuildTestAvatar(*model);
        humanoid = root->AddComponent<HumanoidControl>();

        registry = GameObject::Create("IxoHumanoidManger")->AddComponent<IxoHumanoidManger>();
        registry->humanoidControl_ = humanoid;
        registry->humanoidContainer_ = container->transform();
        registry->leftHandTarget_ = humanoid->leftHandTarget->transform();
        registry->rightHandTarget_ = humanoid->rightHandTarget->transform();
        // The gaze starts well clear of the avatar's own colliders.
        eye = GameObject::Create("First Person Camera");
        eye->transform()->SetPosition({10, 1.6f, 0});
        registry->firstPersonCamera_ = eye->transform();
        movement = root->AddComponent<RecordingMovement>();
        registry->humanoidMovement_ = movement;
        gestures = root->AddComponent<RecordingGestures>();
        registry->humanoidGestures_ = gestures;

        behaviours = HumanoidBehaviours::AddTo(root, *registry);
        gestures->behaviours = behaviours;
        loader = RoomLoader::Instance();
        Step();
    }

    // "<name>" (the chair) > "Seat" (what the gaze hits, on the 3D layer) >
    // "TeleportToSeat" (the target the avatar is put on).
    GameObject* Chair(const std::string& name, const Vector3& position, float yaw) {
        // Returns the seat and not the chair, since the seat is what TeleportToSeat takes; its
        // first child is the marker the avatar lands on. The chair's yaw passes down to both.
        GameObject* chair = GameObject::Create(name);
        chair->transform()->SetPosition(position);
        chair->transform()->SetEulerAngles({0, yaw, 0});
        GameObject* seat = GameObject::Create("Seat");
        seat->transform()->SetParent(chair->transform(), false);
        auto* box = seat->AddComponent<BoxCollider>();
        // A trigger is hit by the gaze but does not push the avatar's colliders away when it is
        // put on the seat.
        box->SetIsTrigger(true);
        seat->SetLayer(static_cast<int>(HumanoidBehaviours::LookAtLayers::LOOK_AT_3D));
        GameObject* marker = GameObject::Create("TeleportToSeat");
        marker->transform()->SetParent(seat->transform(), false);
        marker->transform()->SetLocalPosition({0, 0.45f, 0});
        auto* target = marker->AddComponent<TeleportTarget>();
        target->targetTransform = marker->transform();
        target->targetPosRot = TeleportTarget::TargetPosRot::Transform;
        // The seat target asks for the animator to be off. TeleportToSeat leaves it that way,
        // while TeleportToPodium ends with it on for the same kind of target.
        target->enableAnimators = false;
        target->pose = &sitting;
        return seat;
    }

    // A phone HUD with its wave icon lit and the icons the map paints.
    MobileHUD* PhoneHud() {
        // Also fills the fixture's hud member, which the tests read for colours and flags.
        GameObject* object = GameObject::Create("MobileHUD");
        hud = object->AddComponent<MobileHUD>();
        for (auto [slot, name] :
             {std::pair{&hud->waveIMG, "Wave"}, {&hud->gestureIconIMG, "Gestures"}, {&hud->mapIMG, "Map"}}) {
            GameObject* icon = GameObject::Create(name);
            icon->transform()->SetParent(object->transform(), false);
            *slot = icon->AddComponent<Image>();
        }
        Step(); // its start step paints the icons first
        // Lit after the start step, which would otherwise paint over it. A later offColor then
        // shows a real change.
        hud->waveIMG->color = hud->onColor;
        hud->mapIMG->color = hud->onColor;
        return hud;
    }

    // "ExpoRoomHud" with a hidden map panel below it.
    HudPositionManager* MapPanel() {
        // The object's name has to be this constant, as nothing else here ties the panel to the
        // behaviours.
        GameObject* object = GameObject::Create(HumanoidBehaviours::kExpoRoomHudObject);
        GameObject* panel = GameObject::Create("Map");
        panel->transform()->SetParent(object->transform(), false);
        // Hidden at first, so that opening the map is visible as a change.
        panel->SetActive(false);
        auto* manager = object->AddComponent<HudPositionManager>();
        manager->container = panel;
        return manager;
    }

    GameObject* OnLayer(const std::string& name, HumanoidBehaviours::LookAtLayers layer, const Vector3& position) {
        // A thin plate facing along z. Seen from the eye along z its front face is about 0.05
        // nearer than the given position.
        GameObject* go = Box(name, position, {1, 1, 0.1f});
        go->SetLayer(static_cast<int>(layer));
        return go;
    }

    // The rotation alone changes nothing in the behaviours; the step casts the rays, so what is
    // read after Look belongs to the new direction.
    void Look(const Vector3& direction) {
        eye->transform()->SetRotation(Quaternion::LookRotation(direction));
        Step();
    }

    // Returns void because ASSERT macros leave the function with a plain return.
    void SitDown(GameObject* seat) {
        behaviours->TeleportToSeat(seat);
        ASSERT_TRUE(behaviours->isInSeat());
    }

    // Poses live in the fixture because the seat target and tPose keep their addresses, which must
    // stay valid while frames run.
    Pose sitting{"Sitting"};
    Pose standing{"T-Pose"};
    GameObject* container = nullptr;
    GameObject* eye = nullptr;
    HumanoidControl* humanoid = nullptr;
    IxoHumanoidManger* registry = nullptr;
    RecordingMovement* movement = nullptr;
    RecordingGestures* gestures = nullptr;
    HumanoidBehaviours* behaviours = nullptr;
    RoomLoader* loader = nullptr;
    MobileHUD* hud = nullptr;
};

// Compares axis by axis, so a failure names the one that is off. Angles in degrees are given a
// looser tolerance by the callers.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Counts lines equal to the text in full, unlike Contains, so that a message logged twice is
// noticed.
int Lines(const LogCapture& log, const std::string& text) {
    int n = 0;
    for (const std::string& line : log.Texts()) n += line == text;
    return n;
}

// ---- seats and podium ----

TEST_F(HumanoidBehavioursTest, ASeatPutsTheAvatarOnItsTargetTurnedAndStillUnderItsContainer) {
    PhoneHud();
    GameObject* seat = Chair("Chair_01", {2, 0, 3}, 30);
    // Taken before the teleport. The chair stands at (2, 0, 3) and the marker is 0.45 straight
    // above it, so the yaw does not shift it and the spot is (2, 0.45, 3).
    const Vector3 spot = seat->transform()->GetChild(0)->position();

    behaviours->TeleportToSeat(seat);

    EXPECT_FALSE(humanoid->useGravity);
    EXPECT_EQ(humanoid->transform()->parent(), container->transform());
    ExpectNear(humanoid->transform()->position(), spot);
    // (0, 270, 0) on the seat target, which is turned by 30 degrees.
    ExpectNear(humanoid->transform()->localEulerAngles(), {0, 300, 0}, 1e-2f);
    EXPECT_FALSE(humanoid->animatorEnabled);
    EXPECT_EQ(humanoid->pose.get(), nullptr); // the seat target's pose is not kept
    EXPECT_TRUE(behaviours->isInSeat());
    // One entry, and true: the default pose is asked for once, after the avatar already counts as
    // seated, so the gestures can choose seated hands.
    EXPECT_EQ(gestures->seatedAtDefaultPose, std::vector<bool>{true});
    EXPECT_EQ(hud->waveIMG->color, hud->offColor);
}

TEST_F(HumanoidBehavioursTest, ThePodiumKeepsTheAnimatorOnAndLeavesTheHudIcons) {
    PhoneHud();
    GameObject* podium = Chair("Podium", {-2, 0, 3}, 0);

    behaviours->TeleportToPodium(podium);

    EXPECT_FALSE(humanoid->useGravity);
    EXPECT_EQ(humanoid->transform()->parent(), container->transform());
    ExpectNear(humanoid->transform()->localEulerAngles(), {0, 270, 0}, 1e-2f);
    // On even though the target was built with enableAnimators false; the seat test above ends
    // with it off.
    EXPECT_TRUE(humanoid->animatorEnabled);
    EXPECT_TRUE(behaviours->isInSeat());
    EXPECT_EQ(gestures->seatedAtDefaultPose, std::vector<bool>{true});
    EXPECT_EQ(hud->waveIMG->color, hud->onColor);
}

TEST_F(HumanoidBehavioursTest, ASeatWithoutATargetIsRefusedWithALogAndLeavesTheAvatarStanding) {
    // This object has no child at all, and the second call passes null. Neither may change
    // gravity, the seated flag or the hands.
    GameObject* bare = GameObject::Create("Chair_02");
    LogCapture log;
    behaviours->TeleportToSeat(bare);
    behaviours->TeleportToSeat(nullptr);
    EXPECT_TRUE(log.Contains("has no teleport target on its first child"));
    EXPECT_FALSE(behaviours->isInSeat());
    EXPECT_TRUE(humanoid->useGravity);
    EXPECT_TRUE(gestures->seatedAtDefaultPose.empty());
}

TEST_F(HumanoidBehavioursTest, TheSeatMessageReachesTheBehavioursByName) {
    GameObject* seat = Chair("Chair_03", {1, 0, 1}, 0);
    // The argument travels as a reference to the base Object, so the receiver has to turn it back
    // into a game object.
    humanoid->gameObject()->SendMessage("TeleportToSeat", Value(Ref<Object>(seat)));
    EXPECT_TRUE(behaviours->isInSeat());
}

// ---- getting up ----

TEST_F(HumanoidBehavioursTest, StandingTeleportOutOfSeatDoesNothing) {
    behaviours->tPose = &standing;
    behaviours->TeleportOutOfSeat();
    Step(5);
    EXPECT_EQ(humanoid->pose.get(), nullptr);
    // This check carries the test: getting up clears the pose again by itself, but it ends by
    // asking for a default pose, which would be recorded here. Five steps are one more than the
    // whole sequence needs.
    EXPECT_TRUE(gestures->seatedAtDefaultPose.empty());
}

// One change per frame: the call's frame, then four more; the meeting-room
// flag goes last, after gravity, and the lobby is asked for with it.
TEST_F(HumanoidBehavioursTest, GettingUpFromAMeetingRoomSeatTakesFiveFramesAndEndsInTheLobby) {
    loader->currentRoom = Room::MEETING_ROOM;
    behaviours->tPose = &standing;
    SitDown(Chair("Meeting_Chair1", {1, 0, 1}, 0));
    // Set after sitting down; together with the home flag it decides what the last frame has to
    // undo.
    behaviours->SetInMeetingRoomSeat(true);
    behaviours->SetTeleportHome(true);
    // Sitting down recorded one default pose. It is dropped so that the list holds what getting up
    // adds.
    gestures->seatedAtDefaultPose.clear();

    LogCapture log;
    behaviours->TeleportOutOfSeat();
    behaviours->TeleportOutOfSeat(); // already getting up: not started twice
    // The seated flag falls and the standing pose is applied within the call itself, before any
    // step.
    EXPECT_FALSE(behaviours->isInSeat());
    EXPECT_EQ(humanoid->pose.get(), &standing);

    Step();
    // The standing pose is held for one frame and then removed while the animator is still off;
    // the animator comes back a frame later.
    EXPECT_EQ(humanoid->pose.get(), nullptr);
    EXPECT_FALSE(humanoid->animatorEnabled);

    Step();
    EXPECT_TRUE(humanoid->animatorEnabled);
    EXPECT_FALSE(humanoid->useGravity);

    Step();
    // Gravity returns only once the animator is running. The meeting-room flag, the room and the
    // hands are still untouched at this point.
    EXPECT_TRUE(humanoid->useGravity);
    EXPECT_TRUE(behaviours->isInMeetingRoomSeat());
    EXPECT_EQ(loader->currentRoom, Room::MEETING_ROOM);
    EXPECT_TRUE(gestures->seatedAtDefaultPose.empty());

    Step();
    EXPECT_FALSE(behaviours->isInMeetingRoomSeat());
    EXPECT_EQ(gestures->seatedAtDefaultPose, std::vector<bool>{false}); // standing hand positions
    EXPECT_EQ(Lines(log, "Calibrate"), 1);
    EXPECT_EQ(loader->currentRoom, Room::LOBBY);
    // The request for the lobby is used up, so the next time the avatar gets up it stays where it
    // is unless asked again.
    EXPECT_FALSE(behaviours->teleportHome());

    // More frames must add nothing; a second sequence started by the repeated call would leave
    // another entry here.
    Step(3);
    EXPECT_EQ(gestures->seatedAtDefaultPose.size(), 1u);
}

TEST_F(HumanoidBehavioursTest, GettingUpWithoutTheHomeButtonStaysInTheRoom) {
    loader->currentRoom = Room::LOBBY_SITTING;
    SitDown(Chair("Chair_04", {1, 0, 1}, 0));
    behaviours->TeleportOutOfSeat();
    // The same four steps as the full sequence, but teleportHome was not set, so gravity and
    // animator return and the room stays as it was.
    Step(4);
    EXPECT_TRUE(humanoid->useGravity);
    EXPECT_TRUE(humanoid->animatorEnabled);
    EXPECT_EQ(loader->currentRoom, Room::LOBBY_SITTING);
}

// ---- map ----

TEST_F(HumanoidBehavioursTest, SetMapActiveOutsideTheExpoHallChangesNothing) {
    HudPositionManager* panel = MapPanel();
    PhoneHud();
    loader->currentRoom = Room::LOBBY;
    behaviours->SetMapActive(true);
    EXPECT_FALSE(behaviours->isMapOpen);
    EXPECT_FALSE(panel->container->activeSelf());
    // Gestures start switched on, and opening the map is what turns them off, so a refused call
    // leaves them on.
    EXPECT_TRUE(hud->bGesturesOn);
}

TEST_F(HumanoidBehavioursTest, OpeningAndClosingTheMapInTheExpoHall) {
    HudPositionManager* panel = MapPanel();
    PhoneHud();
    // One of the hall's areas; the walking test below uses EXPO_HALL itself, so both count as the
    // expo hall.
    loader->currentRoom = Room::EXPO_HALL_AREA2;

    behaviours->SetMapActive(true);
    EXPECT_TRUE(behaviours->isMapOpen);
    EXPECT_TRUE(panel->container->activeSelf());
    EXPECT_FALSE(hud->bGesturesOn); // forced off

    behaviours->SetMapActive(false);
    EXPECT_FALSE(behaviours->isMapOpen);
    EXPECT_FALSE(panel->container->activeSelf());
    EXPECT_TRUE(hud->bGesturesOn); // toggled back
    EXPECT_EQ(hud->mapIMG->color, hud->offColor);
}

// The parameter is the address of a static walking flag, so each instance sets a different flag
// and otherwise runs the same steps.
class MapWalkTest : public HumanoidBehavioursTest, public ::testing::WithParamInterface<bool*> {};

// Either kind of walking closes the map; the HUD's own flag still reads open.
TEST_P(MapWalkTest, WalkingClosesTheOpenMap) {
    HudPositionManager* panel = MapPanel();
    PhoneHud();
    loader->currentRoom = Room::EXPO_HALL;
    // Set by hand, since SetMapActive is called past the HUD here. Walking must leave this flag
    // alone.
    hud->bMapOn = true;
    behaviours->SetMapActive(true);
    // A frame with the map open and no walking yet. The map has to survive it, so that the closing
    // below can be put down to the flag.
    Step();
    ASSERT_TRUE(behaviours->isMapOpen);

    *GetParam() = true;
    Step();

    EXPECT_FALSE(behaviours->isMapOpen);
    EXPECT_FALSE(panel->container->activeSelf());
    EXPECT_TRUE(hud->bGesturesOn);
    EXPECT_EQ(hud->mapIMG->color, hud->offColor);
    EXPECT_TRUE(hud->bMapOn);
}

INSTANTIATE_TEST_SUITE_P(Walks, MapWalkTest,
                         ::testing::Values(&Ixo_OvrInputUtility::isAutomatedWalking,
                                           &Ixo_OvrInputUtility::hasKeyboardInputWalking));

// ---- gaze ----

enum class Looked { Button, Button3D, Magnifier };

// One object to look at: what component it carries, its layer, how far ahead its centre lies and
// whether the gaze should pick it up.
struct ReachCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    Looked kind;
    HumanoidBehaviours::LookAtLayers layer;
    float distance;
    bool seen;
};

class GazeReachTest : public HumanoidBehavioursTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(GazeReachTest, EachRaySeesOnlyItsLayerWithinItsReach) {
    const ReachCase& c = GetParam();
    const Vector3 origin = eye->transform()->position();
    GameObject* object = OnLayer("Looked at", c.layer, origin + Vector3{0, 0, c.distance});
    // Held as the common base, so that one comparison at the end serves all three kinds of
    // component.
    Object* component = nullptr;
    switch (c.kind) {
    case Looked::Button:
        component = object->AddComponent<CHWorldLookAtButton>();
        break;
    case Looked::Button3D:
        component = object->AddComponent<CHWorldLookAtButton3D>();
        break;
    case Looked::Magnifier:
        component = object->AddComponent<Magnifier>();
        break;
    }
    Look({0, 0, 1});
    Object* current = nullptr;
    switch (c.kind) {
    case Looked::Button:
        current = behaviours->chWorldLookAtButton.get();
        break;
    case Looked::Button3D:
        current = behaviours->chWorldLookAtButton3D.get();
        break;
    case Looked::Magnifier:
        current = behaviours->magnifier.get();
        break;
    }
    // A miss must leave the reference null, not just different from the component.
    EXPECT_EQ(current, c.seen ? component : nullptr);
}

using L = HumanoidBehaviours::LookAtLayers;
// Each ray's reach is bracketed from both sides: 29 and 31, 9 and 11, 14 and 16. The plate's face
// is about 0.05 nearer, so one at 31 is met at 30.95, still too far. The wrong-layer cases stand
// at 5, well within reach, so only the layer can explain the miss.
INSTANTIATE_TEST_SUITE_P(
    Rays, GazeReachTest,
    ::testing::Values(ReachCase{"ButtonAt29m", Looked::Button, L::LOOK_AT_UI, 29, true},
                      ReachCase{"ButtonAt31m", Looked::Button, L::LOOK_AT_UI, 31, false},
                      ReachCase{"ButtonOnThe3DLayer", Looked::Button, L::LOOK_AT_3D, 5, false},
                      ReachCase{"Button3DAt9m", Looked::Button3D, L::LOOK_AT_3D, 9, true},
                      ReachCase{"Button3DAt11m", Looked::Button3D, L::LOOK_AT_3D, 11, false},
                      ReachCase{"Button3DOnTheCardboardLayer", Looked::Button3D, L::LOOK_AT_3D_CARDBOARD, 5, false},
                      ReachCase{"MagnifierAt14m", Looked::Magnifier, L::Magnify, 14, true},
                      ReachCase{"MagnifierAt16m", Looked::Magnifier, L::Magnify, 16, false},
                      ReachCase{"MagnifierOnTheUiLayer", Looked::Magnifier, L::LOOK_AT_UI, 5, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HumanoidBehavioursTest, TheGazeMovingBetweenLookAtButtons) {
    const Vector3 origin = eye->transform()->position();
    auto* ahead = OnLayer("Ahead", L::LOOK_AT_UI, origin + Vector3{0, 0, 3})->AddComponent<CHWorldLookAtButton>();
    auto* right = OnLayer("Right", L::LOOK_AT_UI, origin + Vector3{3, 0, 0})->AddComponent<CHWorldLookAtButton>();
    // On the right layer but without the component, to tell a hit without a button from no hit at
    // all.
    OnLayer("Plain panel", L::LOOK_AT_UI, origin + Vector3{-3, 0, 0});

    Look({0, 0, 1});
    EXPECT_EQ(behaviours->chWorldLookAtButton.get(), ahead);
    // Going from no button to a first one does not stop walking; only leaving a button does. Over
    // the looks below the count runs 0, 1, 1, 2, 2.
    EXPECT_EQ(movement->stops, 0);

    Look({1, 0, 0}); // another button: the first is left and walking stops
    EXPECT_EQ(behaviours->chWorldLookAtButton.get(), right);
    EXPECT_EQ(movement->stops, 1);

    Look({-1, 0, 0}); // the same layer without a button: nothing changes
    EXPECT_EQ(behaviours->chWorldLookAtButton.get(), right);
    EXPECT_EQ(movement->stops, 1);

    Look({0, 0, -1}); // empty space
    EXPECT_EQ(behaviours->chWorldLookAtButton.get(), nullptr);
    EXPECT_EQ(movement->stops, 2);

    // Still nothing in view. The button was already let go, so no second stop may follow.
    Look({0, 0, -1});
    EXPECT_EQ(movement->stops, 2);
}

TEST_F(HumanoidBehavioursTest, TheGazeLeavingA3DButtonDoesNotStopWalking) {
    const Vector3 origin = eye->transform()->position();
    auto* point = OnLayer("Walk here", L::LOOK_AT_3D, origin + Vector3{0, 0, 3})->AddComponent<CHWorldLookAtButton3D>();
    Look({0, 0, 1});
    EXPECT_EQ(behaviours->chWorldLookAtButton3D.get(), point);
    Look({0, 0, -1});
    EXPECT_EQ(behaviours->chWorldLookAtButton3D.get(), nullptr);
    // Unlike a flat button, a 3D button is dropped without a call to StopWalking, so a walk in
    // progress goes on when the gaze leaves it.
    EXPECT_EQ(movement->stops, 0);
}

TEST_F(HumanoidBehavioursTest, TheMagnifierFollowsTheGazeWhileItRestsOnIt) {
    const Vector3 origin = eye->transform()->position();
    GameObject* surface = OnLayer("Poster", L::Magnify, origin + Vector3{0, 0, 4});
    GameObject* view = GameObject::Create("Magnifying container");
    GameObject* quad = GameObject::Create("Quad");
    quad->transform()->SetParent(view->transform(), false);
    // Hidden at first, so that its being shown is the magnifier's doing.
    view->SetActive(false);
    auto* magnifier = surface->AddComponent<Magnifier>();
    magnifier->magnifyingContainer = view;
    magnifier->renderQuad = quad->transform();

    Look({0, 0, 1});
    EXPECT_EQ(behaviours->magnifier.get(), magnifier);
    EXPECT_TRUE(view->activeSelf());
    EXPECT_TRUE(movement->interacting);
    const Vector3 first = quad->transform()->position();
    // The gaze is level, so it meets the poster at the eye's own height, and the quad is placed
    // there.
    EXPECT_NEAR(first.y, origin.y, 1e-3f);

    // At about 4 m a slope of 0.05 lifts the point looked at by about 0.2, still on the poster.
    // The quad has to rise by more than 0.1, so it follows while the magnifier stays the same.
    Look({0, 0.05f, 1}); // a little higher on the same poster
    EXPECT_GT(quad->transform()->position().y, first.y + 0.1f);
    EXPECT_TRUE(view->activeSelf());

    Look({0, 0, -1});
    EXPECT_EQ(behaviours->magnifier.get(), nullptr);
    EXPECT_FALSE(view->activeSelf());
    // Resting on the magnifier marked the avatar as interacting; looking away has to clear that
    // too.
    EXPECT_FALSE(movement->interacting);
}

// The gaze marks a seat; it stays marked after the gaze moves on, and the
// next tap sits the avatar in it through the chair's own checks.
TEST_F(HumanoidBehavioursTest, AGazeMarkedSeatIsKeptUntilATapTakesIt) {
    const Vector3 origin = eye->transform()->position();
    // Stands the avatar on the ground below the eye, at (10, 0, 0), with the seat at (10, 1, 2) in
    // front of it.
    humanoid->transform()->SetPosition(origin - Vector3{0, 1.6f, 0});
    GameObject* seat = Chair("Chair_05", origin + Vector3{0, -0.6f, 2}, 0);
    seat->AddComponent<IxoSitInChair>();
    GameObject* plain = Chair("Table", origin + Vector3{2, 0, 0}, 0);

    // Falls 0.4 per metre, so 1.5 m ahead the ray is 0.6 down, level with the seat's origin.
    Look({0, -0.4f, 1});
    EXPECT_EQ(behaviours->TouchInteractionTarget(), seat);
    Look({1, 0, 0}); // a 3D-layer object whose parent is no seat
    Look({0, 0, -1});
    // Neither an object that is no seat nor empty space clears the mark.
    EXPECT_EQ(behaviours->TouchInteractionTarget(), seat);
    (void)plain;

    // The gaze is on empty space by now, so the tap works from the stored mark alone, and taking
    // the seat uses the mark up.
    behaviours->ActivateTouchInteractiveObject();
    EXPECT_EQ(behaviours->TouchInteractionTarget(), nullptr);
    EXPECT_TRUE(behaviours->isInSeat());
    ExpectNear(humanoid->transform()->position(), seat->transform()->GetChild(0)->position());
}

// Once its registry is gone (the scene closing) the gaze step looks for no other.
TEST_F(HumanoidBehavioursTest, ARegistryThatIsGoneIsNotLookedForAgain) {
    // Destroyed at once, so the registry is already gone when the next step runs.
    Object::DestroyImmediate(registry->gameObject());
    LogCapture log;
    Step(2);
    behaviours->Calibrate();
    // The message is built only if the check fails, so front is not called on an empty list.
    EXPECT_TRUE(log.Texts().empty()) << log.Texts().front();
    EXPECT_EQ(FindObjectOfType<IxoHumanoidManger>(), nullptr);
}

// ---- views and calibration ----

TEST_F(HumanoidBehavioursTest, CrosshairThirdPersonViewAndCalibration) {
    GameObject* reticle = GameObject::Create("Reticle");
    reticle->SetActive(false);
    behaviours->reticle = reticle;
    auto* camera = GameObject::Create("Third Person Camera")->AddComponent<Camera>();
    behaviours->thirdPersonCamera_ = camera;

    GlobalInputController::Instance()->SetIsCrosshairOn(true);
    behaviours->ToggleCrosshair();
    EXPECT_TRUE(reticle->activeSelf());
    GlobalInputController::Instance()->SetIsCrosshairOn(false);
    behaviours->ToggleCrosshair();
    EXPECT_FALSE(reticle->activeSelf());

    behaviours->ToggleFirstAndThirdPersonView(false);
    EXPECT_FALSE(camera->enabled());
    behaviours->ToggleFirstAndThirdPersonView(true);
    EXPECT_TRUE(camera->enabled());

    // Switched off first, so that finding both arm animators on again shows that Calibrate did it.
    humanoid->leftHandTarget->armAnimator->enabled = false;
    humanoid->rightHandTarget->armAnimator->enabled = false;
    LogCapture log;
    humanoid->gameObject()->SendMessage("Calibrate");
    // The crosshair setting was left off above, yet calibration shows the reticle regardless.
    EXPECT_TRUE(reticle->activeSelf());
    EXPECT_TRUE(humanoid->leftHandTarget->armAnimator->enabled);
    EXPECT_TRUE(humanoid->rightHandTarget->armAnimator->enabled);
    // The avatar and these behaviours both hear the request: one calibration.
    EXPECT_EQ(Lines(log, "Calibrate"), 1);
}

} // namespace
