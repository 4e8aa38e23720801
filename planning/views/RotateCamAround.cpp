#include "planning/views/RotateCamAround.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

VQ_DEFINE_TYPE(RotateCamAround)

void RotateCamAround::FixedUpdate() {
    transform()->Rotate(engine::Vector3::up, kDegreesPerSecond * engine::Time::deltaTime(), engine::Space::Self);
}
