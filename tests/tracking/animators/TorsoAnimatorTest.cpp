// The torso animator on the test avatar.
#include "tracking/animators/TorsoAnimator.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "AnimatorTest.h"
#include "avatar/targets/FootTarget.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "avatar/targets/HipsTarget.h"

namespace vqtest {
namespace {

using namespace Kardel::Humanoid;
using engine::Quaternion;
using engine::Vector3;

// The fixture puts the test avatar on a floor, runs two frames and keeps its hips target. The
// tests then write positions and confidences straight onto the targets and call the torso
// animator's Update by hand, so no other step of a frame comes between input and result. What
// Update did is read back from the hips transform and from the two confidences of the hips. The
// rotation confidence of the hips decides whether the animator may turn and place them, and the
// neck or head decides where they go.
class TorsoAnimatorTest : public AnimatorTest {
protected:
    void SetUp() override {
        AnimatorTest::SetUp();
        Floor();
        h = Avatar();
        Frames(2);
        hips = h->hipsTarget.get();
    }
    // The cast gives null when the target holds another kind of animator.
    // PlacesTheHipsBelowTheNeckOnlyWhenNotTrusted asserts against that; the other tests use the
    // result directly.
    TorsoAnimator* animator() const { return dynamic_cast<TorsoAnimator*>(hips->torsoAnimator.get()); }

    HumanoidControl* h = nullptr;
    HipsTarget* hips = nullptr;
};

// The confidence is that of the hips rotation before Update; placed tells whether the hips must
// then move under the neck.
struct PlaceCase {
    float hipsRotationConfidence;
    bool placed;
};
class TorsoPlacing : public TorsoAnimatorTest, public ::testing::WithParamInterface<PlaceCase> {};

// The neck is moved 0.4 sideways, so hips that follow it are easy to tell from hips that stay. At
// 0.25 they end within 0.05 of the neck's x and get position confidence 0.2; at 0.26 they keep
// their place.
TEST_P(TorsoPlacing, PlacesTheHipsBelowTheNeckOnlyWhenNotTrusted) {
    ASSERT_NE(animator(), nullptr);
    engine::Transform* neck = h->headTarget->neck.target->transform.get();
    neck->SetPosition(neck->position() + Vector3{0.4f, 0, 0});
    h->headTarget->neck.target->confidence.position = 0.5f;
    // Read after the neck has moved, so the comparison covers what Update does and not a side
    // effect of the setup.
    const Vector3 before = hips->transform()->position();
    hips->hips.target->confidence.rotation = GetParam().hipsRotationConfidence;
    animator()->Update();
    if (GetParam().placed) {
        EXPECT_NEAR(hips->transform()->position().x, neck->position().x, 0.05f);
        EXPECT_FLOAT_EQ(hips->hips.target->confidence.position, 0.2f);
    } else {
        EXPECT_LT(Vector3::Distance(hips->transform()->position(), before), 1e-5f);
    }
    // The rotation step always leaves 0.2.
    EXPECT_FLOAT_EQ(hips->hips.target->confidence.rotation, 0.2f);
}

// The limit is inclusive: 0.25 still places the hips, and the next case, 0.26, no longer does.
INSTANTIATE_TEST_SUITE_P(Confidence, TorsoPlacing,
                         ::testing::Values(PlaceCase{0.25f, true}, PlaceCase{0.26f, false}, PlaceCase{0.5f, false}));

// At 0.5 the first Update keeps the 50 degree turn but lowers the confidence to 0.2. That is low
// enough for the second Update to turn the hips back towards the head, close to the whole 50
// degrees, so a limit of 40 leaves room.
TEST_F(TorsoAnimatorTest, HighConfidenceKeepsTheRotationAndTheNextFrameTurnsAgain) {
    const Quaternion r = Quaternion::Euler(0, 50, 0);
    hips->transform()->SetRotation(r);
    hips->hips.target->confidence.rotation = 0.5f;
    animator()->Update();
    EXPECT_LT(Quaternion::Angle(hips->transform()->rotation(), r), 0.01f);
    EXPECT_FLOAT_EQ(hips->hips.target->confidence.rotation, 0.2f);
    // No frame runs between the two updates, so the test calls Degrade itself.
    hips->hips.target->confidence.Degrade();
    animator()->Update();
    // Head facing: the head looks along +z.
    EXPECT_GT(Quaternion::Angle(hips->transform()->rotation(), r), 40.0f);
}

// The hips are first moved 0.3 down and 0.2 forward, so Update has a real correction to make. Neck
// and hand must keep their world position, the foot its position relative to its parent.
TEST_F(TorsoAnimatorTest, NeckHandsAndFeetAreRestoredExactly) {
    engine::Transform* neck = h->headTarget->neck.target->transform.get();
    engine::Transform* lh = h->leftHandTarget->transform();
    engine::Transform* rf = h->rightFootTarget->transform();
    hips->hips.target->confidence.rotation = 0.0f;
    hips->transform()->SetPosition(hips->transform()->position() + Vector3{0, -0.3f, 0.2f});
    // Sampled after the hips were moved, so anything that the move itself carried along is already
    // in these values.
    const Vector3 n = neck->position(), l = lh->position(), f = rf->localPosition();
    const Quaternion nr = neck->rotation();
    animator()->Update();
    EXPECT_EQ(neck->position(), n);
    EXPECT_EQ(lh->position(), l);
    EXPECT_EQ(rf->localPosition(), f);
    EXPECT_LT(Quaternion::Angle(neck->rotation(), nr), 1e-3f);
}

// With a neck position confidence of 0 the animator works out the neck point from the head. The
// neck target is sent to (5, 5, 5) as a decoy: hips that followed it would end far from the
// expected x.
TEST_F(TorsoAnimatorTest, NeckPointComesFromTheHeadWithoutNeckPositionConfidence) {
    HeadTarget* head = h->headTarget.get();
    head->neck.target->transform->SetPosition({5, 5, 5}); // not to be used
    head->neck.target->confidence.position = 0.0f;
    hips->hips.target->confidence.rotation = 0.0f;
    animator()->Update();
    // The difference of the two offsets is in the head's own axes, so the head's rotation turns it
    // into world space before it is added.
    const Vector3 neckPoint =
        head->transform()->position() + head->transform()->rotation() * (head->neck2eyes - head->head2eyes);
    EXPECT_NEAR(hips->transform()->position().x, neckPoint.x, 0.05f);
    EXPECT_LT(hips->transform()->position().y, neckPoint.y);
}

// Both bones of the left leg are 0 long, so a hips height taken as a share of the leg length would
// divide by zero. The hips must still get a finite place, with no bend forward or sideways.
TEST_F(TorsoAnimatorTest, LegsOfLengthZeroGiveNoBend) {
    FootTarget* left = h->leftFootTarget.get();
    left->upperLeg.bone->length = 0.0f;
    left->lowerLeg.bone->length = 0.0f;
    engine::Transform* neck = h->headTarget->neck.target->transform.get();
    h->headTarget->neck.target->confidence.position = 0.5f;
    hips->hips.target->confidence.rotation = 0.0f;
    animator()->Update();
    const Vector3 d = neck->position() - hips->transform()->position();
    // Straight below the neck, and a finite place.
    EXPECT_TRUE(std::isfinite(hips->transform()->position().y));
    EXPECT_NEAR(d.x, 0.0f, 1e-3f);
    EXPECT_NEAR(d.z, 0.0f, 1e-3f);
}

struct BendCase {
    const char* name;
    float legLength; // each leg bone; 0: the model's own
    float degrees;
};
class TorsoBend : public TorsoAnimatorTest, public ::testing::WithParamInterface<BendCase> {};

// Standing at full leg length: upright; legs so long that the hips read as
// at the sole: the full bend.
TEST_P(TorsoBend, CrouchBendsTheBodyForward) {
    // Changing the left leg alone is enough to drive the bend. With 1000 for each bone the leg is
    // 2000 long, and the real hips height is next to nothing beside it.
    FootTarget* left = h->leftFootTarget.get();
    if (GetParam().legLength > 0) {
        left->upperLeg.bone->length = GetParam().legLength;
        left->lowerLeg.bone->length = GetParam().legLength;
    }
    h->headTarget->neck.target->confidence.position = 0.5f;
    hips->transform()->SetRotation(Quaternion::identity);
    hips->hips.target->confidence.rotation = 0.0f;
    engine::Transform* neck = h->headTarget->neck.target->transform.get();
    animator()->Update();
    // The line from neck to hips is compared with straight down: 0 degrees when the hips hang
    // right below the neck, 60 at the full bend.
    const Vector3 d = hips->transform()->position() - neck->position();
    const float angle = Vector3::Angle(d, Vector3::down);
    EXPECT_NEAR(angle, GetParam().degrees, 1.5f);
}

// The last argument puts the case name into the test name in place of an index, so the names must
// be unique and valid in a test name.
INSTANTIATE_TEST_SUITE_P(Legs, TorsoBend,
                         ::testing::Values(BendCase{"Standing", 0.0f, 0.0f}, BendCase{"AtTheSole", 1000.0f, 60.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Neck and confidences are set as in the case that does place the hips. With a controller on the
// targets rig Update must leave early: the hips stay, and their rotation confidence stays 0
// instead of becoming 0.2.
TEST_F(TorsoAnimatorTest, APlayingClipStopsIt) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Walk", "walk");
    h->targetsRig->SetRuntimeAnimatorController(controller);
    engine::Transform* neck = h->headTarget->neck.target->transform.get();
    neck->SetPosition(neck->position() + Vector3{0.4f, 0, 0});
    h->headTarget->neck.target->confidence.position = 0.5f;
    hips->hips.target->confidence.rotation = 0.0f;
    const Vector3 before = hips->transform()->position();
    animator()->Update();
    EXPECT_EQ(hips->transform()->position(), before);
    EXPECT_FLOAT_EQ(hips->hips.target->confidence.rotation, 0.0f);
}

// Hand rotations count only above 0.5, so at exactly 0.5 the 70 degree turn is undone towards the
// head's direction and not towards the hands.
TEST_F(TorsoAnimatorTest, UnsetBodyRotationActsAsHeadAndHand) {
    EXPECT_EQ(static_cast<int>(animator()->bodyRotation), 0);
    h->leftHandTarget->hand.target->confidence.rotation = 0.5f;
    h->rightHandTarget->hand.target->confidence.rotation = 0.5f;
    hips->hips.target->confidence.rotation = 0.0f;
    hips->transform()->SetRotation(Quaternion::Euler(0, 70, 0));
    animator()->Update();
    // Hands at exactly 0.5: head facing, and the head looks along +z.
    EXPECT_LT(Quaternion::Angle(hips->transform()->rotation(), Quaternion::identity), 1.0f);
}

} // namespace
} // namespace vqtest
