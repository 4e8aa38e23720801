/*
 * Expands the type definition macro for the doubles that are behaviours.
 */
#include "core/support/ServiceDoubles.h"

namespace vqtest {
VQ_DEFINE_TYPE(FakeAvatar)
VQ_DEFINE_TYPE(FakeMobileHUD)
VQ_DEFINE_TYPE(FakeViews)
VQ_DEFINE_TYPE(FakeTeleporter)
} // namespace vqtest
