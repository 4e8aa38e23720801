// The receive side, played by the test peer against the real attendee.
#include "multiplayer/HumanoidNetworking.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "avatar/targets/HipsTarget.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkView.h"
#include "multiplayer/AvatarCatalogue.h"
#include "multiplayer/RelayPlayer.h"
#include "support/AvatarNetFixture.h"

namespace mptest {
namespace {

using namespace Kardel::Humanoid;
namespace HN = Kardel::Humanoid::HumanoidNetworking;
using engine::LogCapture;
using engine::LogType;
using engine::Vector3;
using Level = Kardel::Pawn::PawnNetworking::DebugLevel;

// Starts each test with both sides joined and the three player objects present. A test then sends
// a call or a pose as the peer and looks at the avatars, the log or the recorded hand events on
// the attendee's side.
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
    // Null means that no avatar with this id exists, which tests also use as proof of a refusal.
    HumanoidControl* Find(uint8_t id) {
        for (auto* a : PeerAvatars())
            if (a->humanoidId == id) return a;
        return nullptr;
    }
    // The peer's avatar made on the attendee's side.
    HumanoidControl* Instantiated(uint8_t id = 0) {
        // Looks the avatar up after the call, with no frame in between, so the avatar must exist
        // as soon as the call is handled. For an id already in use this returns the existing
        // avatar, so a result other than null doesn't prove that a new one was made.
        PeerCall("RpcInstantiateHumanoid", PeerInstantiate(id).Serialize());
        return Find(id);
    }
    // The pose is handed over first, because Tick is what carries it across.
    void SendPose(const HN::HumanoidPose& pose) {
        PeerPose(pose.Serialize());
        Tick();
    }
    // Counts in the whole world and not in the player's list, so an object that was created but
    // never listed still shows. Returning true keeps the walk going.
    static int CountNamed(const std::string& name) {
        int n = 0;
        engine::ForEachGameObject([&](engine::GameObject* go) {
            if (go->name == name) ++n;
            return true;
        });
        return n;
    }
    // With a peer view of 1001, lines start with "1001: ".
    std::string Prefix() { return std::to_string(PeerView()) + ": "; }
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
    EXPECT_EQ(avatar->femaleOutfit, "blouseskirt_pattern_greytan");
    EXPECT_NE(avatar->avatarRig.get(), nullptr);
    EXPECT_EQ(avatar->gameObject()->tag, kRemoteHumanoidTag) << "the venue counts other attendees by it";
}

TEST_F(ReceiveTest, DuplicateInstantiateMakesNoSecondAvatar) {
    // The line about the existing avatar is a warning, so the level must let warnings through.
    PeerCopy()->_debug = Level::Warning;
    ASSERT_NE(Instantiated(), nullptr);
    // Capturing starts after the first instantiation, so the line can only come from the second.
    LogCapture log;
    Instantiated();
    EXPECT_EQ(PeerAvatars().size(), 1u);
    EXPECT_TRUE(log.Contains(Prefix() + "Remote Humanoid " + std::to_string(PeerView()) + "/0 already exists"));
    EXPECT_EQ(CountNamed("Bob (Remote)"), 1);
}

TEST_F(ReceiveTest, MissingTemplateLeavesNothingAndARepeatMakesNothing) {
    auto msg = PeerInstantiate();
    msg.avatarPrefabName = "female004";
    // The second round shows that a failed load leaves no trace: the same id must give the same
    // load error again, not a message that the avatar already exists.
    for (int i = 0; i < 2; ++i) {
        LogCapture log;
        PeerCall("RpcInstantiateHumanoid", msg.Serialize());
        EXPECT_TRUE(log.Contains(LogType::Error, Prefix() +
                                                     "Could not load remote avatar female004. Is it located in a "
                                                     "Resources folder?"));
    }
    EXPECT_TRUE(PeerAvatars().empty());
    EXPECT_EQ(CountNamed("Bob (Remote)"), 0);
}

TEST_F(ReceiveTest, VelocityFollowsPosesWithTimeBetweenThem) {
    HumanoidControl* avatar = Instantiated();
    ASSERT_NE(avatar, nullptr);
    // A marker that the poses below wouldn't produce, so a velocity written by the first pose
    // would show.
    avatar->velocity = {0, 0, 9};
    SendPose(PeerPoseAt({0, 0, 0}, 10.0f));
    EXPECT_EQ(avatar->velocity, Vector3(0, 0, 9)) << "a first pose leaves the velocity";
    EXPECT_LT(Vector3::Distance(avatar->transform()->position(), {0, 0, 0}), 1e-5f);
    // The avatar moves 1 m in 10.2 - 10.0 = 0.2 s, which gives 5 m/s. The tolerance absorbs the
    // rounding of the float time difference.
    SendPose(PeerPoseAt({1, 0, 0}, 10.2f));
    EXPECT_NEAR(avatar->velocity.x, 5.0f, 1e-3f);
    EXPECT_NEAR(avatar->transform()->position().x, 1.0f, 1e-5f);
    // The time difference is zero here, so no speed can be worked out. The 5 m/s from the pose
    // before stays, while the position still goes from 1 to 3.
    SendPose(PeerPoseAt({3, 0, 0}, 10.2f));
    EXPECT_NEAR(avatar->velocity.x, 5.0f, 1e-3f) << "equal pose times leave the velocity";
    EXPECT_NEAR(avatar->transform()->position().x, 3.0f, 1e-5f);
}

// Nothing under the avatar: between poses it falls, but each pose puts it back
// where its sender stands and ends that fall, so it never gathers speed.
TEST_F(ReceiveTest, PosesEndTheFallOfAnAvatarWithNoFloorUnderIt) {
    HumanoidControl* avatar = Instantiated();
    ASSERT_NE(avatar, nullptr);
    const Vector3 at{0, 5, 0};
    float lowest = at.y;
    // 5 s at 60 frames per second, a pose every fourth frame as 15 a second give.
    for (int frame = 0; frame < 300; ++frame) {
        if (frame % 4 == 0) SendPose(PeerPoseAt(at, frame / 60.0f));
        Frame();
        lowest = std::min(lowest, avatar->transform()->position().y);
    }
    // With gravity of 9.81, four frames of free fall from rest take about 2 to 3 cm. If the speed
    // of about 0.65 m/s lived on past a pose, the next four frames would add over 4 cm more and
    // break the 5 cm limit.
    EXPECT_GT(lowest, at.y - 0.05f) << "at most a few centimetres between two poses";
}

// The target holds 153/255 = 0.6. A sent 128, about 0.5, is lower and changes nothing; a sent 153
// is equal and does overwrite, so only a strictly lower confidence is turned away.
TEST_F(ReceiveTest, AConfidenceBelowTheTargetsOwnLeavesIt) {
    HumanoidControl* avatar = Instantiated();
    ASSERT_NE(avatar, nullptr);
    auto& head = *avatar->headTarget->main()->target;
    struct Case {
        uint8_t sent;
        bool overwrites;
    };
    for (Case c : {Case{128, false}, Case{153, true}}) {
        // Both values are set anew for each case, so the result doesn't depend on the case before.
        // The head is parked away from the pose's (0, 1.7, 0) to make a move visible.
        head.transform->SetPosition({5, 5, 5});
        head.confidence.position = HN::ByteToConfidence(153); // 0.6
        auto pose = PeerPoseAt({0, 0, 0}, 1.0f);
        pose.head.positionConfidenceByte = c.sent;
        SendPose(pose);
        const bool moved = Vector3::Distance(head.transform->position(), {0, 1.7f, 0}) < 1e-4f;
        EXPECT_EQ(moved, c.overwrites) << int(c.sent);
        // The confidence follows the position: it takes the sent value when the position is taken
        // and otherwise stays at 0.6.
        EXPECT_FLOAT_EQ(head.confidence.position, c.overwrites ? HN::ByteToConfidence(c.sent) : 153 / 255.0f);
    }
}

TEST_F(ReceiveTest, ReceivedCurlsSetTheFingersAndSwingsStayPut) {
    HumanoidControl* avatar = Instantiated();
    ASSERT_NE(avatar, nullptr);
    auto& thumb = avatar->leftHandTarget->fingers.thumb;
    // Read from the avatar before the pose, so the test needs no assumption about the resting
    // swing.
    const float swingBefore = thumb.swing();
    auto pose = PeerPoseAt({0, 0, 0}, 1.0f);
    pose.leftHand.thumbCurl = 0.75f;
    pose.leftHand.thumbSwing = 0.5f; // not sent
    SendPose(pose);
    EXPECT_FLOAT_EQ(thumb.curl(), 0.75f);
    EXPECT_FLOAT_EQ(thumb.swing(), swingBefore);
}

TEST_F(ReceiveTest, AnUnknownSendersChangeLogsOnlyThatItCame) {
    ASSERT_NE(Instantiated(), nullptr);
    HN::ChangeAvatar change;
    // Differs from the peer's own id, so the change matches none of its avatars.
    change.nwId = 99999;
    change.avatarPrefabName = "female001";
    LogCapture log;
    PeerCall("RpcChangeAvatar", change.Serialize());
    // Compares the complete list of lines, so an additional warning or error would fail the test
    // too.
    EXPECT_EQ(log.Texts(), std::vector<std::string>{Prefix() + "Receive Change Avatar"});
}

// Made-then-destroyed avatars and avatar changes are held to the sender's
// limits whatever is alive; what is refused is logged once a second with its count.
TEST_F(ReceiveTest, ChurnAndAvatarChangesAreHeldToTheSendersLimits) {
    HumanoidPlayer* copy = PeerCopy();
    // The "Receive" lines are logged at Info, and the counts of applied calls below rest on them.
    copy->_debug = Level::Info;
    const std::string ids = std::to_string(PeerView()) + "/0";
    HN::DestroyHumanoid destroy;
    destroy.nwId = static_cast<uint64_t>(PeerView());
    HN::ChangeAvatar change;
    change.nwId = destroy.nwId;
    change.avatarPrefabName = "female001";
    // Counts the calls that were let through. Searching with rfind from position 0 matches only at
    // the start of a line, so a refusal line, which goes on differently after the prefix, isn't
    // counted.
    auto applied = [&](const LogCapture& log, const std::string& what) {
        int n = 0;
        for (const auto& line : log.Texts()) n += line.rfind(Prefix() + what + ids, 0) == 0 ? 1 : 0;
        return n;
    };
    // Matches anywhere in a line, so a refusal with a count added at its end is found as well.
    auto count = [](const LogCapture& log, const std::string& text) {
        int n = 0;
        for (const auto& line : log.Texts()) n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    };
    const std::string overInstantiations =
        Prefix() + "Refused RpcInstantiateHumanoid: the sender is over its 8 at once and 1 a second";
    const std::string overChanges =
        Prefix() + "Refused RpcChangeAvatar: the sender is over its 4 at once and 1 a second";
    {
        LogCapture log;
        // Thirty rounds of 1 ms take 0.03 s, so the allowance of one a second hardly refills: 8
        // calls pass and 22 are refused, with a single line for them. Destroying the avatar in
        // each round keeps the number alive low, so that only the rate can be the limit.
        for (int i = 0; i < 30; ++i) {
            Instantiated();
            PeerCall("RpcDestroyHumanoid", destroy.Serialize());
            Frame(0.001f); // the destruction is done at the frame's end
        }
        EXPECT_EQ(applied(log, "Receive Instantiate Humanoid "), 8);
        EXPECT_EQ(count(log, overInstantiations), 1) << testing::PrintToString(log.Texts());
    }
    auto second = [&] {
        // Ten frames of 0.1 s let one second of engine time pass, which earns one more call.
        for (int i = 0; i < 10; ++i) Frame(0.1f);
    };
    second();
    // Spends the instantiation earned by the wait, because the last round above destroyed its
    // avatar and a change needs a living one.
    ASSERT_NE(Instantiated(), nullptr);
    {
        LogCapture log;
        // No frame runs between the calls, so nothing refills: 4 are taken and 16 refused. One
        // refusal is logged and 15 are held back, the number expected in the warning further down.
        for (int i = 0; i < 20; ++i) PeerCall("RpcChangeAvatar", change.Serialize());
        EXPECT_EQ(applied(log, "Receive Change Avatar "), 4);
        EXPECT_EQ(count(log, overChanges), 1) << testing::PrintToString(log.Texts());
    }
    // A second on, one more is taken; the next refusal brings the count of those unlogged.
    second();
    LogCapture log;
    // The first call uses up what the second of waiting earned. The next is refused, and its line
    // reports the 15 held back.
    for (int i = 0; i < 2; ++i) PeerCall("RpcChangeAvatar", change.Serialize());
    EXPECT_EQ(applied(log, "Receive Change Avatar "), 1);
    EXPECT_TRUE(log.Contains(LogType::Warning, overChanges + " (15 more refused over their limits in the last second)"))
        << testing::PrintToString(log.Texts());
}

TEST_F(ReceiveTest, UnknownIdLetGoIsLoggedWithoutPrefixAndGrabWithIt) {
    PeerCopy()->_debug = Level::Warning;
    engine::GameObject* crane = Prop();
    HN::LetGo letGo;
    letGo.nwId = static_cast<uint64_t>(PeerView());
    letGo.humanoidId = 7;
    HN::Grab grab;
    grab.nwId = letGo.nwId;
    grab.humanoidId = 7;
    // The object is a real prop, so the unknown humanoid id is the only thing wrong with the grab.
    grab.nwId_grabbedObject = PeerCopy()->GetObjectIdentity(crane);
    LogCapture log;
    PeerCall("RpcLetGo", letGo.Serialize());
    Frame();
    PeerCall("RpcGrab", grab.Serialize());
    EXPECT_TRUE(log.Contains(LogType::Warning, "Could not find humanoid: 7"));
    EXPECT_TRUE(log.Contains(LogType::Warning, Prefix() + "Could not find humanoid: 7"));
    // Neither message may reach a hand when its humanoid isn't found.
    EXPECT_TRUE(hands->events.empty());
}

TEST_F(ReceiveTest, TheLevelGate) {
    struct Case {
        Level level;
        bool info, warning;
    };
    for (Case c : {Case{Level::Debug, true, true}, Case{Level::Info, true, true}, Case{Level::Warning, false, true},
                   Case{Level::Error, false, false}, Case{Level::None, false, false}}) {
        PeerCopy()->_debug = c.level;
        // Taking the level's number as the id gives each case an avatar of its own; with a fixed
        // id, the first call of a later case would already be a duplicate.
        const uint8_t id = static_cast<uint8_t>(c.level);
        LogCapture log;
        // The first call brings the Info line about receipt, the second is a duplicate and brings
        // the warning. The two lines show what the level lets through.
        Instantiated(id);
        Instantiated(id);
        const std::string ids = std::to_string(PeerView()) + "/" + std::to_string(id);
        EXPECT_EQ(log.Contains(Prefix() + "Receive Instantiate Humanoid " + ids), c.info) << int(c.level);
        EXPECT_EQ(log.Contains(Prefix() + "Remote Humanoid " + ids + " already exists"), c.warning) << int(c.level);
    }
}

TEST_F(ReceiveTest, GrabAndLetGoReachTheRemoteHand) {
    HumanoidControl* avatar = Instantiated();
    ASSERT_NE(avatar, nullptr);
    engine::GameObject* crane = Prop();
    HN::Grab grab;
    grab.nwId = static_cast<uint64_t>(PeerView());
    grab.isLeft = false;
    grab.rangeCheck = true;
    // Objects travel as ids, so the prop's id is taken from the copy that will have to resolve it.
    grab.nwId_grabbedObject = PeerCopy()->GetObjectIdentity(crane);
    PeerCall("RpcGrab", grab.Serialize());
    // The event is there right after the call, before a frame has run.
    ASSERT_EQ(hands->events.size(), 1u);
    EXPECT_EQ(hands->events[0].what, "grab");
    EXPECT_EQ(hands->events[0].hand, avatar->rightHandTarget.get());
    EXPECT_EQ(hands->events[0].obj, crane);
    EXPECT_TRUE(hands->events[0].rangeCheck);
    Frame();
    HN::LetGo letGo;
    // Hand and humanoid id keep their defaults, which the check below expects to mean the right
    // hand of avatar 0.
    letGo.nwId = grab.nwId;
    PeerCall("RpcLetGo", letGo.Serialize());
    ASSERT_EQ(hands->events.size(), 2u);
    EXPECT_EQ(hands->events[1].what, "letgo");
    EXPECT_EQ(hands->events[1].hand, avatar->rightHandTarget.get());
}

// Calls the two functions directly, with no message involved. Switching off has to silence the
// view as well as the component and its separate position and rotation flags.
TEST_F(ReceiveTest, HeldObjectsStopAndResumeTheirSynchronisation) {
    engine::GameObject* crane = Prop();
    auto* sync = crane->AddComponent<engine::TransformSync>();
    auto* view = crane->GetComponent<engine::NetworkView>();
    HN::DisableNetworkSync(crane, false);
    EXPECT_EQ(view->synchronization, engine::ViewSynchronization::Off);
    EXPECT_FALSE(sync->synchronizePosition);
    EXPECT_FALSE(sync->synchronizeRotation);
    EXPECT_FALSE(sync->enabled());
    HN::ReenableNetworkSync(crane, false);
    EXPECT_EQ(view->synchronization, engine::ViewSynchronization::UnreliableOnChange);
    EXPECT_TRUE(sync->synchronizePosition);
    EXPECT_TRUE(sync->enabled());
}

// The function answers with a reason as text, and an empty string means that the grab is allowed.
TEST_F(ReceiveTest, GrabRefusals) {
    engine::GameObject* avatarObject = engine::GameObject::Create("Someone");
    avatarObject->AddComponent<HumanoidControl>();
    EXPECT_NE(HN::GrabRefusal(avatarObject).find("carries a HumanoidControl"), std::string::npos);
    EXPECT_NE(HN::GrabRefusal(AttendeePlayer()->gameObject()).find("carries a HumanoidPlayer"), std::string::npos);
    engine::GameObject* presence = engine::GameObject::Create(IRelayPlayer::kRemoteName);
    presence->AddComponent<RelayPlayer>();
    engine::GameObject* centre = engine::GameObject::Create(IRelayPlayer::kCenterColliderName);
    // The collider object carries no player component itself. The refusal must come from its
    // parent, so the check has to look up the hierarchy.
    centre->transform()->SetParent(presence->transform(), false);
    EXPECT_NE(HN::GrabRefusal(centre).find("carries a RelayPlayer"), std::string::npos);
    EXPECT_NE(HN::GrabRefusal(Prop("Container")).find("heavier than 10 kg"), std::string::npos);
    // The counterpart to the refusals above: an ordinary prop passes.
    EXPECT_EQ(HN::GrabRefusal(Prop("Crane")), "");
}

// Forgeries by the test peer: each is refused or mended with its log line,
// and the peer's own avatar still moves after each.
TEST_F(ReceiveTest, Forgeries) {
    HumanoidControl* own = Instantiated();
    ASSERT_NE(own, nullptr);
    HumanoidControl* attendeeAvatar = LocalAvatar();
    engine::GameObject* container = Prop("Container");
    const auto peerId = static_cast<uint64_t>(PeerView());
    const auto attendeeId = static_cast<uint64_t>(AttendeeView());

    struct Case {
        const char* what;
        const char* method;
        std::vector<uint8_t> bytes;
        int view; // 0: the peer's own
        std::string log;
    };
    // Uses id 1 because id 0 is taken by the peer's own avatar. A forged message that got through
    // would then make a second avatar and show in the count after the loop, instead of being
    // dropped as a duplicate.
    auto inst = [&](auto edit) {
        auto m = PeerInstantiate(1);
        edit(m);
        return m.Serialize();
    };
    // Sent under the peer's own id, so that the object is the only possible reason for the
    // refusal.
    auto grabOf = [&](uint64_t object) {
        HN::Grab g;
        g.nwId = peerId;
        g.nwId_grabbedObject = object;
        return g.Serialize();
    };
    // A well-formed pose apart from its owner; it is sent only after the loop.
    HN::HumanoidPose otherPose = PeerPoseAt({9, 9, 9}, 1.0f);
    otherPose.nwId = attendeeId;
    // The entries cover a false id in the message, a call on a view the peer doesn't own, two
    // objects that may not be grabbed, a body outside the catalogue and a record that is cut
    // short.
    const std::vector<Case> cases = {
        {"another attendee's nwId", "RpcInstantiateHumanoid", inst([&](auto& m) { m.nwId = attendeeId; }), 0,
         "it names player " + std::to_string(attendeeId) + ", not this one"},
        {"another attendee's view", "RpcDestroyHumanoid", HN::DestroyHumanoid().Serialize(),
         static_cast<int>(attendeeId), "does not own this player"},
        {"grab of a networked player", "RpcGrab", grabOf(attendeeId), 0, "carries a HumanoidPlayer"},
        {"grab of a heavy prop", "RpcGrab", grabOf(PeerCopy()->GetObjectIdentity(container)), 0, "heavier than 10 kg"},
        {"template outside the catalogue", "RpcInstantiateHumanoid",
         inst([](auto& m) { m.avatarPrefabName = "HumanoidPlayer"; }), 0,
         "the body \"HumanoidPlayer\" is not in the catalogue"},
        {"bad record", "RpcLetGo", {1, 2, 3}, 0, "RpcLetGo: it ends early"},
    };
    int tick = 0;
    for (const auto& c : cases) {
        LogCapture log;
        PeerCall(c.method, c.bytes, c.view);
        // At 60 frames a second, 70 frames are about 1.17 s, so the warning for one case can't
        // hold back that of the next.
        for (int f = 0; f < 70; ++f) Frame(); // past the one-warning-a-second limit
        bool found = false;
        for (const auto& e : log.entries())
            if (e.type == LogType::Warning && e.text.find(c.log) != std::string::npos) found = true;
        EXPECT_TRUE(found) << c.what;
        EXPECT_TRUE(hands->events.empty()) << c.what;
        // Position and pose time both go up by one per case. An avatar that stopped following
        // would be 1 m off and fail the check.
        const Vector3 to(static_cast<float>(++tick), 0, 0);
        SendPose(PeerPoseAt(to, static_cast<float>(tick)));
        EXPECT_LT(Vector3::Distance(own->transform()->position(), to), 1e-4f) << c.what;
    }
    EXPECT_EQ(PeerAvatars().size(), 1u);
    EXPECT_FALSE(attendeeAvatar->isRemote);

    // A pose naming the attendee's player through the peer's stream.
    SendPose(otherPose);
    // The attendee's avatar must not be pulled to the place that the pose named.
    EXPECT_GT(Vector3::Distance(attendeeAvatar->transform()->position(), {9, 9, 9}), 1.0f);
}

// Unlike a body outside the catalogue, a bad look doesn't cost the avatar: it is made with
// defaults in place of the bad values.
TEST_F(ReceiveTest, LooksOutsideTheCatalogueAreMended) {
    struct Case {
        const char* gender;
        int expected;
    };
    uint8_t id = 1;
    // An unknown number, a letter, a negative and an empty text all become 0, while "4" and "2"
    // are kept as they are.
    for (Case c : {Case{"7", 0}, Case{"x", 0}, Case{"-1", 0}, Case{"", 0}, Case{"4", 4}, Case{"2", 2}}) {
        auto msg = PeerInstantiate(id);
        msg.gender = c.gender;
        msg.skinColor = "../../etc/passwd";
        msg.femaleHairStyle = "HumanoidPlayer";
        LogCapture log;
        for (int f = 0; f < 70; ++f) Frame(); // past the one-warning-a-second limit
        PeerCall("RpcInstantiateHumanoid", msg.Serialize());
        // Skin colour and hair are wrong in every case, so this line is due even when the gender
        // is valid.
        EXPECT_TRUE(log.Contains(LogType::Warning, Prefix() + "Mended RpcInstantiateHumanoid: "));
        // The gender is named in the log only when it was replaced, and in these cases that is
        // exactly when the result is 0.
        EXPECT_EQ(log.Contains("gender \"" + std::string(c.gender) + "\""), c.expected == 0) << c.gender;
        EXPECT_TRUE(log.Contains("skinColor \"../../etc/passwd\""));
        // Counts up after the lookup, so each case makes a new avatar next to the earlier ones.
        HumanoidControl* avatar = Find(id++);
        ASSERT_NE(avatar, nullptr) << c.gender;
        EXPECT_EQ(avatar->gender, c.expected) << c.gender;
        EXPECT_EQ(avatar->skinColor, "Skin_Type1");
        EXPECT_EQ(avatar->femaleHairStyle, "braid_black");
    }
}

TEST_F(ReceiveTest, ANinthAvatarIsRefused) {
    // The ids run from 0 to 8. That Find(8) is null shows that the last one was turned away, and
    // not that an older one made room for it.
    for (uint8_t id = 0; id < 9; ++id) PeerCall("RpcInstantiateHumanoid", PeerInstantiate(id).Serialize());
    EXPECT_EQ(PeerAvatars().size(), HN::kMaxRemoteHumanoids);
    EXPECT_EQ(Find(8), nullptr);
}

TEST_F(ReceiveTest, DestroyRemovesOnlyTheNamedAvatar) {
    ASSERT_NE(Instantiated(0), nullptr);
    ASSERT_NE(Instantiated(1), nullptr);
    HN::DestroyHumanoid d;
    d.nwId = static_cast<uint64_t>(PeerView());
    d.humanoidId = 1;
    PeerCall("RpcDestroyHumanoid", d.Serialize());
    // Destruction takes effect at the end of a frame, so one must run before the avatars are
    // counted.
    Frame();
    ASSERT_EQ(PeerAvatars().size(), 1u);
    EXPECT_EQ(PeerAvatars()[0]->humanoidId, 0);
}

TEST_F(ReceiveTest, LocalRemotesStandOneMetreAhead) {
    HumanoidPlayer* mine = AttendeePlayer();
    // Set before the avatar is made and the frame runs, so that the player creates a copy for it.
    mine->_createLocalRemotes = true;
    HumanoidControl* avatar = LocalAvatar("Me");
    avatar->transform()->SetPosition({2, 0, 0});
    Frame();
    HumanoidControl* copy = nullptr;
    // The local avatar and its copy share this list, so isRemote tells them apart; entries may be
    // null.
    for (const auto& h : mine->_humanoids)
        if (h && h->isRemote) copy = h.get();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->gameObject()->name, "Me (Remote)");
    // Updates the pose directly instead of waiting for a network tick. The avatar stands at (2, 0,
    // 0) and hasn't been turned, so one metre ahead is along z, at (2, 0, 1).
    mine->UpdateHumanoidPose(avatar);
    EXPECT_LT(Vector3::Distance(copy->transform()->position(), {2, 0, 1}), 1e-3f);
}

} // namespace
} // namespace mptest
