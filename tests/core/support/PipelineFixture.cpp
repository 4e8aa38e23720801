/*
 * Expands the type definition macro for both of the fixture's components.
 */
#include "core/support/PipelineFixture.h"

namespace vqtest {
VQ_DEFINE_TYPE(FakeCamera)
VQ_DEFINE_TYPE(CountingHolder)
} // namespace vqtest
