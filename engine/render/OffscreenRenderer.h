#pragma once
// Draws a camera's view into a RenderTexture through OpenGL 3.3 (EGL without
// a window, see GLRenderer.h) when a context can be made, else through a
// small software rasteriser. Both draw meshes with their material colour,
// main texture, vertex colours and transparency, lit per pixel by the
// scene's lights with the sun's shadows when its light casts them, under the
// sky's picture; line renderers, immediate lines and 3D text; and agree
// pixel for pixel away from edges.
// Opaque geometry is drawn first (depth-tested and written), then
// transparent geometry far to near, blended by alpha without depth writes.
// Cameras with a target texture render every frame in the render phase;
// cameras without one render into the screen buffer only when asked
// (Camera::Render, Capture, or SetRenderScreenEachFrame).
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Texture.h"

namespace engine {

class Camera;

class OffscreenRenderer {
public:
    enum class Backend { Software, OpenGL };
    // The backend the next render uses.
    static Backend backend();
    // Chooses the backend until the world is reset (then OpenGL is used
    // whenever it starts). False, with the software rasteriser kept, when
    // OpenGL cannot start.
    static bool UseBackend(Backend backend);

    // The camera's view into its target texture, or into screen().
    static bool Draw(Camera& camera);
    static void EndCamera(Camera& camera);
    // A width × height picture of the camera's view, read back into a texture;
    // with an anti-aliasing count above 1 it is drawn finer and averaged down
    // (as for any render texture that asks for it).
    static std::shared_ptr<Texture2D> Capture(Camera& camera, int width, int height, int antiAliasing = 1);
    // The screen's colour buffer (Screen size), made on first use.
    static std::shared_ptr<RenderTexture> screen();
    static void SetRenderScreenEachFrame(bool on);

    // A world-space line into the camera's current target; width in metres
    // unless pixelWidth, then in pixels.
    static void DrawWorldLine(Camera& camera, const Vector3& a, const Vector3& b, const Color& ca, const Color& cb,
                              float width, bool pixelWidth);

    // Sun shadow maps made in this world: one is made again only when the
    // sun's direction, the drawn area or a caster changed.
    static int shadowMapsMade();

    // Registers the render-phase hook for this world (done by cameras).
    static void EnsureFrameHook();
};

} // namespace engine
