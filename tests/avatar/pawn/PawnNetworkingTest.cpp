/*
 * Checks the record that one pawn writes and a remote pawn reads back. A pawn built with chosen
 * targets goes through SendPawn into an in-memory stream, and a copy of that stream feeds
 * ReceiveRecord or ReceivePawn. Items are typed and read strictly in the order they were written,
 * with a mask of targets deciding how many poses follow. The debug level is static state of
 * PawnNetworking, so tests that look at the log set it themselves when they need more than the
 * default.
 */
#include "avatar/pawn/PawnNetworking.h"

#include <gtest/gtest.h>

#include "avatar/dev/AvatarStage.h"
#include "avatar/neighbours/IPawnNetworking.h"
#include "avatar/pawn/PawnControl.h"
#include "avatar/pawn/PawnHand.h"
#include "avatar/pawn/PawnHead.h"
#include "engine/core/Debug.h"
#include "engine/net/SerializationStream.h"
#include "support/WorldTest.h"

namespace vqtest {
namespace {

using namespace Kardel::Pawn;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// The pawn networking over the engine's serialisation stream: written by
// one pawn, read by a remote one.
class StreamNetworking : public IPawnNetworking {
public:
    // Sends append to this stream and receives take from its front, so the order of calls is the
    // format of the record.
    engine::SerializationStream stream;
    void Send(bool b) override { stream.SendNext(b); }
    void Send(uint8_t b) override { stream.SendNext(b); }
    void Send(int32_t x) override { stream.SendNext(x); }
    void Send(float f) override { stream.SendNext(f); }
    void Send(const Vector3& v) override { stream.SendNext(v); }
    void Send(const Quaternion& q) override { stream.SendNext(q); }
    // The receivers hand on an optional, which lets the reader notice an item of another kind or
    // the end of the stream and stop there.
    std::optional<bool> ReceiveBool() override { return stream.ReceiveNext<bool>(); }
    std::optional<uint8_t> ReceiveByte() override { return stream.ReceiveNext<uint8_t>(); }
    std::optional<int32_t> ReceiveInt() override { return stream.ReceiveNext<int32_t>(); }
    std::optional<float> ReceiveFloat() override { return stream.ReceiveNext<float>(); }
    std::optional<Vector3> ReceiveVector3() override { return stream.ReceiveNext<Vector3>(); }
    std::optional<Quaternion> ReceiveQuaternion() override { return stream.ReceiveNext<Quaternion>(); }
    float sendRate() const override { return 15; }
    // Forwards the static level, so a SetDebug call in a test takes effect through this object as
    // well.
    PawnNetworking::DebugLevel debug() const override { return PawnNetworking::debug(); }
    // Without smoothing, the tests can compare positions straight after a read.
    PawnNetworking::Smoothing smoothing() const override { return PawnNetworking::Smoothing::None; }
    bool createLocalRemotes() const override { return false; }
    void SetCreateLocalRemotes(bool) override {}
    bool isLocal() const override { return true; }
    void InstantiatePawn(PawnControl*) override {}
    void DestroyPawn(PawnControl*) override {}
    void Grab(PawnHand*, GameObject*, bool) override {}
    void LetGo(PawnHand*) override {}
    // What was written, ready to be read.
    StreamNetworking Received() const {
        // The reader gets its own stream over the written items, so reading uses up nothing in the
        // writer and the same record can be played again.
        StreamNetworking r;
        r.stream = engine::SerializationStream(stream.items());
        return r;
    }
};

class PawnNetworkingTest : public WorldTest {
protected:
    // Builds a pawn with the chosen targets. It stays inactive until they are attached, so it
    // becomes active with its full set.
    static PawnControl* Pawn(bool head, bool left, bool right, const char* name = "Player") {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        auto* pawn = go->AddComponent<PawnControl>();
        // Parenting comes first, so that the position given is taken in the pawn's space.
        auto child = [go](const char* n, Vector3 at) {
            GameObject* c = GameObject::Create(n);
            c->transform()->SetParent(go->transform(), false);
            c->transform()->SetLocalPosition(at);
            return c;
        };
        if (head) pawn->SetHeadTarget(child("Head Target", {0, 1.6f, 0})->AddComponent<PawnHead>());
        if (left) pawn->SetLeftHandTarget(child("Left Hand", {-0.3f, 1, 0.2f})->AddComponent<PawnHand>());
        if (right) pawn->SetRightHandTarget(child("Right Hand", {0.3f, 1, 0.2f})->AddComponent<PawnHand>());
        go->SetActive(true);
        return pawn;
    }
};

struct MaskCase {
    const char* name;
    bool head, left, right;
    // Head is 2, left hand 4 and right hand 8, so all three give 2 + 4 + 8 = 14.
    int mask;
    // Six values are there without any target, and each target adds a position and a rotation: 6 +
    // 3 * 2 = 12 for all three, 6 + 2 = 8 for the head alone.
    size_t items; // values in the record
};

class MaskTable : public PawnNetworkingTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(MaskTable, TheRecordCarriesTheTargetsInTheMask) {
    const MaskCase& c = GetParam();
    PawnControl* pawn = Pawn(c.head, c.left, c.right);
    StreamNetworking out;
    PawnNetworking::SendPawn(out, *pawn);
    EXPECT_EQ(out.stream.Count(), c.items);
    // Stops the test before items()[3], the mask, is read from a record that is too short.
    ASSERT_GE(out.stream.Count(), 4u);
    EXPECT_EQ(std::get<uint8_t>(out.stream.items()[3]), c.mask);
}

INSTANTIATE_TEST_SUITE_P(Table, MaskTable,
                         ::testing::Values(MaskCase{"HeadAndBothHands", true, true, true, 14, 12},
                                           MaskCase{"OnlyAHead", true, false, false, 2, 8},
                                           MaskCase{"NoTargets", false, false, false, 0, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PawnNetworkingTest, MasksCountsAndTheFloatNumber) {
    PawnControl* pawn = Pawn(true, false, true);
    // Starts at a value that no count can have, so the 2 below must have been written by the call.
    int count = -1;
    EXPECT_EQ(PawnNetworking::DetermineActiveTargets(*pawn, count), 10);
    EXPECT_EQ(count, 2);
    // 6 is 2 + 4, head and left hand; the right hand's 8 is not in it.
    EXPECT_TRUE(PawnNetworking::IsTargetActive(6, static_cast<int>(PawnControl::TargetId::LeftHandTarget)));
    EXPECT_FALSE(PawnNetworking::IsTargetActive(6, static_cast<int>(PawnControl::TargetId::RightHandTarget)));
    // A float holds whole numbers exactly up to 2^24 = 16777216. The id 16777217 falls between two
    // floats and is rounded to the even one, 16777216.
    pawn->nwId = (1ull << 24) + 1;
    StreamNetworking out;
    PawnNetworking::SendPawn(out, *pawn);
    EXPECT_EQ(std::get<float>(out.stream.items()[0]), 16777216.0f);
}

TEST_F(PawnNetworkingTest, LogsOnlyAtDebugAndInfo) {
    PawnControl* pawn = Pawn(true, false, false);
    pawn->nwId = 7;
    pawn->id = 3;
    StreamNetworking out;
    {
        // The inner scope ends this capture before the level changes and the second capture
        // begins.
        engine::LogCapture log;
        PawnNetworking::SendPawn(out, *pawn);
        EXPECT_TRUE(log.entries().empty()) << "silent at the default level, Error";
    }
    PawnNetworking::SetDebug(PawnNetworking::DebugLevel::Info);
    engine::LogCapture log;
    PawnNetworking::SendPawn(out, *pawn);
    EXPECT_TRUE(log.Contains("7: Send Pawn 3, targetMask = 2"));
}

TEST_F(PawnNetworkingTest, ARemotePawnReadsTheRecord) {
    Kardel::Dev::RegisterAvatarContent();
    PawnControl* local = Pawn(true, true, true);
    local->nwId = 5;
    local->id = 2;
    // The pawn is placed before its hand: the hand is a child, so moving the pawn afterwards would
    // carry it away from the world position set next.
    local->transform()->SetPositionAndRotation({1, 0, 2}, Quaternion::Euler(0, 90, 0));
    local->leftHandTarget()->transform()->SetPosition({0.5f, 1.2f, 2.5f});
    StreamNetworking out;
    PawnNetworking::SendPawn(out, *local);

    engine::LogCapture log;
    // No template is there until Start has run, so this call logs an error and returns null.
    PawnControl* none = PawnNetworking::StartPawn(5, 2, "Player", {}, Quaternion::identity);
    EXPECT_EQ(none, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "no RemotePawn template"));

    PawnNetworking::Start(PawnNetworking::DebugLevel::Error);
    StreamNetworking in = out.Received();
    PawnControl* remote = PawnNetworking::ReceiveRecord(in, "Player");
    ASSERT_NE(remote, nullptr);
    EXPECT_EQ(remote->gameObject()->name, "Player (Remote)");
    EXPECT_TRUE(remote->isRemote);
    EXPECT_EQ(remote->nwId, 5u);
    EXPECT_EQ(remote->id, 2);
    EXPECT_LT(Vector3::Distance(remote->transform()->position(), {1, 0, 2}), 1e-5f);
    EXPECT_LT(Vector3::Distance(remote->leftHandTarget()->transform()->position(), {0.5f, 1.2f, 2.5f}), 1e-5f);
    // The next record goes to the same remote pawn, matched on owner and number.
    StreamNetworking again = out.Received();
    EXPECT_EQ(PawnNetworking::ReceiveRecord(again, "Player"), remote);
    EXPECT_EQ(PawnNetworking::FindLocalPawns(), std::vector<PawnControl*>{local});
    // Both pawns have number 2, so the local one must be passed over. The overload below also
    // compares the owner, and 6 matches neither pawn.
    EXPECT_EQ(PawnNetworking::FindRemotePawn({local, remote}, 2), remote);
    EXPECT_EQ(PawnNetworking::FindRemotePawn({local, remote}, 6.0f, 2), nullptr);
}

TEST_F(PawnNetworkingTest, AWrongKindMidRecordStopsTheRead) {
    PawnControl* remote = Pawn(true, false, true, "Remote");
    remote->isRemote = true;
    // The pawn still stands at the origin, so these world positions are the local ones checked
    // after the read has moved it.
    remote->headTarget()->transform()->SetPosition({9, 9, 9});
    remote->rightHandTarget()->transform()->SetPosition({8, 8, 8});
    StreamNetworking in;
    // Mask 10 announces head and right hand. The pawn's own pose is whole, but after the head's
    // position an integer stands where its rotation belongs. The read ends there, and the last
    // vector never reaches the right hand.
    in.stream = engine::SerializationStream(
        {engine::StreamItem(1.5f), engine::StreamItem(uint8_t{10}), engine::StreamItem(Vector3{1, 0, 0}),
         engine::StreamItem(Quaternion::identity), engine::StreamItem(Vector3{2, 2, 2}), engine::StreamItem(int32_t{4}),
         engine::StreamItem(Vector3{3, 3, 3})});
    PawnNetworking::SetDebug(PawnNetworking::DebugLevel::Warning);
    engine::LogCapture log;
    EXPECT_EQ(PawnNetworking::ReceivePawn(in, *remote, 0), 0.0f);
    EXPECT_LT(Vector3::Distance(remote->transform()->position(), {1, 0, 0}), 1e-5f) << "what came whole is applied";
    // The targets moved with the pawn only: a pose without its rotation is not applied.
    EXPECT_LT(Vector3::Distance(remote->headTarget()->transform()->localPosition(), {9, 9, 9}), 1e-5f);
    EXPECT_LT(Vector3::Distance(remote->rightHandTarget()->transform()->localPosition(), {8, 8, 8}), 1e-5f);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "stopped: a target's pose"));
    // At level Error the read of an empty stream stops just as early, but its warning is held
    // back.
    PawnNetworking::SetDebug(PawnNetworking::DebugLevel::Error);
    log.Clear();
    StreamNetworking empty;
    empty.stream = engine::SerializationStream(std::vector<engine::StreamItem>{});
    PawnNetworking::ReceivePawn(empty, *remote, 0);
    EXPECT_TRUE(log.entries().empty()) << "the warning goes through the level gate";
}

} // namespace
} // namespace vqtest
