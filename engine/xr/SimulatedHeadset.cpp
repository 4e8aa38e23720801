/*
 * Forwards each call to a vqsim_* function looked up by name in the loaded library, so no device
 * state is kept on this side. Open has to succeed first: until then the library pointer is null,
 * the setters do nothing and the readers give 0, false or an empty list. A library that lacks the
 * requested function gives the same results.
 */
#include "engine/xr/SimulatedHeadset.h"

#include "engine/xr/NativeLibrary.h"

namespace engine {

// The lookup is repeated on each call, and a missing symbol is logged each time. The cast to Fn is
// unchecked, so the signature written at the call must match the exported C function.
template <class Fn>
Fn* SimulatedHeadset::Get(const char* name) const {
    return library_ ? library_->Resolve<Fn>(name) : nullptr;
}

bool SimulatedHeadset::Open(const char* libraryName) {
    library_ = NativeLibrary::Open(libraryName);
    // A library that loads but has no vqsim_Reset cannot be controlled from here, so it is dropped
    // and later calls become no-ops.
    if (!library_ || !Get<void()>("vqsim_Reset")) {
        library_ = nullptr;
        return false;
    }
    // The library stays open for the whole process, so a second Open would otherwise find the
    // state left by the first.
    Reset();
    return true;
}

void SimulatedHeadset::Reset() {
    if (auto fn = Get<void()>("vqsim_Reset")) fn();
}
void SimulatedHeadset::SetVersion(const char* version) {
    if (auto fn = Get<void(const char*)>("vqsim_SetVersion")) fn(version);
}
void SimulatedHeadset::SetNode(int node, bool present, bool orientationTracked, bool positionTracked,
                               const headset::PoseStatef& pose) {
    using Fn = void(int, headset::Bool, headset::Bool, headset::Bool, const headset::PoseStatef*);
    if (auto fn = Get<Fn>("vqsim_SetNode")) fn(node, present, orientationTracked, positionTracked, &pose);
}
void SimulatedHeadset::SetUserEyeHeight(float metres) {
    if (auto fn = Get<void(float)>("vqsim_SetUserEyeHeight")) fn(metres);
}
void SimulatedHeadset::SetHandTrackingEnabled(bool enabled) {
    if (auto fn = Get<void(headset::Bool)>("vqsim_SetHandTrackingEnabled"))
        fn(enabled ? headset::True : headset::False);
}
void SimulatedHeadset::SetSystemHeadsetType(headset::SystemHeadset headset) {
    if (auto fn = Get<void(int)>("vqsim_SetSystemHeadsetType")) fn(headset);
}
void SimulatedHeadset::SetUserPresent(bool present) {
    if (auto fn = Get<void(headset::Bool)>("vqsim_SetUserPresent")) fn(present);
}
void SimulatedHeadset::SetControllerState(std::uint32_t controller, const headset::ControllerState4& state) {
    if (auto fn = Get<void(std::uint32_t, const headset::ControllerState4*)>("vqsim_SetControllerState"))
        fn(controller, &state);
}
void SimulatedHeadset::DisconnectController(std::uint32_t controller) {
    if (auto fn = Get<void(std::uint32_t, const headset::ControllerState4*)>("vqsim_SetControllerState"))
        fn(controller, nullptr);
}
void SimulatedHeadset::RequestRecenter() {
    if (auto fn = Get<void()>("vqsim_RequestRecenter")) fn();
}
void SimulatedHeadset::SetSkeleton(int type, headset::Result result, const headset::Skeleton& skeleton) {
    if (auto fn = Get<void(int, headset::Result, const headset::Skeleton*)>("vqsim_SetSkeleton"))
        fn(type, result, &skeleton);
}
void SimulatedHeadset::SetHandState(int hand, headset::Result result, const headset::HandStateInternal& state) {
    if (auto fn = Get<void(int, headset::Result, const headset::HandStateInternal*)>("vqsim_SetHandState"))
        fn(hand, result, &state);
}
int SimulatedHeadset::CallCount(const char* entry) const {
    auto fn = Get<int(const char*)>("vqsim_CallCount");
    return fn ? fn(entry) : 0;
}
std::vector<vqsim_Vibration> SimulatedHeadset::Vibrations() const {
    auto fn = Get<int(vqsim_Vibration*, int)>("vqsim_Vibrations");
    if (!fn) return {};
    // The first call passes no buffer and only gets the count; the second fills a buffer of that
    // size.
    std::vector<vqsim_Vibration> out(static_cast<size_t>(fn(nullptr, 0)));
    fn(out.data(), static_cast<int>(out.size()));
    return out;
}
std::uint32_t SimulatedHeadset::LastRecenterFlags() const {
    auto fn = Get<std::uint32_t()>("vqsim_LastRecenterFlags");
    return fn ? fn() : 0;
}
bool SimulatedHeadset::TrackingPositionEnabled() const {
    auto fn = Get<headset::Bool()>("vqsim_TrackingPositionEnabled");
    return fn && fn() == headset::True;
}

} // namespace engine
