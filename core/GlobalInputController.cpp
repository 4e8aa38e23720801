/*
 * Chooses between the phone's stereo viewer and landscape mode from the XR device loaded at start,
 * and changes that device on request. Both switches set the mode fields at once and then start
 * LoadDevice, which finishes the change over the next frame. Update copies the viewer's own flag
 * into isCardboardMode every frame, so the value a switch writes there lasts only until the next
 * Update.
 */
#include "core/GlobalInputController.h"

#include "core/services/NeighbourServices.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/xr/XRSettings.h"

VQ_DEFINE_TYPE(GlobalInputController)

namespace {

// Compares sizes first, so the loop can index both texts with one counter. The casts matter
// because std::tolower is undefined for negative char values.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

void GlobalInputController::Register(engine::TypeInfo& type) {
    type.Method("SwitchToCardboard", &GlobalInputController::SwitchToCardboard);
    type.Method("SwitchToLandscape", &GlobalInputController::SwitchToLandscape);
    type.Method("ToggleForceCardboard", &GlobalInputController::ToggleForceCardboard);
    type.Method("ToggleCardboardOnStart", &GlobalInputController::ToggleCardboardOnStart);
    type.Method("GetLoadedDevice", &GlobalInputController::GetLoadedDevice);
}

void GlobalInputController::Start() {
    const std::string device = engine::XRSettings::loadedDeviceName();
    if (device == "cardboard")
        SwitchToCardboard();
    else if (device == "none" || device.empty())
        SwitchToLandscape();
    // Any other device is a headset: the desktop mode stays.
}

void GlobalInputController::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) engine::Application::Quit();
    isCardboardMode = engine::PhoneViewer::viewEnabled();
}

void GlobalInputController::SwitchToCardboard() {
    isCardboardMode = true;
    curInputType = INPUT_TYPE::MOBILE_VR;
    // The avatar or its control may be absent; the device is still loaded below.
    if (IIxoHumanoidManger* avatar = NeighbourServices::LocalAvatar())
        if (IHumanoidControl* control = avatar->humanoidControl())
            // Without a tracking library no tracker is made: the avatar keeps the one it has.
            if (std::shared_ptr<IEngineVRTracker> tracker = TrackingServices::NewEngineVRTracker())
                control->SetEngineTracker(std::move(tracker));
    StartCoroutine(LoadDevice("cardboard"));
}

void GlobalInputController::SwitchToLandscape() {
    isCardboardMode = false;
    curInputType = INPUT_TYPE::MOBILE_LANDSCAPE;
    StartCoroutine(LoadDevice("none"));
}

void GlobalInputController::ToggleForceCardboard(bool force) {
    forceCardboardMode = force;
    // With force false and "cardboard" loaded this goes to landscape; with force false and "none"
    // loaded it goes to cardboard. With force true the loaded device is not even asked for.
    if (forceCardboardMode || engine::XRSettings::loadedDeviceName() != "cardboard")
        SwitchToCardboard();
    else
        SwitchToLandscape();
}

void GlobalInputController::ToggleCardboardOnStart() {
    // Changes only the two static flags and the image's tint; no device is loaded here.
    startInCardboard = !startInCardboard;
    forceCardboardMode = startInCardboard;
    if (cardboardIMG) cardboardIMG->color = startInCardboard ? engine::Color::green : engine::Color::white;
}

std::string GlobalInputController::GetLoadedDevice() { return engine::XRSettings::loadedDeviceName(); }

// The name is taken by value because the coroutine outlives the caller's temporary string.
engine::Routine GlobalInputController::LoadDevice(std::string newDevice) {
    // "none" and the empty name are the same device.
    const std::string loaded = engine::XRSettings::loadedDeviceName();
    // Loaded "" with "none" requested counts as the same, so neither a load nor a frame's wait
    // follows.
    const bool same = EqualsIgnoreCase(loaded, newDevice) || (loaded.empty() && EqualsIgnoreCase(newDevice, "none"));
    if (!same) {
        engine::XRSettings::LoadDeviceByName(newDevice);
        co_yield nullptr;
    }
    // Reached for an unchanged device too, and for "none".
    engine::XRSettings::SetEnabled(true);
}
