// The swinging kinematic body on Bullet: along the chosen axis, the last one
// set winning, or not at all.
#include "multiplayer/local_avatar/KinematicMovements.h"

#include <cmath>

#include "engine/physics/PhysicsTest.h"

namespace {

using namespace engine;

struct SwingCase {
    const char* name;
    bool x, y, z;
    // Must be a unit vector or zero, because the test projects the offset onto it with a plain dot
    // product.
    Vector3 axis; // the direction it swings along; zero: it stays
};

class KinematicMovementsTest : public vqtest::PhysicsTest, public ::testing::WithParamInterface<SwingCase> {};

TEST_P(KinematicMovementsTest, SwingsAlongTheLastAxisSet) {
    const SwingCase& c = GetParam();
    // A start away from the origin shows that the swing is added to the body's own position and
    // does not replace it.
    const Vector3 start{1, 2, 3};
    GameObject* go = Box("Swing", start, {0.2f, 0.2f, 0.2f});
    auto* body = go->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    auto* swing = go->AddComponent<KinematicMovements>();
    swing->translationX = c.x;
    swing->translationY = c.y;
    swing->translationZ = c.z;
    swing->range = 0.5f;
    swing->speed = 2.0f;

    Step(20);
    const Vector3 offset = go->transform()->position() - start;
    // The swing follows sin(time * speed) * range, so with range 0.5 it stays within half a unit
    // of the start. Its fastest rate is speed * range, here 1 unit per second, which is how the
    // tolerance below turns one step of time into distance.
    const float expected = std::sin(Time::time() * swing->speed) * swing->range;
    // One fixed step of phase either way.
    const float tolerance = swing->speed * swing->range * Time::fixedDeltaTime() + 1e-3f;
    EXPECT_NEAR(Vector3::Dot(offset, c.axis), c.axis == Vector3::zero ? 0.0f : expected, tolerance);
    // Removes the part along the axis and expects nothing to remain. With a zero axis nothing is
    // removed, so this checks that the body did not move at all.
    EXPECT_NEAR((offset - c.axis * Vector3::Dot(offset, c.axis)).magnitude(), 0.0f, 1e-4f);
    if (c.axis != Vector3::zero) {
        // Rules out a body that stands still and passes only because the expected sine happens to
        // be near zero.
        EXPECT_GT(std::abs(Vector3::Dot(offset, c.axis)), 0.1f);
    }
}

// When several axes are set the later one wins, in the order X, Y, Z: XAndZ and All both swing
// along Z alone.
INSTANTIATE_TEST_SUITE_P(Axes, KinematicMovementsTest,
                         ::testing::Values(SwingCase{"None", false, false, false, Vector3::zero},
                                           SwingCase{"X", true, false, false, {1, 0, 0}},
                                           SwingCase{"Y", false, true, false, {0, 1, 0}},
                                           SwingCase{"XAndZ", true, false, true, {0, 0, 1}},
                                           SwingCase{"All", true, true, true, {0, 0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
