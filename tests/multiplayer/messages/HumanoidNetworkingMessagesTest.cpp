// The avatar records' byte layout and their bounded decoders.
#include "multiplayer/messages/HumanoidNetworkingMessages.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

using namespace Kardel::Humanoid::HumanoidNetworking;
using Bytes = std::vector<uint8_t>;

namespace {

// A tracked part with every field set. A bone id marks the part as present; an absent part is
// written as a single byte, so the samples need one to exercise the full layout.
HumanoidTargetPose FullPart(int8_t bone, float c) {
    HumanoidTargetPose p;
    p.boneId = bone;
    p.localPosition = {0.1f, 1.2f, -0.3f};
    p.positionConfidenceByte = ConfidenceToByte(c);
    p.rotation = {10.0f, 20.0f, 350.0f};
    p.rotationConfidenceByte = ConfidenceToByte(c);
    return p;
}

HumanoidHandPose FullHand(int8_t bone) {
    HumanoidHandPose h;
    // Assigns only the base part of the hand, leaving the curls to be set below and the swings at
    // their defaults.
    static_cast<HumanoidTargetPose&>(h) = FullPart(bone, 0.9f);
    h.thumbCurl = 0.1f;
    h.indexCurl = 0.2f;
    h.middleCurl = 0.3f;
    h.ringCurl = 0.4f;
    h.littleCurl = 0.5f;
    return h;
}

// Every part is present with a bone id of its own, so a lookup by bone has just one right answer.
// The animator parameters stay empty, and tests add those they need.
HumanoidPose FullPose() {
    HumanoidPose pose;
    pose.nwId = 1001;
    pose.humanoidId = 2;
    pose.poseTime = 12.5f;
    pose.position = {1, 0, 2};
    pose.rotation = {0, 90, 0};
    pose.hips = FullPart(1, 1.0f);
    pose.head = FullPart(7, 1.0f);
    pose.leftHand = FullHand(12);
    pose.rightHand = FullHand(40);
    pose.leftFoot = FullPart(34, 0.2f);
    pose.rightFoot = FullPart(62, 0.2f);
    return pose;
}

InstantiateHumanoid SampleInstantiate() {
    InstantiateHumanoid m;
    m.nwId = 2001;
    m.humanoidId = 0;
    m.name = "HumanoidPlayer";
    m.avatarPrefabName = "MaleAvatar";
    m.physics = true;
    m.nameTag = "Anna Kowalska";
    // The first letter takes two bytes in UTF-8, so the round trip also covers text whose byte
    // length differs from its character count.
    m.companyNameTag = "Żurawie Sp.";
    m.gender = "1";
    m.skinColor = "Skin_Type1";
    m.femaleOutfit = "blouseskirt_pattern_greytan";
    return m;
}

Grab SampleGrab() {
    Grab g;
    g.nwId = 1001;
    g.humanoidId = 1;
    g.isLeft = true;
    // Differs from nwId in its low byte, so swapping the two ids would change the encoded bytes.
    g.nwId_grabbedObject = 1005;
    g.rangeCheck = true;
    g.grabType = 1;
    return g;
}

// Every decoder on the same bytes: which of them take it.
template <class T>
bool Takes(const Bytes& b) {
    return Decode<T>(b).has_value();
}

} // namespace

TEST(AvatarRecords, DestroyIsNineBytes) {
    DestroyHumanoid m;
    m.nwId = 1001;
    m.humanoidId = 0;
    // Eight bytes of nwId, lowest first, then one of humanoidId: 1001 is 0x03E9, so the record
    // starts E9 03.
    EXPECT_EQ(m.Serialize(), (Bytes{0xE9, 0x03, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(AvatarRecords, FixedSizes) {
    // 8 for nwId, 1 for the id, 1 for isLeft, 8 for the grabbed object, 1 for rangeCheck and 4 for
    // the type make 23.
    EXPECT_EQ(SampleGrab().Serialize().size(), 23u);
    EXPECT_EQ(LetGo().Serialize().size(), 10u);
    EXPECT_EQ(SyncTrackingSpace().Serialize().size(), 33u);
    const Bytes grab = SampleGrab().Serialize();
    // nwId, id, isLeft, object, rangeCheck, type.
    EXPECT_EQ(grab, (Bytes{0xE9, 3, 0, 0, 0, 0, 0, 0, 1, 1, 0xED, 3, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0}));
}

TEST(AvatarRecords, TextLengthIsLeb128) {
    ChangeAvatar m;
    m.avatarPrefabName = std::string(200, 'a');
    Bytes b = m.Serialize();
    // Nine bytes of ids, two of length, then the text. 200 does not fit in seven bits: the low
    // seven are 0x48, sent with the continuation bit as 0xC8, and the remaining 1 follows.
    ASSERT_EQ(b.size(), 9u + 2u + 200u);
    EXPECT_EQ(b[9], 0xC8);
    EXPECT_EQ(b[10], 0x01);
    m.avatarPrefabName = "";
    // An empty text still costs its length byte, a zero.
    EXPECT_EQ(m.Serialize().size(), 10u);
    EXPECT_EQ(m.Serialize().back(), 0);
    auto back = Decode<ChangeAvatar>(ChangeAvatar{[] {
                                         ChangeAvatar c;
                                         c.avatarPrefabName = std::string(200, 'a');
                                         return c;
                                     }()}
                                         .Serialize());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->avatarPrefabName.size(), 200u);
}

TEST(AvatarRecords, PoseSizes) {
    HumanoidPose pose = FullPose();
    // The fixed start takes 37 bytes (8 + 1 + 4 + 12 + 12) and the parameter count 4. A part takes
    // 27: bone id, position, confidence, rotation, confidence. A hand adds five curls of 4 bytes
    // for 47. So 41 + 4 * 27 + 2 * 47 = 243.
    EXPECT_EQ(pose.Serialize().size(), 243u);
    pose.animatorParameters.parameters = {{HumanoidAnimatorParameters::ParameterType::Float, false, 0.5f, 0},
                                          {HumanoidAnimatorParameters::ParameterType::Bool, true, 0.0f, 0}};
    // A parameter is a type byte and only the value that type uses: 5 bytes for the float and 2
    // for the bool, 7 more in all.
    EXPECT_EQ(pose.Serialize().size(), 250u);
    // Absent parts are one byte each.
    HumanoidPose empty;
    EXPECT_EQ(empty.Serialize().size(), 37u + 4u + 6u);
}

TEST(AvatarRecords, SwingsAreNeverSent) {
    HumanoidPose pose = FullPose();
    pose.leftHand.syncSwing = true;
    pose.leftHand.thumbSwing = 0.7f;
    pose.leftHand.littleSwing = -0.3f;
    const Bytes withSwing = pose.Serialize();
    pose.leftHand.syncSwing = false;
    pose.leftHand.thumbSwing = pose.leftHand.littleSwing = 0.0f;
    // Identical bytes show that neither the swing values nor the syncSwing flag reach the wire. A
    // receiver therefore gets the defaults, while the curls still arrive.
    EXPECT_EQ(withSwing, pose.Serialize());
    auto back = Decode<HumanoidPose>(withSwing);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->leftHand.syncSwing);
    EXPECT_EQ(back->leftHand.thumbSwing, 0.0f);
    EXPECT_EQ(back->leftHand.littleSwing, 0.0f);
    EXPECT_EQ(back->leftHand.littleCurl, 0.5f);
}

TEST(AvatarRecords, RoundTripsKeepEveryField) {
    HumanoidPose pose = FullPose();
    // Each parameter sets only the value its type uses. The others are not sent and come back as
    // defaults, so setting them would break the equality below.
    pose.animatorParameters.parameters = {{HumanoidAnimatorParameters::ParameterType::Float, false, 0.25f, 0},
                                          {HumanoidAnimatorParameters::ParameterType::Int, false, 0.0f, -7},
                                          {HumanoidAnimatorParameters::ParameterType::Trigger, true, 0.0f, 0}};
    auto p = Decode<HumanoidPose>(pose.Serialize());
    ASSERT_TRUE(p);
    EXPECT_EQ(*p, pose);
    // The lookup returns a pointer into the pose itself, matched by bone id, and null for a bone
    // that no part carries. The pointer is valid only as long as the pose.
    EXPECT_EQ(p->GetTargetPose(40), &p->rightHand);
    EXPECT_EQ(p->GetTargetPose(34), &p->leftFoot);
    EXPECT_EQ(p->GetTargetPose(2), nullptr);

    auto i = Decode<InstantiateHumanoid>(SampleInstantiate().Serialize());
    ASSERT_TRUE(i);
    EXPECT_EQ(*i, SampleInstantiate());
    auto g = Decode<Grab>(SampleGrab().Serialize());
    ASSERT_TRUE(g);
    EXPECT_EQ(*g, SampleGrab());
}

TEST(AvatarRecords, RotationsTravelAsEulerDegrees) {
    const auto q = engine::Quaternion::Euler(30.0f, 200.0f, 10.0f);
    Vector3S v(q);
    EXPECT_NEAR(v.x, 30.0f, 1e-3f);
    // Angles come back as positive degrees: 200 stays 200 and does not turn into -160.
    EXPECT_NEAR(v.y, 200.0f, 1e-3f);
    EXPECT_NEAR(v.z, 10.0f, 1e-3f);
    // Compares the rotations themselves, since different Euler angles can describe the same one.
    EXPECT_LT(engine::Quaternion::Angle(v.quaternion(), q), 0.01f);
}

TEST(AvatarRecords, NameStripping) {
    // A name that is nothing but the suffix is kept, so stripping never leaves it empty. The
    // suffix counts only at the very end, as the last case shows.
    EXPECT_EQ(StripRemoteSuffix(" (Remote)"), " (Remote)");
    EXPECT_EQ(StripRemoteSuffix("Bob (Remote)"), "Bob");
    EXPECT_EQ(StripRemoteSuffix("Bob"), "Bob");
    EXPECT_EQ(StripRemoteSuffix("Bob (Remote) x"), "Bob (Remote) x");
}

TEST(AvatarRecords, ConfidenceBytes) {
    struct Case {
        float confidence;
        uint8_t byte;
    };
    // The value is clamped to 0..1, scaled by 255 and rounded to nearest: 0.5 gives 127.5 and
    // becomes 128, 0.99 gives 252.45 and becomes 252. NaN becomes 0, the lowest confidence.
    for (Case c : {Case{0.5f, 128}, Case{0.9f, 230}, Case{0.99f, 252}, Case{1.0f, 255}, Case{0.0f, 0}, Case{-0.5f, 0},
                   Case{1.5f, 255}, Case{std::numeric_limits<float>::quiet_NaN(), 0}})
        EXPECT_EQ(ConfidenceToByte(c.confidence), c.byte) << c.confidence;
    // The trip through a byte is not exact in general: 0.5 returns as about 0.502. 0.2 survives
    // because 0.2 * 255 is the whole number 51.
    EXPECT_EQ(ByteToConfidence(ConfidenceToByte(0.5f)), 128.0f / 255.0f);
    EXPECT_EQ(ByteToConfidence(ConfidenceToByte(0.2f)), 51.0f / 255.0f);
    EXPECT_EQ(ByteToConfidence(ConfidenceToByte(0.2f)), 0.2f);
}

TEST(AvatarRecords, PlainUtf8) {
    EXPECT_TRUE(IsPlainUtf8("Żurawie 起重机 🏗"));
    EXPECT_FALSE(IsPlainUtf8("a\nb"));
    EXPECT_FALSE(IsPlainUtf8("a\x7f"));
    EXPECT_FALSE(IsPlainUtf8("\xC2\x85"));         // C1 control
    EXPECT_FALSE(IsPlainUtf8("\xC0\xAF"));         // overlong
    EXPECT_FALSE(IsPlainUtf8("\xED\xA0\x80"));     // surrogate
    EXPECT_FALSE(IsPlainUtf8("\xF4\x90\x80\x80")); // above U+10FFFF
    EXPECT_FALSE(IsPlainUtf8("\xE2\x82"));         // cut short
    // The limit is in bytes and falls inside the two-byte last character, so that character is
    // dropped whole and the result is shorter than the limit.
    EXPECT_EQ(CutText("ab\xC5\xBB", 3), "ab");
}

// Each valid record cut at every byte is refused by its own decoder.
TEST(AvatarRecords, EveryCutRecordIsRefused) {
    HumanoidPose pose = FullPose();
    pose.animatorParameters.parameters = {{HumanoidAnimatorParameters::ParameterType::Int, false, 0.0f, 3}};
    struct Sample {
        const char* name;
        Bytes bytes;
        // A plain function pointer lets records of different types share one table, each with its
        // own decoder.
        bool (*takes)(const Bytes&);
    };
    const Sample samples[] = {
        {"InstantiateHumanoid", SampleInstantiate().Serialize(), &Takes<InstantiateHumanoid>},
        {"DestroyHumanoid", DestroyHumanoid().Serialize(), &Takes<DestroyHumanoid>},
        {"HumanoidPose", pose.Serialize(), &Takes<HumanoidPose>},
        {"Grab", SampleGrab().Serialize(), &Takes<Grab>},
        {"LetGo", LetGo().Serialize(), &Takes<LetGo>},
        {"ChangeAvatar", ChangeAvatar().Serialize(), &Takes<ChangeAvatar>},
        {"SyncTrackingSpace", SyncTrackingSpace().Serialize(), &Takes<SyncTrackingSpace>},
    };
    for (const auto& s : samples) {
        // The whole record has to be taken first, otherwise the refusals below would prove
        // nothing.
        EXPECT_TRUE(s.takes(s.bytes)) << s.name;
        // Starts at zero, so an empty input is refused as well.
        for (size_t n = 0; n < s.bytes.size(); ++n)
            EXPECT_FALSE(s.takes(Bytes(s.bytes.begin(), s.bytes.begin() + n))) << s.name << " cut at " << n;
        Bytes longer = s.bytes;
        longer.push_back(0);
        // A decoder must use up its input exactly; leftover bytes refuse the record even when all
        // before them is valid.
        EXPECT_FALSE(s.takes(longer)) << s.name << " with a trailing byte";
    }
}

// Hand-made bad records and the reason each is refused with.
TEST(AvatarRecords, RefusedInputs) {
    // The ids that open a ChangeAvatar record, nwId 1001 and humanoidId 0. What follows them is
    // the text's length and bytes, so a tail alone describes each bad text.
    const Bytes header{0xE9, 3, 0, 0, 0, 0, 0, 0, 0};
    auto change = [&](Bytes tail) {
        Bytes b = header;
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    };
    auto pose = [&](std::function<void(Bytes&)> edit) {
        // A default pose has all its parts absent, which gives fixed offsets: time at 9, position
        // at 13, rotation at 25, the parameter count at 37 to 40, and parameters or parts from 41.
        Bytes b = HumanoidPose().Serialize();
        edit(b);
        return b;
    };
    auto f32 = [](float v) {
        ByteWriter w;
        w.WriteF32(v);
        return w.bytes;
    };
    struct Case {
        const char* what;
        Bytes bytes;
        bool isPose;
        // Compared word for word, so a record refused for some other reason than the intended one
        // fails the test.
        const char* reason;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Lengths are LEB128: 81 02 is 1 + 2 * 128 = 257, one over the limit, and FF FF FF FF 0F is
    // the largest 32-bit value. The size limit is reported before the missing bytes, so a huge
    // length is refused as too long, not as an early end.
    const Case cases[] = {
        {"six-byte length", change({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}), false, "a text length is malformed"},
        {"length 257", change({0x81, 0x02}), false, "a text is longer than 256 bytes"},
        {"length 4 GiB", change({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}), false, "a text is longer than 256 bytes"},
        {"length past the end", change({5, 'a', 'b'}), false, "it ends early"},
        {"bad UTF-8", change({2, 0xC3, 0x28}), false, "a text is not plain UTF-8"},
        {"control character", change({3, 'a', 0x1B, 'b'}), false, "a text is not plain UTF-8"},
        {"trailing byte", change({1, 'a', 0}), false, "it has 1 bytes too many"},
        {"count -1", pose([](Bytes& b) { b[37] = b[38] = b[39] = b[40] = 0xFF; }), true,
         "the animator parameter count -1 is negative"},
        {"count 65", pose([](Bytes& b) { b[37] = 65; }), true, "the animator parameter count 65 is over 64"},
        {"parameter type 2", pose([](Bytes& b) {
             b[37] = 1;
             // The parameter goes in directly after the count, ahead of the parts, so the type
             // byte is the first thing wrong with the record.
             b.insert(b.begin() + 41, {2, 0, 0, 0, 0});
         }),
         true, "an animator parameter has the unknown type 2"},
        {"NaN time", pose([&](Bytes& b) {
             auto v = f32(nan);
             std::copy(v.begin(), v.end(), b.begin() + 9);
         }),
         true, "a number is not finite"},
        {"infinite position", pose([&](Bytes& b) {
             auto v = f32(-inf);
             // Offset 17 is the y of the position, which starts at 13.
             std::copy(v.begin(), v.end(), b.begin() + 17);
         }),
         true, "a number is not finite"},
        {"NaN curl", pose([&](Bytes& b) {
             // Built from a present hand, since the curls of an absent one are not in the bytes at
             // all. Serialize writes the NaN as it is; the refusal comes from the decoder.
             HumanoidPose p;
             p.leftHand = FullHand(12);
             p.leftHand.ringCurl = nan;
             b = p.Serialize();
         }),
         true, "a number is not finite"},
    };
    for (const auto& c : cases) {
        std::string reason;
        bool taken = c.isPose ? Decode<HumanoidPose>(c.bytes, &reason).has_value()
                              : Decode<ChangeAvatar>(c.bytes, &reason).has_value();
        EXPECT_FALSE(taken) << c.what;
        EXPECT_EQ(reason, c.reason) << c.what;
    }
}

TEST(AvatarRecords, EveryRecordFitsOneCallArgument) {
    InstantiateHumanoid m = SampleInstantiate();
    // The worst case for size: fourteen texts at the limit. With 256 bytes and a two-byte length
    // each, they come to 3612 bytes before the ids and flags. A text field added to the record
    // belongs in this list too.
    for (std::string* t : {&m.name, &m.avatarPrefabName, &m.nameTag, &m.companyNameTag, &m.gender, &m.skinColor,
                           &m.shirtColor, &m.pantsColor, &m.shoesColor, &m.femaleEyeColor, &m.femaleHairStyle,
                           &m.femaleSkinColor, &m.femaleShoeColor, &m.femaleOutfit})
        *t = std::string(kMaxTextBytes, 'x');
    const Bytes b = m.Serialize();
    EXPECT_LE(b.size(), kMaxRecordBytes);
    EXPECT_TRUE(Decode<InstantiateHumanoid>(b));
    HumanoidPose pose = FullPose();
    // The largest count the decoder accepts; one more is refused.
    pose.animatorParameters.parameters.assign(kMaxAnimatorParameters, {});
    EXPECT_LE(pose.Serialize().size(), kMaxRecordBytes);
    EXPECT_TRUE(Decode<HumanoidPose>(pose.Serialize()));
}

// Mutations of valid records with a fixed seed: no decoder crashes, and any
// record a decoder takes encodes back to bytes that decode to the same record.
template <class T>
void CheckRoundTrip(const Bytes& b) {
    auto m = Decode<T>(b);
    // Being refused is a fine outcome for mutated bytes; only accepted ones have more to prove.
    if (!m) return;
    auto again = Decode<T>(m->Serialize());
    ASSERT_TRUE(again);
    // Compares records and not bytes, so the test does not demand that the accepted input was
    // encoded the way Serialize would do it.
    EXPECT_TRUE(*again == *m);
}

TEST(AvatarRecords, MutatedRecordsNeverCrashAndRoundTrip) {
    HumanoidPose pose = FullPose();
    pose.animatorParameters.parameters = {{HumanoidAnimatorParameters::ParameterType::Float, false, 1.5f, 0},
                                          {HumanoidAnimatorParameters::ParameterType::Bool, true, 0, 0}};
    const std::vector<Bytes> seeds = {SampleInstantiate().Serialize(), pose.Serialize(),
                                      SampleGrab().Serialize(),        LetGo().Serialize(),
                                      ChangeAvatar().Serialize(),      DestroyHumanoid().Serialize(),
                                      SyncTrackingSpace().Serialize()};
    // The fixed seed makes a failing run repeat.
    std::mt19937 rng(20261229);
    for (int i = 0; i < 4000; ++i) {
        Bytes b = seeds[i % seeds.size()];
        // One to four edits, few enough that many inputs stay close to a valid record and get past
        // the first checks.
        const int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            switch (rng() % 4) {
            case 0:
                // The empty check keeps the modulo from dividing by zero.
                if (!b.empty()) b[rng() % b.size()] = static_cast<uint8_t>(rng());
                break;
            case 1:
                // Flips a single bit, a smaller change than the random byte above.
                if (!b.empty()) b[rng() % b.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
                break;
            case 2:
                // The extra one in the modulo allows inserting after the last byte.
                b.insert(b.begin() + static_cast<long>(rng() % (b.size() + 1)), static_cast<uint8_t>(rng()));
                break;
            case 3:
                if (!b.empty()) b.erase(b.begin() + static_cast<long>(rng() % b.size()));
                break;
            }
        }
        // Every decoder gets the bytes, not just the one whose record they came from, since a
        // receiver's input may resemble any kind.
        CheckRoundTrip<InstantiateHumanoid>(b);
        CheckRoundTrip<DestroyHumanoid>(b);
        CheckRoundTrip<HumanoidPose>(b);
        CheckRoundTrip<Grab>(b);
        CheckRoundTrip<LetGo>(b);
        CheckRoundTrip<ChangeAvatar>(b);
        CheckRoundTrip<SyncTrackingSpace>(b);
    }
}
