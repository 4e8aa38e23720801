/*
 * Builds a box from six wall objects: Update waits for updateSize and calls Layout once for each
 * request.
 */
#include "venue/ui/VRLoadingBox.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

VQ_DEFINE_TYPE(VRLoadingBox)

void VRLoadingBox::Register(engine::TypeInfo& type) {
    type.List("walls", &VRLoadingBox::walls)
        .Field("scale", &VRLoadingBox::scale)
        .Field("ceilingHeightFactor", &VRLoadingBox::ceilingHeightFactor)
        .Field("updateSize", &VRLoadingBox::updateSize)
        .Field("textContainer", &VRLoadingBox::textContainer);
}

void VRLoadingBox::RemapReferences(const engine::ObjectRemap& remap) {
    for (auto& wall : walls) remap(wall);
    remap(textContainer);
}

void VRLoadingBox::Update() {
    if (!updateSize) return;
    Layout();
    // Cleared even when Layout fails, so missing walls are logged once per request, not every
    // frame.
    updateSize = false;
}

bool VRLoadingBox::Layout() {
    if (walls.size() < 6 || !walls[0] || !walls[1] || !walls[2] || !walls[3] || !walls[4] || !walls[5]) {
        engine::Debug::LogError("VRLoadingBox: the box needs six walls");
        return false;
    }
    const float h = scale * 0.5f;
    // With scale 20, h is 10 and the box sits at y 0. The floor at -h comes out at -10 in the
    // parent's frame for any scale, as long as the box's own transform is unscaled.
    transform()->SetLocalPosition({0.0f, h - 10.0f, 0.0f});
    // The list order is +z, -z, -x, +x, ceiling, floor; with h 10 and a ceilingHeightFactor of 2
    // the ceiling is at 5.
    const engine::Vector3 at[6] = {{0, 0, h}, {0, 0, -h}, {-h, 0, 0}, {h, 0, 0}, {0, h / ceilingHeightFactor, 0},
                                   {0, -h, 0}};
    for (int i = 0; i < 6; ++i) {
        walls[i]->transform()->SetLocalScale({scale, scale, scale});
        walls[i]->transform()->SetLocalPosition(at[i]);
    }
    if (textContainer) textContainer->transform()->SetLocalPosition({0.0f, -1.0f / ceilingHeightFactor, -0.1f});
    return true;
}
