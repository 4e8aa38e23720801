/*
 * Keeps one process-wide set of constructors and slots and routes each request for a sensor,
 * tracker or reader through it. A request looks up the set at the moment of the call, so objects
 * made before Install stay as they were and later ones come from the new set. When a factory is
 * unset or yields null, the caller still gets a base object.
 */
#include "avatar/neighbours/TrackingFactories.h"

#include "avatar/tracking_data/Controllers.h"

namespace Kardel {

namespace {

TrackingFactories& Installed() {
    // Built on the first call, so it is ready even when another static initialiser asks for it.
    static TrackingFactories factories;
    return factories;
}

template <class T, class Made = T>
std::unique_ptr<T> Make(const TrackingFactories::Factory<T>& factory) {
    // Calling an empty std::function throws, hence the test first. A null result falls through to
    // the default object, so callers need no null check of their own.
    if (factory)
        if (auto made = factory()) return made;
    return std::make_unique<Made>();
}

} // namespace

// Assigns into the same object, so a reference obtained earlier from installed() sees the new set.
void TrackingFactories::Install(TrackingFactories factories) { Installed() = std::move(factories); }
const TrackingFactories& TrackingFactories::installed() { return Installed(); }

std::unique_ptr<Humanoid::ArmSensor> TrackingFactories::NewArmPredictor() { return Make(Installed().armPredictor); }
std::unique_ptr<Humanoid::ArmSensor> TrackingFactories::NewArmAnimator() { return Make(Installed().armAnimator); }
std::unique_ptr<Humanoid::ArmController> TrackingFactories::NewEngineVRHand() { return Make(Installed().engineVRHand); }
std::unique_ptr<Humanoid::ArmController> TrackingFactories::NewOculusHand() { return Make(Installed().oculusHand); }
std::unique_ptr<Humanoid::HeadSensor> TrackingFactories::NewHeadPredictor() { return Make(Installed().headPredictor); }
std::unique_ptr<Humanoid::HeadSensor> TrackingFactories::NewOculusHead() { return Make(Installed().oculusHead); }
std::unique_ptr<Humanoid::HeadSensor> TrackingFactories::NewEngineVRHead() {
    // Written out instead of using Make because the fallback needs its enabled flag set; an
    // installed factory's object is returned with the flag it came with.
    if (Installed().engineVRHead)
        if (auto made = Installed().engineVRHead()) return made;
    auto inert = std::make_unique<Humanoid::HeadSensor>();
    inert->enabled = false; // only stored scene values switch it on
    return inert;
}
std::unique_ptr<Humanoid::HeadSensor> TrackingFactories::NewHeadAnimator() { return Make(Installed().headAnimator); }
std::unique_ptr<Humanoid::TorsoSensor> TrackingFactories::NewTorsoAnimator() { return Make(Installed().torsoAnimator); }
std::unique_ptr<Humanoid::LegSensor> TrackingFactories::NewLegAnimator() { return Make(Installed().legAnimator); }
std::unique_ptr<Humanoid::HumanoidTracker> TrackingFactories::NewEngineVRTracker() {
    return Make(Installed().engineVRTracker);
}
std::unique_ptr<Humanoid::HumanoidTracker> TrackingFactories::NewOculusHumanoidTracker() {
    return Make(Installed().oculusHumanoidTracker);
}
std::unique_ptr<EngineTracker> TrackingFactories::NewEngineTracker() { return Make(Installed().engineTracker); }
std::unique_ptr<EngineCamera> TrackingFactories::NewEngineCamera() { return Make(Installed().engineCamera); }
std::unique_ptr<ControllerSensor> TrackingFactories::NewEngineController() {
    if (Installed().engineController)
        if (auto made = Installed().engineController()) return made;
    // Same shape as NewEngineVRHead, but the fallback starts enabled.
    auto inert = std::make_unique<ControllerSensor>();
    inert->enabled = true; // the hand switches it on as it makes it
    return inert;
}
std::unique_ptr<TraditionalDevice> TrackingFactories::NewTraditionalDevice() {
    return Make(Installed().traditionalDevice);
}

engine::Camera* TrackingFactories::CheckCamera(Humanoid::HeadTarget* headTarget) {
    // Testing the slot first lets this be called before anything is installed.
    return Installed().checkCamera ? Installed().checkCamera(headTarget) : nullptr;
}

Controller* TrackingFactories::SetControllerID(TraditionalDevice& device, int controllerID) {
    if (Installed().setControllerID) return Installed().setControllerID(device, controllerID);
    // The fallback only looks up the record for this ID and leaves device untouched.
    return Controllers::GetController(controllerID);
}

} // namespace Kardel
