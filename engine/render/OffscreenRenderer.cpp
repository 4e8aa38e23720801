/*
 * Draws what a camera sees into a RenderTexture, through the OpenGL backend when it is available
 * and with a triangle rasteriser on the CPU otherwise. Draw works out the viewport, clears it,
 * collects lights and renderers, refreshes the shadow map, then runs an opaque pass and a blended
 * pass. It leaves the frame open in one shared State, so DrawWorldLine can add lines to the same
 * picture until EndCamera closes it. EndCamera also averages the finer anti-aliasing picture down
 * into the real target, which is not touched by the drawing until then. Capture and the per-frame
 * hook both go through Camera::Render and steer Draw by the skipRaster flag.
 */
#include "engine/render/OffscreenRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/GL.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/Skybox.h"
#include "engine/render/TextMesh.h"

namespace engine {

namespace {

// What the drawing functions need to know about the picture being drawn. Draw fills it, then
// copies it into the shared State for lines that arrive later. With anti-aliasing, rt and the
// viewport describe the fine picture, not the camera's target.
struct Frame {
    RenderTexture* rt = nullptr;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // viewport in pixels, half-open
    Matrix4x4 viewProj;
    float projScaleY = 1.0f;          // P(1,1): pixels per metre at w = 1, times half the height
    float pixelScale = 1.0f;          // target pixels per picture pixel (anti-aliasing draws finer)
    detail::GLRenderer* gl = nullptr; // set while the OpenGL backend draws this camera
};

// The state shared by all cameras, held once per process. One frame can be open at a time, since
// there is a single frame, fine picture and resolve.
struct State {
    std::shared_ptr<RenderTexture> screen;
    bool renderScreen = false;
    bool skipRaster = false;
    bool hooked = false;
    Frame frame;
    bool inFrame = false;
    std::optional<OffscreenRenderer::Backend> chosen; // none: OpenGL when it starts
    detail::ShadowMap shadow;                         // the sun's, remade when what casts changes
    int shadowMapsMade = 0;
    // Anti-aliasing: the fine picture being drawn and where it goes when the camera ends.
    std::shared_ptr<RenderTexture> fine;
    // Where the fine picture goes: the rectangle is in the target's own pixels and k is the number
    // of fine pixels per side of one of them. A null target means there is nothing to average
    // down.
    struct Resolve {
        RenderTexture* target = nullptr;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0, k = 1;
    } resolve;
};

// The reset hook is added once, on first use. Its body calls S() again, which works because the
// hook runs later, when both statics are already built.
State& S() {
    static State s;
    static bool resetAdded = [] {
        World::AddResetHook([] {
            // Lets the next EnsureFrameHook add the render hook again after a world reset.
            S().hooked = false;
            S().screen.reset();
            S().renderScreen = false;
            S().inFrame = false;
            S().chosen.reset();
            S().fine.reset();
            S().resolve = {};
            S().shadow = {};
            S().shadowMapsMade = 0;
        });
        return true;
    }();
    (void)resetAdded;
    return s;
}

// The OpenGL backend unless the software rasteriser was chosen or GL cannot
// start; which one draws is logged once per process.
detail::GLRenderer* CurrentGL() {
    // Returns before Shared() is reached, so choosing the software backend neither asks for OpenGL
    // here nor uses up the one log message.
    if (S().chosen == OffscreenRenderer::Backend::Software) return nullptr;
    detail::GLRenderer* gl = detail::GLRenderer::Shared();
    static bool logged = false;
    if (!logged) {
        logged = true;
        if (gl)
            Debug::Log("Offscreen renderer: " + gl->description());
        else
            Debug::LogWarning("Offscreen renderer: software rasteriser (" + detail::GLRenderer::failure() + ")");
    }
    // Null when OpenGL could not start; callers take that as the signal to rasterise on the CPU.
    return gl;
}

// A vertex after projection to the target: pixel position, depth in [0, 1],
// 1/w for perspective-correct attributes.
struct SV {
    // Attributes are kept undivided; RasterTriangle weighs them by invW for each pixel. world and
    // normal carry real values just for lit triangles.
    float x, y, z, invW;
    Vector2 uv;
    Color color;
    Vector3 world, normal;
};

// A vertex before the divide by w. The near plane has to be cut in this form, because a vertex at
// or behind the eye has a w of zero or less and no usable screen position.
struct ClipV {
    Vector4 clip;
    Vector2 uv;
    Color color;
    Vector3 world, normal;
};

using LightInfo = detail::LightData;

// Lit pixels: the lights, and the sun's shadow map with the light it belongs to.
struct Lighting {
    const std::vector<LightInfo>* lights = nullptr;
    const detail::ShadowMap* shadow = nullptr;
    // Index into lights, or -1 for no shadows. Draw sets it back to -1 when no map could be built,
    // so an index of 0 or more implies that shadow is not null while meshes are drawn.
    int shadowLight = -1;
    float shadowStrength = 1.0f;
};

// How a run of triangles is coloured and tested. The defaults give an opaque, unlit, untextured
// surface seen from both sides.
struct Paint {
    const Texture* texture = nullptr;
    Vector2 uvScale{1, 1}, uvOffset{0, 0};
    bool blend = false;
    bool writeDepth = true;
    int cull = 0; // 1: drop triangles that run anticlockwise on screen (back faces), -1: clockwise
    const Lighting* lighting = nullptr; // null: unlit
    bool receiveShadows = true;
};

// Lambert with ambient, per pixel, as the GL backend's fragment shader lights.
Color LightFactor(const Lighting& lighting, const Vector3& p, const Vector3& n, bool receiveShadows) {
    // The result multiplies the surface colour, so a pixel that no light reaches still gets the
    // ambient colour.
    const auto& lights = *lighting.lights;
    Color sum = RenderSettings::ambientLight();
    for (size_t i = 0; i < lights.size(); ++i) {
        const LightInfo& l = lights[i];
        float d = 0.0f;
        if (l.directional) {
            // direction is the way the light travels, hence the minus sign. A face turned away
            // gives 0 and also skips the shadow lookup below, which dims d: strength 0.6 with Lit
            // at 0 leaves 0.4 of the light.
            d = std::max(0.0f, Vector3::Dot(n, -l.direction));
            if (static_cast<int>(i) == lighting.shadowLight && receiveShadows && d > 0.0f)
                d *= 1.0f - lighting.shadowStrength * (1.0f - lighting.shadow->Lit(p, n));
        } else {
            Vector3 to = l.position - p;
            float dist = to.magnitude();
            // A pixel exactly at the light has no direction to it, and going on would divide by
            // zero.
            if (dist <= 0.0f || dist > l.range) continue;
            // Fades linearly to nothing at the range: with range 10, a pixel 2.5 away keeps 0.75
            // of the Lambert term.
            d = std::max(0.0f, Vector3::Dot(n, to / dist)) * (1.0f - dist / l.range);
        }
        sum = sum + l.color * d;
    }
    // Adding light colours also adds their alphas, so the sum's alpha is meaningless and is
    // replaced.
    sum.a = 1.0f;
    return sum;
}

// Walks the pixels of the triangle's bounding box and weighs the three corners for each. Clipping
// at the near plane must already be done; the sides are handled by limiting the box to the
// viewport and the far plane by the depth test.
void RasterTriangle(const Frame& f, const SV& a, const SV& b, const SV& c, const Paint& paint) {
    // Twice the signed area, positive for anticlockwise with y up: (0,0), (4,0), (0,4) gives 16,
    // which cull 1 drops and cull -1 keeps.
    float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    // A triangle seen edge on covers nothing, and the weights below divide by area.
    if (std::fabs(area) < 1e-12f) return;
    // Front faces run clockwise on screen (negative area with y up).
    if (paint.cull * area > 0.0f) return;
    // The viewport is half-open, so its last column is x1 - 1. These limits also keep the pixel
    // index inside the target's arrays.
    int minX = std::max(f.x0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    int maxX = std::min(f.x1 - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    int minY = std::max(f.y0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    int maxY = std::min(f.y1 - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    if (minX > maxX || minY > maxY) return;
    auto& colors = f.rt->colors();
    auto& depths = f.rt->depths();
    int width = f.rt->width();
    for (int py = minY; py <= maxY; ++py)
        for (int px = minX; px <= maxX; ++px) {
            // Coverage is tested at the pixel's centre.
            float sx = static_cast<float>(px) + 0.5f, sy = static_cast<float>(py) + 0.5f;
            // Dividing by the signed area makes the weights positive inside for either winding, so
            // triangles that are not culled need no reordering.
            float w0 = ((b.x - sx) * (c.y - sy) - (b.y - sy) * (c.x - sx)) / area;
            float w1 = ((c.x - sx) * (a.y - sy) - (c.y - sy) * (a.x - sx)) / area;
            float w2 = 1.0f - w0 - w1;
            // A weight of exactly 0 counts as inside, so a centre lying on an edge is drawn.
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            float z = w0 * a.z + w1 * b.z + w2 * c.z;
            // Cuts at the far plane, pixel by pixel.
            if (z < 0.0f || z > 1.0f) continue;
            size_t idx = static_cast<size_t>(py * width + px);
            // Smaller is nearer. Equal depth passes, so of two surfaces at the same depth the one
            // drawn later shows.
            if (z > depths[idx]) continue;
            // Perspective correction: halfway on screen between w = 1 and w = 4 the raw shares are
            // 0.5 and 0.125, which become 0.8 and 0.2, so the nearer corner counts for more. Depth
            // above uses the plain weights because z after the divide is linear on screen.
            float q0 = w0 * a.invW, q1 = w1 * b.invW, q2 = w2 * c.invW, qs = q0 + q1 + q2;
            if (qs == 0.0f) continue;
            q0 /= qs;
            q1 /= qs;
            q2 /= qs;
            Color col = a.color * q0 + b.color * q1 + c.color * q2;
            if (paint.lighting) {
                Vector3 n = a.normal * q0 + b.normal * q1 + c.normal * q2;
                float len = n.magnitude();
                // Opposed corner normals can cancel out. A zero normal makes every Lambert term 0
                // and leaves the ambient light, where dividing by a tiny length would give noise.
                n = len > 1e-5f ? n / len : Vector3::zero;
                Color lf =
                    LightFactor(*paint.lighting, a.world * q0 + b.world * q1 + c.world * q2, n, paint.receiveShadows);
                // Lighting changes the colour alone; the surface's own alpha decides the blending.
                col = Color(col.r * lf.r, col.g * lf.g, col.b * lf.b, col.a);
            }
            if (paint.texture) {
                Vector2 uv = a.uv * q0 + b.uv * q1 + c.uv * q2;
                // The scale is applied before the offset, so the offset is in texture units
                // whatever the tiling.
                uv = Vector2(uv.x * paint.uvScale.x + paint.uvOffset.x, uv.y * paint.uvScale.y + paint.uvOffset.y);
                col = col * paint.texture->Sample(uv);
            }
            if (paint.blend) {
                float alpha = std::clamp(col.a, 0.0f, 1.0f);
                // A fully clear pixel leaves both colour and depth as they were.
                if (alpha <= 0.0f) continue;
                Color dst = static_cast<Color>(colors[idx]);
                Color out = col * alpha + dst * (1.0f - alpha);
                // Coverage builds up: 0.5 over 0.5 gives 0.75, and anything over an opaque pixel
                // stays at 1.
                out.a = alpha + dst.a * (1.0f - alpha);
                colors[idx] = Color32(out);
            } else {
                // Opaque surfaces ignore the material's alpha, so the target does not become
                // see-through.
                col.a = 1.0f;
                colors[idx] = Color32(col);
            }
            if (paint.writeDepth) depths[idx] = z;
        }
}

// Divides by w and maps -1..1 onto the viewport: in one from 0 to 200, an nx of 0.5 lands at 150.
// y grows upwards and depth goes from -1..1 to 0..1. Callers must have rejected a w near zero.
SV ToScreen(const Frame& f, const ClipV& v) {
    float w = v.clip.w;
    float invW = 1.0f / w;
    float nx = v.clip.x * invW, ny = v.clip.y * invW, nz = v.clip.z * invW;
    SV s;
    s.x = static_cast<float>(f.x0) + (nx + 1.0f) * 0.5f * static_cast<float>(f.x1 - f.x0);
    s.y = static_cast<float>(f.y0) + (ny + 1.0f) * 0.5f * static_cast<float>(f.y1 - f.y0);
    s.z = nz * 0.5f + 0.5f;
    s.invW = invW;
    s.uv = v.uv;
    s.color = v.color;
    s.world = v.world;
    s.normal = v.normal;
    return s;
}

// Blends the attributes with the same t as the position, which is right because they vary linearly
// before the divide by w.
ClipV LerpClip(const ClipV& a, const ClipV& b, float t) {
    ClipV o;
    o.clip = Vector4(a.clip.x + (b.clip.x - a.clip.x) * t, a.clip.y + (b.clip.y - a.clip.y) * t,
                     a.clip.z + (b.clip.z - a.clip.z) * t, a.clip.w + (b.clip.w - a.clip.w) * t);
    o.uv = a.uv + (b.uv - a.uv) * t;
    o.color = Color::LerpUnclamped(a.color, b.color, t);
    o.world = a.world + (b.world - a.world) * t;
    o.normal = a.normal + (b.normal - a.normal) * t;
    return o;
}

// Keeps the part in front of the near plane (z >= -w), then fans it out.
void DrawClipTriangle(const Frame& f, const ClipV& a, const ClipV& b, const ClipV& c, const Paint& paint) {
    ClipV in[3] = {a, b, c};
    // Cutting three corners with one plane leaves four at most, so this cannot overflow.
    ClipV out[4];
    int n = 0;
    auto dist = [](const ClipV& v) { return v.clip.z + v.clip.w; };
    for (int i = 0; i < 3; ++i) {
        const ClipV& p = in[i];
        const ClipV& q = in[(i + 1) % 3];
        float dp = dist(p), dq = dist(q);
        if (dp >= 0) out[n++] = p;
        // Adds the point where an edge crosses the plane: distances 3 and -1 give t = 0.75. The
        // two lie on different sides, so dp - dq is not zero.
        if ((dp >= 0) != (dq >= 0)) out[n++] = LerpClip(p, q, dp / (dp - dq));
    }
    // Happens when all three corners are behind the near plane; otherwise three or four remain.
    if (n < 3) return;
    // ToScreen divides by w, so one corner with too small a w drops the whole triangle.
    for (int i = 0; i < n; ++i)
        if (out[i].clip.w <= 1e-6f) return;
    SV s0 = ToScreen(f, out[0]);
    // Four corners become triangles 0-1-2 and 0-2-3. The fan keeps the order of the corners, so
    // culling still sees the original winding.
    for (int i = 1; i + 1 < n; ++i) RasterTriangle(f, s0, ToScreen(f, out[i]), ToScreen(f, out[i + 1]), paint);
}

// One renderer to draw, with its sort keys. The pointer is not owned and the list lives no longer
// than the Draw call that made it.
struct DrawItem {
    Renderer* renderer;
    int queue;
    float distance;
};

// No material gives white; a material whose shader is not supported shows up in magenta.
Color MaterialColor(const Material* m) {
    if (!m) return Color::white;
    if (!m->shader()->isSupported()) return Color::magenta;
    return m->color();
}

// Called once per pass for each mesh and draws just the sub-meshes whose transparency fits the
// pass. The vertices come separately because a skinned mesh passes its posed ones, while normals,
// colours and triangles are read from the mesh.
void DrawMesh(const Frame& f, const Mesh& mesh, const std::vector<Vector3>& vertices, const Matrix4x4& model,
              const std::vector<std::shared_ptr<Material>>& materials, const Lighting& lighting, bool receiveShadows,
              bool transparentPass) {
    Matrix4x4 mvp = f.viewProj * model;
    // The inverse transpose keeps normals at right angles to the surface under uneven scaling,
    // where the model matrix itself would tilt them.
    Matrix4x4 normalMatrix = Matrix4x4::Transpose(Matrix4x4::Inverse(model));
    // An attribute array counts as present when it has one entry per vertex; this path ignores one
    // of any other length instead of reading past its end.
    bool hasNormals = mesh.normals().size() == vertices.size();
    bool hasUV = mesh.uv().size() == vertices.size();
    bool hasColors = mesh.colors().size() == vertices.size();
    for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
        if (materials.empty()) break;
        const Material* mat =
            materials[static_cast<size_t>(std::min(sub, static_cast<int>(materials.size()) - 1))].get();
        // A sub-mesh without a material slot of its own is not drawn. A slot that exists but holds
        // null is drawn opaque, white and unlit.
        if (sub >= static_cast<int>(materials.size())) break;
        bool transparent = mat && mat->isTransparent();
        if (transparent != transparentPass) continue;
        Color base = MaterialColor(mat);
        Paint paint;
        paint.blend = transparent;
        paint.writeDepth = !transparent;
        // For an unsupported shader the texture stays null, so the magenta shows plainly.
        if (mat && mat->shader()->isSupported()) {
            paint.texture = mat->mainTexture().get();
            paint.uvScale = mat->mainTextureScale;
            paint.uvOffset = mat->mainTextureOffset;
        }
        // Back faces are culled; a mirroring transform swaps which side is the front.
        paint.cull = model.determinant() < 0.0f ? -1 : 1;
        // With no lights at all, even a lit material is drawn in its full own colour and the
        // ambient light is not applied.
        bool lit = mat && mat->shader()->lit() && !lighting.lights->empty();
        if (lit) paint.lighting = &lighting;
        paint.receiveShadows = receiveShadows;
        const auto& idx = mesh.indices(sub);
        // The backend gets the untransformed vertices with the model matrix, and it has the view
        // from Begin, so the projection below is CPU work it does not need.
        if (f.gl) {
            detail::MeshDraw d;
            d.vertices = &vertices;
            d.normals = &mesh.normals();
            d.uv = &mesh.uv();
            d.colors = &mesh.colors();
            d.indices = &idx;
            d.model = model;
            d.color = base;
            d.texture = paint.texture;
            d.uvScale = paint.uvScale;
            d.uvOffset = paint.uvOffset;
            d.blend = paint.blend;
            d.writeDepth = paint.writeDepth;
            d.cull = paint.cull;
            d.lit = lit;
            d.receiveShadows = receiveShadows;
            f.gl->DrawMesh(d);
            continue;
        }
        // Stops before an incomplete last triple: with 7 indices it draws two triangles and
        // ignores the seventh.
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            ClipV cv[3];
            for (int k = 0; k < 3; ++k) {
                std::uint32_t i = idx[t + static_cast<size_t>(k)];
                const Vector3& v = vertices[i];
                cv[k].clip = mvp * Vector4(v.x, v.y, v.z, 1.0f);
                cv[k].uv = hasUV ? mesh.uv()[i] : Vector2::zero;
                Color c = base;
                if (hasColors) c = c * mesh.colors()[i];
                cv[k].color = c;
                // World positions and normals are read by the lighting alone, so unlit meshes skip
                // this work. A mesh without usable normals is lit as if it faced up in its local
                // space.
                if (lit) {
                    cv[k].world = model.MultiplyPoint3x4(v);
                    cv[k].normal = normalMatrix.MultiplyVector(hasNormals ? mesh.normals()[i] : Vector3::up);
                }
            }
            DrawClipTriangle(f, cv[0], cv[1], cv[2], paint);
        }
    }
}

// Puts the text into a texture and draws it as one blended rectangle in the local z = 0 plane. It
// writes no depth, so the clear parts of the rectangle do not hide what is drawn behind it later.
void DrawText(const Frame& f, const TextMesh& text, const Matrix4x4& model) {
    std::string plain = text.PlainText();
    if (plain.empty() || !detail::TextFont::Instance().loaded()) return;
    auto tex = detail::TextFont::Instance().Rasterize(plain, 64, static_cast<int>(text.alignment), text.lineSpacing);
    Vector2 o = text.AnchorOffset(), s = text.LocalSize();
    // Corners run bottom left, bottom right, top left, top right, matching the texture coordinates
    // below.
    Vector3 p[4] = {{o.x, o.y, 0}, {o.x + s.x, o.y, 0}, {o.x, o.y + s.y, 0}, {o.x + s.x, o.y + s.y, 0}};
    Vector2 uv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    Matrix4x4 mvp = f.viewProj * model;
    ClipV cv[4];
    for (int i = 0; i < 4; ++i) {
        cv[i].clip = mvp * Vector4(p[i].x, p[i].y, p[i].z, 1.0f);
        cv[i].uv = uv[i];
        cv[i].color = text.color;
    }
    // cull stays 0, so the rasteriser shows text from behind as well, mirrored.
    Paint paint;
    paint.texture = tex.get();
    paint.blend = true;
    paint.writeDepth = false;
    // Clamping keeps samples at one edge from picking up glyphs at the opposite edge.
    tex->wrapMode = TextureWrapMode::Clamp;
    if (f.gl) {
        const std::vector<Vector3> quad(p, p + 4);
        const std::vector<Vector2> quadUV(uv, uv + 4);
        // The same two triangles, in the same order, as the software path at the end draws.
        static const std::vector<std::uint32_t> quadIndices{0, 2, 1, 1, 2, 3};
        detail::MeshDraw d;
        d.vertices = &quad;
        d.uv = &quadUV;
        d.indices = &quadIndices;
        d.model = model;
        d.color = text.color;
        d.texture = tex.get();
        d.blend = true;
        d.writeDepth = false;
        f.gl->DrawMesh(d);
        return;
    }
    DrawClipTriangle(f, cv[0], cv[2], cv[1], paint);
    DrawClipTriangle(f, cv[1], cv[2], cv[3], paint);
}

// Splits the line into segments and hands each to DrawWorldLine, which draws into the frame stored
// in State. Draw must therefore have stored that frame first.
void DrawLineRenderer(Camera& cam, const LineRenderer& line) {
    auto pts = line.WorldPositions();
    if (pts.size() < 2) return;
    Color tint = line.sharedMaterial() ? MaterialColor(line.sharedMaterial().get()) : Color::white;
    // A loop gets one more segment back to the start: four points give four segments instead of
    // three. With two points it would just retrace the line, so it is left out.
    size_t segments = pts.size() - 1 + (line.loop && pts.size() > 2 ? 1 : 0);
    float total = static_cast<float>(segments);
    for (size_t i = 0; i < segments; ++i) {
        const Vector3& a = pts[i];
        const Vector3& b = pts[(i + 1) % pts.size()];
        // Position along the line counts segments, not metres, so short and long segments take
        // equal shares of the gradient.
        float ta = static_cast<float>(i) / total, tb = static_cast<float>(i + 1) / total;
        // Each segment has one width, taken at its middle: from 1 to 0 over two segments gives
        // 0.75 and then 0.25. Colours do run from end to end.
        float width = (line.startWidth + (line.endWidth - line.startWidth) * (ta + tb) * 0.5f) * line.widthMultiplier;
        OffscreenRenderer::DrawWorldLine(cam, a, b, Color::Lerp(line.startColor, line.endColor, ta) * tint,
                                         Color::Lerp(line.startColor, line.endColor, tb) * tint, width, false);
    }
}

// The picture of a sky material: its main texture, read as a panorama
// (longitude across, latitude up).
const Texture2D* SkyPicture(const Material& sky) {
    // Null for an unsupported shader, for a main texture that is not a Texture2D and for one
    // without pixel data. Draw then falls back to a plain colour.
    if (!sky.shader()->isSupported()) return nullptr;
    auto* picture = dynamic_cast<const Texture2D*>(sky.mainTexture().get());
    return picture && !picture->data().empty() ? picture : nullptr;
}

// Paints the sky around the camera into the viewport: each pixel shows the
// panorama in its direction, times the sky's tint. Rays run linearly across
// the screen, so only the corners are unprojected.
void PaintSky(const Frame& f, const Material& sky) {
    const Texture2D* picture = SkyPicture(sky);
    if (!picture) return;
    const Color tint = RenderSettings::SkyColor(&sky);
    const Matrix4x4 inverse = Matrix4x4::Inverse(f.viewProj);
    auto ray = [&](float nx, float ny) {
        // Takes the same screen point on the near and the far plane back to the world. Their
        // difference is the viewing direction, so the camera's position drops out.
        Vector4 a = inverse * Vector4(nx, ny, -1.0f, 1.0f), b = inverse * Vector4(nx, ny, 1.0f, 1.0f);
        Vector3 pa(a.x / a.w, a.y / a.w, a.z / a.w), pb(b.x / b.w, b.y / b.w, b.z / b.w);
        return (pb - pa).normalized();
    };
    // Three corners are enough, since the steps dx and dy reach the fourth as r10 + r01 - r00.
    const Vector3 r00 = ray(-1, -1), r10 = ray(1, -1), r01 = ray(-1, 1);
    const float w = static_cast<float>(f.x1 - f.x0), h = static_cast<float>(f.y1 - f.y0);
    const Vector3 dx = (r10 - r00) / w, dy = (r01 - r00) / h;
    auto& colors = f.rt->colors();
    const int width = f.rt->width();
    constexpr float kPi = 3.14159265358979f;
    for (int y = f.y0; y < f.y1; ++y) {
        const Vector3 row = r00 + dy * (static_cast<float>(y - f.y0) + 0.5f);
        for (int x = f.x0; x < f.x1; ++x) {
            Vector3 d = (row + dx * (static_cast<float>(x - f.x0) + 0.5f)).normalized();
            // Looking along +z gives u = 0.5, the middle of the panorama, and +x gives 0.75.
            const float u = 0.5f + std::atan2(d.x, d.z) / (2.0f * kPi);
            // The horizon is at v = 0.5 and straight up at 1. Rounding can push d.y slightly past
            // 1, where asin has no value, hence the clamp.
            const float v = 0.5f + std::asin(std::clamp(d.y, -1.0f, 1.0f)) / kPi;
            Color c = picture->Sample(Vector2(u, v)) * tint;
            c.a = 1.0f;
            // Depth is left alone, so whatever is drawn afterwards covers the sky.
            colors[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = Color32(c);
        }
    }
}

// Samples per pixel side for a target's anti-aliasing count: 2 for 2 and 4,
// 3 for more, fewer when the fine picture would pass 40 million pixels or
// 8192 on a side.
int SupersampleFactor(const RenderTexture& rt, int w, int h) {
    if (rt.antiAliasing() <= 1) return 1;
    // For 4096 x 2160 with a count of 8, a factor of 3 would be 12288 wide and is lowered to 2:
    // 8192 wide and about 35 million pixels, both within the limits. The product is taken in
    // double because it could overflow an int.
    int k = rt.antiAliasing() > 4 ? 3 : 2;
    while (k > 1 && (static_cast<double>(w) * h * k * k > 40e6 || std::max(w, h) * k > 8192)) --k;
    return k;
}

// Each pixel of the viewport becomes k × k of the fine picture (for cameras
// that draw over what is there).
void Upsample(RenderTexture& from, int x0, int y0, int x1, int y1, RenderTexture& fine, int k) {
    const int fw = fine.width();
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const size_t src = static_cast<size_t>(y) * static_cast<size_t>(from.width()) + static_cast<size_t>(x);
            for (int j = 0; j < k; ++j)
                for (int i = 0; i < k; ++i) {
                    // The fine picture starts at the viewport's corner, not the target's: with k =
                    // 2, the second viewport row fills fine rows 2 and 3.
                    const size_t dst = static_cast<size_t>((y - y0) * k + j) * static_cast<size_t>(fw) +
                                       static_cast<size_t>((x - x0) * k + i);
                    fine.colors()[dst] = from.colors()[src];
                    // Depth is copied too, for a camera that clears nothing and must still be
                    // hidden by what is already there.
                    fine.depths()[dst] = from.depths()[src];
                }
        }
}

// Each k × k block of the fine picture averages into one pixel; depth keeps the nearest.
void Downsample(RenderTexture& fine, const State::Resolve& r) {
    RenderTexture& to = *r.target;
    const int fw = fine.width();
    const float n = static_cast<float>(r.k * r.k);
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            float sum[4] = {0, 0, 0, 0};
            // Starts at the farthest depth, so a block where nothing was drawn stays at 1.
            float depth = 1.0f;
            for (int j = 0; j < r.k; ++j)
                for (int i = 0; i < r.k; ++i) {
                    const size_t src = static_cast<size_t>((y - r.y0) * r.k + j) * static_cast<size_t>(fw) +
                                       static_cast<size_t>((x - r.x0) * r.k + i);
                    const Color32 c = fine.colors()[src];
                    // Averages the stored byte values. The 0.5 added below rounds to the nearest:
                    // a mean of 10.5 becomes 11, and 255 still fits in a byte.
                    sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, sum[3] += c.a;
                    depth = std::min(depth, fine.depths()[src]);
                }
            const size_t dst = static_cast<size_t>(y) * static_cast<size_t>(to.width()) + static_cast<size_t>(x);
            to.colors()[dst] =
                Color32(static_cast<uint8_t>(sum[0] / n + 0.5f), static_cast<uint8_t>(sum[1] / n + 0.5f),
                        static_cast<uint8_t>(sum[2] / n + 0.5f), static_cast<uint8_t>(sum[3] / n + 0.5f));
            to.depths()[dst] = depth;
        }
}

// FNV-1a over what a shadow map is made from.
struct Fingerprint {
    std::uint64_t value = 14695981039346656037ull;
    void Add(const void* data, size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < bytes; ++i) value = (value ^ p[i]) * 1099511628211ull;
    }
    // Hashes the raw bytes of v, so T has to be plain data without padding or pointers; otherwise
    // equal values could give different fingerprints.
    template <class T>
    void Add(const T& v) {
        Add(&v, sizeof v);
    }
};

// The shadow map of everything opaque drawn that casts shadows, fitted to what
// is drawn. It is made again only when the light's direction, the area or a
// caster (its mesh, pose or skinned shape) changed since the last one.
bool BuildShadowMap(detail::ShadowMap& map, const Vector3& direction, const std::vector<DrawItem>& items) {
    // Returns true when map is ready to use, whether new or kept, and false when nothing casts a
    // shadow.
    struct Caster {
        // baked holds the posed vertices of a skinned mesh and is empty for others, whose vertices
        // are read from the mesh.
        const Mesh* mesh;
        std::vector<Vector3> baked;
        Matrix4x4 model;
    };
    std::vector<Caster> casters;
    std::optional<Bounds> area;
    for (const DrawItem& item : items) {
        Renderer* r = item.renderer;
        auto material = r->sharedMaterial();
        // Lines, text and transparent renderers neither cast shadows nor widen the area.
        if (dynamic_cast<LineRenderer*>(r) || r->GetComponent<TextMesh>() || (material && material->isTransparent()))
            continue;
        // Comes before the casting test on purpose: a floor that casts nothing can still receive
        // shadows and has to lie inside the area.
        const Bounds b = r->bounds();
        if (area)
            area->Encapsulate(b);
        else
            area = b;
        if (r->shadowCastingMode == ShadowCastingMode::Off) continue;
        if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(r)) {
            if (skinned->sharedMesh())
                casters.push_back(
                    {skinned->sharedMesh().get(), skinned->BakeVertices(), r->transform()->localToWorldMatrix()});
        } else if (auto* filter = r->GetComponent<MeshFilter>(); filter && filter->sharedMesh()) {
            casters.push_back({filter->sharedMesh().get(), {}, r->transform()->localToWorldMatrix()});
        }
    }
    if (!area || casters.empty()) return false;
    Fingerprint made;
    made.Add(direction);
    made.Add(area->min());
    made.Add(area->max());
    for (const Caster& caster : casters) {
        // The stamp stands for the mesh's vertices and triangles, which saves hashing them. A pose
        // does not change the stamp, so skinned vertices are hashed in full below.
        made.Add(caster.mesh->shapeStamp());
        made.Add(caster.model);
        made.Add(caster.baked.size());
        if (!caster.baked.empty()) made.Add(caster.baked.data(), caster.baked.size() * sizeof(Vector3));
    }
    // A stored value of 0 is not accepted as a match, so a map holding 0 gets made.
    if (map.madeFrom() != 0 && map.madeFrom() == made.value) return true;
    map.Begin(direction, *area);
    ++S().shadowMapsMade;
    for (const Caster& caster : casters) {
        const auto& vertices = caster.baked.empty() ? caster.mesh->vertices() : caster.baked;
        std::vector<Vector3> world(vertices.size());
        // Casters go into the map in world space, the same space in which LightFactor looks
        // shadows up.
        for (size_t i = 0; i < vertices.size(); ++i) world[i] = caster.model.MultiplyPoint3x4(vertices[i]);
        for (int sub = 0; sub < caster.mesh->subMeshCount(); ++sub) {
            const auto& idx = caster.mesh->indices(sub);
            for (size_t t = 0; t + 2 < idx.size(); t += 3)
                if (idx[t] < world.size() && idx[t + 1] < world.size() && idx[t + 2] < world.size())
                    map.Cast(world[idx[t]], world[idx[t + 1]], world[idx[t + 2]]);
        }
    }
    // Recorded after casting, so the next call with the same inputs returns early and keeps this
    // map.
    map.SetMadeFrom(made.value);
    return true;
}

} // namespace

// Made on first use and replaced when the screen size changes. A caller still holding the earlier
// picture keeps it alive, but it receives no more drawing.
std::shared_ptr<RenderTexture> OffscreenRenderer::screen() {
    State& s = S();
    if (!s.screen || s.screen->width() != Screen::width() || s.screen->height() != Screen::height()) {
        s.screen = std::make_shared<RenderTexture>(Screen::width(), Screen::height(), 24);
        s.screen->name = "Screen";
        s.screen->Create();
    }
    return s.screen;
}

// Sets a flag that the frame hook reads; it does not add the hook. A world reset turns it off
// again.
void OffscreenRenderer::SetRenderScreenEachFrame(bool on) { S().renderScreen = on; }

// Returns false when the viewport is empty, and true when drawing is skipped. After a full run the
// frame stays open: EndCamera has to follow, or an anti-aliased picture does not reach its target.
bool OffscreenRenderer::Draw(Camera& cam) {
    State& s = S();
    GL::ClearLines();
    // Cleared first, so an early return below leaves no earlier frame open for DrawWorldLine to
    // draw into.
    s.inFrame = false;
    if (s.skipRaster) return true;
    RenderTexture* rt = cam.targetTexture ? cam.targetTexture.get() : screen().get();
    rt->Create();
    Rect pr = cam.pixelRect();
    Frame f;
    f.rt = rt;
    // Rounds the edges, not the size, so viewports that share an edge meet exactly: one ending at
    // 100.5 and one starting there both use 101.
    f.x0 = std::clamp(static_cast<int>(std::lround(pr.x)), 0, rt->width());
    f.y0 = std::clamp(static_cast<int>(std::lround(pr.y)), 0, rt->height());
    f.x1 = std::clamp(static_cast<int>(std::lround(pr.x + pr.width)), 0, rt->width());
    f.y1 = std::clamp(static_cast<int>(std::lround(pr.y + pr.height)), 0, rt->height());
    if (f.x1 <= f.x0 || f.y1 <= f.y0) return false;
    // Forgets any earlier target, so EndCamera does not write to it for a camera without
    // anti-aliasing.
    s.resolve = {};
    // Anti-aliasing draws the viewport finer and averages it down when the camera ends.
    if (const int k = SupersampleFactor(*rt, f.x1 - f.x0, f.y1 - f.y0); k > 1) {
        const int w = (f.x1 - f.x0) * k, h = (f.y1 - f.y0) * k;
        // The fine picture is kept between renders and made again when the size differs.
        if (!s.fine || s.fine->width() != w || s.fine->height() != h) {
            s.fine = std::make_shared<RenderTexture>(w, h, 24);
            s.fine->Create();
        }
        s.resolve = {rt, f.x0, f.y0, f.x1, f.y1, k};
        // These cameras draw over existing pixels, so the fine picture has to start with them;
        // others overwrite its colour and depth anyway.
        if (cam.clearFlags == CameraClearFlags::Depth || cam.clearFlags == CameraClearFlags::Nothing)
            Upsample(*rt, f.x0, f.y0, f.x1, f.y1, *s.fine, k);
        // From here on, rt and f mean the fine picture with its viewport at the origin; s.resolve
        // remembers the real target.
        rt = s.fine.get();
        f.rt = rt;
        f.x0 = f.y0 = 0;
        f.x1 = w;
        f.y1 = h;
        f.pixelScale = static_cast<float>(k);
    }
    Matrix4x4 proj = cam.projectionMatrix();
    f.viewProj = proj * cam.worldToCameraMatrix();
    // With P(1,1) = 1 and a viewport 200 high this is 100: a metre covers 100 pixels at w = 1 and
    // 25 at w = 4.
    f.projScaleY = proj(1, 1) * static_cast<float>(f.y1 - f.y0) * 0.5f;

    std::vector<LightInfo> lights;
    Lighting lighting;
    lighting.lights = &lights;
    for (Light* l : FindObjectsOfType<Light>())
        if (l->enabled()) {
            LightInfo li{l->type == LightType::Directional, l->transform()->forward(), l->transform()->position(),
                         l->color * l->intensity, l->range};
            // The first directional light that casts shadows is the sun; the GL backend takes the first 16 lights.
            if (li.directional && l->shadows != LightShadows::None && l->shadowStrength > 0.0f &&
                lighting.shadowLight < 0 && lights.size() < 16) {
                // The index this light is about to get from the push_back below.
                lighting.shadowLight = static_cast<int>(lights.size());
                // Above 1, the shadow factor in LightFactor could go negative and take light away.
                lighting.shadowStrength = std::min(1.0f, l->shadowStrength);
            }
            lights.push_back(li);
        }

    // Clear only inside the viewport.
    std::optional<Color> clearColor;
    bool clearDepth = true;
    // After the switch, a non-null sky means a panorama still has to be painted.
    const Material* sky = nullptr;
    auto globalSky = RenderSettings::skybox();
    switch (cam.clearFlags) {
    case CameraClearFlags::Skybox: {
        // The camera's own enabled Skybox wins over the one in the render settings.
        if (auto* box = cam.GetComponent<Skybox>(); box && box->enabled() && box->material) sky = box->material.get();
        if (!sky) sky = globalSky.get();
        // A sky with a picture is painted around the camera; a plain one clears to its colour.
        if (sky && SkyPicture(*sky)) break;
        Color c = RenderSettings::SkyColor(sky);
        c.a = 1.0f;
        clearColor = c;
        // The colour now stands in for the sky, so the painting step below is skipped.
        sky = nullptr;
        break;
    }
    case CameraClearFlags::SolidColor:
        // Keeps the alpha of the background colour, unlike the plain sky, which is made opaque.
        clearColor = cam.backgroundColor;
        break;
    case CameraClearFlags::Depth:
        break;
    case CameraClearFlags::Nothing:
        clearDepth = false;
        break;
    }
    // Captures f and rt by reference and may run after a failed Begin too. For a panorama on the
    // CPU clearColor is empty: just depth is cleared here, because PaintSky fills each pixel.
    auto clearOnCpu = [&] {
        if (!clearDepth) return;
        Color32 c32(clearColor.value_or(Color::black));
        for (int y = f.y0; y < f.y1; ++y)
            for (int x = f.x0; x < f.x1; ++x) {
                size_t i = static_cast<size_t>(y * rt->width() + x);
                if (clearColor) rt->colors()[i] = c32;
                rt->depths()[i] = 1.0f;
            }
    };
    f.gl = CurrentGL();
    // A sky picture is drawn over the whole viewport: GL clears under it and draws it itself.
    if (sky && f.gl) clearColor = Color::black;
    // GL clears a fully cleared viewport itself; otherwise it starts from the target's pixels.
    bool glClears = f.gl && clearColor;
    if (!glClears) clearOnCpu();
    if (f.gl && !f.gl->Begin(*rt, f.x0, f.y0, f.x1, f.y1, f.viewProj, glClears, clearColor.value_or(Color::black),
                             lights, RenderSettings::ambientLight())) {
        // OpenGL can start and still fail for this target. The camera then falls back to the
        // rasteriser, and the clear that was left to GL has to be done here.
        f.gl = nullptr;
        if (glClears) clearOnCpu();
    }
    if (sky && f.gl)
        f.gl->DrawSky(*SkyPicture(*sky), RenderSettings::SkyColor(sky), Matrix4x4::Inverse(f.viewProj));
    else if (sky)
        PaintSky(f, *sky);

    Vector3 eye = cam.transform() ? cam.transform()->position() : Vector3::zero;
    std::vector<DrawItem> items;
    for (Renderer* r : FindObjectsOfType<Renderer>()) {
        if (!r->enabled() || !LayerMask::Contains(cam.cullingMask, r->gameObject()->layer())) continue;
        // Sort position of a renderer without a material.
        int queue = 2000;
        if (auto m = r->sharedMaterial()) queue = m->renderQueue();
        // Distance is measured to the centre of the bounds, so a large object sorts by its middle,
        // not by its nearest point.
        items.push_back({r, queue, Vector3::Distance(eye, r->bounds().center)});
    }
    // Stable, so renderers with equal queues keep the order in which they were found.
    std::stable_sort(items.begin(), items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.queue < b.queue; });
    if (lighting.shadowLight >= 0) {
        if (BuildShadowMap(s.shadow, lights[static_cast<size_t>(lighting.shadowLight)].direction, items)) {
            lighting.shadow = &s.shadow;
            if (f.gl) f.gl->SetShadow(s.shadow, lighting.shadowLight, lighting.shadowStrength);
        } else {
            // Nothing casts, so shadow stays null; the index must go back to -1 or LightFactor
            // would follow that null pointer.
            lighting.shadowLight = -1;
        }
    }

    // Stored once the backend is settled and before the passes, because line renderers reach the
    // frame through DrawWorldLine.
    s.frame = f;
    s.inFrame = true;
    // Pass 0 draws opaque sub-meshes and pass 1 the transparent ones, with text and lines. Blended
    // surfaces write no depth, so they need the opaque depth to be there already.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<DrawItem> order = items;
        if (pass == 1)
            std::stable_sort(order.begin(), order.end(), [](const DrawItem& a, const DrawItem& b) {
                // Within a queue, the farthest comes first, so nearer blended surfaces are laid
                // over farther ones.
                if (a.queue != b.queue) return a.queue < b.queue;
                return a.distance > b.distance;
            });
        for (const DrawItem& item : order) {
            Renderer* r = item.renderer;
            const Matrix4x4& model = r->transform()->localToWorldMatrix();
            if (auto* line = dynamic_cast<LineRenderer*>(r)) {
                // Lines wait for the second pass even when their colours are opaque.
                if (pass == 1) DrawLineRenderer(cam, *line);
            } else if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(r)) {
                if (skinned->sharedMesh())
                    DrawMesh(f, *skinned->sharedMesh(), skinned->BakeVertices(), model, r->sharedMaterials(), lighting,
                             r->receiveShadows, pass == 1);
            } else if (dynamic_cast<MeshRenderer*>(r)) {
                // An object with a TextMesh is drawn as text, and its MeshFilter is ignored.
                if (auto* text = r->GetComponent<TextMesh>()) {
                    if (pass == 1) DrawText(f, *text, model);
                } else if (auto* filter = r->GetComponent<MeshFilter>(); filter && filter->sharedMesh()) {
                    const Mesh& mesh = *filter->sharedMesh();
                    DrawMesh(f, mesh, mesh.vertices(), model, r->sharedMaterials(), lighting, r->receiveShadows,
                             pass == 1);
                }
            }
        }
    }
    return true;
}

// Closes what Draw opened. After a skipped or refused Draw there is no backend and no resolve
// target left, so nothing is written.
void OffscreenRenderer::EndCamera(Camera&) {
    State& s = S();
    s.inFrame = false;
    // The backend has to finish before Downsample reads the fine picture's pixels.
    if (s.frame.gl) s.frame.gl->End();
    s.frame.gl = nullptr;
    if (s.resolve.target && s.fine) Downsample(*s.fine, s.resolve);
    s.resolve = {};
    // A print-sized fine picture is not kept for the next render.
    if (s.fine && static_cast<long long>(s.fine->width()) * s.fine->height() > (8 << 20)) s.fine.reset();
}

int OffscreenRenderer::shadowMapsMade() { return S().shadowMapsMade; }

// Asking can itself start OpenGL and log which backend draws.
OffscreenRenderer::Backend OffscreenRenderer::backend() { return CurrentGL() ? Backend::OpenGL : Backend::Software; }

bool OffscreenRenderer::UseBackend(Backend backend) {
    if (backend == Backend::OpenGL && !detail::GLRenderer::Shared()) {
        Debug::LogError("Offscreen renderer: OpenGL cannot start (" + detail::GLRenderer::failure() + ")");
        // A failed request settles on software rather than keeping the earlier choice; a world
        // reset clears it.
        S().chosen = Backend::Software;
        return false;
    }
    S().chosen = backend;
    return true;
}

// Draws the line as a flat four-cornered strip on screen. Does nothing unless a frame is open,
// that is between Draw and EndCamera.
void OffscreenRenderer::DrawWorldLine(Camera& cam, const Vector3& a, const Vector3& b, const Color& ca, const Color& cb,
                                      float width, bool pixelWidth) {
    (void)cam;
    State& s = S();
    if (!s.inFrame || !s.frame.rt) return;
    const Frame& f = s.frame;
    ClipV pa{f.viewProj * Vector4(a.x, a.y, a.z, 1.0f), Vector2::zero, ca, Vector3::zero, Vector3::zero};
    ClipV pb{f.viewProj * Vector4(b.x, b.y, b.z, 1.0f), Vector2::zero, cb, Vector3::zero, Vector3::zero};
    float da = pa.clip.z + pa.clip.w, db = pb.clip.z + pb.clip.w;
    if (da < 0 && db < 0) return;
    // Moves an end that lies behind the near plane onto it: distances -1 and 3 give t = 0.25. With
    // both ends behind it the line is already gone, so at most one of these two cuts happens.
    if (da < 0) pa = LerpClip(pa, pb, da / (da - db));
    if (db < 0) pb = LerpClip(pb, pa, db / (db - da));
    if (pa.clip.w <= 1e-6f || pb.clip.w <= 1e-6f) return;
    SV sa = ToScreen(f, pa), sb = ToScreen(f, pb);
    auto px = [&](const SV& v) {
        // A width in metres shrinks with distance: 0.1 m with projScaleY 100 at w = 4 is 2.5
        // pixels. A width in pixels is scaled up to the fine picture, so it comes out right after
        // averaging.
        float w = pixelWidth ? width * f.pixelScale : width * f.projScaleY * v.invW;
        // At least one pixel of the picture being drawn, then halved because the strip extends to
        // both sides of the line.
        return std::max(1.0f, w) * 0.5f;
    };
    float dx = sb.x - sa.x, dy = sb.y - sa.y, len = std::sqrt(dx * dx + dy * dy);
    if (len < 1e-6f) {
        dx = 1;
        dy = 0;
        len = 1;
    }
    // Unit vector at right angles to the line: dx = 3, dy = 4 gives (-0.8, 0.6).
    float nx = -dy / len, ny = dx / len;
    // Each end has its own half width, so the strip narrows towards the farther end.
    float ha = px(sa), hb = px(sb);
    SV q[4] = {sa, sa, sb, sb};
    q[0].x += nx * ha, q[0].y += ny * ha;
    q[1].x -= nx * ha, q[1].y -= ny * ha;
    q[2].x += nx * hb, q[2].y += ny * hb;
    q[3].x -= nx * hb, q[3].y -= ny * hb;
    // The strip's triangles run anticlockwise, so cull has to stay at 0 or they would be dropped
    // as back faces.
    Paint paint;
    // One translucent end makes the whole strip blend, and it then writes no depth.
    paint.blend = ca.a < 1.0f || cb.a < 1.0f;
    paint.writeDepth = !paint.blend;
    if (f.gl) {
        auto sv = [](const SV& v) { return detail::ScreenVertex{v.x, v.y, v.z, v.invW, v.color}; };
        const detail::ScreenVertex tri[6] = {sv(q[0]), sv(q[1]), sv(q[2]), sv(q[1]), sv(q[3]), sv(q[2])};
        f.gl->DrawScreenTriangles(tri, 6, paint.blend, paint.writeDepth);
        return;
    }
    RasterTriangle(f, q[0], q[1], q[2], paint);
    RasterTriangle(f, q[1], q[3], q[2], paint);
}

// Renders the camera into a temporary target and returns the pixels as a new texture without
// alpha, or null for a size that is not positive. The camera's target and the active texture are
// put back afterwards.
std::shared_ptr<Texture2D> OffscreenRenderer::Capture(Camera& cam, int width, int height, int antiAliasing) {
    if (width <= 0 || height <= 0) {
        Debug::LogError("Capture: bad size " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    auto previousTarget = cam.targetTexture;
    auto rt = std::make_shared<RenderTexture>(width, height, 24, antiAliasing);
    rt->Create();
    cam.targetTexture = rt;
    // Capture can be called while the frame hook has drawing switched off; the flag is cleared for
    // this render and then restored.
    bool skip = S().skipRaster;
    S().skipRaster = false;
    cam.Render();
    S().skipRaster = skip;
    cam.targetTexture = previousTarget;
    RenderTexture* previousActive = RenderTexture::active();
    // ReadPixels reads from the active render texture, so the temporary one has to be active
    // during the copy.
    RenderTexture::SetActive(rt.get());
    auto tex = std::make_shared<Texture2D>(width, height, TextureFormat::RGB24, false);
    tex->ReadPixels(Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), 0, 0);
    tex->Apply();
    RenderTexture::SetActive(previousActive);
    return tex;
}

// Adds the hook that renders the cameras in each Render phase. Repeated calls do nothing until a
// world reset clears the flag.
void OffscreenRenderer::EnsureFrameHook() {
    State& s = S();
    if (s.hooked) return;
    s.hooked = true;
    Application::AddHook(FramePhase::Render, [] {
        auto cams = Camera::allCameras();
        // Lower depth draws first, so a camera with a higher depth draws over it. Equal depths
        // keep their listed order.
        std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
        for (Camera* c : cams) {
            // Checked just before each render, because rendering an earlier camera may have
            // changed or disabled this one.
            Ref<Camera> alive(c);
            if (!alive || !c->isActiveAndEnabled()) continue;
            // Screen cameras skip drawing unless asked; their after-render callbacks still run.
            S().skipRaster = !c->targetTexture && !S().renderScreen;
            c->Render();
            // Cleared after each camera, so a Render call from outside this loop is not skipped by
            // a leftover flag.
            S().skipRaster = false;
        }
    });
}

} // namespace engine
