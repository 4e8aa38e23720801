#include "avatar/humanoid/HumanoidControl.h"

namespace Kardel::Humanoid {

VQ_DEFINE_TYPE(HumanoidControl)

} // namespace Kardel::Humanoid
