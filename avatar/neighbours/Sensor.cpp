#include "avatar/neighbours/Sensor.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/TrackingFactories.h"
#include "avatar/targets/Target.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"

namespace Kardel {

void Sensor::Start(engine::Transform* targetTransform) {
    target = targetTransform ? targetTransform->gameObject()->GetComponent<Target>() : nullptr;
}

void Sensor::ShowSensor(bool shown) {
    engine::Transform* t = sensorTransform.get();
    if (!t) return;
    for (auto* r : t->gameObject()->GetComponentsInChildren<engine::Renderer>(true))
        if (!dynamic_cast<engine::LineRenderer*>(r)) r->SetEnabled(shown);
}

Controller* TraditionalDevice::SetControllerID(int controllerID) {
    return TrackingFactories::SetControllerID(*this, controllerID);
}

} // namespace Kardel

namespace Kardel::Humanoid {

void EngineSensor::Start(HumanoidControl* h, engine::Transform* targetTransform) {
    humanoid = h;
    Sensor::Start(targetTransform);
}

void EngineSensor::UpdateSensorTransformFromTarget(engine::Transform* targetTransform) {
    engine::Transform* s = sensorTransform.get();
    if (!s || !targetTransform) return;
    engine::Quaternion r = targetTransform->rotation();
    s->SetPosition(targetTransform->position() + r * -sensor2TargetPosition);
    s->SetRotation(r * engine::Quaternion::Inverse(sensor2TargetRotation));
}

} // namespace Kardel::Humanoid
