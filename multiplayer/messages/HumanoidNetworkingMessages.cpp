/*
 * Turns avatar messages into byte records and back. Each Serialize pushes its fields through a
 * ByteWriter in a fixed order and the matching Deserialize reads them in that order through a
 * ByteReader, so the two must change together. Nested parts, such as poses and animator
 * parameters, use the writer or reader of the message that holds them. The reader's lasting error
 * lets a decoder run on to End and return one reason. Fields are filled as they are read, so a
 * refused message may hold part of the record.
 */
#include "multiplayer/messages/HumanoidNetworkingMessages.h"

#include <cmath>
#include <cstring>

namespace Kardel::Humanoid::HumanoidNetworking {

namespace {
constexpr std::string_view kRemoteSuffix = " (Remote)";
// LEB128 of a 32-bit count takes at most five bytes.
constexpr int kMaxLengthBytes = 5;
} // namespace

// ---- primitives ----

void ByteWriter::WriteU64(uint64_t v) {
    // Shifting puts the lowest byte first whatever the machine's own byte order is.
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void ByteWriter::WriteI32(int32_t v) {
    // Unsigned, so the shifts work on the plain two's complement bits: -2 goes out as FE FF FF FF.
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void ByteWriter::WriteF32(float v) {
    uint32_t u = 0;
    // Copies the bit pattern without converting the value: 1.0f is 3F800000 and goes out as 00 00
    // 80 3F.
    std::memcpy(&u, &v, sizeof u);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

// Each length byte holds seven bits, lowest first, with the top bit set while more follow: 200
// gives C8 01. An empty text still writes one length byte, 0. ReadText refuses more than
// kMaxTextBytes, and keeping to that is up to the caller.
void ByteWriter::WriteText(std::string_view text) {
    auto n = static_cast<uint32_t>(text.size());
    do {
        uint8_t b = n & 0x7F;
        n >>= 7;
        if (n) b |= 0x80;
        bytes.push_back(b);
    } while (n);
    bytes.insert(bytes.end(), text.begin(), text.end());
}

bool ByteReader::Fail(std::string reason) {
    // Later failures merely follow from the first, so its reason is kept. A reason must not be
    // empty, because ok() tests error_ for emptiness.
    if (error_.empty()) error_ = std::move(reason);
    return false;
}

// On failure v and the read position stay as they were.
bool ByteReader::ReadU64(uint64_t& v) {
    if (!ok()) return false;
    if (remaining() < 8) return Fail("it ends early");
    v = 0;
    // Widened before the shift, since a byte would otherwise be promoted to int, too narrow for
    // shifts of up to 56.
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(data_[pos_ + i]) << (8 * i);
    pos_ += 8;
    return true;
}

bool ByteReader::ReadI32(int32_t& v) {
    if (!ok()) return false;
    if (remaining() < 4) return Fail("it ends early");
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(data_[pos_ + i]) << (8 * i);
    pos_ += 4;
    v = static_cast<int32_t>(u);
    return true;
}

bool ByteReader::ReadU8(uint8_t& v) {
    if (!ok()) return false;
    if (remaining() < 1) return Fail("it ends early");
    v = data_[pos_++];
    return true;
}

bool ByteReader::ReadI8(int8_t& v) {
    uint8_t u = 0;
    if (!ReadU8(u)) return false;
    v = static_cast<int8_t>(u);
    return true;
}

bool ByteReader::ReadBool(bool& v) {
    uint8_t u = 0;
    if (!ReadU8(u)) return false;
    v = u != 0;
    return true;
}

bool ByteReader::ReadF32(float& v) {
    if (!ok()) return false;
    if (remaining() < 4) return Fail("it ends early");
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(data_[pos_ + i]) << (8 * i);
    pos_ += 4;
    std::memcpy(&v, &u, sizeof v);
    // By now v holds the refused value and the position has moved on, so callers must go by the
    // result or the recorded error, not by v.
    if (!std::isfinite(v)) return Fail("a number is not finite");
    return true;
}

bool ByteReader::ReadText(std::string& text) {
    if (!ok()) return false;
    uint64_t n = 0;
    for (int i = 0;; ++i) {
        // Bounds the loop and the shift: five bytes carry up to 35 bits, which is why n has 64.
        if (i == kMaxLengthBytes) return Fail("a text length is malformed");
        uint8_t b = 0;
        if (!ReadU8(b)) return false;
        n |= static_cast<uint64_t>(b & 0x7F) << (7 * i);
        if (!(b & 0x80)) break;
    }
    // Both length checks come before the view is made, and text is assigned only once the bytes
    // have passed as UTF-8, so a failure leaves it unchanged.
    if (n > kMaxTextBytes) return Fail("a text is longer than " + std::to_string(kMaxTextBytes) + " bytes");
    if (remaining() < n) return Fail("it ends early");
    std::string_view view(reinterpret_cast<const char*>(data_.data() + pos_), n);
    if (!IsPlainUtf8(view)) return Fail("a text is not plain UTF-8");
    text.assign(view);
    pos_ += n;
    return true;
}

bool ByteReader::End() {
    if (!ok()) return false;
    if (remaining() != 0) return Fail("it has " + std::to_string(remaining()) + " bytes too many");
    return true;
}

bool IsPlainUtf8(std::string_view text) {
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const auto c = static_cast<uint8_t>(text[i]);
        uint32_t cp = 0;
        int extra = 0;
        // The lead byte gives the sequence length and the top bits. C0 and C1 could only start
        // overlong forms, and F5 upward only code points past U+10FFFF, so they end in the last
        // branch together with stray continuation bytes.
        if (c < 0x80) {
            cp = c;
        } else if (c >= 0xC2 && c <= 0xDF) {
            cp = c & 0x1F;
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            cp = c & 0x0F;
            extra = 2;
        } else if (c >= 0xF0 && c <= 0xF4) {
            cp = c & 0x07;
            extra = 3;
        } else {
            return false;
        }
        // The last continuation byte must lie inside the text: a three-byte lead at i = 0 with n =
        // 2 gives 0 + 2 >= 2 and is refused.
        if (i + static_cast<size_t>(extra) >= n && extra > 0) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<uint8_t>(text[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: C3 A9 starts with 3 and gives 3 · 64 + 41 =
            // 233, U+00E9.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The lead byte has already ruled out two-byte overlong forms, so only longer ones are
        // tested: E0 80 AF gives 2F, below 800, and is refused.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF))) return false;
        if (cp >= 0xD800 && cp <= 0xDFFF) return false;
        // Tabs and line breaks are refused here too.
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return false;
        i += 1 + extra;
    }
    return true;
}

std::string CutText(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    // The text is longer than maxBytes, so text[end] exists and is the first byte dropped. If it
    // continues a character, that whole character goes: 61 C3 A9 cut to 2 bytes leaves 61.
    size_t end = maxBytes;
    // Back to the start of a character.
    while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end));
}

uint8_t ConfidenceToByte(float confidence) {
    // Negated so that NaN, for which the comparison is false, also ends here.
    if (!(confidence > 0.0f)) return 0;
    if (confidence >= 1.0f) return 255;
    const float scaled = confidence * 255.0f;
    // Nearest integer, ties to the even one.
    const float down = std::floor(scaled);
    const float rest = scaled - down;
    int value = static_cast<int>(down);
    // A confidence of 0.5 scales to 127.5; 127 is odd, so the tie goes up to 128.
    if (rest > 0.5f || (rest == 0.5f && (value % 2) == 1)) ++value;
    return static_cast<uint8_t>(value);
}

// Not an exact inverse: 0.5 is sent as 128 and comes back as about 0.502, while 0 and 255 give
// exactly 0 and 1.
float ByteToConfidence(uint8_t b) { return static_cast<float>(b) / 255.0f; }

std::string StripRemoteSuffix(std::string_view name) {
    // The extra 1 keeps a name from becoming empty: a bare suffix is left as it is. One suffix is
    // removed per call, so a doubled one leaves the other.
    if (name.size() >= kRemoteSuffix.size() + 1 && name.ends_with(kRemoteSuffix))
        return std::string(name.substr(0, name.size() - kRemoteSuffix.size()));
    return std::string(name);
}

// ---- Vector3S ----

Vector3S::Vector3S(const engine::Quaternion& q) {
    const engine::Vector3 e = q.eulerAngles();
    x = e.x;
    y = e.y;
    z = e.z;
}

void Vector3S::Write(ByteWriter& w) const {
    w.WriteF32(x);
    w.WriteF32(y);
    w.WriteF32(z);
}

// Components that could not be read stay 0; the caller learns of the failure from r.
Vector3S Vector3S::Read(ByteReader& r) {
    Vector3S v;
    r.ReadF32(v.x);
    r.ReadF32(v.y);
    r.ReadF32(v.z);
    return v;
}

// ---- messages ----

std::vector<uint8_t> InstantiateHumanoid::Serialize() const {
    ByteWriter w;
    w.WriteU64(nwId);
    w.WriteU8(humanoidId);
    w.WriteText(name);
    w.WriteText(avatarPrefabName);
    w.WriteBool(physics);
    // Deserialize repeats this list in the same order. If all fourteen texts have 256 bytes, each
    // with two length bytes, the record takes 10 + 14 · 258 = 3622 bytes, within kMaxRecordBytes.
    for (const std::string* t : {&nameTag, &companyNameTag, &gender, &skinColor, &shirtColor, &pantsColor, &shoesColor,
                                 &femaleEyeColor, &femaleHairStyle, &femaleSkinColor, &femaleShoeColor, &femaleOutfit})
        w.WriteText(*t);
    // The buffer is a member of w, so a plain return would copy it.
    return std::move(w.bytes);
}

DecodeResult InstantiateHumanoid::Deserialize(std::span<const uint8_t> bytes) {
    ByteReader r(bytes);
    r.ReadU64(nwId);
    r.ReadU8(humanoidId);
    r.ReadText(name);
    r.ReadText(avatarPrefabName);
    r.ReadBool(physics);
    for (std::string* t : {&nameTag, &companyNameTag, &gender, &skinColor, &shirtColor, &pantsColor, &shoesColor,
                           &femaleEyeColor, &femaleHairStyle, &femaleSkinColor, &femaleShoeColor, &femaleOutfit})
        r.ReadText(*t);
    r.End();
    return {r.error()};
}

// Nine bytes. Like the other records it carries no mark of its type, so the receiver must know
// from elsewhere which class to decode with.
std::vector<uint8_t> DestroyHumanoid::Serialize() const {
    ByteWriter w;
    w.WriteU64(nwId);
    w.WriteU8(humanoidId);
    return std::move(w.bytes);
}

DecodeResult DestroyHumanoid::Deserialize(std::span<const uint8_t> bytes) {
    ByteReader r(bytes);
    r.ReadU64(nwId);
    r.ReadU8(humanoidId);
    r.End();
    return {r.error()};
}

void HumanoidTargetPose::Write(ByteWriter& w) const {
    w.WriteI8(boneId);
    // Read tests the same condition, which keeps both sides in step: an absent part takes 1 byte,
    // a present one 1 + 12 + 1 + 12 + 1 = 27.
    if (boneId == 0) return;
    localPosition.Write(w);
    w.WriteU8(positionConfidenceByte);
    rotation.Write(w);
    w.WriteU8(rotationConfidenceByte);
}

void HumanoidTargetPose::ReadRest(ByteReader& r) {
    localPosition = Vector3S::Read(r);
    r.ReadU8(positionConfidenceByte);
    rotation = Vector3S::Read(r);
    r.ReadU8(rotationConfidenceByte);
}

HumanoidTargetPose HumanoidTargetPose::Read(ByteReader& r) {
    HumanoidTargetPose part;
    r.ReadI8(part.boneId);
    if (r.ok() && part.boneId != 0) part.ReadRest(r);
    return part;
}

void HumanoidHandPose::Write(ByteWriter& w) const {
    HumanoidTargetPose::Write(w);
    // For an absent hand the base wrote only the bone byte, so no curls may follow. A present hand
    // takes 27 + 5 · 4 = 47 bytes.
    if (boneId == 0) return;
    for (float curl : {thumbCurl, indexCurl, middleCurl, ringCurl, littleCurl}) w.WriteF32(curl);
}

HumanoidHandPose HumanoidHandPose::Read(ByteReader& r) {
    HumanoidHandPose part;
    r.ReadI8(part.boneId);
    if (!r.ok() || part.boneId == 0) return part;
    // The base's Read would return a part without curls, so the two readers share ReadRest
    // instead.
    part.ReadRest(r);
    for (float* curl : {&part.thumbCurl, &part.indexCurl, &part.middleCurl, &part.ringCurl, &part.littleCurl})
        r.ReadF32(*curl);
    return part;
}

// Each parameter is a type byte and the one value that type uses: five bytes for a float or int,
// two for a bool or trigger. Values of the other kinds are not sent and decode as their defaults.
void HumanoidAnimatorParameters::Write(ByteWriter& w) const {
    w.WriteI32(static_cast<int32_t>(parameters.size()));
    for (const auto& p : parameters) {
        w.WriteU8(static_cast<uint8_t>(p.type));
        switch (p.type) {
        case ParameterType::Float:
            w.WriteF32(p.floatValue);
            break;
        case ParameterType::Int:
            w.WriteI32(p.intValue);
            break;
        case ParameterType::Bool:
        case ParameterType::Trigger:
            w.WriteBool(p.boolValue);
            break;
        }
    }
}

HumanoidAnimatorParameters HumanoidAnimatorParameters::Read(ByteReader& r) {
    HumanoidAnimatorParameters out;
    int32_t count = 0;
    if (!r.ReadI32(count)) return out;
    if (count < 0) {
        r.Fail("the animator parameter count " + std::to_string(count) + " is negative");
        return out;
    }
    // Checked before reserve, so that a count in the record cannot ask for a huge allocation.
    if (count > kMaxAnimatorParameters) {
        r.Fail("the animator parameter count " + std::to_string(count) + " is over " +
               std::to_string(kMaxAnimatorParameters));
        return out;
    }
    out.parameters.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count && r.ok(); ++i) {
        uint8_t type = 0;
        if (!r.ReadU8(type)) break;
        AnimatorParameter p;
        switch (type) {
        case 1:
            p.type = ParameterType::Float;
            r.ReadF32(p.floatValue);
            break;
        case 3:
            p.type = ParameterType::Int;
            r.ReadI32(p.intValue);
            break;
        case 4:
        case 9:
            // Bool and Trigger share one layout, and the case labels limit the cast to those two
            // values.
            p.type = static_cast<ParameterType>(type);
            r.ReadBool(p.boolValue);
            break;
        default:
            // The length of an unknown type's value is unknown too, so nothing after it could be
            // read.
            r.Fail("an animator parameter has the unknown type " + std::to_string(type));
            return out;
        }
        out.parameters.push_back(p);
    }
    return out;
}

std::vector<uint8_t> HumanoidPose::Serialize() const {
    ByteWriter w;
    // With all six parts and no animator parameters a pose takes 41 + 4 · 27 + 2 · 47 = 243 bytes,
    // so the buffer need not grow; each parameter adds at most 5.
    w.bytes.reserve(256);
    w.WriteU64(nwId);
    w.WriteU8(humanoidId);
    w.WriteF32(poseTime);
    position.Write(w);
    rotation.Write(w);
    animatorParameters.Write(w);
    hips.Write(w);
    head.Write(w);
    leftHand.Write(w);
    rightHand.Write(w);
    leftFoot.Write(w);
    rightFoot.Write(w);
    return std::move(w.bytes);
}

DecodeResult HumanoidPose::Deserialize(std::span<const uint8_t> bytes) {
    ByteReader r(bytes);
    r.ReadU64(nwId);
    r.ReadU8(humanoidId);
    r.ReadF32(poseTime);
    position = Vector3S::Read(r);
    rotation = Vector3S::Read(r);
    animatorParameters = HumanoidAnimatorParameters::Read(r);
    hips = HumanoidTargetPose::Read(r);
    head = HumanoidTargetPose::Read(r);
    leftHand = HumanoidHandPose::Read(r);
    rightHand = HumanoidHandPose::Read(r);
    leftFoot = HumanoidTargetPose::Read(r);
    rightFoot = HumanoidTargetPose::Read(r);
    r.End();
    return {r.error()};
}

// Picks by slot and does not look at the part's own boneId, so a part that is absent still comes
// back non-null with boneId 0. The pointer leads into this pose and is valid only as long as it
// lives.
const HumanoidTargetPose* HumanoidPose::GetTargetPose(int boneId) const {
    switch (boneId) {
    case 1:
        return &hips;
    case 7:
        return &head;
    case 12:
        return &leftHand;
    case 34:
        return &leftFoot;
    case 40:
        return &rightHand;
    case 62:
        return &rightFoot;
    default:
        return nullptr;
    }
}

// Floats are compared exactly, without tolerance. A field added to Serialize belongs here as well.
bool HumanoidPose::operator==(const HumanoidPose& o) const {
    return nwId == o.nwId && humanoidId == o.humanoidId && poseTime == o.poseTime && position == o.position &&
           rotation == o.rotation && animatorParameters == o.animatorParameters && hips == o.hips && head == o.head &&
           leftHand == o.leftHand && rightHand == o.rightHand && leftFoot == o.leftFoot && rightFoot == o.rightFoot;
}

// A fixed 23 bytes, with grabType as a plain 32-bit number.
std::vector<uint8_t> Grab::Serialize() const {
    ByteWriter w;
    w.WriteU64(nwId);
    w.WriteU8(humanoidId);
    w.WriteBool(isLeft);
    w.WriteU64(nwId_grabbedObject);
    w.WriteBool(rangeCheck);
    w.WriteI32(grabType);
    return std::move(w.bytes);
}

DecodeResult Grab::Deserialize(std::span<const uint8_t> bytes) {
    ByteReader r(bytes);
    r.ReadU64(nwId);
    r.ReadU8(humanoidId);
    r.ReadBool(isLeft);
    r.ReadU64(nwId_grabbedObject);
    r.ReadBool(rangeCheck);
    r.ReadI32(grabType);
    r.End();
    return {r.error()};
}

// Ten bytes: unlike Grab it names no object, only the hand.
std::vector<uint8_t> LetGo::Serialize() const {
    ByteWriter w;
    w.WriteU64(nwId);
    w.WriteU8(humanoidId);
    w.WriteBool(isLeft);
    return std::move(w.bytes);
}

DecodeResult LetGo::Deserialize(std::span<const uint8_t> bytes) {
    ByteReader r(bytes);
    r.ReadU64(nwId);
    r.ReadU8(humanoidId);
    r.ReadBool(isLeft);
    r.End();
    return {r.error()};
}

std::vector<uint8_t> ChangeAvatar::Serialize() const {
    ByteWriter w;
    w.WriteU64(nwId);
    w.WriteU8(humanoidId);
    w.WriteText(avatarPrefabName);
    return std::move(w.bytes);
}

DecodeResult ChangeAvatar::Deserialize(std::span<const uint8_t> bytes) {
    ByteReader r(bytes);
    r.ReadU64(nwId);
    r.ReadU8(humanoidId);
    r.ReadText(avatarPrefabName);
    // The text comes last but still has its own length, so End can detect surplus bytes after it.
    r.End();
    return {r.error()};
}

std::vector<uint8_t> SyncTrackingSpace::Serialize() const {
    ByteWriter w;
    w.WriteU64(nwId);
    w.WriteU8(humanoidId);
    // Two vectors of 12 bytes after the 9 bytes of ids make a fixed 33.
    position.Write(w);
    rotation.Write(w);
    return std::move(w.bytes);
}

DecodeResult SyncTrackingSpace::Deserialize(std::span<const uint8_t> bytes) {
    ByteReader r(bytes);
    r.ReadU64(nwId);
    r.ReadU8(humanoidId);
    position = Vector3S::Read(r);
    rotation = Vector3S::Read(r);
    r.End();
    return {r.error()};
}

} // namespace Kardel::Humanoid::HumanoidNetworking
