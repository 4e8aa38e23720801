// An attendee picks the female body (and a hair) on the login menu's options
// screen; the others receive their avatar described with that body and its
// look, and an attendee who chose nothing with the male body.
#include <map>

#include "apps/support/VenueJourney.h"
#include "engine/core/GameObject.h"
#include "multiplayer/messages/HumanoidNetworkingMessages.h"

namespace {

using Kardel::Humanoid::HumanoidNetworking::InstantiateHumanoid;

// Runs venue processes and checks the avatar descriptions that a separate peer gets from them. In
// the tests with a peer, each attendee is first followed through its log until it has joined
// LOBBY, and only then does the peer join. Described() is polled through ServeUntil until the
// expected number of descriptions is in, and the values are checked after that. The last test
// needs no peer: it waits for a refusal in the log and a non-zero exit code.
class AvatarOptionsJourneyTest : public apptest::VenueJourney {
protected:
    // The avatar each other attendee announced to the peer, by actor.
    std::map<int, InstantiateHumanoid> Described() const {
        std::map<int, InstantiateHumanoid> seen;
        // Without a peer nobody can have been described, so callers get an empty map instead of a
        // null dereference.
        if (!peer) return seen;
        // A player with no avatar yet is left out, so the map's size counts descriptions received,
        // not players in the room.
        for (const auto& [actor, player] : peer->Players())
            if (const mptest::SeenAvatar* avatar = peer->AvatarOf(actor)) seen[actor] = avatar->announced;
        return seen;
    }
};

TEST_F(AvatarOptionsJourneyTest, TheBodyChosenOnTheOptionsScreenIsTheOneTheOthersReceive) {
    apptest::AppProcess& jane = Start("jane", {"--sign-in", "jane@example.org:421", "--avatar-choice", "FemaleButton"});
    apptest::AppProcess& john = Start("john", {});
    ASSERT_TRUE(jane.started() && john.started());
    ASSERT_FALSE(jane.WaitForLog("Sign-in stand-in: chose FemaleButton", 60000).empty()) << Logs();
    ASSERT_FALSE(jane.WaitForLog("Room Joined LOBBY", 60000).empty()) << Logs();
    ASSERT_FALSE(john.WaitForLog("Room Joined LOBBY", 60000).empty()) << Logs();

    PeerJoins("LOBBY");
    ASSERT_TRUE(ServeUntil([&] { return Described().size() == 2; }, 60)) << Logs();
    int female = 0, male = 0;
    // Both processes start together and may join in either order, so the check counts by gender
    // and does not rely on actor numbers.
    for (const auto& [actor, avatar] : Described()) {
        if (avatar.gender == "1") {
            ++female;
            EXPECT_EQ(avatar.femaleHairStyle, "braid_black");
            EXPECT_EQ(avatar.femaleOutfit, "blouseskirt_pattern_greytan");
        } else {
            ++male;
            EXPECT_EQ(avatar.gender, "0");
        }
    }
    EXPECT_EQ(female, 1);
    EXPECT_EQ(male, 1);
    StopAll();
}

TEST_F(AvatarOptionsJourneyTest, TheHairChosenAfterTheBodyIsTheOneTheOthersReceive) {
    apptest::AppProcess& jane = Start("jane", {"--sign-in", "jane@example.org:421", "--avatar-choice", "FemaleButton",
                                               "--avatar-choice", "HairOption2"});
    ASSERT_TRUE(jane.started());
    ASSERT_FALSE(jane.WaitForLog("Sign-in stand-in: chose HairOption2", 60000).empty()) << Logs();
    ASSERT_FALSE(jane.WaitForLog("Room Joined LOBBY", 60000).empty()) << Logs();

    PeerJoins("LOBBY");
    ASSERT_TRUE(ServeUntil([&] { return Described().size() == 1; }, 60)) << Logs();
    // Described() returns a temporary map, so the avatar is copied out before the map is destroyed
    // at the end of this statement.
    const InstantiateHumanoid avatar = Described().begin()->second;
    EXPECT_EQ(avatar.gender, "1");
    EXPECT_EQ(avatar.femaleHairStyle, "braid_brown");
    EXPECT_EQ(avatar.femaleOutfit, "blouseskirt_pattern_greytan"); // the body's default stays
    StopAll();
}

TEST_F(AvatarOptionsJourneyTest, AChoiceWithNobodyAtTheMenuIsRefused) {
    apptest::AppProcess& app = Start("nobody", {"--avatar-choice", "FemaleButton"});
    ASSERT_TRUE(app.started());
    EXPECT_FALSE(app.WaitForLog("--avatar-choice needs --sign-in", 30000).empty()) << Logs();
    EXPECT_NE(app.Wait(20000), 0);
}

} // namespace
