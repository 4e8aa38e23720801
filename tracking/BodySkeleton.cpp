/*
 * Draws the tracked bones as lines and switches their renderers, with rendered remembering the
 * last switch so that repeated calls do nothing.
 */
#include "tracking/BodySkeleton.h"

#include "avatar/neighbours/HandSkeleton.h"

namespace Kardel {

VQ_DEFINE_TYPE(BodySkeleton)

void BodySkeleton::Register(engine::TypeInfo& type) { type.Field("show", &BodySkeleton::show); }

void BodySkeleton::UpdateSkeletonRender() { Humanoid::DrawBoneLines(bones, nullptr); }

void BodySkeleton::EnableRenderer() {
    if (rendered || !show) return;
    Humanoid::SetSkeletonRenderers(gameObject(), true);
    rendered = true;
}

void BodySkeleton::DisableRenderer() {
    // The show flag is not consulted, so lines already on can still be switched off after it is
    // cleared.
    if (!rendered) return;
    Humanoid::SetSkeletonRenderers(gameObject(), false);
    rendered = false;
}

} // namespace Kardel
