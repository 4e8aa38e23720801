// The simulated headset runtime: a stand-in for the vendor's library with the
// same C entry points and records, plus vqsim_* calls through which tests set
// what the "device" reports and read back what was asked of it. Built as its
// own shared library and loaded by name like the real one. The same source
// also builds runtimes that lack entry points (VQSIM_LEGACY: an old runtime
// without the state-4, skeleton and hand calls; VQSIM_BROKEN: one without the
// pose call), so callers can be tried against them.
#include "engine/xr/SimulatedHeadset.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/xr/HeadsetPlugin.h"

using namespace engine::headset;

namespace {

struct NodeState {
    Bool present = False, orientationTracked = False, positionTracked = False;
    PoseStatef pose{};
};

#ifdef VQSIM_LEGACY
constexpr const char* kDefaultVersion = "1.15.0-rel";
#else
constexpr const char* kDefaultVersion = "1.44.0";
#endif

// The controllers the runtime keeps a state of, by their mask bit; the L/R
// fields of a state are those of its side.
constexpr std::uint32_t kControllerMasks[4] = {0x1u, 0x2u, 0x01000000u, 0x02000000u};
// Runs parallel to kControllerMasks: slot 2, mask 0x01000000, is a left controller.
constexpr bool kControllerIsLeft[4] = {true, false, true, false};

// Wants an exact match, so a combined mask such as 0x3 gives -1. State is therefore set for one
// controller at a time, while StateFor accepts several bits at once.
int ControllerSlot(std::uint32_t mask) {
    for (int i = 0; i < 4; ++i)
        if (kControllerMasks[i] == mask) return i;
    return -1;
}

// Everything the runtime remembers. The member initialisers are also the reset state, since
// vqsim_Reset assigns a fresh Device; a new field needs its default here.
struct Device {
    std::string version = kDefaultVersion;
    // Kept apart from the string because a std::string cannot hold null.
    bool nullVersion = false;
    NodeState nodes[NodeCount];
    float eyeHeight = 1.7f;
    Bool userPresent = False;
    ControllerState4 controllers[4]{};
    bool connected[4] = {false, false, false, false};
    Bool shouldRecenter = False;
    // The result is stored beside the data, so a hand reports Failure until a control call gives
    // it another result.
    Result skeletonResult[2] = {Failure, Failure};
    Skeleton skeletons[2]{};
    Result handResult[2] = {Failure, Failure};
    HandStateInternal hands[2]{};
    Bool trackingPositionEnabled = True;
    Bool handTrackingEnabled = False;
    int systemHeadset = HeadsetQuest;
    std::uint32_t lastRecenterFlags = 0;
    std::vector<vqsim_Vibration> vibrations;
    std::map<std::string, int> calls;
};

// Guards device. Each entry point locks it once on entry, and since std::mutex is not recursive,
// an entry point must not call another one.
std::mutex mutex;
Device device;

// Counts one call of a vendor entry point and returns the device, so that counting and reading fit
// in one expression. It does not lock: the caller must already hold the mutex. Entry points call
// it before checking their arguments, so refused calls count too.
Device& Call(const char* entry) {
    ++device.calls[entry];
    return device;
}

// Guards the array index as well as the meaning: entry points test this before touching nodes.
bool ValidNode(int node) { return node >= 0 && node < NodeCount; }
bool ValidHand(int hand) { return hand == 0 || hand == 1; }

// What a mask reads: only the fields of its connected controllers, each from
// its own side; the words are the union of their bits.
ControllerState4 StateFor(const Device& d, std::uint32_t mask) {
    ControllerState4 out{};
    for (int i = 0; i < 4; ++i) {
        // With mask 0x3 and only the right controller connected, the result has
        // ConnectedControllers 0x2 and the left side stays at its initial values.
        if (!(mask & kControllerMasks[i]) || !d.connected[i]) continue;
        const ControllerState4& c = d.controllers[i];
        ControllerState2& o = out.State;
        o.ConnectedControllers |= kControllerMasks[i];
        // Bits add up across controllers: 0x1 from one and 0x100 from another read as 0x101.
        o.Buttons |= c.State.Buttons;
        o.Touches |= c.State.Touches;
        o.NearTouches |= c.State.NearTouches;
        // Analogue values cannot be merged like bits. If both left controllers are connected and
        // asked for, slot 2 overwrites the left fields that slot 0 filled; the right side does the
        // same with slots 1 and 3.
        if (kControllerIsLeft[i]) {
            o.LIndexTrigger = c.State.LIndexTrigger;
            o.LHandTrigger = c.State.LHandTrigger;
            o.LThumbstick = c.State.LThumbstick;
            o.LTouchpad = c.State.LTouchpad;
            out.LBatteryPercentRemaining = c.LBatteryPercentRemaining;
            out.LRecenterCount = c.LRecenterCount;
        } else {
            o.RIndexTrigger = c.State.RIndexTrigger;
            o.RHandTrigger = c.State.RHandTrigger;
            o.RThumbstick = c.State.RThumbstick;
            o.RTouchpad = c.State.RTouchpad;
            out.RBatteryPercentRemaining = c.RBatteryPercentRemaining;
            out.RRecenterCount = c.RRecenterCount;
        }
    }
    return out;
}

} // namespace

extern "C" {

// ---- vendor entry points ----
__attribute__((visibility("default"))) const char* ovrp_GetVersion() {
    std::lock_guard lock(mutex);
    Device& d = Call("ovrp_GetVersion");
    // The pointer leads into the device's own string, so a caller has to read or copy it before
    // the next vqsim_SetVersion or vqsim_Reset.
    return d.nullVersion ? nullptr : d.version.c_str();
}
__attribute__((visibility("default"))) Bool ovrp_GetNodePresent(int node) {
    std::lock_guard lock(mutex);
    Device& d = Call("ovrp_GetNodePresent");
    // A node number outside the range reads as False instead of indexing past the array.
    return ValidNode(node) ? d.nodes[node].present : False;
}
__attribute__((visibility("default"))) Bool ovrp_GetNodeOrientationTracked(int node) {
    std::lock_guard lock(mutex);
    Device& d = Call("ovrp_GetNodeOrientationTracked");
    return ValidNode(node) ? d.nodes[node].orientationTracked : False;
}
__attribute__((visibility("default"))) Bool ovrp_GetNodePositionTracked(int node) {
    std::lock_guard lock(mutex);
    Device& d = Call("ovrp_GetNodePositionTracked");
    return ValidNode(node) ? d.nodes[node].positionTracked : False;
}
#ifndef VQSIM_BROKEN
__attribute__((visibility("default"))) PoseStatef ovrp_GetNodePoseState(int step, int node) {
    (void)step;
    // The step has no influence: the pose last set is returned whichever step is asked for.
    std::lock_guard lock(mutex);
    Device& d = Call("ovrp_GetNodePoseState");
    PoseStatef identity{};
    // An invalid node still gets a usable rotation, as a quaternion with w at 0 and no other part
    // would not be one.
    identity.Pose.Orientation.w = 1.0f;
    return ValidNode(node) ? d.nodes[node].pose : identity;
}
#endif
__attribute__((visibility("default"))) float ovrp_GetUserEyeHeight() {
    std::lock_guard lock(mutex);
    return Call("ovrp_GetUserEyeHeight").eyeHeight;
}
__attribute__((visibility("default"))) Bool ovrp_GetUserPresent() {
    std::lock_guard lock(mutex);
    return Call("ovrp_GetUserPresent").userPresent;
}
__attribute__((visibility("default"))) Bool ovrp_SetTrackingPositionEnabled(Bool value) {
    std::lock_guard lock(mutex);
    // Only recorded, for vqsim_TrackingPositionEnabled to read back. Node poses and tracked flags
    // stay as the test set them.
    Call("ovrp_SetTrackingPositionEnabled").trackingPositionEnabled = value;
    return True;
}
__attribute__((visibility("default"))) ControllerState2 ovrp_GetControllerState2(std::uint32_t mask) {
    std::lock_guard lock(mutex);
    // Built by the same StateFor as the newer call, but only the inner record is returned, without
    // battery levels and recentre counts.
    return StateFor(Call("ovrp_GetControllerState2"), mask).State;
}
#ifndef VQSIM_LEGACY
__attribute__((visibility("default"))) Result ovrp_GetControllerState4(std::uint32_t mask, ControllerState4* state) {
    std::lock_guard lock(mutex);
    Device& d = Call("ovrp_GetControllerState4");
    // The call has already been counted at this point, although nothing is written.
    if (!state) return Failure;
    *state = StateFor(d, mask);
    return Success;
}
#endif
__attribute__((visibility("default"))) Bool ovrp_SetControllerVibration(std::uint32_t mask, float frequency,
                                                                        float amplitude) {
    std::lock_guard lock(mutex);
    // Each request is appended, also one with zero amplitude, and the list grows until
    // vqsim_Reset.
    Call("ovrp_SetControllerVibration").vibrations.push_back({mask, frequency, amplitude});
    return True;
}
__attribute__((visibility("default"))) Bool ovrp_GetAppShouldRecenter() {
    std::lock_guard lock(mutex);
    Device& d = Call("ovrp_GetAppShouldRecenter");
    // The runtime reports a recentre request once.
    Bool requested = d.shouldRecenter;
    // Cleared after the copy, so the next poll answers False. Two requests made before one poll
    // are therefore reported as one.
    d.shouldRecenter = False;
    return requested;
}
__attribute__((visibility("default"))) Bool ovrp_RecenterTrackingOrigin(std::uint32_t flags) {
    std::lock_guard lock(mutex);
    // Only the latest flags are kept, and no node pose is moved; a test that wants new poses after
    // a recentre sets them itself.
    Call("ovrp_RecenterTrackingOrigin").lastRecenterFlags = flags;
    return True;
}
#ifndef VQSIM_LEGACY
__attribute__((visibility("default"))) Result ovrp_GetSkeleton(int skeletonType, Skeleton* skeleton) {
    std::lock_guard lock(mutex);
    Device& d = Call("ovrp_GetSkeleton");
    if (!skeleton || !ValidHand(skeletonType)) return Failure;
    // The caller's record is written only on Success; with any other result it keeps what it held.
    if (d.skeletonResult[skeletonType] == Success) *skeleton = d.skeletons[skeletonType];
    // Returns the stored result as it is, so a test can make the call fail with a code of its
    // choice.
    return d.skeletonResult[skeletonType];
}
__attribute__((visibility("default"))) Result ovrp_GetHandTrackingEnabled(Bool* enabled) {
    std::lock_guard lock(mutex);
    Device& d = Call("ovrp_GetHandTrackingEnabled");
    if (!enabled) return Failure;
    *enabled = d.handTrackingEnabled;
    return Success;
}
__attribute__((visibility("default"))) int ovrp_GetSystemHeadsetType() {
    std::lock_guard lock(mutex);
    return Call("ovrp_GetSystemHeadsetType").systemHeadset;
}
__attribute__((visibility("default"))) Result ovrp_GetHandState(int step, int hand, HandStateInternal* state) {
    (void)step;
    std::lock_guard lock(mutex);
    Device& d = Call("ovrp_GetHandState");
    if (!state || !ValidHand(hand)) return Failure;
    // Same rule as for skeletons: no hand data is copied unless the scripted result is Success.
    if (d.handResult[hand] == Success) *state = d.hands[hand];
    return d.handResult[hand];
}
#endif

// ---- control ----
__attribute__((visibility("default"))) void vqsim_Reset() {
    std::lock_guard lock(mutex);
    // Also drops call counts, recorded vibrations and a pending recentre request, so counts start
    // again from 0.
    device = Device{};
}
__attribute__((visibility("default"))) void vqsim_SetVersion(const char* version) {
    std::lock_guard lock(mutex);
    // The flag makes ovrp_GetVersion return null; the string is emptied alongside because it
    // cannot be assigned a null pointer.
    device.nullVersion = version == nullptr;
    device.version = version ? version : "";
}
__attribute__((visibility("default"))) void vqsim_SetNode(int node, Bool present, Bool orientationTracked,
                                                          Bool positionTracked, const PoseStatef* pose) {
    std::lock_guard lock(mutex);
    // An unknown node is ignored without any report to the caller.
    if (!ValidNode(node)) return;
    NodeState& n = device.nodes[node];
    n.present = present;
    n.orientationTracked = orientationTracked;
    n.positionTracked = positionTracked;
    // A null pose keeps the earlier one, so presence and tracking flags can change on their own.
    if (pose) n.pose = *pose;
}
__attribute__((visibility("default"))) void vqsim_SetUserEyeHeight(float metres) {
    std::lock_guard lock(mutex);
    device.eyeHeight = metres;
}
__attribute__((visibility("default"))) void vqsim_SetUserPresent(Bool present) {
    std::lock_guard lock(mutex);
    device.userPresent = present;
}
// One controller (LTouch, RTouch, LTrackedRemote or RTrackedRemote); a null
// state disconnects it.
__attribute__((visibility("default"))) void vqsim_SetControllerState(std::uint32_t controller,
                                                                     const ControllerState4* state) {
    std::lock_guard lock(mutex);
    int slot = ControllerSlot(controller);
    // Combined or unknown masks have no slot and change nothing.
    if (slot < 0) return;
    device.connected[slot] = state != nullptr;
    // Disconnecting also wipes the stored state, so nothing of it remains when the controller is
    // connected again.
    device.controllers[slot] = state ? *state : ControllerState4{};
}
__attribute__((visibility("default"))) void vqsim_RequestRecenter() {
    std::lock_guard lock(mutex);
    device.shouldRecenter = True;
}
__attribute__((visibility("default"))) void vqsim_SetSkeleton(int type, Result result, const Skeleton* skeleton) {
    std::lock_guard lock(mutex);
    if (!ValidHand(type)) return;
    device.skeletonResult[type] = result;
    // The result above changes even without a skeleton. Passing Success with null makes reads
    // return whatever skeleton was stored before.
    if (skeleton) device.skeletons[type] = *skeleton;
}
__attribute__((visibility("default"))) void vqsim_SetHandState(int hand, Result result,
                                                               const HandStateInternal* state) {
    std::lock_guard lock(mutex);
    if (!ValidHand(hand)) return;
    device.handResult[hand] = result;
    // As with skeletons, null changes the result alone and leaves the stored hand state.
    if (state) device.hands[hand] = *state;
}
__attribute__((visibility("default"))) void vqsim_SetHandTrackingEnabled(Bool enabled) {
    std::lock_guard lock(mutex);
    device.handTrackingEnabled = enabled;
}
__attribute__((visibility("default"))) void vqsim_SetSystemHeadsetType(int headset) {
    std::lock_guard lock(mutex);
    device.systemHeadset = headset;
}
__attribute__((visibility("default"))) int vqsim_CallCount(const char* entry) {
    std::lock_guard lock(mutex);
    if (!entry) return 0;
    // The name must be spelled as the entry point passes it to Call, for example
    // "ovrp_GetHandState"; the vqsim_* functions are not counted. Using find keeps a question
    // about an uncalled entry from adding it to the map.
    auto it = device.calls.find(entry);
    return it == device.calls.end() ? 0 : it->second;
}
__attribute__((visibility("default"))) int vqsim_Vibrations(vqsim_Vibration* out, int max) {
    std::lock_guard lock(mutex);
    int n = static_cast<int>(device.vibrations.size());
    // Copies at most max records but returns the full count. With 5 recorded and max 3, three are
    // written and 5 is returned; a null buffer gets the count alone, which is how a caller learns
    // the size to allocate.
    for (int i = 0; out && i < n && i < max; ++i) out[i] = device.vibrations[static_cast<size_t>(i)];
    return n;
}
__attribute__((visibility("default"))) std::uint32_t vqsim_LastRecenterFlags() {
    std::lock_guard lock(mutex);
    // Reads 0 both before any recentre call and after one made with flags 0; the call count of
    // ovrp_RecenterTrackingOrigin tells the two apart.
    return device.lastRecenterFlags;
}
__attribute__((visibility("default"))) Bool vqsim_TrackingPositionEnabled() {
    std::lock_guard lock(mutex);
    // True after a reset, so a test of the setter should look for a change to False.
    return device.trackingPositionEnabled;
}

} // extern "C"
