/*
 * Makes an object follow its sensor component at a fixed offset, on each update; without a
 * component the object stays where it is.
 */
#include "tracking/ObjectTracker.h"

namespace Kardel {

VQ_DEFINE_TYPE(ObjectTracker)

void ObjectTracker::Register(engine::TypeInfo& type) {
    type.Field("sensorComponent", &ObjectTracker::sensorComponent);
    type.Field("physics", &ObjectTracker::physics);
    type.Field("sensor2ObjectPosition", &ObjectTracker::sensor2ObjectPosition);
    type.Field("sensor2ObjectRotation", &ObjectTracker::sensor2ObjectRotation);
}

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
    // The rotation must be set first, since it turns the offset: with a yaw of 90 degrees, an
    // offset of 0.1 along z lands 0.1 along x.
    transform()->SetPosition(c->position() + transform()->rotation() * sensor2ObjectPosition);
}

} // namespace Kardel
