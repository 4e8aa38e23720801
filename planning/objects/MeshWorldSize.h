#pragma once
// The size of a renderer's world bounds, as a planning object measures its
// unscaled size, without bringing the world pose up to date where that pose
// neither turns nor scales the mesh.
#include "engine/math/Vector3.h"

namespace engine {
class Renderer;
}

// renderer.bounds().size(), to the bit.
engine::Vector3 MeshWorldSize(engine::Renderer& renderer);
