/*
 * Lowers all three confidences by a fixed step per call, so a value of 1 reaches 0 after about 100
 * calls.
 */
#include "avatar/tracking_data/Confidence.h"

#include "engine/math/Mathf.h"

namespace Kardel::Humanoid::Tracking {

void Confidence::Degrade() {
    position = engine::Mathf::Clamp01(position + degradationPerFrame);
    rotation = engine::Mathf::Clamp01(rotation + degradationPerFrame);
    length = engine::Mathf::Clamp01(length + degradationPerFrame);
}

} // namespace Kardel::Humanoid::Tracking
