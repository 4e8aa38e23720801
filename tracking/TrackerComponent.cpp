/*
 * Defines the engine type of the component that trackers derive from.
 */
#include "tracking/TrackerComponent.h"

namespace Kardel {

VQ_DEFINE_TYPE(TrackerComponent)

} // namespace Kardel
