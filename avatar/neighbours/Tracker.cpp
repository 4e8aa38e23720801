#include "avatar/neighbours/Tracker.h"

namespace Kardel {

void Tracker::AdjustTracking(const engine::Vector3& translation, const engine::Quaternion& rotation) {
    engine::Transform* t = trackerTransform.get();
    if (!t) return;
    t->Translate(translation, engine::Space::World);
    t->SetRotation(t->rotation() * rotation);
}

} // namespace Kardel
