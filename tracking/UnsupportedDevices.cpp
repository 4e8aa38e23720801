/*
 * Defines the engine types of the empty device shells, one for each class that declares VQ_TYPE.
 */
#include "tracking/UnsupportedDevices.h"

namespace Kardel {

VQ_DEFINE_TYPE(WindowsMRControllerComponent)
VQ_DEFINE_TYPE(WindowsMRHmdComponent)
VQ_DEFINE_TYPE(AzureKinect)
VQ_DEFINE_TYPE(OpenVRHandSkeleton)

} // namespace Kardel

namespace Kardel::Tracking {

VQ_DEFINE_TYPE(OpenVRController)
VQ_DEFINE_TYPE(OpenVRHmd)
VQ_DEFINE_TYPE(OpenVR)

} // namespace Kardel::Tracking
