/*
 * Holds only the type definition; the raycast check is inline.
 */
#include "venue/ui/IgnoreUiRaycastWhenInactive.h"

VQ_DEFINE_TYPE(IgnoreUiRaycastWhenInactive)
