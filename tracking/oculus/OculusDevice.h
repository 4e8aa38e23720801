#pragma once
// The one caller of the headset vendor's runtime library: polls it once per
// frame into a table of ten node states, answers pose, presence and
// confidence queries from that table, and passes controller, hand-tracking,
// vibration and recentring calls through. Start resolves every entry point
// the runtime's version needs; a missing library or entry point is logged by
// name and leaves the device Unavailable, with no call made. The table and
// the resolved entry points are per-world state.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "avatar/tracking_data/Bone.h"
#include "avatar/tracking_data/Rotation.h"
#include "avatar/tracking_data/Sensor.h"
#include "avatar/tracking_data/Vector.h"
#include "engine/xr/HeadsetPlugin.h"

namespace engine {
class Transform;
}
namespace Kardel::Humanoid {
class HandTarget;
}

namespace Kardel::Humanoid::Tracking {

class OculusDevice {
public:
    static constexpr const char* name = "Oculus";
    static constexpr const char* pluginName = engine::headset::kLibraryName;

    struct Version {
        int major = 0, minor = 0, build = 0;
        auto operator<=>(const Version&) const = default;
        std::string ToString() const;
        // The part before the first "-" as major.minor[.build]; 0.0.0 (logged)
        // for a null or unreadable text.
        static Version Parse(const char* text);
    };
    static constexpr Version version_1_16_0{1, 16, 0};
    static constexpr Version version_1_44_0{1, 44, 0};

    enum class Node : int32_t {
        None = -1,
        EyeLeft = 0,
        EyeRight = 1,
        EyeCenter = 2,
        HandLeft = 3,
        HandRight = 4,
        TrackerZero = 5,
        TrackerOne = 6,
        TrackerTwo = 7,
        TrackerThree = 8,
        Head = 9,
        Count = 10
    };
    enum Controller : uint32_t {
        None = 0,
        LTouch = 1,
        RTouch = 2,
        Touch = 3,
        Remote = 4,
        Gamepad = 16,
        LTrackedRemote = 0x01000000,
        RTrackedRemote = 0x02000000,
        Touchpad = 0x08000000,
        Active = 0x80000000,
        All = 0xFFFFFFFF
    };
    enum class Step : int32_t { Render = -1, Physics = 0 };
    enum class RecenterFlags : uint32_t { Default = 0, Controllers = 0x40000000, IgnoreAll = 0x80000000 };
    enum class Hand : int32_t { None = -1, HandLeft = 0, HandRight = 1 };
    enum class SkeletonType : int32_t { None = -1, HandLeft = 0, HandRight = 1 };
    enum HandStatus : int32_t { HandTracked = 1, InputStateValid = 2, SystemGestureInProgress = 64 };
    enum class TrackingConfidence : int32_t { Low = 0, High = 0x3F800000 };
    enum class BoneId : int32_t {
        Invalid = -1,
        Hand_Start = 0,
        Hand_WristRoot = 0,
        Hand_ForearmStub = 1,
        Hand_Thumb0 = 2,
        Hand_Thumb1 = 3,
        Hand_Thumb2 = 4,
        Hand_Thumb3 = 5,
        Hand_Index1 = 6,
        Hand_Index2 = 7,
        Hand_Index3 = 8,
        Hand_Middle1 = 9,
        Hand_Middle2 = 10,
        Hand_Middle3 = 11,
        Hand_Ring1 = 12,
        Hand_Ring2 = 13,
        Hand_Ring3 = 14,
        Hand_Pinky0 = 15,
        Hand_Pinky1 = 16,
        Hand_Pinky2 = 17,
        Hand_Pinky3 = 18,
        Hand_MaxSkinnable = 19,
        Hand_ThumbTip = 19,
        Hand_IndexTip = 20,
        Hand_MiddleTip = 21,
        Hand_RingTip = 22,
        Hand_PinkyTip = 23,
        Hand_End = 24,
        Max = 24
    };
    static constexpr int kMaxBones = 24;

    using ControllerState4 = engine::headset::ControllerState4;
    using Skeleton = engine::headset::Skeleton;
    using HandStateInternal = engine::headset::HandStateInternal;
    using Posef = engine::headset::Posef;
    using Quatf = engine::headset::Quatf;
    using Vector3f = engine::headset::Vector3f;

    // The in-memory copy of a hand state handed to callers.
    struct HandState {
        int32_t Status = 0;
        Posef RootPose{};
        std::vector<Quatf> BoneRotations;
        int32_t Pinches = 0;
        std::vector<float> PinchStrength;
        Posef PointerPose{};
        float HandScale = 0.0f;
        int32_t HandConfidence = 0;
        std::vector<int32_t> FingerConfidences;
        double RequestedTimeStamp = 0.0, SampleTimeStamp = 0.0;
    };

    // The library the entry points come from; a setting so that other builds
    // of the runtime can be loaded by name. Takes effect at the next Start.
    static const std::string& libraryName();
    static void SetLibraryName(std::string name);

    static void Start();
    static void Update();
    // Whether Start found the library and every entry point its version needs.
    static bool available();
    static const Version& version();
    static Version ReadVersion();
    static Tracker::Status status();

    static Vector GetPosition(Sensor::ID sensorID);
    static Rotation GetRotation(Sensor::ID sensorID);
    static bool IsPresent(Sensor::ID sensorID);
    static float GetPositionalConfidence(Sensor::ID sensorID);
    static float GetRotationalConfidence(Sensor::ID sensorID);
    // The stored state of that entry; null before Start.
    static const Sensor::State* GetState(Sensor::ID sensorID);

    static float eyeHeight();
    static bool userPresent();
    static void SetPositionalTracking(bool enabled);
    static bool GetAppShouldRecenter();
    static void RecenterTrackingOrigin(RecenterFlags flags);

    static ControllerState4 GetControllerState(uint32_t controllerMask);
    static float GetHorizontalStick(const ControllerState4& state, bool isLeft);
    static float GetVerticalStick(const ControllerState4& state, bool isLeft);
    static float GetHorizontalTouch(const ControllerState4& state, bool isLeft);
    static float GetVerticalTouch(const ControllerState4& state, bool isLeft);
    static bool GetStickPress(const ControllerState4& state);
    static bool GetStickTouch(const ControllerState4& state);
    static bool GetButton1Press(const ControllerState4& state);
    static bool GetButton1Touch(const ControllerState4& state);
    static bool GetButton2Press(const ControllerState4& state);
    static bool GetButton2Touch(const ControllerState4& state);
    static bool GetButton2Near(const ControllerState4& state);
    static bool GetButtonOptionPress(const ControllerState4& state);
    static bool GetThumbRest(const ControllerState4& state);
    static float GetTrigger1(const ControllerState4& state, bool isLeft);
    static float GetTrigger2(const ControllerState4& state, bool isLeft);
    // From a three-degrees-of-freedom remote; only LeftHand and RightHand.
    static void GetControllerInput(Sensor::ID sensorID, ControllerButtons& buttons);
    static void Vibrate(Sensor::ID sensorID, float length, float strength);

    static bool GetSkeleton(bool isLeft, Skeleton& skeleton);
    static bool GetSkeleton(SkeletonType type, Skeleton& skeleton);
    static bool GetHandState(Step step, Hand hand, HandState& state);
    // What the runtime reports of the wearer (from 1.44.0): hands tracked
    // instead of controllers, and the headset model; none when it does not say.
    static std::optional<bool> HandTrackingEnabled();
    static std::optional<engine::headset::SystemHeadset> ReportedHeadset();

    static BoneId GetBoneId(Finger finger, FingerBone fingerBone);
    static engine::Transform* GetHandBoneTarget(HandTarget* handTarget, BoneId boneId);

    // Into the system's left-handed frame.
    static Vector ToVector(const Vector3f& v) { return Vector(v.x, v.y, -v.z); }
    static Rotation ToRotation(const Quatf& q) { return Rotation(-q.x, -q.y, q.z, q.w); }
};

} // namespace Kardel::Humanoid::Tracking
