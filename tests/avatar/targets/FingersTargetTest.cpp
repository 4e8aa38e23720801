// Curl and swing of the finger set, measurement clamps, groups, bone lookup
// and the finger solver, on the test avatar.
#include <cctype>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

#include "HandsFixture.h"
#include "avatar/solvers/FingerMovements.h"
#include "engine/core/Application.h"

namespace vqtest {
namespace {

using namespace Kardel::Humanoid;
using engine::HumanBodyBones;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using Kardel::Humanoid::Tracking::Finger;
using Kardel::Humanoid::Tracking::FingerBones;
using Phalanx = FingersTarget::TargetedPhalanges;

constexpr float kFrame = 1.0f / 60;

// q and −q turn alike, hence the absolute value; the default tolerance lets about half a degree
// through.
bool Same(const Quaternion& a, const Quaternion& b, float eps = 1e-5f) {
    return std::fabs(Quaternion::Dot(a, b)) > 1.0f - eps;
}
// The turn of a phalanx target from its rest local rotation.
Quaternion FromRest(Phalanx& p) {
    return Quaternion::Inverse(p.target->baseRotation) * p.target->transform->localRotation();
}

class FingersTargetTest : public HandsTest {};

struct CurlCase {
    bool left;
    float curl;
    float proximal, intermediate, distal; // degrees about the local forward axis
};
// Poses one index finger by its curl and reads the three phalanx targets as turns from their rest
// rotation, so the avatar's own rest pose drops out.
class FingerCurl : public HandsTest, public ::testing::WithParamInterface<CurlCase> {};

TEST_P(FingerCurl, CurlTurnsThePhalangesAboutForward) {
    HumanoidControl* h = Avatar();
    HandTarget* hand = GetParam().left ? Left(h) : Right(h);
    hand->SetFingerCurl(Finger::Index, GetParam().curl);
    auto& f = hand->fingers.index;
    EXPECT_TRUE(Same(FromRest(f.proximal), Quaternion::AngleAxis(GetParam().proximal, Vector3::forward)));
    EXPECT_TRUE(Same(FromRest(f.intermediate), Quaternion::AngleAxis(GetParam().intermediate, Vector3::forward)));
    EXPECT_TRUE(Same(FromRest(f.distal), Quaternion::AngleAxis(GetParam().distal, Vector3::forward)));
}

// Proximal and distal turn 70 · curl degrees, the intermediate 70 · (curl + 0.1): curl 1 gives 70,
// 77, 70 and curl 0 gives 0, 7, 0. At −0.1 the intermediate is back at rest. The right hand has
// the signs reversed.
INSTANTIATE_TEST_SUITE_P(Sides, FingerCurl,
                         ::testing::Values(CurlCase{true, 1, 70, 77, 70}, CurlCase{false, 1, -70, -77, -70},
                                           CurlCase{true, 0, 0, 7, 0}, CurlCase{true, -0.1f, -7, 0, -7}));

struct ThumbCase {
    float curl;
    Vector3 proximalEuler;
    float bend; // about up, intermediate and distal
};
class ThumbCurl : public HandsTest, public ::testing::WithParamInterface<ThumbCase> {};

TEST_P(ThumbCurl, RightThumbOpensFasterThanItCloses) {
    HandTarget* r = Right(Avatar());
    r->SetFingerCurl(Finger::Thumb, GetParam().curl);
    auto& t = r->fingers.thumb;
    EXPECT_TRUE(Same(FromRest(t.proximal), Quaternion::Euler(GetParam().proximalEuler)));
    EXPECT_TRUE(Same(FromRest(t.intermediate), Quaternion::AngleAxis(GetParam().bend, Vector3::up)));
    EXPECT_TRUE(Same(FromRest(t.distal), Quaternion::AngleAxis(GetParam().bend, Vector3::up)));
}

// The y angle is not symmetric: it reaches −45 at curl −1 but only 5 at curl 1, while z and the
// bend of the outer phalanges run evenly to ±10 and ±20.
INSTANTIATE_TEST_SUITE_P(Ends, ThumbCurl,
                         ::testing::Values(ThumbCase{-1, {0, -45, -10}, -20}, ThumbCase{1, {0, 5, 10}, 20}));

TEST_F(FingersTargetTest, SetCurlStoresUnclampedButMeasuringClamps) {
    HandTarget* l = Left(Avatar());
    l->SetFingerCurl(Finger::Middle, 2.0f);
    EXPECT_EQ(l->fingers.middle.curl(), 2.0f);
    EXPECT_LE(l->GetFingerCurl(Finger::Middle), 1.0f);
    // Fingers measure no lower than −0.1, whereas the thumb has its own lower bound of −0.5.
    l->SetFingerCurl(Finger::Middle, -1.0f);
    EXPECT_NEAR(l->GetFingerCurl(Finger::Middle), -0.1f, 1e-5f);
    l->SetFingerCurl(Finger::Thumb, -3.0f);
    EXPECT_GE(l->GetFingerCurl(Finger::Thumb), -0.5f);
    l->SetFingerCurl(Finger::Ring, 0.5f);
    // The measured value may be up to 0.01 off the 0.5 that was set. The exact comparison after
    // the addition therefore uses it, not 0.5, as the starting curl.
    float measured = l->GetFingerCurl(Finger::Ring);
    EXPECT_NEAR(measured, 0.5f, 0.01f);
    l->AddFingerCurl(Finger::Ring, 0.25f);
    EXPECT_EQ(l->fingers.ring.curl(), measured + 0.25f) << "added to the last stored curl";
}

TEST_F(FingersTargetTest, GroupsSetTheirFingersOnly) {
    HandTarget* l = Left(Avatar());
    float thumb = l->fingers.thumb.curl();
    // Despite its name this group leaves the thumb out; AllButIndex further down does reach the
    // thumb.
    l->SetFingerGroupCurl(FingersTarget::FingerGroup::AllFingers, 0.5f);
    EXPECT_EQ(l->fingers.thumb.curl(), thumb);
    for (Finger f : {Finger::Index, Finger::Middle, Finger::Ring, Finger::Little})
        EXPECT_EQ(l->fingers.finger(f)->curl(), 0.5f);
    l->SetFingerGroupCurl(FingersTarget::FingerGroup::FingersButIndex, 0.25f);
    EXPECT_EQ(l->fingers.index.curl(), 0.5f);
    for (Finger f : {Finger::Middle, Finger::Ring, Finger::Little}) EXPECT_EQ(l->fingers.finger(f)->curl(), 0.25f);
    l->SetFingerGroupCurl(FingersTarget::FingerGroup::AllButIndex, 0.75f);
    EXPECT_EQ(l->fingers.thumb.curl(), 0.75f);
    EXPECT_EQ(l->fingers.index.curl(), 0.5f);
    // A value outside the enumeration must change nothing, so the little finger keeps 0.75 from
    // the previous call.
    l->SetFingerGroupCurl(static_cast<FingersTarget::FingerGroup>(7), 1.0f);
    EXPECT_EQ(l->fingers.little.curl(), 0.75f);
}

TEST_F(FingersTargetTest, MissingIntermediateBoneMeasuresNoCurlButTheTargetCurl) {
    engine::TestAvatarOptions o;
    o.leftOutFingers = {"LeftMiddleIntermediate"};
    HandTarget* l = Left(Avatar(o));
    auto& m = l->fingers.middle;
    ASSERT_TRUE(m.intermediate.target->transform) << "the targets rig is complete";
    m.SetCurl(0.5f);
    // GetCurl reads the avatar's bones and falls back to 0 when the intermediate one is missing.
    // GetTargetCurl reads the targets, where the intermediate turns 70 · 0.6 = 42 degrees, or
    // 0.467 of 90.
    EXPECT_EQ(m.GetCurl(l), 0.0f);
    EXPECT_NEAR(m.GetTargetCurl(l), 70.0f * 0.6f / 90.0f, 0.03f);
}

TEST_F(FingersTargetTest, FingerBonesByPlatformNumber) {
    // Each hand takes 15 numbers, five fingers of three phalanges. The left starts at 24, the
    // right at 39, and the right little distal is 39 + 4 · 3 + 2 = 53.
    EXPECT_EQ(FingersTarget::FingerBoneNumber(false, Finger::Little, FingerBones::Distal), 53);
    EXPECT_EQ(FingersTarget::FingerBoneNumber(true, Finger::Thumb, FingerBones::Proximal), 24);
    EXPECT_EQ(static_cast<int>(HumanBodyBones::RightLittleDistal), 53);
    HumanoidControl* h = Avatar();
    EXPECT_EQ(FingersTarget::GetFingerBone(h->avatarRig.get(), false, Finger::Little, FingerBones::Distal),
              Bone(h, HumanBodyBones::RightLittleDistal));
    EXPECT_EQ(FingersTarget::GetFingerBone(Left(h), Finger::Index, FingerBones::Intermediate),
              Bone(h, HumanBodyBones::LeftIndexIntermediate));
    // The cast picks the animator overload, as a bare nullptr would fit the hand target one as
    // well. No rig means no bone.
    EXPECT_EQ(FingersTarget::GetFingerBone(static_cast<engine::Animator*>(nullptr), true, Finger::Index,
                                           FingerBones::Proximal),
              nullptr);
}

TEST_F(FingersTargetTest, FifteenNamedPhalanges) {
    HandTarget* l = Left(Avatar());
    auto bones = l->fingers.GetBones();
    ASSERT_EQ(bones.size(), 15u);
    // The list runs finger by finger, three phalanges each, so entry 4 is finger 1, phalanx 1 and
    // entry 14 is finger 4, phalanx 2.
    EXPECT_EQ(bones[0]->name, "Thumb Proximal");
    EXPECT_EQ(bones[4]->name, "Index Finger Intermediate");
    EXPECT_EQ(bones[14]->name, "Little Finger Distal");
    // The entries point at the hand's own phalanges, so a change made through the list reaches the
    // fingers.
    EXPECT_EQ(bones[14], &l->fingers.little.distal);
    EXPECT_EQ(l->fingers.FindBlendshape("any"), -1);
    EXPECT_EQ(l->fingers.little.distal.boneId, Kardel::Humanoid::Tracking::Bone::LeftLittleDistal);
}

TEST_F(FingersTargetTest, SwingReplacesOneEulerAngle) {
    HandTarget* l = Left(Avatar());
    auto& index = l->fingers.index;
    Vector3 before = index.proximal.target->transform->localEulerAngles();
    index.SetSwing(0.2f);
    Vector3 after = index.proximal.target->transform->localEulerAngles();
    // Swing is a share of 90 degrees: 0.2 · 90 = 18 about y, with the x angle left as it was.
    EXPECT_NEAR(after.y, 18.0f, 1e-3f);
    EXPECT_NEAR(after.x, before.x, 1e-3f);
    EXPECT_NEAR(index.GetSwing(), 0.2f, 1e-4f);
}

TEST_F(FingersTargetTest, SolverChainsTheFingersOnTheSolvedHand) {
    HumanoidControl* h = Avatar();
    HandTarget* l = Left(h);
    l->SetFingerCurl(Finger::Index, 1.0f);
    engine::Application::RunFrame(kFrame);
    auto& index = l->fingers.index;
    // The expected rotations start at the solved hand bone and multiply in each target's local
    // rotation. Because the chain is followed in order, an error at the proximal phalanx shows in
    // the intermediate as well.
    Quaternion hand = l->hand.bone->targetRotation();
    Quaternion r1 = hand * index.proximal.target->transform->localRotation();
    Quaternion r2 = r1 * index.intermediate.target->transform->localRotation();
    EXPECT_TRUE(Same(index.proximal.bone->targetRotation(), r1, 1e-4f));
    EXPECT_TRUE(Same(index.intermediate.bone->targetRotation(), r2, 1e-4f));
    // The frame overwrites the 1.0 set above with what the targets show: 77 degrees out of 90,
    // about 0.856.
    EXPECT_NEAR(index.curl(), 77.0f / 90.0f, 0.02f) << "measured back from the targets";
    EXPECT_NEAR(l->HandCurl(), 0.0f, 0.05f);
}

// Each frame the solver measures a finger's curl back from its targets: as
// the curl set changes from frame to frame, the measured one follows.
struct FollowCase {
    bool left;
    Finger finger;
};
class MeasuredCurl : public HandsTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(MeasuredCurl, FollowsTheTargetsFrameByFrame) {
    HumanoidControl* h = Avatar();
    HandTarget* hand = GetParam().left ? Left(h) : Right(h);
    FingersTarget::TargetedFinger* f = hand->fingers.finger(GetParam().finger);
    // The curl rises, falls, stays the same for one frame and ends at −0.1, where the intermediate
    // lies in line with the proximal and the measured curl is 0. A value held over from the
    // previous frame would miss the next expectation wherever the curl changes.
    for (float curl : {1.0f, 0.2f, 0.5f, 0.5f, -0.1f}) {
        hand->SetFingerCurl(GetParam().finger, curl);
        engine::Application::RunFrame(kFrame);
        // The intermediate target turns 70 × (curl + 0.1) degrees from the proximal one.
        EXPECT_NEAR(f->curl(), 70.0f * (curl + 0.1f) / 90.0f, 0.02f) << "set to " << curl;
    }
}

INSTANTIATE_TEST_SUITE_P(Fingers, MeasuredCurl,
                         ::testing::Values(FollowCase{true, Finger::Index}, FollowCase{false, Finger::Middle},
                                           FollowCase{true, Finger::Little}));

// The solver keeps each hand's phalanx slots and bone offsets between frames;
// after each change to the hierarchy, the store's order, a bone link or an
// offset, every phalanx bone still follows its target on the next frames.
struct KeptSlotsCase {
    const char* change;
    // A plain function pointer suffices because the lambdas in the table capture nothing. They get
    // the hand and the object made before the avatar, and each uses what it needs.
    void (*apply)(HandTarget* hand, engine::GameObject* early);
};
class KeptPhalanxSlots : public HandsTest, public ::testing::WithParamInterface<KeptSlotsCase> {};

TEST_P(KeptPhalanxSlots, BonesFollowTheirTargetsAfterTheChange) {
    // Made first, its slot lies before the avatar's: destroying it moves theirs.
    engine::GameObject* early = engine::GameObject::Create("Early");
    HandTarget* l = Left(Avatar());
    l->SetFingerCurl(Finger::Index, 0.5f);
    // The first frame's end compacts the new avatar; the second keeps its table.
    for (int frame = 0; frame < 2; ++frame) engine::Application::RunFrame(kFrame);
    GetParam().apply(l, early);
    // Two frames with different curls: a bone left behind at the first pose would not match the
    // second.
    for (float curl : {1.0f, 0.2f}) {
        for (Finger f : {Finger::Thumb, Finger::Index, Finger::Middle, Finger::Ring, Finger::Little})
            l->SetFingerCurl(f, curl);
        engine::Application::RunFrame(kFrame);
    }
    const Quaternion hand = l->hand.bone->targetRotation();
    for (FingersTarget::TargetedFinger* f : l->fingers.allFingers) {
        Quaternion r = hand;
        for (Phalanx* p : {&f->proximal, &f->intermediate, &f->distal}) {
            // The chain runs through the targets and advances before the bone is looked at, so a
            // phalanx whose bone is gone still passes its turn on to the next one.
            r = r * p->target->transform->localRotation();
            if (p->bone->transform) {
                EXPECT_TRUE(Same(p->bone->targetRotation(), r, 1e-4f)) << GetParam().change << ": " << p->name;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptPhalanxSlots,
    ::testing::Values(
        KeptSlotsCase{"an object before the avatar destroyed",
                      [](HandTarget*, engine::GameObject* early) { engine::Object::Destroy(early); }},
        KeptSlotsCase{"a phalanx bone destroyed",
                      [](HandTarget* l, engine::GameObject*) {
                          engine::Object::Destroy(l->fingers.index.distal.bone->transform->gameObject());
                      }},
        KeptSlotsCase{"a phalanx bone re-parented onto the hand",
                      [](HandTarget* l, engine::GameObject*) {
                          // Only the bone's parent changes. Its expected rotation still includes
                          // the proximal target, so the solver must not rely on the bone hierarchy
                          // to carry that turn.
                          l->fingers.middle.intermediate.bone->transform->SetParent(l->hand.bone->transform.get());
                      }},
        KeptSlotsCase{"a phalanx bone linked to another transform",
                      [](HandTarget* l, engine::GameObject*) {
                          // The new transform is not part of the avatar's skeleton, yet it has to
                          // be driven like the bone it replaces.
                          l->fingers.ring.distal.bone->transform = engine::GameObject::Create("Spare")->transform();
                      }},
        KeptSlotsCase{"a phalanx bone found again in the rig",
                      [](HandTarget* l, engine::GameObject*) {
                          l->fingers.ring.distal.bone->transform = nullptr;
                          // One frame runs with the link empty, so the solver has seen the phalanx
                          // without a bone before the link comes back.
                          engine::Application::RunFrame(kFrame);
                          auto& link = l->fingers.ring.distal.bone->transform;
                          HumanoidTarget::GetDefaultBone(l->humanoid->avatarRig.get(), link,
                                                         engine::HumanBodyBones::LeftRingDistal);
                          // ASSERT_TRUE returns only from this lambda; the test body goes on to
                          // its frames and checks even after a failure here.
                          ASSERT_TRUE(link) << "the rig has the bone";
                      }},
        KeptSlotsCase{"a phalanx's offsets measured again",
                      [](HandTarget* l, engine::GameObject*) {
                          // Twisted about the line to its child, the bone keeps its
                          // rest frame but not its offset to it.
                          auto& p = l->fingers.little.intermediate;
                          Transform* b = p.bone->transform.get();
                          const Vector3 along = l->fingers.little.distal.bone->transform->position() - b->position();
                          // Turning about the line to the child leaves the child's direction
                          // unchanged, so only the offset between bone and target differs by the
                          // 40 degrees. The call below then measures that offset anew, and a
                          // solver using the former one would be wrong by this turn.
                          b->SetRotation(Quaternion::AngleAxis(40.0f, along.normalized()) * b->rotation());
                          p.CalculateTarget2BoneRotation();
                      }}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a case name, so spaces and
        // the apostrophe are dropped. The cast keeps isalnum defined where char is signed and a
        // character is negative.
        std::string name;
        for (const char* c = info.param.change; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

} // namespace
} // namespace vqtest
