#pragma once
// Where the avatar gets the concrete sensors, trackers and readers of the
// tracking layer. The tracking library installs its constructors once at
// start (Install); until then every factory gives the inert base object
// (which does nothing each frame) and every slot does nothing.
//
// Contract for the installer:
//  - a factory returns a new object each call, owned by the caller, of the
//    base type named here (or a type derived from it); it must not return null;
//  - the hand target makes its four arm sensors in the order ArmPredictor,
//    ArmAnimator, EngineVRHand, OculusHand;
//  - EngineVRHead is made with the sensor switched off; EngineCamera is made
//    switched off; EngineController is made switched on;
//  - slots run on the main thread inside the caller's frame step.
// Install replaces the whole set; unset members keep the inert defaults.
#include <functional>
#include <memory>

#include "avatar/neighbours/EngineTracker.h"
#include "avatar/neighbours/Sensor.h"

namespace engine {
class Camera;
}

namespace Kardel {

struct TrackingFactories {
    template <class T>
    using Factory = std::function<std::unique_ptr<T>()>;

    // The hand target's sensors.
    Factory<Humanoid::ArmSensor> armPredictor;
    Factory<Humanoid::ArmSensor> armAnimator;
    Factory<Humanoid::ArmController> engineVRHand;
    Factory<Humanoid::ArmController> oculusHand;
    // The head target's sensors.
    Factory<Humanoid::HeadSensor> headPredictor;
    Factory<Humanoid::HeadSensor> oculusHead;
    Factory<Humanoid::HeadSensor> engineVRHead;
    Factory<Humanoid::HeadSensor> headAnimator;
    // The hips and foot targets' animators.
    Factory<Humanoid::TorsoSensor> torsoAnimator;
    Factory<Humanoid::LegSensor> legAnimator;
    // The humanoid's trackers.
    Factory<Humanoid::HumanoidTracker> engineVRTracker;
    Factory<Humanoid::HumanoidTracker> oculusHumanoidTracker;
    // The pawn's tracker and sensors.
    Factory<EngineTracker> engineTracker;
    Factory<EngineCamera> engineCamera;
    Factory<ControllerSensor> engineController;
    // The game-pad reader.
    Factory<TraditionalDevice> traditionalDevice;

    // EngineVRHead::CheckCamera(headTarget): the first-person camera while the
    // head's engine-XR sensor is on, else none (and the camera removed).
    std::function<engine::Camera*(Humanoid::HeadTarget*)> checkCamera;
    // TraditionalDevice::SetControllerID: binds the reader's input axes to the
    // controller and returns its record.
    std::function<Controller*(TraditionalDevice&, int)> setControllerID;

    static void Install(TrackingFactories factories);
    static const TrackingFactories& installed();

    static std::unique_ptr<Humanoid::ArmSensor> NewArmPredictor();
    static std::unique_ptr<Humanoid::ArmSensor> NewArmAnimator();
    static std::unique_ptr<Humanoid::ArmController> NewEngineVRHand();
    static std::unique_ptr<Humanoid::ArmController> NewOculusHand();
    static std::unique_ptr<Humanoid::HeadSensor> NewHeadPredictor();
    static std::unique_ptr<Humanoid::HeadSensor> NewOculusHead();
    static std::unique_ptr<Humanoid::HeadSensor> NewEngineVRHead();
    static std::unique_ptr<Humanoid::HeadSensor> NewHeadAnimator();
    static std::unique_ptr<Humanoid::TorsoSensor> NewTorsoAnimator();
    static std::unique_ptr<Humanoid::LegSensor> NewLegAnimator();
    static std::unique_ptr<Humanoid::HumanoidTracker> NewEngineVRTracker();
    static std::unique_ptr<Humanoid::HumanoidTracker> NewOculusHumanoidTracker();
    static std::unique_ptr<EngineTracker> NewEngineTracker();
    static std::unique_ptr<EngineCamera> NewEngineCamera();
    static std::unique_ptr<ControllerSensor> NewEngineController();
    static std::unique_ptr<TraditionalDevice> NewTraditionalDevice();

    // The slots; without an installed one CheckCamera gives none and
    // SetControllerID binds nothing and gives the controller's record.
    static engine::Camera* CheckCamera(Humanoid::HeadTarget* headTarget);
    static Controller* SetControllerID(TraditionalDevice& device, int controllerID);
};

} // namespace Kardel
