// The simulated headset runtime: a stand-in for the vendor's library with the
// same C entry points and records, plus vqsim_* calls through which tests set
// what the "device" reports and read back what was asked of it. Built as its
// own shared library and loaded by name like the real one.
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

struct Device {
    std::string version = "1.44.0";
    bool nullVersion = false;
    NodeState nodes[NodeCount];
    float eyeHeight = 1.7f;
    Bool userPresent = False;
    ControllerState4 controllers{};
    Bool shouldRecenter = False;
    Result skeletonResult[2] = {Failure, Failure};
    Skeleton skeletons[2]{};
    Result handResult[2] = {Failure, Failure};
    HandStateInternal hands[2]{};
    Bool trackingPositionEnabled = True;
    std::uint32_t lastRecenterFlags = 0;
    std::vector<vqsim_Vibration> vibrations;
    std::map<std::string, int> calls;
};

std::mutex mutex;
Device device;

Device& Call(const char* entry) {
    ++device.calls[entry];
    return device;
}

bool ValidNode(int node) { return node >= 0 && node < NodeCount; }
bool ValidHand(int hand) { return hand == 0 || hand == 1; }

} // namespace

extern "C" {

// ---- vendor entry points ----
__attribute__((visibility("default"))) const char* ovrp_GetVersion() {
    std::lock_guard lock(mutex);
    Device& d = Call("ovrp_GetVersion");
    return d.nullVersion ? nullptr : d.version.c_str();
}
__attribute__((visibility("default"))) Bool ovrp_GetNodePresent(int node) {
    std::lock_guard lock(mutex);
    Device& d = Call("ovrp_GetNodePresent");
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
__attribute__((visibility("default"))) PoseStatef ovrp_GetNodePoseState(int step, int node) {
    (void)step;
    std::lock_guard lock(mutex);
    Device& d = Call("ovrp_GetNodePoseState");
    PoseStatef identity{};
    identity.Pose.Orientation.w = 1.0f;
    return ValidNode(node) ? d.nodes[node].pose : identity;
}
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
    Call("ovrp_SetTrackingPositionEnabled").trackingPositionEnabled = value;
    return True;
}
__attribute__((visibility("default"))) ControllerState2 ovrp_GetControllerState2(std::uint32_t mask) {
    (void)mask;
    std::lock_guard lock(mutex);
    return Call("ovrp_GetControllerState2").controllers.State;
}
__attribute__((visibility("default"))) Result ovrp_GetControllerState4(std::uint32_t mask, ControllerState4* state) {
    (void)mask;
    std::lock_guard lock(mutex);
    Device& d = Call("ovrp_GetControllerState4");
    if (!state) return Failure;
    *state = d.controllers;
    return Success;
}
__attribute__((visibility("default"))) Bool ovrp_SetControllerVibration(std::uint32_t mask, float frequency,
                                                                        float amplitude) {
    std::lock_guard lock(mutex);
    Call("ovrp_SetControllerVibration").vibrations.push_back({mask, frequency, amplitude});
    return True;
}
__attribute__((visibility("default"))) Bool ovrp_GetAppShouldRecenter() {
    std::lock_guard lock(mutex);
    Device& d = Call("ovrp_GetAppShouldRecenter");
    // The runtime reports a recentre request once.
    Bool requested = d.shouldRecenter;
    d.shouldRecenter = False;
    return requested;
}
__attribute__((visibility("default"))) Bool ovrp_RecenterTrackingOrigin(std::uint32_t flags) {
    std::lock_guard lock(mutex);
    Call("ovrp_RecenterTrackingOrigin").lastRecenterFlags = flags;
    return True;
}
__attribute__((visibility("default"))) Result ovrp_GetSkeleton(int skeletonType, Skeleton* skeleton) {
    std::lock_guard lock(mutex);
    Device& d = Call("ovrp_GetSkeleton");
    if (!skeleton || !ValidHand(skeletonType)) return Failure;
    if (d.skeletonResult[skeletonType] == Success) *skeleton = d.skeletons[skeletonType];
    return d.skeletonResult[skeletonType];
}
__attribute__((visibility("default"))) Result ovrp_GetHandState(int step, int hand, HandStateInternal* state) {
    (void)step;
    std::lock_guard lock(mutex);
    Device& d = Call("ovrp_GetHandState");
    if (!state || !ValidHand(hand)) return Failure;
    if (d.handResult[hand] == Success) *state = d.hands[hand];
    return d.handResult[hand];
}

// ---- control ----
__attribute__((visibility("default"))) void vqsim_Reset() {
    std::lock_guard lock(mutex);
    device = Device{};
}
__attribute__((visibility("default"))) void vqsim_SetVersion(const char* version) {
    std::lock_guard lock(mutex);
    device.nullVersion = version == nullptr;
    device.version = version ? version : "";
}
__attribute__((visibility("default"))) void vqsim_SetNode(int node, Bool present, Bool orientationTracked,
                                                          Bool positionTracked, const PoseStatef* pose) {
    std::lock_guard lock(mutex);
    if (!ValidNode(node)) return;
    NodeState& n = device.nodes[node];
    n.present = present;
    n.orientationTracked = orientationTracked;
    n.positionTracked = positionTracked;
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
__attribute__((visibility("default"))) void vqsim_SetControllerState(const ControllerState4* state) {
    std::lock_guard lock(mutex);
    if (state) device.controllers = *state;
}
__attribute__((visibility("default"))) void vqsim_RequestRecenter() {
    std::lock_guard lock(mutex);
    device.shouldRecenter = True;
}
__attribute__((visibility("default"))) void vqsim_SetSkeleton(int type, Result result, const Skeleton* skeleton) {
    std::lock_guard lock(mutex);
    if (!ValidHand(type)) return;
    device.skeletonResult[type] = result;
    if (skeleton) device.skeletons[type] = *skeleton;
}
__attribute__((visibility("default"))) void vqsim_SetHandState(int hand, Result result,
                                                               const HandStateInternal* state) {
    std::lock_guard lock(mutex);
    if (!ValidHand(hand)) return;
    device.handResult[hand] = result;
    if (state) device.hands[hand] = *state;
}
__attribute__((visibility("default"))) int vqsim_CallCount(const char* entry) {
    std::lock_guard lock(mutex);
    if (!entry) return 0;
    auto it = device.calls.find(entry);
    return it == device.calls.end() ? 0 : it->second;
}
__attribute__((visibility("default"))) int vqsim_Vibrations(vqsim_Vibration* out, int max) {
    std::lock_guard lock(mutex);
    int n = static_cast<int>(device.vibrations.size());
    for (int i = 0; out && i < n && i < max; ++i) out[i] = device.vibrations[static_cast<size_t>(i)];
    return n;
}
__attribute__((visibility("default"))) std::uint32_t vqsim_LastRecenterFlags() {
    std::lock_guard lock(mutex);
    return device.lastRecenterFlags;
}
__attribute__((visibility("default"))) Bool vqsim_TrackingPositionEnabled() {
    std::lock_guard lock(mutex);
    return device.trackingPositionEnabled;
}

} // extern "C"
