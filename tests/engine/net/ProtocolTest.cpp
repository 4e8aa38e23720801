// The frame codec: round trips, caps, and a deterministic mutation fuzz of
// both decoders.
#include "engine/net/Protocol.h"

#include <gtest/gtest.h>
#include <random>

using namespace engine;
using namespace engine::net;

namespace {

// Feeds frames to the client and server decoders and checks that good ones survive unchanged and
// bad ones are refused with a reason. Two sample lists supply the messages: the round-trip test
// encodes, decodes and encodes them again, and the fuzz test uses the same lists as seeds for its
// mutations. Between those, hand-built frames each break one rule of the format. Messages are
// compared through their encoded bytes, so the checks need no equality on the message types.
std::vector<ClientMessage> SampleClientMessages() {
    // RpcRequest appears four times, once each with bytes, a uint8_t, a bool and no argument, and
    // the StreamRequest carries seven kinds of item, because each kind is encoded in its own way.
    // A message type left out here is neither round-tripped nor used as a fuzz seed.
    return {Hello{kProtocolVersion, "1"},
            JoinLobby{"ZEFA"},
            LeaveLobby{},
            JoinRoom{"MEETING_ROOM12", "ZEFA", true, 0, kRoomVisible | kRoomOpen},
            LeaveRoom{true},
            SetRoomFlags{kRoomOpen},
            InstantiateRequest{"HumanoidPlayer", 0, {1, 2, 3}, {0, 0, 0, 1}, {1001, 1002}},
            DestroyRequest{1001},
            RpcRequest{1001, RpcTarget::Others, "RpcGrab", std::vector<uint8_t>{1, 2, 3}},
            RpcRequest{1001, RpcTarget::All, "RpcOverrideInterestGroup", uint8_t{0}},
            RpcRequest{1001, RpcTarget::Others, "RpcUpdateAudioSource", false},
            RpcRequest{1001, RpcTarget::All, "Ping", std::monostate{}},
            StreamRequest{1001,
                          65535,
                          {std::vector<uint8_t>(243, 7), true, uint8_t{5}, int32_t{-1}, 2.5f, Vector3(1, 2, 3),
                           Quaternion(0, 0, 0, 1)}},
            ChangeGroups{{1, 2}, {107}},
            RequestOwnership{2001},
            TransferOwnership{2001, 3},
            JoinVoice{0x0123456789abcdefULL},
            VoiceListen{107},
            VoiceSend{0, 9, std::vector<uint8_t>(60, 1)},
            SetRoomScene{"EXPO_HALL"}};
}

std::vector<ServerMessage> SampleServerMessages() {
    return {Welcome{},
            Refused{"no"},
            JoinedLobby{"ZEFA"},
            LeftLobby{},
            RoomList{{{"LOBBY", 3, 0, kRoomVisible}}},
            Joined{"LOBBY", "ZEFA", 0, 3, 2, 1, 42, {1, 2}},
            JoinFailed{kJoinRoomFull, "full"},
            Left{},
            PlayerEntered{2},
            PlayerLeft{2},
            MasterChanged{3},
            RoomFlags{1},
            Instantiated{1, "IxoPlayer", 0, {0, 1, 0}, {0, 0, 0, 1}, {1002}},
            Destroyed{1002},
            RpcCall{2, 1001, "RpcLetGo", std::vector<uint8_t>{4}},
            StreamData{1, 1001, 3, {1.0f, int32_t{2}}},
            OwnershipRequested{1001, 2},
            OwnerChanged{1001, 2},
            VoiceJoined{1},
            VoiceData{1, 107, 4, std::vector<uint8_t>(40, 3)},
            RoomScene{"EXPO_HALL"}};
}

TEST(ProtocolTest, EveryMessageRoundTrips) {
    for (const auto& m : SampleClientMessages()) {
        SCOPED_TRACE(m.index());
        auto bytes = Encode(m);
        std::string error;
        auto back = DecodeClientMessage(bytes, &error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(Encode(*back), bytes);
        EXPECT_EQ(back->index(), m.index());
    }
    for (const auto& m : SampleServerMessages()) {
        SCOPED_TRACE(m.index());
        auto bytes = Encode(m);
        std::string error;
        auto back = DecodeServerMessage(bytes, &error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(Encode(*back), bytes);
    }
}

TEST(ProtocolTest, StreamAndVoiceTravelUnreliablyEverythingElseReliably) {
    // Default-built messages are enough, since the channel follows from the message type and not
    // from its contents.
    EXPECT_EQ(ChannelOf(ClientMessage(StreamRequest{})), Channel::Unreliable);
    EXPECT_EQ(ChannelOf(ClientMessage(VoiceSend{})), Channel::Unreliable);
    EXPECT_EQ(ChannelOf(ClientMessage(RpcRequest{})), Channel::Reliable);
    EXPECT_EQ(ChannelOf(ServerMessage(StreamData{})), Channel::Unreliable);
    EXPECT_EQ(ChannelOf(ServerMessage(Instantiated{})), Channel::Reliable);
}

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (int v : values) out.push_back(static_cast<uint8_t>(v));
    return out;
}

TEST(ProtocolTest, MalformedFramesAreRefusedWithAReason) {
    auto valid = Encode(ClientMessage(DestroyRequest{1001}));
    auto trailing = valid;
    trailing.push_back(0);
    auto shortFrame = std::vector<uint8_t>(valid.begin(), valid.end() - 1);
    // One byte over the limit. The first byte is a known type, so the refusal has to come from the
    // size and not from an unknown type.
    auto oversized = std::vector<uint8_t>(kMaxPacketBytes + 1, 0);
    oversized[0] = 9;
    // The float is the last field, stored low byte first: 1.0f ends in 80 3F, and the two writes
    // turn that into C0 7F.
    auto nanStream = Encode(ClientMessage(StreamRequest{1001, 1, {1.0f}}));
    nanStream[nanStream.size() - 1] = 0x7F;
    nanStream[nanStream.size() - 2] = 0xC0; // 0x7FC00000 is NaN
    // The empty array's length closes the frame, so setting its high byte to 0x20 makes it 0x2000.
    // Only ten bytes follow, yet the expected reason is the cap, so the length must be checked
    // against the cap before it is checked against the bytes left.
    auto longBlob = Encode(ClientMessage(RpcRequest{1001, RpcTarget::All, "M", std::vector<uint8_t>{}}));
    longBlob[longBlob.size() - 1] = 0x20; // claims 8192 bytes
    longBlob.resize(longBlob.size() + 10);

    // Cutting four bytes removes the only view id and leaves its count as the last byte, which
    // then goes from 1 to 0.
    auto noViews = Encode(ClientMessage(InstantiateRequest{"A", 0, {}, {}, {1001}}));
    noViews.resize(noViews.size() - 4);
    noViews.back() = 0;

    // The reason is a part of the expected error text. In the short frames the first byte is the
    // message type: {9, 1, 0, 0, 0, 7, 1, 'M', 0} is a call on view 1 with target 7, a one-letter
    // name and no argument, and only the target is wrong. Likewise {10, 1, 0, 0, 0, 1, 0, 65}
    // announces 65 items for view 1.
    struct Case {
        const char* name;
        std::vector<uint8_t> frame;
        const char* reason;
    } cases[] = {
        {"empty", {}, "frame ends early"},
        {"unknown type", Bytes({200}), "unknown message type"},
        {"trailing", trailing, "trailing bytes"},
        {"short", shortFrame, "frame ends early"},
        {"oversized", oversized, "size limit"},
        {"nan", nanStream, "not finite"},
        {"blob over cap", longBlob, "byte array too long"},
        {"flag not 0/1", Bytes({5, 2}), "flag"},
        {"bad target", Bytes({9, 1, 0, 0, 0, 7, 1, 'M', 0}), "call target"},
        {"empty room name", Bytes({4, 0, 0, 1, 0, 0, 3}), "empty name"},
        {"control char", Bytes({2, 1, 10}), "clean UTF-8"},
        {"overlong utf8", Bytes({2, 2, 0xC0, 0x80}), "clean UTF-8"},
        {"too many items", Bytes({10, 1, 0, 0, 0, 1, 0, 65}), "count over"},
        {"unknown item", Bytes({10, 1, 0, 0, 0, 1, 0, 1, 99}), "unknown stream item"},
        {"no views", noViews, "at least one view"},
        {"room flags", Bytes({6, 9}), "unknown room flags"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        std::string error;
        EXPECT_FALSE(DecodeClientMessage(k.frame, &error));
        EXPECT_NE(error.find(k.reason), std::string::npos) << error;
    }
}

TEST(ProtocolTest, TextMustBeCleanUtf8) {
    EXPECT_TRUE(IsCleanText("MEETING_ROOM12"));
    EXPECT_TRUE(IsCleanText("Zoë 会议"));
    EXPECT_FALSE(IsCleanText("a\tb"));
    // These three bytes would decode to U+D800, and the four below to U+110000, one past the last
    // code point.
    EXPECT_FALSE(IsCleanText("\xED\xA0\x80"));     // surrogate
    EXPECT_FALSE(IsCleanText("\xF4\x90\x80\x80")); // past U+10FFFF
    EXPECT_FALSE(IsCleanText("\xE2\x82"));         // cut short
}

// Random frames and mutations of valid ones: every decode either fails with
// a reason or yields a message that encodes back to the same bytes.
TEST(ProtocolTest, DecodersSurviveRandomAndMutatedFrames) {
    // The fixed seed gives the same frames on every run, so a failure can be repeated.
    std::mt19937 rng(1234);
    auto clientSeeds = SampleClientMessages();
    auto serverSeeds = SampleServerMessages();
    int decoded = 0;
    for (int i = 0; i < 200000; ++i) {
        std::vector<uint8_t> frame;
        bool client = i % 2 == 0;
        if (i % 5 == 0) {
            frame.resize(rng() % 64);
            for (auto& b : frame) b = static_cast<uint8_t>(rng());
            // The type byte is drawn from the known codes, 1 to 17 for clients and 101 to 121 for
            // the server, so that random bodies get past the type check. A new message type needs
            // its range widened here.
            frame.insert(frame.begin(), static_cast<uint8_t>(client ? 1 + rng() % 17 : 101 + rng() % 21));
        } else {
            frame = client ? Encode(clientSeeds[rng() % clientSeeds.size()])
                           : Encode(serverSeeds[rng() % serverSeeds.size()]);
            int edits = 1 + static_cast<int>(rng() % 4);
            // A cut at position 0 empties the frame, and rng() % frame.size() would then divide by
            // zero, so the edits stop there.
            for (int e = 0; e < edits && !frame.empty(); ++e) {
                size_t at = rng() % frame.size();
                switch (rng() % 4) {
                case 0:
                    frame[at] = static_cast<uint8_t>(rng());
                    break;
                case 1:
                    frame.erase(frame.begin() + static_cast<std::ptrdiff_t>(at));
                    break;
                case 2:
                    frame.insert(frame.begin() + static_cast<std::ptrdiff_t>(at), static_cast<uint8_t>(rng()));
                    break;
                case 3:
                    frame.resize(at);
                    break;
                }
            }
        }
        std::string error;
        if (client) {
            auto m = DecodeClientMessage(frame, &error);
            if (m) {
                ++decoded;
                // Holds only if each message has a single accepted encoding. Were {5, 2} taken as
                // a true flag, it would encode back as {5, 1} and fail here.
                ASSERT_EQ(Encode(*m), frame);
            } else {
                ASSERT_FALSE(error.empty());
            }
        } else {
            auto m = DecodeServerMessage(frame, &error);
            if (m) {
                ++decoded;
                ASSERT_EQ(Encode(*m), frame);
            } else {
                ASSERT_FALSE(error.empty());
            }
        }
    }
    // Without this the test would also pass if the decoders refused every frame.
    EXPECT_GT(decoded, 0);
}

} // namespace
