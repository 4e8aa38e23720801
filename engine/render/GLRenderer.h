#pragma once
// The OpenGL 3.3 backend of the offscreen renderer. A camera's render runs
// Begin (the target's viewport is uploaded or cleared in a framebuffer
// object), draws, then End (the viewport is read back into the render
// texture's colour and depth buffers). The render texture's pixel rows run
// bottom to top, as GL's do, so rows are copied without flipping.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class RenderTexture;
class Texture;
} // namespace engine

namespace engine::detail {

struct LightData {
    bool directional = true;
    Vector3 direction; // towards the scene, for directional lights
    Vector3 position;
    Color color;         // times intensity
    float range = 10.0f; // metres, other lights
};

class ShadowMap;

// One sub-mesh in object space. Missing normals read up, missing uv zero,
// missing vertex colours white.
struct MeshDraw {
    const std::vector<Vector3>* vertices = nullptr;
    const std::vector<Vector3>* normals = nullptr;
    const std::vector<Vector2>* uv = nullptr;
    const std::vector<Color>* colors = nullptr;
    const std::vector<std::uint32_t>* indices = nullptr;
    Matrix4x4 model = Matrix4x4::identity;
    Color color = Color::white;
    const Texture* texture = nullptr;
    Vector2 uvScale{1, 1}, uvOffset{0, 0};
    bool blend = false;
    bool writeDepth = true;
    int cull = 0; // 1: drop back faces (anticlockwise on screen), -1: drop front faces, 0: none
    bool lit = false;
    bool receiveShadows = true;
};

// A vertex already in the target's pixels: depth in [0, 1], 1/w of its clip
// position for perspective-correct colours.
struct ScreenVertex {
    float x, y, z, invW;
    Color color;
};

class GLRenderer {
public:
    // The process's renderer, or null when EGL or GL 3.3 cannot start (the
    // reason is in failure()). Tried once.
    static GLRenderer* Shared();
    static const std::string& failure();
    const std::string& description() const;

    // Viewport in pixels, half-open. `cleared`: the caller has just set the
    // viewport's colour to clearColor and its depth to 1, so nothing needs uploading.
    bool Begin(RenderTexture& target, int x0, int y0, int x1, int y1, const Matrix4x4& viewProj, bool cleared,
               const Color& clearColor, const std::vector<LightData>& lights, const Color& ambient);
    bool active() const;
    // The sun's shadow map for this render: light number `light` of Begin's
    // lights is held back by `strength` where the map says it is blocked.
    void SetShadow(const ShadowMap& map, int light, float strength);
    void DrawMesh(const MeshDraw& draw);
    // Fills the viewport with a panorama (longitude across, latitude up) seen
    // in each pixel's direction, times `tint`; depth stays as it is.
    void DrawSky(const Texture& picture, const Color& tint, const Matrix4x4& inverseViewProj);
    // Triangles (three vertices each), unlit and untextured.
    void DrawScreenTriangles(const ScreenVertex* vertices, size_t count, bool blend, bool writeDepth);
    // Reads the viewport back into the target.
    void End();

    ~GLRenderer();

private:
    GLRenderer();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine::detail
