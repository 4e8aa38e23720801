/*
 * Holds a sensor's reported state at unavailable with zero confidence until a derived
 * UpdateComponent supplies better.
 */
#include "avatar/neighbours/SensorComponent.h"

namespace Kardel {

VQ_DEFINE_TYPE(SensorComponent)

void SensorComponent::Register(engine::TypeInfo& type) {
    type.Field("trackerTransform", &SensorComponent::trackerTransform);
    type.Field("autoUpdate", &SensorComponent::autoUpdate);
}

void SensorComponent::Awake() {
    if (!trackerTransform) trackerTransform = transform()->parent();
}

void SensorComponent::StartComponent(engine::Transform* tracker) {
    // Cleared so that Update stops calling UpdateComponent, which the starter calls itself from
    // now on.
    autoUpdate = false;
    trackerTransform = tracker;
}

void SensorComponent::UpdateComponent() {
    status = Tracker::Status::Unavailable;
    positionConfidence = 0.0f;
    rotationConfidence = 0.0f;
}

void SensorComponent::Update() {
    if (autoUpdate) UpdateComponent();
}

} // namespace Kardel
