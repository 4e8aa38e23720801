/*
 * Holds the XR state of each world: the provider, the loaded device, a pending load and the node
 * states of the current frame. The first access registers a pre-frame hook and supplies a scripted
 * provider if none is set. The hook runs Advance, which applies the pending load, polls the
 * provider and then poses the cameras. Node queries read the list from the last poll, so a change
 * made in the provider shows after the next Advance.
 */
#include "engine/xr/XRSettings.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/PerWorld.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

// The canonical spellings. A request in another case is stored as written here, and the provider
// and the "cardboard" test in Advance see only this form.
const char* const kDevices[] = {"Oculus", "OpenVR", "WindowsMR", "cardboard"};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The size test comes first because std::equal would otherwise read past the end of a shorter
    // b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

struct State {
    std::shared_ptr<XRProvider> provider;
    bool hooked = false;
    bool enabled = false;
    std::string loaded;
    // No value means nothing was requested; an empty string is a request to unload.
    std::optional<std::string> pending;
    bool viewEnabled = false;
    std::vector<XRNodeState> nodes;
    std::set<int> untrackedCameras; // instance ids
};

State& S() { return PerWorld<State>(); }

// Public calls reach the state through here, so whichever comes first in a world sets up the hook;
// the flag keeps it from being added twice.
State& Hooked() {
    State& s = S();
    if (!s.hooked) {
        s.hooked = true;
        // Before input, so everything in a frame sees the same device.
        Application::AddHook(
            FramePhase::PreFrame, [] { XRSettings::Advance(); }, -100);
    }
    if (!s.provider) s.provider = std::make_shared<ScriptedXR>();
    return s;
}

} // namespace

bool XRSettings::enabled() { return Hooked().enabled; }
void XRSettings::SetEnabled(bool value) { Hooked().enabled = value; }
const std::string& XRSettings::loadedDeviceName() { return Hooked().loaded; }

bool XRSettings::LoadDeviceByName(std::string_view name) {
    State& s = Hooked();
    if (name.empty() || EqualsIgnoreCase(name, "none")) {
        s.pending = std::string();
        return true;
    }
    for (const char* device : kDevices)
        if (EqualsIgnoreCase(name, device)) {
            // A known device the provider does not support ends in the same error as an unknown
            // name, and an earlier pending request stays.
            if (!s.provider->Supports(device)) break;
            s.pending = std::string(device);
            return true;
        }
    Debug::LogError("XR: no XR device named \"" + std::string(name) + "\" is supported");
    return false;
}

std::vector<std::string> XRSettings::supportedDevices() {
    State& s = Hooked();
    std::vector<std::string> out;
    for (const char* device : kDevices)
        if (s.provider->Supports(device)) out.emplace_back(device);
    return out;
}

bool XRSettings::isDeviceActive() {
    const State& s = Hooked();
    return s.enabled && !s.loaded.empty();
}

void XRSettings::SetProvider(std::shared_ptr<XRProvider> provider) {
    // Null is ignored, so the provider pointer is set whenever Hooked has returned.
    if (provider) Hooked().provider = std::move(provider);
}
XRProvider* XRSettings::provider() { return Hooked().provider.get(); }

void XRSettings::Advance() {
    State& s = Hooked();
    if (s.pending) {
        // Compared before loaded is overwritten: asking for "cardboard" again keeps the viewer's
        // current setting, while going from "cardboard" to "Oculus" switches the view off.
        if (*s.pending != s.loaded) s.viewEnabled = *s.pending == "cardboard";
        s.loaded = std::move(*s.pending);
        // Moving the string out leaves the optional engaged, so without the reset the next frame
        // would apply a moved-from name.
        s.pending.reset();
    }
    // Poll may append, as the scripted provider does, so last frame's nodes must go first. With no
    // device loaded the list stays empty.
    s.nodes.clear();
    if (!s.loaded.empty()) s.provider->Poll(s.loaded, s.nodes);
    // The headset moves the cameras, as its runtime does, before any Update.
    if (!s.enabled || s.loaded.empty()) return;
    // If the centre eye is not reported, these are zero and identity, and the tracked cameras are
    // set to that.
    Vector3 position = InputTracking::GetLocalPosition(XRNode::CenterEye);
    Quaternion rotation = InputTracking::GetLocalRotation(XRNode::CenterEye);
    for (Camera* camera : Camera::allCameras()) {
        if (s.untrackedCameras.count(camera->GetInstanceID())) continue;
        camera->transform()->SetLocalPosition(position);
        camera->transform()->SetLocalRotation(rotation);
    }
}

void XRDevice::DisableAutoXRCameraTracking(const Camera* camera, bool disabled) {
    if (!camera) return;
    if (disabled)
        Hooked().untrackedCameras.insert(camera->GetInstanceID());
    else
        Hooked().untrackedCameras.erase(camera->GetInstanceID());
}

bool XRDevice::IsAutoXRCameraTracking(const Camera* camera) {
    return camera && !Hooked().untrackedCameras.count(camera->GetInstanceID());
}

bool XRDevice::isPresent() {
    const State& s = Hooked();
    return !s.loaded.empty() && s.provider->IsPresent(s.loaded);
}

bool PhoneViewer::viewEnabled() { return Hooked().viewEnabled; }
void PhoneViewer::SetViewEnabled(bool value) { Hooked().viewEnabled = value; }

Vector3 InputTracking::GetLocalPosition(XRNode node) {
    // When several nodes share a type, the first one that has a position wins.
    for (const auto& n : Hooked().nodes)
        if (n.nodeType == node && n.hasPosition) return n.position;
    return Vector3::zero;
}

Quaternion InputTracking::GetLocalRotation(XRNode node) {
    for (const auto& n : Hooked().nodes)
        if (n.nodeType == node && n.hasRotation) return n.rotation;
    return Quaternion::identity;
}

void InputTracking::GetNodeStates(std::vector<XRNodeState>& states) { states = Hooked().nodes; }

ScriptedXR& ScriptedXR::Install() {
    auto provider = std::make_shared<ScriptedXR>();
    // Taken before the pointer is moved away. The world's state owns the object, so the reference
    // holds until another provider replaces it.
    ScriptedXR& ref = *provider;
    XRSettings::SetProvider(std::move(provider));
    return ref;
}

bool ScriptedXR::IsPresent(std::string_view device) const {
    // The lookup is case-sensitive: presence set for "oculus" is not found when "Oculus" is
    // loaded. A name never set counts as absent.
    auto it = present_.find(device);
    return it != present_.end() && it->second;
}

void ScriptedXR::Poll(std::string_view, std::vector<XRNodeState>& nodes) {
    for (const auto& [node, state] : nodes_) nodes.push_back(state);
}

void ScriptedXR::SetPresent(std::string_view device, bool present) { present_[std::string(device)] = present; }

void ScriptedXR::SetNode(XRNode node, const Vector3& position, const Quaternion& rotation, bool tracked) {
    XRNodeState s;
    s.nodeType = node;
    s.tracked = tracked;
    // Counting from 1 keeps 0 unused: LeftEye gets 1 and RightHand, enum value 5, gets 6.
    s.uniqueID = static_cast<std::uint64_t>(node) + 1;
    s.position = position;
    s.rotation = rotation;
    // An untracked node keeps its pose in the record, but the cleared flags make the position and
    // rotation queries pass over it.
    s.hasPosition = s.hasRotation = tracked;
    nodes_[node] = s;
}

void ScriptedXR::RemoveNode(XRNode node) { nodes_.erase(node); }

} // namespace engine
