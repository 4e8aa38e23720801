/*
 * Only declarations live here: constants, plain records and function types that both sides of the
 * library's interface must agree on byte for byte. The small records are built into the larger
 * ones, a Posef into node, bone and hand records alike, so a change to one moves the fields behind
 * it everywhere. The assertions after the records stop the build when that happens.
 * HeadsetScript.cpp fills these same records from a script for the simulated runtime.
 */
#pragma once
// The records and entry points of the headset vendor's runtime library
// "OVRPlugin", as exchanged across its C interface (little-endian, natural C
// alignment; the static_asserts pin sizes and offsets). Poses are in the
// runtime's right-handed frame; callers convert.
#include <cstddef>
#include <cstdint>

namespace engine::headset {

using Bool = std::int32_t; // only True (1) counts as true
inline constexpr Bool False = 0;
inline constexpr Bool True = 1;
using Result = std::int32_t;
inline constexpr Result Success = 0;
inline constexpr Result Failure = -1000;
inline constexpr Result InsufficientSize = -1007;

inline constexpr int kStepRender = -1;

// NodeCount is the number of nodes and not a node itself. NodeNumbers and EngineNode in
// HeadsetScript.cpp repeat these values as plain numbers, so the two must change together.
enum Node : int {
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
    NodeCount = 10
};

inline constexpr std::uint32_t kIgnoreAllRecenter = 0x80000000u;
// The headset model the runtime reports (from 1.44.0).
enum SystemHeadset : int { HeadsetUnknown = 0, HeadsetGearVR = 1, HeadsetGo = 2, HeadsetQuest = 3 };

struct Vector2f {
    float x, y;
};
struct Vector3f {
    float x, y, z;
};
// The real part w comes last, so no rotation is {0, 0, 0, 1}.
struct Quatf {
    float x, y, z, w;
};
struct Posef {
    Quatf Orientation;
    Vector3f Position;
};
// The pose and four vectors take 28 + 4 * 12 = 76 bytes; Time needs 8-byte alignment, so four
// bytes of padding put it at 80.
struct PoseStatef {
    Posef Pose;
    Vector3f Velocity;
    Vector3f Acceleration;
    Vector3f AngularVelocity;
    Vector3f AngularAcceleration;
    double Time;
};
struct ControllerState2 {
    std::uint32_t ConnectedControllers, Buttons, Touches, NearTouches;
    float LIndexTrigger, RIndexTrigger, LHandTrigger, RHandTrigger;
    Vector2f LThumbstick, RThumbstick, LTouchpad, RTouchpad;
};
// The older record comes first and whole, followed by 4 + 28 bytes: 64 + 32 = 96.
struct ControllerState4 {
    ControllerState2 State;
    std::uint8_t LBatteryPercentRemaining, RBatteryPercentRemaining, LRecenterCount, RRecenterCount;
    std::uint8_t Reserved[28];
};
// Two bytes of padding follow ParentBoneIndex, which puts Pose at 8.
struct Bone {
    std::int32_t Id;
    std::int16_t ParentBoneIndex;
    Posef Pose;
};
struct BoneCapsule {
    std::int16_t BoneIndex;
    Vector3f Points[2];
    float Radius;
};
// The arrays have a fixed size whatever the counts say; NumBones and NumBoneCapsules tell how many
// entries are filled. Bones start at 12 and end at 12 + 24 * 36 = 876, and the capsules add 19 *
// 32 for 1484 in all.
struct Skeleton {
    std::int32_t Type;
    std::uint32_t NumBones, NumBoneCapsules;
    Bone Bones[24];
    BoneCapsule BoneCapsules[19];
};
// FingerConfidences ends at 476 + 20 = 496, already a multiple of 8, so the two doubles follow
// without padding.
struct HandStateInternal {
    std::int32_t Status;
    Posef RootPose;
    Quatf BoneRotations[24];
    std::int32_t Pinches;
    float PinchStrength[5];
    Posef PointerPose;
    float HandScale;
    std::int32_t HandConfidence;
    std::int32_t FingerConfidences[5];
    double RequestedTimeStamp, SampleTimeStamp;
};

// Offsets are checked beside sizes because two swapped fields of equal size would leave the size
// unchanged.
static_assert(sizeof(Posef) == 28 && offsetof(Posef, Position) == 16);
static_assert(sizeof(PoseStatef) == 88 && offsetof(PoseStatef, Velocity) == 28 &&
              offsetof(PoseStatef, AngularAcceleration) == 64 && offsetof(PoseStatef, Time) == 80);
static_assert(sizeof(ControllerState2) == 64 && offsetof(ControllerState2, LThumbstick) == 32 &&
              offsetof(ControllerState2, RTouchpad) == 56);
static_assert(sizeof(ControllerState4) == 96 && offsetof(ControllerState4, LBatteryPercentRemaining) == 64);
static_assert(sizeof(Bone) == 36 && offsetof(Bone, Pose) == 8);
static_assert(sizeof(BoneCapsule) == 32 && offsetof(BoneCapsule, Points) == 4 && offsetof(BoneCapsule, Radius) == 28);
static_assert(sizeof(Skeleton) == 1484 && offsetof(Skeleton, Bones) == 12 && offsetof(Skeleton, BoneCapsules) == 876);
static_assert(sizeof(HandStateInternal) == 512 && offsetof(HandStateInternal, BoneRotations) == 32 &&
              offsetof(HandStateInternal, Pinches) == 416 && offsetof(HandStateInternal, PointerPose) == 440 &&
              offsetof(HandStateInternal, HandScale) == 468 && offsetof(HandStateInternal, FingerConfidences) == 476 &&
              offsetof(HandStateInternal, RequestedTimeStamp) == 496 &&
              offsetof(HandStateInternal, SampleTimeStamp) == 504);

// Entry point signatures, resolved by these names from the library.
using GetVersionFn = const char*();
using GetNodePresentFn = Bool(int node);
using GetNodeOrientationTrackedFn = Bool(int node);
using GetNodePositionTrackedFn = Bool(int node);
using GetNodePoseStateFn = PoseStatef(int step, int node);
using GetUserEyeHeightFn = float();
using GetUserPresentFn = Bool();
using SetTrackingPositionEnabledFn = Bool(Bool value);
using GetControllerState2Fn = ControllerState2(std::uint32_t controllerMask);
using GetControllerState4Fn = Result(std::uint32_t controllerMask, ControllerState4* state);
using SetControllerVibrationFn = Bool(std::uint32_t controllerMask, float frequency, float amplitude);
using GetAppShouldRecenterFn = Bool();
using RecenterTrackingOriginFn = Bool(std::uint32_t flags);
using GetSkeletonFn = Result(int skeletonType, Skeleton* skeleton);
using GetHandStateFn = Result(int step, int hand, HandStateInternal* state);
using GetHandTrackingEnabledFn = Result(Bool* enabled);
using GetSystemHeadsetTypeFn = int();

inline constexpr const char* kLibraryName = "OVRPlugin";

} // namespace engine::headset
