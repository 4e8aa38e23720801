/*
 * Exercises an avatar's control component from its creation on: building the targets rig and the
 * bone table, joining the static registry and the network, following trackers and root motion, and
 * reporting a new neck height. Adding the component to an active root runs its setup at once.
 * Tests that need a flag, rig or controller in place first therefore build the root inactive and
 * activate it last. Some tests run whole frames, while others overwrite the stored last samples
 * and call one step directly.
 */
#include "avatar/humanoid/HumanoidControl.h"

#include <cmath>
#include <gtest/gtest.h>

#include "avatar/dev/ScriptedTracker.h"
#include "avatar/neighbours/IHumanoidNetworking.h"
#include "avatar/solvers/LegMovements.h"
#include "avatar/targets/FootTarget.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "avatar/targets/HipsTarget.h"
#include "avatar/tracking_data/Controllers.h"
#include "engine/anim/TestAvatar.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "support/WorldTest.h"

namespace vqtest {
namespace {

using namespace Kardel;
using namespace Kardel::Humanoid;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using Tracking::Bone;

// Sixty frames add up to one second, so speeds and distances below can be read off directly.
constexpr float kFrame = 1.0f / 60;

// A networked player that records the avatars it announces and withdraws.
class RecordingNetworking : public engine::Behaviour, public IHumanoidNetworking {
public:
    // Kept in call order and compared by address, so an avatar announced twice would show up
    // twice.
    std::vector<HumanoidControl*> announced, withdrawn;
    // From here to the two humanoid calls the overrides just satisfy the interface: sends are
    // dropped and receives report that nothing arrived.
    void Send(bool) override {}
    void Send(uint8_t) override {}
    void Send(int32_t) override {}
    void Send(float) override {}
    void Send(const Vector3&) override {}
    void Send(const Quaternion&) override {}
    std::optional<bool> ReceiveBool() override { return std::nullopt; }
    std::optional<uint8_t> ReceiveByte() override { return std::nullopt; }
    std::optional<int32_t> ReceiveInt() override { return std::nullopt; }
    std::optional<float> ReceiveFloat() override { return std::nullopt; }
    std::optional<Vector3> ReceiveVector3() override { return std::nullopt; }
    std::optional<Quaternion> ReceiveQuaternion() override { return std::nullopt; }
    float sendRate() const override { return 15; }
    Pawn::PawnNetworking::DebugLevel debug() const override { return Pawn::PawnNetworking::DebugLevel::Error; }
    Pawn::PawnNetworking::Smoothing smoothing() const override { return Pawn::PawnNetworking::Smoothing::None; }
    bool createLocalRemotes() const override { return false; }
    void SetCreateLocalRemotes(bool) override {}
    bool isLocal() const override { return true; }
    void InstantiatePawn(Pawn::PawnControl*) override {}
    void DestroyPawn(Pawn::PawnControl*) override {}
    void Grab(Pawn::PawnHand*, GameObject*, bool) override {}
    void LetGo(Pawn::PawnHand*) override {}
    void InstantiateHumanoid(HumanoidControl* h) override { announced.push_back(h); }
    void DestroyHumanoid(HumanoidControl* h) override { withdrawn.push_back(h); }
    void ChangeAvatar(HumanoidControl*, std::string_view) override {}
};

class HumanoidControlTest : public WorldTest {
protected:
    static GameObject* Floor(float top) {
        GameObject* go = GameObject::Create("Floor");
        // The box is 1 high, so its centre goes half a unit below the wanted surface: Floor(0) is
        // centred at -0.5.
        go->transform()->SetPosition({0, top - 0.5f, 0});
        go->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 20});
        return go;
    }
    static HumanoidControl* Avatar(const Vector3& at = {}, const engine::TestAvatarOptions& options = {}) {
        GameObject* root = GameObject::Create("Avatar");
        root->transform()->SetPosition(at);
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetParent(root->transform(), false);
        engine::BuildTestAvatar(*model, options);
        // Added last, because setup looks for the model at once and needs it built and parented.
        // The object owns the returned control, so the pointer dangles once that object is
        // destroyed.
        return root->AddComponent<HumanoidControl>();
    }
};

TEST_F(HumanoidControlTest, CreationInstancesTheTargetsRigAndFindsTheModel) {
    HumanoidControl* h = Avatar({1, 0, 2});
    ASSERT_TRUE(h->targetsRig);
    EXPECT_EQ(h->targetsRig->gameObject()->name, "Target Rig");
    EXPECT_EQ(h->targetsRig->transform()->parent(), h->transform());
    // The avatar is placed away from the origin so that a rig left at the origin would fail here.
    EXPECT_TRUE(h->targetsRig->transform()->position() == Vector3(1, 0, 2));
    ASSERT_TRUE(h->avatarRig);
    EXPECT_EQ(h->avatarRig->gameObject()->name, "Model");
    ASSERT_TRUE(h->headTarget && h->hipsTarget && h->leftHandTarget && h->rightHandTarget && h->leftFootTarget &&
                h->rightFootTarget);
    EXPECT_EQ(h->headTarget->humanoid.get(), h);
    EXPECT_NEAR(h->avatarNeckHeight, 1.5f, 0.02f);
    // The game-pad reader is bound to controller 0.
    EXPECT_EQ(h->controller, Controllers::GetController(0));
    EXPECT_EQ(h->gameControllerIndex, 0);
    GameObject* tracker = GameObject::Create("Engine");
    // The lookup goes by name below the given transform, so the object has to hang under the
    // real-world transform. An unknown name gives null.
    tracker->transform()->SetParent(h->realWorld(), false);
    EXPECT_EQ(HumanoidControl::FindTrackerObject(h->realWorld(), "Engine"), tracker->transform());
    EXPECT_EQ(HumanoidControl::FindTrackerObject(h->realWorld(), "Oculus"), nullptr);
}

TEST_F(HumanoidControlTest, BonesTableHoldsExactlyTheTargetsBones) {
    HumanoidControl* h = Avatar();
    // The end marker, the none value and bones that no target holds must give null, so callers
    // have to check the result.
    EXPECT_EQ(h->GetBone(Bone::Count), nullptr);
    EXPECT_EQ(h->GetBone(Bone::Spine1), nullptr);
    EXPECT_EQ(h->GetBone(Bone::None), nullptr);
    EXPECT_EQ(h->GetBone(Bone::LeftForearmTwist), nullptr);
    // Addresses are compared: the table points into the targets and holds no copies, so a change
    // to a target's bone is seen through it.
    EXPECT_EQ(h->GetBone(Bone::Hips), &h->hipsTarget->hips);
    EXPECT_EQ(h->GetBone(Bone::Head), &h->headTarget->head);
    EXPECT_EQ(h->GetBone(Bone::RightHand), &h->rightHandTarget->hand);
    EXPECT_EQ(h->GetBone(Bone::LeftToes), &h->leftFootTarget->toes);
    EXPECT_EQ(h->GetBone(Tracking::Side::Right, Tracking::SideBone::Foot), &h->rightFootTarget->foot);
    for (int i = 0; i < HumanoidControl::kBoneCount; ++i)
        if (auto* b = h->GetBone(static_cast<Bone>(i))) {
            // Checks the filled slots against their own index, which catches a bone entered under
            // a neighbour's number.
            EXPECT_EQ(static_cast<int>(b->boneId), i);
        }
}

TEST_F(HumanoidControlTest, AnimatorControllerMovesToTheTargetsRig) {
    GameObject* root = GameObject::Create("Avatar");
    GameObject* model = GameObject::Create("Model");
    model->transform()->SetParent(root->transform(), false);
    engine::TestAvatarOptions options;
    // The controller starts on the model's animator, where an imported avatar would have it.
    options.controller = std::make_shared<engine::AnimatorController>();
    engine::BuildTestAvatar(*model, options);
    auto* h = root->AddComponent<HumanoidControl>();
    // The model's animator gives up its controller and is switched off, which leaves the targets
    // rig as the one that plays the animation.
    EXPECT_EQ(h->targetsRig->runtimeAnimatorController(), options.controller);
    EXPECT_FALSE(h->avatarRig->hasController());
    EXPECT_FALSE(h->avatarRig->enabled());
}

TEST_F(HumanoidControlTest, RegistryIsIdempotentAndKeepsDeadEntries) {
    HumanoidControl* a = Avatar();
    HumanoidControl* b = Avatar({2, 0, 0});
    // The id equals the position in the registry. Expecting 0 and 1 relies on the registry being
    // empty when the test starts.
    EXPECT_EQ(a->humanoidId, 0);
    EXPECT_EQ(b->humanoidId, 1);
    // Adding a registered avatar again must not create a second entry.
    a->AddHumanoid();
    EXPECT_EQ(HumanoidControl::allHumanoids().size(), 2u);
    engine::Object::DestroyImmediate(a->gameObject());
    EXPECT_EQ(HumanoidControl::allHumanoids().size(), 2u);
    // The destroyed avatar leaves a null entry behind. Erasing it would move b to index 0 while
    // its id still said 1, so code that walks the list has to skip empty entries.
    EXPECT_FALSE(HumanoidControl::allHumanoids()[0]);
    EXPECT_TRUE(HumanoidControl::HumanoidExists(b));
    EXPECT_EQ(b->humanoidId, 1);
}

TEST_F(HumanoidControlTest, AHeadTargetFoundInPlaceJoinsItsNewAvatar) {
    HumanoidControl* a = Avatar();
    GameObject* root = GameObject::Create("Second");
    // Kept inactive so that setup waits until the prepared rig has been assigned below.
    root->SetActive(false);
    GameObject* model = GameObject::Create("Model");
    model->transform()->SetParent(root->transform(), false);
    engine::BuildTestAvatar(*model);
    // A rig whose head bone already carries a head target of the first avatar.
    GameObject* rig =
        engine::Object::Instantiate(engine::Resources::LoadTemplate(HumanoidControl::kTargetsRigResource));
    rig->transform()->SetParent(root->transform(), false);
    auto* inPlace = rig->GetComponent<engine::Animator>()
                        ->GetBoneTransform(engine::HumanBodyBones::Head)
                        ->gameObject()
                        ->AddComponent<HeadTarget>();
    // The wrong owner on purpose: setup has to replace it with the new avatar.
    inPlace->humanoid = a;
    auto* b = root->AddComponent<HumanoidControl>();
    b->targetsRig = rig->GetComponent<engine::Animator>();
    // Setup runs here, with the rig and its head target already in place.
    root->SetActive(true);
    EXPECT_EQ(b->headTarget->gameObject()->transform()->root(), root->transform());
    EXPECT_EQ(b->headTarget->humanoid.get(), b);
    // The first avatar must keep its own head target; taking over the stray one may not disturb
    // it.
    EXPECT_EQ(a->headTarget->humanoid.get(), a);
}

TEST_F(HumanoidControlTest, RootFollowsTheTargetsRigsRootMotion) {
    auto controller = std::make_shared<engine::AnimatorController>();
    // The state moves the animated root at 1 m/s along z, so the 60 frames below should carry the
    // avatar 1 m.
    controller->AddState("Walk", "walk").rootVelocity = {0, 0, 1};
    GameObject* root = GameObject::Create("Walker");
    root->SetActive(false);
    GameObject* model = GameObject::Create("Model");
    model->transform()->SetParent(root->transform(), false);
    engine::BuildTestAvatar(*model);
    auto* h = root->AddComponent<HumanoidControl>();
    // Given to the control before activation, so that setup hands it to the targets rig.
    h->animatorController = controller;
    root->SetActive(true);
    ASSERT_EQ(h->targetsRig->runtimeAnimatorController(), controller);
    h->targetsRig->applyRootMotion = true;
    h->targetsRig->SetEnabled(true);
    for (int i = 0; i < 60; ++i) engine::Application::RunFrame(kFrame);
    EXPECT_NEAR(h->transform()->position().z, 1.0f, 0.05f);
    EXPECT_TRUE(h->targetsRig->transform()->position() == h->transform()->position());
    // The motion is passed on to the avatar's root and the rig is set back onto it. If the rig
    // kept its own offset, it would run ahead of the avatar it is parented to.
    EXPECT_TRUE(h->targetsRig->transform()->localPosition() == Vector3::zero);
}

TEST_F(HumanoidControlTest, OnlyLocalAvatarsAreAnnounced) {
    // Has to exist before the avatar, which announces itself while it is being created.
    auto* net = GameObject::Create("Player")->AddComponent<RecordingNetworking>();
    HumanoidControl* h = Avatar();
    EXPECT_EQ(net->announced, std::vector<HumanoidControl*>{h});
    EXPECT_EQ(h->humanoidNetworking, net);
    // Leaving the registry also withdraws the avatar from the network.
    h->RemoveHumanoid();
    EXPECT_EQ(net->withdrawn, std::vector<HumanoidControl*>{h});
    EXPECT_FALSE(HumanoidControl::HumanoidExists(h));
    // Set while the avatar is unregistered. Adding it again then lists it as usual, but the count
    // of announcements stays at the one made when it was local.
    h->isRemote = true;
    h->AddHumanoid();
    EXPECT_TRUE(HumanoidControl::HumanoidExists(h));
    EXPECT_EQ(net->announced.size(), 1u);
}

TEST_F(HumanoidControlTest, RemoteAvatarFindsItsExtraHeadObject) {
    GameObject* root = GameObject::Create("Remote");
    root->SetActive(false);
    GameObject* model = GameObject::Create("Model");
    model->transform()->SetParent(root->transform(), false);
    engine::BuildTestAvatar(*model);
    GameObject* ixo = GameObject::Create("IxoHeadTarget");
    // Hung under the model's first child, so finding it by name takes a search further down than
    // the root's direct children.
    ixo->transform()->SetParent(model->transform()->GetChild(0), false);
    auto* h = root->AddComponent<HumanoidControl>();
    // Must be set before activation, since the search for the extra head object is part of setup.
    h->isRemote = true;
    root->SetActive(true);
    ASSERT_TRUE(h->targetsRig);
    EXPECT_EQ(h->ixoHeadHeadTarget.get(), ixo->transform());
    engine::Application::RunFrame(kFrame);
    // The object is moved onto the head target during the frame, with an exact match and no
    // smoothing.
    EXPECT_TRUE(ixo->transform()->position() == h->headTarget->transform()->position());
}

TEST_F(HumanoidControlTest, VisibleAvatarsAreInFrontOfTheCamera) {
    GameObject* cam = GameObject::Create("Camera");
    cam->transform()->SetPosition({0, 1.6f, 0});
    auto* camera = cam->AddComponent<engine::Camera>();
    HumanoidControl* ahead = Avatar({0, 0, 3});
    HumanoidControl* behind = Avatar({0, 0, -3});
    // The camera is unrotated and looks along +z, so z = 3 is in view and z = -3 lies behind it.
    EXPECT_TRUE(ahead->IsVisible(camera));
    EXPECT_FALSE(behind->IsVisible(camera));
    EXPECT_EQ(HumanoidControl::AllVisibleHumanoids(camera), std::vector<HumanoidControl*>{ahead});
}

TEST_F(HumanoidControlTest, ScriptedTrackerDrivesTheHeadInTheSameFrame) {
    HumanoidControl* h = Avatar();
    auto tracker = std::make_shared<Dev::ScriptedTracker>();
    // The script ignores the time it is given and returns a fixed pose: 1.6 high and turned by 30
    // degrees.
    tracker->Add(&h->headTarget->head, [](float) {
        return Dev::ScriptedTracker::Pose{{0, 1.6f, 0}, Quaternion::Euler(0, 30, 0)};
    });
    h->SetEngineTracker(tracker);
    EXPECT_EQ(h->engine, tracker);
    // One frame has to be enough: the tracker must write the target before the avatar's bones are
    // posed from it, otherwise the head would lag a frame behind.
    engine::Application::RunFrame(kFrame);
    EXPECT_NEAR(h->headTarget->head.target->confidence.position, 0.98f, 1e-4f);
    engine::Transform* headBone = h->avatarRig->GetBoneTransform(engine::HumanBodyBones::Head);
    // The avatar's head turns with the target (its own axes may differ).
    EXPECT_NEAR(Quaternion::Angle(headBone->rotation() * h->headTarget->head.bone->toTargetRotation,
                                  Quaternion::Euler(0, 30, 0)),
                0.0f, 0.5f);
}

// A headset stand-in that presses the left trigger of controller 0 as it updates.
struct PressingTracker : HumanoidTracker, IEngineVRTracker {
    // Writes the shared controller state on each update, so the order of clearing and pressing
    // within a frame becomes visible.
    void UpdateTracker() override { Controllers::GetController(0)->left.trigger2 = 1.0f; }
};

TEST_F(HumanoidControlTest, OnlyTheFirstAvatarOfAFrameClearsTheControllers) {
    // Creation order matters: the first avatar is updated before the second.
    HumanoidControl* first = Avatar();
    HumanoidControl* second = Avatar({2, 0, 0});
    Controllers::GetController(0); // the table exists before the frame
    // Frame one: the first avatar clears, then its tracker presses. If the second avatar cleared
    // as well, the press would be lost by the end of the frame.
    first->SetEngineTracker(std::make_shared<PressingTracker>());
    engine::Application::RunFrame(kFrame);
    // The second avatar ran after the press and left it.
    EXPECT_FLOAT_EQ(Controllers::GetController(0)->left.trigger2, 1.0f);
    // Frame two: the press now comes from the avatar that runs last and must still be there
    // afterwards.
    second->SetEngineTracker(std::make_shared<PressingTracker>());
    first->SetEngineTracker(std::make_shared<Dev::ScriptedTracker>());
    engine::Application::RunFrame(kFrame);
    EXPECT_FLOAT_EQ(Controllers::GetController(0)->left.trigger2, 1.0f);
    // Frame three: nobody presses any more, so the value left over from frame two has to be
    // cleared.
    second->SetEngineTracker(std::make_shared<Dev::ScriptedTracker>());
    engine::Application::RunFrame(kFrame);
    EXPECT_FLOAT_EQ(Controllers::GetController(0)->left.trigger2, 0.0f) << "the next frame's first avatar clears";
}

TEST_F(HumanoidControlTest, SetEngineTrackerRefusesAnotherKind) {
    HumanoidControl* h = Avatar();
    auto old = h->engine;
    // Implements the engine tracker interface but is not a HumanoidTracker, unlike PressingTracker
    // above. That second base is what is missing, so the previous tracker stays installed.
    struct Other : IEngineVRTracker {};
    h->SetEngineTracker(std::make_shared<Other>());
    EXPECT_EQ(h->engine, old);
}

TEST_F(HumanoidControlTest, VelocityFirstFrameSamplesAndStillHeadKeepsIt) {
    Floor(0); // without ground the physics step lets the avatar fall
    HumanoidControl* h = Avatar();
    float y = 1.6f, z = 0.0f;
    auto tracker = std::make_shared<Dev::ScriptedTracker>();
    // The lambda holds y and z by reference, so the test moves the neck by assigning to them
    // between frames.
    tracker->Add(&h->headTarget->neck, [&](float) { return Dev::ScriptedTracker::Pose{{0, y, z}}; });
    h->SetEngineTracker(tracker);
    engine::Application::RunFrame(kFrame);
    // With no earlier sample there is nothing to take a difference from. The first frame just
    // stores position and time, which avoids a huge false speed from the origin to 1.6.
    EXPECT_TRUE(h->velocity == Vector3::zero);
    float sampled = h->lastTime;
    EXPECT_GT(sampled, 0.0f);
    z = 0.01f;
    engine::Application::RunFrame(kFrame);
    // 0.01 m in 1/60 s is 0.6 m/s.
    EXPECT_NEAR(h->velocity.z, 0.6f, 0.01f);
    float t = h->lastTime;
    engine::Application::RunFrame(kFrame); // still
    // An unchanged neck position does not bring the velocity down to zero; the last value stays,
    // and so does the time of the last sample. Code that reads the velocity cannot take it as
    // proof of movement in the current frame.
    EXPECT_NEAR(h->velocity.z, 0.6f, 0.01f);
    EXPECT_EQ(h->lastTime, t);
}

TEST_F(HumanoidControlTest, AnimationParametersSkipEmptyNames) {
    GameObject* root = GameObject::Create("Avatar");
    GameObject* model = GameObject::Create("Model");
    model->transform()->SetParent(root->transform(), false);
    auto controller = std::make_shared<engine::AnimatorController>();
    // Two parameters are declared and named. The control's other parameter names stay empty, and
    // the update has to pass over them.
    controller->AddParameter("Forward", engine::AnimatorControllerParameterType::Float);
    controller->AddParameter("Height", engine::AnimatorControllerParameterType::Float);
    engine::TestAvatarOptions options;
    options.controller = controller;
    engine::BuildTestAvatar(*model, options);
    auto* h = root->AddComponent<HumanoidControl>();
    h->animatorParameterForward = "Forward";
    h->animatorParameterHeight = "Height";
    h->velocity = {0, 0, 0.5f};
    h->UpdateAnimation();
    // The avatar is not rotated, so the z part of the velocity arrives unchanged as the forward
    // value.
    EXPECT_FLOAT_EQ(h->targetsRig->GetFloat("Forward"), 0.5f);
    h->SetAnimationParameterFloat("Forward", 2.0f);
    // The direct setter replaces what the update wrote.
    EXPECT_FLOAT_EQ(h->targetsRig->GetFloat("Forward"), 2.0f);
}

// Describes a movement rather than stored state: the test turns these values into the last samples
// that CheckUpright compares with the present pose.
struct NeckHeightCase {
    const char* name;
    float speed;  // m/s of the neck since the last sample
    float turn;   // degrees per second
    float tilt;   // degrees of the head off up
    float change; // metres from the last reported height
    bool fires;
};
class NeckHeightTable : public HumanoidControlTest, public ::testing::WithParamInterface<NeckHeightCase> {};

TEST_P(NeckHeightTable, StandingStillAndUprightReportsANewHeight) {
    HumanoidControl* h = Avatar();
    std::vector<float> heights;
    h->OnNewNeckHeightEvent.push_back([&](float v) { heights.push_back(v); });
    // Long frames: turns of a few degrees per second must exceed the rotation equality threshold.
    const float frame = 0.25f;
    // Runs once so that the delta time and the targets hold real values; the samples it stores are
    // overwritten below.
    engine::Application::RunFrame(frame);
    // The speeds in the table are converted with this length, so they would be wrong if the engine
    // shortened the frame.
    ASSERT_FLOAT_EQ(engine::Time::deltaTime(), frame);
    const auto& c = GetParam();
    engine::Transform* neck = h->headTarget->neck.target->transform.get();
    engine::Transform* head = h->headTarget->transform();
    head->SetRotation(Quaternion::AngleAxis(c.tilt, Vector3::right));
    // Steps back from the present position: 0.01 m/s over 0.25 s puts the last sample 2.5 mm away,
    // 0.03 m/s puts it 7.5 mm away.
    h->lastHeadPosition = neck->position() - Vector3(c.speed * frame, 0, 0);
    // The same for the rotation: 2.5 degrees per second becomes 0.625 degrees and 3.5 becomes
    // 0.875.
    h->lastHeadRotation = Quaternion::AngleAxis(-c.turn * frame, Vector3::up) * neck->rotation();
    float height = head->position().y - h->transform()->position().y;
    // Makes the present height differ from the last reported one by exactly the case's change.
    h->lastNeckHeight = height - c.change;
    h->CheckUpright();
    ASSERT_EQ(heights.size(), c.fires ? 1u : 0u);
    if (c.fires) {
        EXPECT_NEAR(heights[0], height, 1e-5f);
        // The reported height becomes the new reference, so the same height is not reported again.
        EXPECT_NEAR(h->lastNeckHeight, height, 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Thresholds, NeckHeightTable,
                         ::testing::Values(NeckHeightCase{"perfectlyStill", 0, 0, 0, 0.5f, false},
                                           NeckHeightCase{"slowSway", 0.01f, 0, 0, 0.5f, true},
                                           NeckHeightCase{"walking", 0.03f, 0, 0, 0.5f, false},
                                           NeckHeightCase{"slowTurn", 0, 2.5f, 0, 0.5f, true},
                                           NeckHeightCase{"turning", 0.01f, 3.5f, 0, 0.5f, false},
                                           NeckHeightCase{"slightTilt", 0.01f, 0, 3, 0.5f, true},
                                           NeckHeightCase{"tilted", 0.01f, 0, 5, 0.5f, false},
                                           NeckHeightCase{"sameHeight", 0.01f, 0, 0, 0.005f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A vertical scale of the real-world transform, and whether a height may be reported under it.
struct UprightCase {
    const char* name;
    float scale;
    bool fires;
};
class UprightScale : public HumanoidControlTest, public ::testing::WithParamInterface<UprightCase> {};

TEST_P(UprightScale, NeckHeightNeedsAUsableRealWorldScale) {
    HumanoidControl* h = Avatar();
    // Varies the y axis alone, as the neck height is a vertical measure.
    h->realWorld()->SetLocalScale({1, GetParam().scale, 1});
    int fired = 0;
    h->OnNewNeckHeightEvent.push_back([&](float) { ++fired; });
    engine::Application::RunFrame(kFrame);
    // A tiny head motion: standing still, yet not perfectly still.
    h->lastHeadPosition = h->headTarget->neck.target->transform->position() + Vector3(0, 0, 1e-4f);
    h->CheckUpright();
    // The frame above may already have reported, so the check is for at least one event and not
    // for an exact count.
    EXPECT_EQ(fired > 0, GetParam().fires);
}

// NaN has its own case because ordered comparisons with it are false, so a check for zero alone
// would let it through.
INSTANTIATE_TEST_SUITE_P(Scales, UprightScale,
                         ::testing::Values(UprightCase{"one", 1.0f, true}, UprightCase{"zero", 0.0f, false},
                                           UprightCase{"nan", NAN, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HumanoidControlTest, GetAvatarPrefersTheCurrentRigThenTheRootThenTheFirstBelow) {
    HumanoidControl* h = Avatar();
    engine::Animator* model = h->avatarRig.get();
    ASSERT_NE(model, nullptr);
    // Another avatar root: its own human animator, and one more below it.
    GameObject* other = GameObject::Create("Other");
    // Puts a human animator on the root object itself, so that the root and the one below it are
    // both candidates.
    engine::BuildTestAvatar(*other);
    GameObject* below = GameObject::Create("Below");
    below->transform()->SetParent(other->transform(), false);
    engine::BuildTestAvatar(*below);
    // 1. The current rig while it is on and active, whatever root is asked about.
    EXPECT_EQ(h->GetAvatar(other), model);
    // 2. Switched off: the root's own human animator.
    model->SetEnabled(false);
    EXPECT_EQ(h->GetAvatar(other), other->GetComponent<engine::Animator>());
    // 3. A root animator without a human description: the first human one below.
    GameObject* plain = GameObject::Create("Plain");
    // Has no human description, so the search must pass over it although it sits on the root asked
    // about.
    plain->AddComponent<engine::Animator>();
    // Moves the avatar away from the other root, which makes it the one human animator under this
    // one.
    below->transform()->SetParent(plain->transform(), false);
    EXPECT_EQ(h->GetAvatar(plain), below->GetComponent<engine::Animator>());
    // 4. The targets rig is never the avatar; nothing else gives none.
    GameObject* rigOnly = GameObject::Create("Rig Only");
    // The targets rig becomes the sole animator under this object, so returning null shows that it
    // is left out and not merely outranked.
    h->targetsRig->transform()->SetParent(rigOnly->transform(), false);
    EXPECT_EQ(h->GetAvatar(rigOnly), nullptr);
    EXPECT_EQ(h->GetAvatar(nullptr), nullptr);
}

} // namespace
} // namespace vqtest
