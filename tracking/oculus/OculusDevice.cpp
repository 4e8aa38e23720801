/*
 * Connects the avatar's sensors to the headset runtime through function pointers looked up at run
 * time. Start clears the state, loads the library, reads its version, resolves the entry points
 * that version calls for, and only then sets available and polls once. Update copies node poses
 * into the sensor table, which the pose getters read without calling the runtime. The confidence,
 * controller, hand and vibration calls go to the runtime directly, each guarded by available
 * because the pointers may be null. The version comparisons in ResolveAll and in the callers have
 * to agree, or a null pointer would be called.
 */
#include "tracking/oculus/OculusDevice.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "avatar/targets/HandTarget.h"
#include "engine/core/Debug.h"
#include "engine/core/PerWorld.h"
#include "engine/xr/NativeLibrary.h"

namespace Kardel::Humanoid::Tracking {
namespace h = engine::headset;

namespace {

// Pointers into the loaded library, null until resolved. Start resets the whole struct, so none
// survives from a library loaded earlier.
struct Entries {
    h::GetVersionFn* getVersion = nullptr;
    h::GetNodePresentFn* getNodePresent = nullptr;
    h::GetNodeOrientationTrackedFn* getNodeOrientationTracked = nullptr;
    h::GetNodePositionTrackedFn* getNodePositionTracked = nullptr;
    h::GetNodePoseStateFn* getNodePoseState = nullptr;
    h::GetUserEyeHeightFn* getUserEyeHeight = nullptr;
    h::GetUserPresentFn* getUserPresent = nullptr;
    h::SetTrackingPositionEnabledFn* setTrackingPositionEnabled = nullptr;
    // ResolveAll fills either this or getControllerState4, depending on the version; the other
    // stays null.
    h::GetControllerState2Fn* getControllerState2 = nullptr;
    h::GetControllerState4Fn* getControllerState4 = nullptr;
    h::SetControllerVibrationFn* setControllerVibration = nullptr;
    h::GetAppShouldRecenterFn* getAppShouldRecenter = nullptr;
    h::RecenterTrackingOriginFn* recenterTrackingOrigin = nullptr;
    h::GetSkeletonFn* getSkeleton = nullptr;
    h::GetHandStateFn* getHandState = nullptr;
    // Optional: without them the avatar's own settings stand.
    h::GetHandTrackingEnabledFn* getHandTrackingEnabled = nullptr;
    h::GetSystemHeadsetTypeFn* getSystemHeadsetType = nullptr;
};

struct DeviceState {
    std::string libraryName = OculusDevice::pluginName;
    bool started = false;
    bool available = false;
    OculusDevice::Version version;
    Tracker::Status status = Tracker::Status::Unavailable;
    // Empty until Start has run, which is how Entry tells "not started" from "no data yet".
    std::optional<std::array<Sensor::State, 10>> sensorStates;
    bool loggedBadPose = false;
    // Buffer the runtime writes into; GetHandState copies from it to the caller only after the
    // call succeeds.
    h::HandStateInternal cachedHandState{};
    Entries entries;
};

DeviceState& S() { return engine::PerWorld<DeviceState>(); }

// Indexed by Sensor::ID and holding the runtime's node number: entry 0 is node 9 (Head), entries 1
// and 2 are the hands, 6 to 9 the trackers 5 to 8. The -1 entries have no node and are never
// polled. The order must follow Sensor::ID.
constexpr std::array<int32_t, 10> kNodes = {9, 3, 4, -1, -1, -1, 5, 6, 7, 8};

// Compares with the runtime's own True, so a different non-zero value counts as false.
bool IsTrue(h::Bool b) { return b == h::True; }

template <class Fn>
bool Resolve(engine::NativeLibrary& lib, Fn*& out, const char* entry) {
    out = lib.Resolve<Fn>(entry);
    if (!out) engine::Debug::LogError("oculus: " + lib.name() + " has no entry point " + entry);
    return out != nullptr;
}

// Every entry point the runtime of that version is called through.
bool ResolveAll(engine::NativeLibrary& lib, const OculusDevice::Version& version, Entries& e) {
    // The &= below does not short-circuit, so one Start logs each missing required entry point
    // instead of stopping at the first.
    bool ok = true;
    ok &= Resolve(lib, e.getNodePresent, "ovrp_GetNodePresent");
    ok &= Resolve(lib, e.getNodeOrientationTracked, "ovrp_GetNodeOrientationTracked");
    ok &= Resolve(lib, e.getNodePositionTracked, "ovrp_GetNodePositionTracked");
    ok &= Resolve(lib, e.getNodePoseState, "ovrp_GetNodePoseState");
    ok &= Resolve(lib, e.getUserEyeHeight, "ovrp_GetUserEyeHeight");
    ok &= Resolve(lib, e.getUserPresent, "ovrp_GetUserPresent");
    ok &= Resolve(lib, e.setTrackingPositionEnabled, "ovrp_SetTrackingPositionEnabled");
    // GetControllerState branches on this same comparison; change both together.
    if (version < OculusDevice::version_1_16_0)
        ok &= Resolve(lib, e.getControllerState2, "ovrp_GetControllerState2");
    else
        ok &= Resolve(lib, e.getControllerState4, "ovrp_GetControllerState4");
    ok &= Resolve(lib, e.setControllerVibration, "ovrp_SetControllerVibration");
    ok &= Resolve(lib, e.getAppShouldRecenter, "ovrp_GetAppShouldRecenter");
    ok &= Resolve(lib, e.recenterTrackingOrigin, "ovrp_RecenterTrackingOrigin");
    // Below 1.44.0 these stay null, so GetSkeleton and GetHandState check the version before
    // calling.
    if (version >= OculusDevice::version_1_44_0) {
        ok &= Resolve(lib, e.getSkeleton, "ovrp_GetSkeleton");
        ok &= Resolve(lib, e.getHandState, "ovrp_GetHandState");
        // Looked up without the Resolve helper and left out of ok: a missing one is neither logged
        // nor makes the device unavailable. Callers test the pointer instead.
        e.getHandTrackingEnabled = lib.Resolve<h::GetHandTrackingEnabledFn>("ovrp_GetHandTrackingEnabled");
        e.getSystemHeadsetType = lib.Resolve<h::GetSystemHeadsetTypeFn>("ovrp_GetSystemHeadsetType");
    }
    return ok;
}

// Bounds-checked access to the table. Null before Start or for an ID outside 0 to 9, so callers
// must check the result.
const Sensor::State* Entry(Sensor::ID id) {
    auto& s = S();
    int i = static_cast<int>(id);
    if (!s.sensorStates || i < 0 || i >= 10) return nullptr;
    return &(*s.sensorStates)[static_cast<size_t>(i)];
}

} // namespace

std::string OculusDevice::Version::ToString() const {
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(build);
}

OculusDevice::Version OculusDevice::Version::Parse(const char* text) {
    if (!text) return {};
    std::string_view all(text);
    // Cuts a suffix off: "1.44.0-x" is parsed as "1.44.0". Without a dash, find gives npos and the
    // whole text is kept.
    std::string_view part = all.substr(0, all.find('-'));
    int values[3] = {0, 0, 0};
    int count = 0;
    bool ok = !part.empty();
    while (ok && !part.empty()) {
        size_t dot = part.find('.');
        std::string_view number = part.substr(0, dot);
        // At most three parts, none empty. Nine digits give at most 999999999, which fits an int,
        // so atoi cannot overflow.
        ok = count < 3 && !number.empty() && number.size() <= 9;
        // Plain digits only; a sign or space makes the whole version unreadable.
        for (char c : number) ok = ok && c >= '0' && c <= '9';
        if (ok) values[count++] = std::atoi(std::string(number).c_str());
        if (dot == std::string_view::npos) break;
        part.remove_prefix(dot + 1);
        // Something must follow a dot, so "1.44." is refused instead of passing as "1.44".
        ok = ok && !part.empty();
    }
    // Major and minor are required, the build is not: "1.44" gives 1.44.0 because values starts at
    // zero, while "1" alone is refused.
    if (!ok || count < 2) {
        engine::Debug::LogWarning("oculus: unreadable version \"" + engine::Debug::Printable(all) +
                                  "\", taken as 0.0.0");
        return {};
    }
    return {values[0], values[1], values[2]};
}

const std::string& OculusDevice::libraryName() { return S().libraryName; }
void OculusDevice::SetLibraryName(std::string name) { S().libraryName = std::move(name); }

// Stores the version as well as returning it, and resets it to 0.0.0 when the library or its
// version entry point is missing. An already resolved getVersion is reused, so it is looked up
// again only after Start has cleared the entries.
OculusDevice::Version OculusDevice::ReadVersion() {
    auto& s = S();
    engine::NativeLibrary* lib = engine::NativeLibrary::Open(s.libraryName);
    if (!lib) return s.version = {};
    if (!s.entries.getVersion && !Resolve(lib[0], s.entries.getVersion, "ovrp_GetVersion")) return s.version = {};
    return s.version = Version::Parse(s.entries.getVersion());
}

void OculusDevice::Start() {
    auto& s = S();
    // Everything is reset before the first early return, so a failed restart cannot keep reporting
    // the previous run's status or availability.
    s.status = Tracker::Status::Unavailable;
    s.started = true;
    s.available = false;
    s.entries = {};
    std::array<Sensor::State, 10> states{};
    for (size_t i = 0; i < states.size(); ++i) {
        states[i].sensorID = kNodes[i];
        // Marks a rotation not yet read: it stays all zero until the first finite pose, whereas
        // GetRotation gives identity for an ID with no entry.
        states[i].rotation = Rotation(0, 0, 0, 0);
    }
    s.sensorStates = states;

    engine::NativeLibrary* lib = engine::NativeLibrary::Open(s.libraryName);
    if (!lib) {
        engine::Debug::LogError("oculus: cannot load " + s.libraryName);
        return;
    }
    // Must come before ResolveAll, which chooses entry points by the version stored here.
    ReadVersion();
    engine::Debug::Log("oculus version: " + s.version.ToString());
    // A missing getVersion stops the start, but an unreadable version text does not: it counts as
    // 0.0.0 and the oldest set of entry points is resolved.
    if (!s.entries.getVersion || !ResolveAll(*lib, s.version, s.entries)) return;
    // Set before Update, which returns at once while the device is unavailable.
    s.available = true;
    Update();
}

void OculusDevice::Update() {
    auto& s = S();
    if (!s.available || !s.sensorStates) return;
    const Entries& e = s.entries;
    bool tracking = false;
    for (auto& state : *s.sensorStates) {
        int node = state.sensorID;
        // Entries without a runtime node keep the values Start gave them.
        if (node < 0) continue;
        // Presence and confidence are stored before the pose is checked, so a node with a bad pose
        // still reports them and still counts towards the tracking status.
        state.present = IsTrue(e.getNodePresent(node));
        state.confidence = IsTrue(e.getNodeOrientationTracked(node)) ? 1.0f : 0.0f;
        tracking = tracking || state.confidence > 0.0f;
        h::PoseStatef pose = e.getNodePoseState(static_cast<int>(Step::Render), node);
        float eye = e.getUserEyeHeight();
        const h::Vector3f& p = pose.Pose.Position;
        const h::Quatf& q = pose.Pose.Orientation;
        // A broken runtime's infinities or NaNs would spread through the whole avatar.
        const bool finite = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(eye) &&
                            std::isfinite(p.y + eye) && std::isfinite(q.x) && std::isfinite(q.y) &&
                            std::isfinite(q.z) && std::isfinite(q.w);
        if (!finite) {
            // One warning in total, not one per node or frame; the flag is not cleared by Start.
            if (!s.loggedBadPose)
                engine::Debug::LogWarning("oculus: the runtime gave a pose that is not finite for node " +
                                          std::to_string(node) + "; the last good pose is kept.");
            s.loggedBadPose = true;
            // Position and rotation are skipped together, so the kept pose is never half old and
            // half new.
            continue;
        }
        // Same z flip as ToVector, with the eye height added to y: a runtime position (0.2, 0.1,
        // -0.5) at eye height 1.6 becomes (0.2, 1.7, 0.5).
        state.position = Vector(p.x, p.y + eye, -p.z);
        state.rotation = ToRotation(pose.Pose.Orientation);
    }
    // Recomputed every poll, so a headset that loses tracking says so.
    s.status = tracking ? Tracker::Status::Tracking : Tracker::Status::Unavailable;
}

bool OculusDevice::available() { return S().available; }
const OculusDevice::Version& OculusDevice::version() { return S().version; }
Tracker::Status OculusDevice::status() { return S().status; }

const Sensor::State* OculusDevice::GetState(Sensor::ID sensorID) { return Entry(sensorID); }

// Returns the position stored by the last Update, or the origin when the ID has no entry. Check
// the confidence to tell a real origin from a missing one.
Vector OculusDevice::GetPosition(Sensor::ID sensorID) {
    const Sensor::State* st = Entry(sensorID);
    return st ? st->position : Vector(0, 0, 0);
}
Rotation OculusDevice::GetRotation(Sensor::ID sensorID) {
    const Sensor::State* st = Entry(sensorID);
    return st ? st->rotation : Rotation::identity;
}
bool OculusDevice::IsPresent(Sensor::ID sensorID) {
    const Sensor::State* st = Entry(sensorID);
    return st && st->present;
}

// Asks the runtime at the time of the call, not the table, so it can be newer than GetPosition.
// The sensorID test keeps -1 from being passed as a node.
float OculusDevice::GetPositionalConfidence(Sensor::ID sensorID) {
    const Sensor::State* st = Entry(sensorID);
    auto& s = S();
    if (!st || !s.available || st->sensorID < 0) return 0.0f;
    return IsTrue(s.entries.getNodePositionTracked(st->sensorID)) ? 0.99f : 0.0f;
}
// Combines the orientation confidence of the last Update with a live position query: 1 stays 1
// while position is tracked and drops to 0.9 when it is not; 0 stays 0 either way.
float OculusDevice::GetRotationalConfidence(Sensor::ID sensorID) {
    const Sensor::State* st = Entry(sensorID);
    auto& s = S();
    if (!st || !s.available || st->sensorID < 0) return 0.0f;
    return IsTrue(s.entries.getNodePositionTracked(st->sensorID)) ? st->confidence : 0.9f * st->confidence;
}

float OculusDevice::eyeHeight() {
    auto& s = S();
    return s.available ? s.entries.getUserEyeHeight() : 0.0f;
}
bool OculusDevice::userPresent() {
    auto& s = S();
    return s.available && IsTrue(s.entries.getUserPresent());
}
// While the device is unavailable the request is dropped, not remembered, so it has to be repeated
// after a successful Start.
void OculusDevice::SetPositionalTracking(bool enabled) {
    auto& s = S();
    if (s.available) s.entries.setTrackingPositionEnabled(enabled ? h::True : h::False);
}
bool OculusDevice::GetAppShouldRecenter() {
    auto& s = S();
    return s.available && IsTrue(s.entries.getAppShouldRecenter());
}
void OculusDevice::RecenterTrackingOrigin(RecenterFlags flags) {
    auto& s = S();
    if (s.available) s.entries.recenterTrackingOrigin(static_cast<uint32_t>(flags));
}

OculusDevice::ControllerState4 OculusDevice::GetControllerState(uint32_t controllerMask) {
    // Zeroed first, so an unavailable device reads as centred sticks, nothing pressed and, through
    // GetTrigger1, an untouched trigger of -1.
    ControllerState4 state{};
    auto& s = S();
    if (!s.available) return state;
    // The older call returns its smaller state by value; it fills the State member and leaves the
    // remaining fields zero.
    if (s.version < version_1_16_0)
        state.State = s.entries.getControllerState2(controllerMask);
    else
        s.entries.getControllerState4(controllerMask, &state);
    return state;
}

float OculusDevice::GetHorizontalStick(const ControllerState4& st, bool isLeft) {
    return isLeft ? st.State.LThumbstick.x : st.State.RThumbstick.x;
}
float OculusDevice::GetVerticalStick(const ControllerState4& st, bool isLeft) {
    return isLeft ? st.State.LThumbstick.y : st.State.RThumbstick.y;
}
float OculusDevice::GetHorizontalTouch(const ControllerState4& st, bool isLeft) {
    return isLeft ? st.State.LTouchpad.x : st.State.RTouchpad.x;
}
float OculusDevice::GetVerticalTouch(const ControllerState4& st, bool isLeft) {
    return isLeft ? st.State.LTouchpad.y : st.State.RTouchpad.y;
}
// This and the following button tests take no side. Each mask holds two bits, here 0x400 and
// 0x004, and either one is enough, so the side has to be chosen by the controller mask given to
// GetControllerState.
bool OculusDevice::GetStickPress(const ControllerState4& st) { return (st.State.Buttons & 0x404u) != 0; }
bool OculusDevice::GetStickTouch(const ControllerState4& st) { return (st.State.Touches & 0x404u) != 0; }
bool OculusDevice::GetButton1Press(const ControllerState4& st) { return (st.State.Buttons & 0x101u) != 0; }
bool OculusDevice::GetButton1Touch(const ControllerState4& st) { return (st.State.Touches & 0x101u) != 0; }
bool OculusDevice::GetButton2Press(const ControllerState4& st) { return (st.State.Buttons & 0x202u) != 0; }
bool OculusDevice::GetButton2Touch(const ControllerState4& st) { return (st.State.Touches & 0x202u) != 0; }
bool OculusDevice::GetButton2Near(const ControllerState4& st) { return (st.State.NearTouches & 0xAu) != 0; }
bool OculusDevice::GetButtonOptionPress(const ControllerState4& st) { return (st.State.Buttons & 0x300000u) != 0; }
bool OculusDevice::GetThumbRest(const ControllerState4& st) { return (st.State.Touches & 0x808u) != 0; }
float OculusDevice::GetTrigger1(const ControllerState4& st, bool isLeft) {
    // With neither touch bit set the result is -1 whatever the analogue value, so 0 means touched
    // but not pulled.
    if ((st.State.Touches & 0x1010u) == 0) return -1.0f;
    return isLeft ? st.State.LIndexTrigger : st.State.RIndexTrigger;
}
// Has no untouched value, unlike GetTrigger1: the analogue reading is returned as it is.
float OculusDevice::GetTrigger2(const ControllerState4& st, bool isLeft) {
    return isLeft ? st.State.LHandTrigger : st.State.RHandTrigger;
}

// Fills b for one hand from a single state read, so its fields belong to the same moment. For a
// sensor other than the two hands b is left unchanged, and of b.buttons only entries 0 and 1 are
// written.
void OculusDevice::GetControllerInput(Sensor::ID sensorID, ControllerButtons& b) {
    uint32_t mask;
    bool isLeft;
    if (sensorID == Sensor::ID::LeftHand) {
        mask = LTrackedRemote;
        isLeft = true;
    } else if (sensorID == Sensor::ID::RightHand) {
        mask = RTrackedRemote;
        isLeft = false;
    } else {
        return;
    }
    ControllerState4 st = GetControllerState(mask);
    b.stickHorizontal = GetHorizontalStick(st, isLeft);
    b.stickVertical = GetVerticalStick(st, isLeft);
    b.stickPress = GetStickPress(st);
    b.stickTouch = GetStickTouch(st);
    b.buttons[0] = GetButton1Press(st);
    b.buttons[1] = GetButton2Press(st);
    b.trigger1 = GetTrigger1(st, isLeft);
    b.trigger2 = GetTrigger2(st, isLeft);
    // Turns the stick into directions with a dead zone from -0.3 to 0.3: horizontal -0.5 with
    // vertical 0.1 sets left alone, while 0.5 on both sets up and right together.
    b.up = b.stickVertical > 0.3f;
    b.down = b.stickVertical < -0.3f;
    b.left = b.stickHorizontal < -0.3f;
    b.right = b.stickHorizontal > 0.3f;
}

void OculusDevice::Vibrate(Sensor::ID sensorID, float length, float strength) {
    (void)length; // the runtime takes no length
    auto& s = S();
    if (!s.available) return;
    if (sensorID != Sensor::ID::LeftHand && sensorID != Sensor::ID::RightHand) return;
    // The ID's number is passed as the controller mask, so renumbering Sensor::ID would address
    // another controller. The second argument is fixed; just the strength comes from the caller.
    s.entries.setControllerVibration(static_cast<uint32_t>(sensorID), 0.5f, strength);
}

bool OculusDevice::GetSkeleton(bool isLeft, Skeleton& skeleton) {
    return GetSkeleton(isLeft ? SkeletonType::HandLeft : SkeletonType::HandRight, skeleton);
}

bool OculusDevice::GetSkeleton(SkeletonType type, Skeleton& skeleton) {
    auto& s = S();
    // The version test protects the pointer, which is null below 1.44.0. In that case the caller's
    // skeleton is cleared so that no old bones remain in it.
    if (s.available && s.version >= version_1_44_0)
        return s.entries.getSkeleton(static_cast<int>(type), &skeleton) == h::Success;
    skeleton = Skeleton{};
    return false;
}

// No value means the runtime could not be asked or the call failed, which callers should keep
// apart from a definite false.
std::optional<bool> OculusDevice::HandTrackingEnabled() {
    auto& s = S();
    if (!s.available || !s.entries.getHandTrackingEnabled) return std::nullopt;
    h::Bool enabled = h::False;
    if (s.entries.getHandTrackingEnabled(&enabled) != h::Success) return std::nullopt;
    return IsTrue(enabled);
}

std::optional<engine::headset::SystemHeadset> OculusDevice::ReportedHeadset() {
    auto& s = S();
    if (!s.available || !s.entries.getSystemHeadsetType) return std::nullopt;
    const int headset = s.entries.getSystemHeadsetType();
    // Checked before the cast, so a number outside the known range becomes "not reported" instead
    // of an enum value without a name.
    if (headset < h::HeadsetGearVR || headset > h::HeadsetQuest) return std::nullopt;
    return static_cast<h::SystemHeadset>(headset);
}

bool OculusDevice::GetHandState(Step step, Hand hand, HandState& state) {
    auto& s = S();
    if (!s.available || s.version < version_1_44_0) return false;
    // On failure the function returns before touching state, so the caller keeps its previous hand
    // pose.
    if (s.entries.getHandState(static_cast<int>(step), static_cast<int>(hand), &s.cachedHandState) != h::Success)
        return false;
    const h::HandStateInternal& c = s.cachedHandState;
    state.Status = c.Status;
    state.RootPose = c.RootPose;
    // Resized only when the size differs, so a caller that passes the same HandState each frame
    // avoids a new allocation. The same holds for the two five-entry vectors below.
    if (state.BoneRotations.size() != 24) state.BoneRotations.assign(24, Quatf{});
    for (size_t i = 0; i < 24; ++i) state.BoneRotations[i] = c.BoneRotations[i];
    state.Pinches = c.Pinches;
    if (state.PinchStrength.size() != 5) state.PinchStrength.assign(5, 0.0f);
    for (size_t i = 0; i < 5; ++i) state.PinchStrength[i] = c.PinchStrength[i];
    state.PointerPose = c.PointerPose;
    state.HandScale = c.HandScale;
    state.HandConfidence = c.HandConfidence;
    if (state.FingerConfidences.size() != 5) state.FingerConfidences.assign(5, 0);
    for (size_t i = 0; i < 5; ++i) state.FingerConfidences[i] = c.FingerConfidences[i];
    state.RequestedTimeStamp = c.RequestedTimeStamp;
    state.SampleTimeStamp = c.SampleTimeStamp;
    return true;
}

OculusDevice::BoneId OculusDevice::GetBoneId(Finger finger, FingerBone fingerBone) {
    using B = BoneId;
    // Rows are fingers from thumb to pinky, columns the bones from the base to the tip. Only the
    // thumb has a bone in column 0. For example, finger 1 with bone 2 gives Hand_Index2.
    static constexpr B table[5][5] = {
        {B::Hand_Thumb0, B::Hand_Thumb1, B::Hand_Thumb2, B::Hand_Thumb3, B::Hand_ThumbTip},
        {B::Invalid, B::Hand_Index1, B::Hand_Index2, B::Hand_Index3, B::Hand_IndexTip},
        {B::Invalid, B::Hand_Middle1, B::Hand_Middle2, B::Hand_Middle3, B::Hand_MiddleTip},
        {B::Invalid, B::Hand_Ring1, B::Hand_Ring2, B::Hand_Ring3, B::Hand_RingTip},
        {B::Invalid, B::Hand_Pinky1, B::Hand_Pinky2, B::Hand_Pinky3, B::Hand_PinkyTip},
    };
    int f = static_cast<int>(finger), b = static_cast<int>(fingerBone);
    if (f < 0 || f >= 5 || b < 0 || b >= 5) return B::Invalid;
    return table[f][b];
}

engine::Transform* OculusDevice::GetHandBoneTarget(HandTarget* handTarget, BoneId boneId) {
    if (!handTarget) return nullptr;
    // A bone may have no target assigned; the result is then null instead of a dereference.
    auto targetOf = [](HumanoidTarget::TargetedBone& bone) -> engine::Transform* {
        return bone.target ? bone.target->transform.get() : nullptr;
    };
    int id = static_cast<int>(boneId);
    // Hand_WristRoot has the same value 0, so it also leads here.
    if (boneId == BoneId::Hand_Start) return targetOf(handTarget->hand);
    // Thumb1..3 and each finger's 1..3 are proximal, intermediate, distal.
    FingersTarget::TargetedFinger* finger = nullptr;
    int first = 0;
    // Each range covers three consecutive ids. The forearm stub, Hand_Thumb0, Hand_Pinky0 (15) and
    // the tips from 19 on fall in none of them and end as null.
    if (id >= 3 && id <= 5)
        finger = &handTarget->fingers.thumb, first = 3;
    else if (id >= 6 && id <= 8)
        finger = &handTarget->fingers.index, first = 6;
    else if (id >= 9 && id <= 11)
        finger = &handTarget->fingers.middle, first = 9;
    else if (id >= 12 && id <= 14)
        finger = &handTarget->fingers.ring, first = 12;
    else if (id >= 16 && id <= 18)
        finger = &handTarget->fingers.little, first = 16;
    if (!finger) return nullptr;
    // The offset within the finger picks the joint: Hand_Ring2 is 13, first is 12, so 1 selects
    // the intermediate bone. The default case is reached with 2 alone, given the ranges above.
    switch (id - first) {
    case 0:
        return targetOf(finger->proximal);
    case 1:
        return targetOf(finger->intermediate);
    default:
        return targetOf(finger->distal);
    }
}

} // namespace Kardel::Humanoid::Tracking
