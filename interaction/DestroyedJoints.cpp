/*
 * Ends the marker at its first Update; only this component goes, its object stays.
 */
#include "interaction/DestroyedJoints.h"

namespace Kardel {

VQ_DEFINE_TYPE(DestroyedJoints)

void DestroyedJoints::Update() { engine::Object::Destroy(this); }

} // namespace Kardel
