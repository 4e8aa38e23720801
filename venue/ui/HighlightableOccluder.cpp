/*
 * Sets the occluder flag once, at start, and does nothing if the object has no highlighter at that
 * moment.
 */
#include "venue/ui/HighlightableOccluder.h"

#include "engine/core/GameObject.h"
#include "engine/render/OutlineHighlighter.h"

VQ_DEFINE_TYPE(HighlightableOccluder)

void HighlightableOccluder::Start() {
    if (auto* highlighter = gameObject()->GetComponent<engine::OutlineHighlighter>()) highlighter->SetOccluder(true);
}
