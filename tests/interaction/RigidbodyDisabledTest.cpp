// A parked body comes back with the mass and kind it had, however it was held.
#include "interaction/RigidbodyDisabled.h"

#include <gtest/gtest.h>

#include "engine/physics/PhysicsTest.h"
#include "interaction/Handle.h"
#include "interaction/Socket.h"

namespace vqtest {
namespace {

using namespace engine;
using Kardel::Handle;
using Kardel::RigidbodyDisabled;
using Kardel::Socket;

// Direct parks and restores with plain calls. The other values go through a socket, and tell
// whether the socket's own object has a body and of which kind.
enum class Holder { Direct, NoSocketBody, KinematicSocket, DynamicSocket };

struct ParkCase {
    const char* name;
    Holder holder;
    // The kind of the box's body; the socket's kind follows from holder.
    bool kinematic;
};

class ParkedMassTest : public PhysicsTest, public ::testing::WithParamInterface<ParkCase> {
protected:
    static Rigidbody* Body(GameObject* go, float mass, bool kinematic) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        rb->SetIsKinematic(kinematic);
        rb->SetUseGravity(false);
        return rb;
    }
};

// The box weighs 2 and a socket's body 3, so a mass that ends up on the wrong body is noticed.
TEST_P(ParkedMassTest, MassComesBack) {
    const ParkCase& c = GetParam();
    GameObject* box = Box("Box", {0.5f, 0.9f, 0}, {0.2f, 0.2f, 0.2f});
    Body(box, 2, c.kinematic);
    auto* handle = box->AddComponent<Handle>();
    GameObject* holder = Box("Holder", {0, 1.5f, 0}, {0.1f, 0.1f, 0.1f});
    if (c.holder == Holder::KinematicSocket || c.holder == Holder::DynamicSocket)
        Body(holder, 3, c.holder == Holder::KinematicSocket);
    auto* socket = holder->AddComponent<Socket>();
    Step();
    if (c.holder == Holder::Direct) {
        ASSERT_NE(RigidbodyDisabled::DisableRigidbody(box->GetComponent<Rigidbody>()), nullptr);
        Step();
        ASSERT_NE(RigidbodyDisabled::EnableRigidbody(box->transform()), nullptr);
    } else {
        // The false skips the range check, since the box starts about 0.78 m away from the socket.
        ASSERT_TRUE(socket->Attach(handle, false));
        Step(2);
        socket->Release(false);
    }
    Step();
    // Looked up anew, because parking destroys the body and a pointer taken before it would no
    // longer be valid.
    auto* back = box->GetComponent<Rigidbody>();
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->mass(), 2);
    EXPECT_EQ(back->isKinematic(), c.kinematic);
    // With a kinematic box on a dynamic socket it is the socket's body that gets parked, so here
    // it must exist again as well as have its mass.
    if (c.holder == Holder::KinematicSocket || c.holder == Holder::DynamicSocket) {
        auto* own = holder->GetComponent<Rigidbody>();
        ASSERT_NE(own, nullptr);
        EXPECT_FLOAT_EQ(own->mass(), 3) << "the socket's own mass";
    }
}

INSTANTIATE_TEST_SUITE_P(Holders, ParkedMassTest,
                         ::testing::Values(ParkCase{"DirectKinematic", Holder::Direct, true},
                                           ParkCase{"DirectDynamic", Holder::Direct, false},
                                           ParkCase{"KinematicOnBodilessSocket", Holder::NoSocketBody, true},
                                           ParkCase{"KinematicOnKinematicSocket", Holder::KinematicSocket, true},
                                           ParkCase{"KinematicOnDynamicSocket", Holder::DynamicSocket, true},
                                           ParkCase{"DynamicOnKinematicSocket", Holder::KinematicSocket, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vqtest
