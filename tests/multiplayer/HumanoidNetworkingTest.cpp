// The receive side, played by the test peer against the real attendee.
#include "multiplayer/HumanoidNetworking.h"

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "support/AvatarNetFixture.h"

namespace mptest {
namespace {

using namespace Kardel::Humanoid;
namespace HN = Kardel::Humanoid::HumanoidNetworking;
using engine::LogCapture;
using engine::Vector3;

class ReceiveTest : public AvatarNetFixture {
protected:
    void SetUp() override {
        AvatarNetFixture::SetUp();
        Join(false);
        Join(true);
        ASSERT_NE(AttendeePlayer(), nullptr);
        ASSERT_NE(PeerCopy(), nullptr);
        ASSERT_NE(PeerStandIn(), nullptr);
    }
    // The peer's avatar made on the attendee's side.
    HumanoidControl* Instantiated(uint8_t id = 0) {
        PeerCall("RpcInstantiateHumanoid", PeerInstantiate(id).Serialize());
        auto avatars = PeerAvatars();
        for (auto* a : avatars)
            if (a->humanoidId == id) return a;
        return nullptr;
    }
};

TEST_F(ReceiveTest, InstantiateMakesANamedDressedRemoteAvatar) {
    HumanoidControl* avatar = Instantiated();
    ASSERT_NE(avatar, nullptr);
    EXPECT_TRUE(avatar->isRemote);
    EXPECT_EQ(avatar->gameObject()->name, "Bob (Remote)");
    EXPECT_EQ(avatar->nwId, static_cast<uint64_t>(PeerView()));
    EXPECT_EQ(avatar->nameTag, "Bob Builder");
    EXPECT_EQ(avatar->companyNameTag, "Cranes Ltd");
    EXPECT_EQ(avatar->skinColor, "Skin_Type1");
    EXPECT_NE(avatar->avatarRig.get(), nullptr);
}

} // namespace
} // namespace mptest
