// The plain parking record: what it keeps, where the body comes back, and the
// holder's mass while it is parked.
#include "interaction/RigidbodyData.h"

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/PhysicsTest.h"
#include "interaction/RigidbodyDisabled.h"

namespace vqtest {
namespace {

using namespace engine;
using Kardel::RigidbodyData;

class RigidbodyDataTest : public PhysicsTest {
protected:
    // The box weighs 2.5 and the holder 3, so mass added to the holder is easy to see. Shelf gives
    // the box a former parent that differs from both the holder and the root. Angular drag is not
    // set, so the tests expect the engine's 0.05 to come back for it.
    void SetUp() override {
        PhysicsTest::SetUp();
        shelf = GameObject::Create("Shelf");
        box = Box("Box", {0, 1, 0}, {0.2f, 0.2f, 0.2f});
        box->transform()->SetParent(shelf->transform(), true);
        auto* body = box->AddComponent<Rigidbody>();
        body->SetMass(2.5f);
        body->SetDrag(0.1f);
        body->SetUseGravity(false);
        body->SetConstraints(kFreezeRotation);
        holder = Box("Holder", {1, 1.5f, 0}, {0.1f, 0.1f, 0.1f});
        holderBody = holder->AddComponent<Rigidbody>();
        holderBody->SetMass(3.0f);
        holderBody->SetIsKinematic(true);
    }
    GameObject* shelf = nullptr;
    GameObject* box = nullptr;
    GameObject* holder = nullptr;
    Rigidbody* holderBody = nullptr;
};

// Parked by either form and moved elsewhere meanwhile, the body comes back
// with its settings: under its old parent for the body form, at the root for the transform form.
class ParkedForm : public RigidbodyDataTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ParkedForm, ParkedBodyComesBackWithItsSettings) {
    const bool byBody = GetParam();
    {
        // Given the holder's body, the call adds the child's mass to it: 3 + 2.5 = 5.5. Given only
        // the transform, it leaves the holder's mass at 3, although the holder does have a body.
        // The record is returned and not stored on the box, so the caller must keep it until the
        // body is wanted back.
        auto data = byBody ? RigidbodyData::ParentRigidbody(holderBody, box->GetComponent<Rigidbody>())
                           : RigidbodyData::ParentRigidbody(holder->transform(), box->GetComponent<Rigidbody>());
        ASSERT_TRUE(data) << byBody;
        EXPECT_EQ(box->GetComponent<Rigidbody>(), nullptr);
        EXPECT_EQ(box->GetComponent<Kardel::RigidbodyDisabled>(), nullptr) << "nothing is left on the object";
        EXPECT_EQ(box->transform()->parent(), holder->transform());
        EXPECT_FLOAT_EQ(holderBody->mass(), byBody ? 5.5f : 3.0f) << "the holder carries the child's mass";
        // Takes the box off the holder first, so that in the body form finding it under Shelf
        // proves it was moved there.
        box->transform()->SetParent(nullptr, true);

        // Use the same form as for parking: the body form takes the 2.5 off the holder again,
        // which brings it from 5.5 back to 3, while the transform form has no mass to take off.
        Rigidbody* back = byBody ? data->UnparentRigidbody(holderBody, box->transform())
                                 : data->UnparentRigidbody(holder->transform(), box->transform());
        ASSERT_NE(back, nullptr);
        EXPECT_FLOAT_EQ(back->mass(), 2.5f);
        EXPECT_FLOAT_EQ(back->drag(), 0.1f);
        EXPECT_FLOAT_EQ(back->angularDrag(), 0.05f);
        EXPECT_FALSE(back->useGravity());
        EXPECT_FALSE(back->isKinematic());
        EXPECT_EQ(back->constraints(), kFreezeRotation);
        EXPECT_EQ(box->transform()->parent(), byBody ? shelf->transform() : nullptr) << byBody;
        EXPECT_FLOAT_EQ(holderBody->mass(), 3.0f);
    }
}
INSTANTIATE_TEST_SUITE_P(Forms, ParkedForm, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "ByBody" : "ByTransform"); });

TEST_F(RigidbodyDataTest, AnExistingBodyIsKeptAndAStaticChildGetsNone) {
    // Made straight from a living body, so record and body exist side by side. The mass of 9 tells
    // them apart: had the record been applied, the box would no longer weigh 2.5.
    RigidbodyData data(box->GetComponent<Rigidbody>());
    data.mass = 9.0f;
    Rigidbody* kept = data.UnparentRigidbody(holderBody, box->transform());
    EXPECT_EQ(kept, box->GetComponent<Rigidbody>());
    EXPECT_FLOAT_EQ(kept->mass(), 2.5f) << "unchanged";

    GameObject* wall = Box("Wall", {3, 1, 0}, {1, 1, 1});
    wall->isStatic = true;
    wall->transform()->SetParent(shelf->transform(), true);
    // The null result has to come before any side effect. This record was never added to the
    // holder, so taking its 9 off a holder of 3 would spoil the holder's mass.
    EXPECT_EQ(data.UnparentRigidbody(holderBody, wall->transform()), nullptr);
    EXPECT_EQ(data.UnparentRigidbody(holder->transform(), wall->transform()), nullptr);
    EXPECT_EQ(wall->transform()->parent(), shelf->transform()) << "nothing moved";
    EXPECT_FLOAT_EQ(holderBody->mass(), 3.0f) << "no mass changed";
}

TEST_F(RigidbodyDataTest, ABodyAnotherComponentNeedsIsNotParked) {
    // The joint keeps the engine from destroying the body. The holder's mass and the box's parent
    // may change only once the body is really gone; otherwise the holder would stay at 5.5 with
    // nothing parked.
    box->AddComponent<FixedJoint>();
    LogCapture log;
    EXPECT_FALSE(RigidbodyData::ParentRigidbody(holderBody, box->GetComponent<Rigidbody>()));
    EXPECT_TRUE(log.Contains(LogType::Error, "Rigidbody can't be destroyed"));
    EXPECT_NE(box->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(box->transform()->parent(), shelf->transform());
    EXPECT_FLOAT_EQ(holderBody->mass(), 3.0f);
}

} // namespace
} // namespace vqtest
