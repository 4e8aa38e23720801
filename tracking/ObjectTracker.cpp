#include "tracking/ObjectTracker.h"

namespace Kardel {

VQ_DEFINE_TYPE(ObjectTracker)

void ObjectTracker::StartTarget() {
    InitSensors();
    StartSensors();
}

void ObjectTracker::UpdateTarget() {
    SensorComponent* component = sensorComponent.get();
    if (!component) return;
    component->UpdateComponent();
    engine::Transform* c = component->transform();
    transform()->SetRotation(c->rotation() * sensor2ObjectRotation);
    transform()->SetPosition(c->position() + transform()->rotation() * sensor2ObjectPosition);
}

} // namespace Kardel
