#pragma once
// The records that mirror an avatar on the other peers of a network room, and
// their byte layout: little-endian numbers, texts as an unsigned LEB128 byte
// count followed by UTF-8, rotations as Euler angles in degrees.
//
// Only the math library is used here, so the decoders can be fuzzed alone;
// the constructors from live avatars are defined beside the receive side.
//
// Decoding trusts nothing: every read is checked against what is left, texts
// are at most kMaxTextBytes of UTF-8 without control characters, a pose has
// at most kMaxAnimatorParameters parameters of a known type, every float is
// finite, and a record must end exactly where its last field ends. A record
// that breaks a rule is refused whole, with the reason.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Kardel::Humanoid {

class HumanoidControl;
class HandTarget;
class HumanoidTarget;

namespace HumanoidNetworking {

inline constexpr size_t kMaxTextBytes = 256;
inline constexpr int32_t kMaxAnimatorParameters = 64;
// What one remote call's byte-array argument may carry.
inline constexpr size_t kMaxRecordBytes = 4096;

// Why a record was refused; empty when it was taken.
struct DecodeResult {
    std::string reason;
    bool ok() const { return reason.empty(); }
    explicit operator bool() const { return ok(); }
};

// Appends fields to a fresh buffer.
class ByteWriter {
public:
    void WriteU64(uint64_t v);
    void WriteI32(int32_t v);
    void WriteU8(uint8_t v) { bytes.push_back(v); }
    void WriteI8(int8_t v) { bytes.push_back(static_cast<uint8_t>(v)); }
    void WriteBool(bool v) { bytes.push_back(v ? 1 : 0); }
    void WriteF32(float v);
    void WriteText(std::string_view text);

    std::vector<uint8_t> bytes;
};

// Reads fields from bytes it does not own. The first failed read records its
// reason; every later read fails too, so a decoder may read on and check once.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}

    bool ReadU64(uint64_t& v);
    bool ReadI32(int32_t& v);
    bool ReadU8(uint8_t& v);
    bool ReadI8(int8_t& v);
    // Any non-zero byte is true.
    bool ReadBool(bool& v);
    // Refuses NaN and infinities.
    bool ReadF32(float& v);
    bool ReadText(std::string& text);
    // Fails unless every byte has been read.
    bool End();
    bool Fail(std::string reason);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    size_t remaining() const { return data_.size() - pos_; }

private:
    std::span<const uint8_t> data_;
    size_t pos_ = 0;
    std::string error_;
};

// True for UTF-8 that is well formed (no overlong forms, surrogates or code
// points above U+10FFFF) and holds no control character (C0, DEL, C1).
bool IsPlainUtf8(std::string_view text);
// The text cut to at most maxBytes at a character boundary.
std::string CutText(std::string_view text, size_t maxBytes = kMaxTextBytes);

// Confidence 0..1 to a byte: c · 255 rounded to the nearest integer, ties to
// even. Outside 0..1 it saturates; NaN gives 0.
uint8_t ConfidenceToByte(float confidence);
float ByteToConfidence(uint8_t b);

struct Vector3S {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vector3S() = default;
    Vector3S(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    explicit Vector3S(const engine::Vector3& v) : x(v.x), y(v.y), z(v.z) {}
    // The rotation's Euler angles in degrees, each in [0, 360).
    explicit Vector3S(const engine::Quaternion& q);

    engine::Vector3 vector3() const { return {x, y, z}; }
    engine::Quaternion quaternion() const { return engine::Quaternion::Euler(x, y, z); }

    void Write(ByteWriter& w) const;
    static Vector3S Read(ByteReader& r);
    bool operator==(const Vector3S&) const = default;
};

class IMessage {
public:
    virtual ~IMessage() = default;
    virtual std::vector<uint8_t> Serialize() const { return {}; }
    virtual DecodeResult Deserialize(std::span<const uint8_t> bytes) {
        (void)bytes;
        return {};
    }
    bool operator==(const IMessage&) const = default;
};

// A message of type T decoded from bytes, or nothing with the reason.
template <class T>
std::optional<T> Decode(std::span<const uint8_t> bytes, std::string* reason = nullptr) {
    T message;
    DecodeResult result = message.Deserialize(bytes);
    if (!result) {
        if (reason) *reason = result.reason;
        return std::nullopt;
    }
    return message;
}

class InstantiateHumanoid : public IMessage {
public:
    InstantiateHumanoid() = default;
    // Names from the avatar; appearance from the local attendee's profile.
    explicit InstantiateHumanoid(const HumanoidControl& humanoid);
    explicit InstantiateHumanoid(std::span<const uint8_t> bytes) { (void)Deserialize(bytes); }

    std::vector<uint8_t> Serialize() const override;
    DecodeResult Deserialize(std::span<const uint8_t> bytes) override;
    bool operator==(const InstantiateHumanoid&) const = default;

    uint64_t nwId = 0;
    uint8_t humanoidId = 0;
    std::string name;
    std::string avatarPrefabName;
    bool physics = false;
    std::string nameTag;
    std::string companyNameTag;
    std::string gender;
    std::string skinColor;
    std::string shirtColor;
    std::string pantsColor;
    std::string shoesColor;
    std::string femaleEyeColor;
    std::string femaleHairStyle;
    std::string femaleSkinColor;
    std::string femaleShoeColor;
    std::string femaleOutfit;
};

class DestroyHumanoid : public IMessage {
public:
    DestroyHumanoid() = default;
    explicit DestroyHumanoid(const HumanoidControl& humanoid);
    explicit DestroyHumanoid(std::span<const uint8_t> bytes) { (void)Deserialize(bytes); }

    std::vector<uint8_t> Serialize() const override;
    DecodeResult Deserialize(std::span<const uint8_t> bytes) override;
    bool operator==(const DestroyHumanoid&) const = default;

    uint64_t nwId = 0;
    uint8_t humanoidId = 0;
};

// One body target's pose: bone 0 is an absent part, the single byte 0.
class HumanoidTargetPose {
public:
    HumanoidTargetPose() = default;
    // From one of the avatar's six body targets, in the avatar root's space.
    HumanoidTargetPose(const HumanoidControl& humanoid, HumanoidTarget* target);
    virtual ~HumanoidTargetPose() = default;
    HumanoidTargetPose(const HumanoidTargetPose&) = default;
    HumanoidTargetPose& operator=(const HumanoidTargetPose&) = default;

    virtual void Write(ByteWriter& w) const;
    static HumanoidTargetPose Read(ByteReader& r);
    bool operator==(const HumanoidTargetPose&) const = default;

    float positionConfidence() const { return ByteToConfidence(positionConfidenceByte); }
    float rotationConfidence() const { return ByteToConfidence(rotationConfidenceByte); }

    int8_t boneId = 0;
    Vector3S localPosition;
    uint8_t positionConfidenceByte = 0;
    Vector3S rotation;
    uint8_t rotationConfidenceByte = 0;

protected:
    void ReadRest(ByteReader& r);
};

// A hand's pose: the target part and five finger curls. The swings are held
// but never sent: a decoded hand has them 0 and syncSwing false.
class HumanoidHandPose : public HumanoidTargetPose {
public:
    HumanoidHandPose() = default;
    HumanoidHandPose(const HumanoidControl& humanoid, HandTarget* handTarget);

    void Write(ByteWriter& w) const override;
    static HumanoidHandPose Read(ByteReader& r);
    bool operator==(const HumanoidHandPose&) const = default;

    float thumbCurl = 0.0f;
    float indexCurl = 0.0f;
    float middleCurl = 0.0f;
    float ringCurl = 0.0f;
    float littleCurl = 0.0f;
    bool syncSwing = false;
    float thumbSwing = 0.0f;
    float indexSwing = 0.0f;
    float middleSwing = 0.0f;
    float ringSwing = 0.0f;
    float littleSwing = 0.0f;
};

class HumanoidAnimatorParameters {
public:
    // Float 1, Int 3, Bool 4, Trigger 9: the targets rig's parameter types.
    enum class ParameterType : uint8_t { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
    struct AnimatorParameter {
        ParameterType type = ParameterType::Float;
        bool boolValue = false;
        float floatValue = 0.0f;
        int32_t intValue = 0;
        bool operator==(const AnimatorParameter&) const = default;
    };

    HumanoidAnimatorParameters() = default;
    // The targets rig's controller parameters in their order; none without a controller.
    explicit HumanoidAnimatorParameters(const HumanoidControl& humanoid);
    virtual ~HumanoidAnimatorParameters() = default;
    HumanoidAnimatorParameters(const HumanoidAnimatorParameters&) = default;
    HumanoidAnimatorParameters& operator=(const HumanoidAnimatorParameters&) = default;

    virtual void Write(ByteWriter& w) const;
    static HumanoidAnimatorParameters Read(ByteReader& r);
    bool operator==(const HumanoidAnimatorParameters&) const = default;

    std::vector<AnimatorParameter> parameters;
};

class HumanoidPose : public IMessage {
public:
    HumanoidPose() = default;
    HumanoidPose(HumanoidControl& humanoid, float poseTime, bool syncFingerSwing = false, bool syncFace = false);
    explicit HumanoidPose(std::span<const uint8_t> bytes) { (void)Deserialize(bytes); }

    std::vector<uint8_t> Serialize() const override;
    DecodeResult Deserialize(std::span<const uint8_t> bytes) override;
    // The part for bone 1, 7, 12, 34, 40 or 62 (by its slot); none for others.
    const HumanoidTargetPose* GetTargetPose(int boneId) const;
    // Equal on the wire: the receiver's time and the face flag are not sent.
    bool operator==(const HumanoidPose& o) const;

    uint64_t nwId = 0;
    uint8_t humanoidId = 0;
    float poseTime = 0.0f;
    float receiveTime = 0.0f;
    Vector3S position;
    Vector3S rotation;
    HumanoidAnimatorParameters animatorParameters;
    HumanoidTargetPose hips;
    HumanoidTargetPose head;
    HumanoidHandPose leftHand;
    HumanoidHandPose rightHand;
    HumanoidTargetPose leftFoot;
    HumanoidTargetPose rightFoot;
    bool syncFace = false;
};

class Grab : public IMessage {
public:
    enum class GrabType : int32_t { HandGrab = 0, Pinch = 1 };

    Grab() = default;
    Grab(HandTarget* handTarget, uint64_t nwIdGrabbedObject, bool rangeCheck, GrabType grabType);
    explicit Grab(std::span<const uint8_t> bytes) { (void)Deserialize(bytes); }

    std::vector<uint8_t> Serialize() const override;
    DecodeResult Deserialize(std::span<const uint8_t> bytes) override;
    bool operator==(const Grab&) const = default;

    uint64_t nwId = 0;
    uint8_t humanoidId = 0;
    bool isLeft = false;
    uint64_t nwId_grabbedObject = 0;
    bool rangeCheck = false;
    int32_t grabType = 0;
};

class LetGo : public IMessage {
public:
    LetGo() = default;
    explicit LetGo(HandTarget* handTarget);
    explicit LetGo(std::span<const uint8_t> bytes) { (void)Deserialize(bytes); }

    std::vector<uint8_t> Serialize() const override;
    DecodeResult Deserialize(std::span<const uint8_t> bytes) override;
    bool operator==(const LetGo&) const = default;

    uint64_t nwId = 0;
    uint8_t humanoidId = 0;
    bool isLeft = false;
};

class ChangeAvatar : public IMessage {
public:
    ChangeAvatar() = default;
    ChangeAvatar(const HumanoidControl& humanoid, std::string_view avatarPrefabName);
    explicit ChangeAvatar(std::span<const uint8_t> bytes) { (void)Deserialize(bytes); }

    std::vector<uint8_t> Serialize() const override;
    DecodeResult Deserialize(std::span<const uint8_t> bytes) override;
    bool operator==(const ChangeAvatar&) const = default;

    uint64_t nwId = 0;
    uint8_t humanoidId = 0;
    std::string avatarPrefabName;
};

// Built but never sent.
class SyncTrackingSpace : public IMessage {
public:
    SyncTrackingSpace() = default;
    SyncTrackingSpace(const HumanoidControl& humanoid, const engine::Vector3& position,
                      const engine::Quaternion& rotation);
    explicit SyncTrackingSpace(std::span<const uint8_t> bytes) { (void)Deserialize(bytes); }

    std::vector<uint8_t> Serialize() const override;
    DecodeResult Deserialize(std::span<const uint8_t> bytes) override;
    bool operator==(const SyncTrackingSpace&) const = default;

    uint64_t nwId = 0;
    uint8_t humanoidId = 0;
    Vector3S position;
    Vector3S rotation;
};

// The avatar's name as announced: without a trailing " (Remote)" when the
// name is at least 10 characters long.
std::string StripRemoteSuffix(std::string_view name);

} // namespace HumanoidNetworking
} // namespace Kardel::Humanoid
