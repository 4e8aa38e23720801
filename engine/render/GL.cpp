/*
 * Collects vertices between Begin and End and turns them into coloured line segments in world
 * space. Vertex applies the top of the matrix stack as each point arrives, so End only pairs
 * points up, draws them through the current camera if there is one, and appends them to the kept
 * list. All calls share one static state, and mode 0 means no primitive is open.
 */
#include "engine/render/GL.h"

#include "engine/core/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/OffscreenRenderer.h"

namespace engine {

namespace {
struct State {
    int mode = 0;
    engine::Color color = engine::Color::white;
    engine::Color tint = engine::Color::white;
    std::vector<Matrix4x4> stack{Matrix4x4::identity};
    std::vector<Vector3> pending;
    std::vector<engine::Color> pendingColors;
    std::vector<GL::Line> lines;
};
State& S() {
    static State s;
    return s;
}
} // namespace

void GL::Begin(int mode) {
    if (mode != LINES && mode != LINE_STRIP) {
        Debug::LogError("GL.Begin: only LINES and LINE_STRIP are supported");
        return;
    }
    S().mode = mode;
    S().pending.clear();
    S().pendingColors.clear();
}

void GL::Color(const engine::Color& c) { S().color = c; }

void GL::Vertex(const Vector3& v) {
    if (S().mode == 0) return;
    S().pending.push_back(S().stack.back().MultiplyPoint3x4(v));
    // Colour and tint are multiplied in here, so a later Color or SetMaterial affects only the
    // vertices that follow.
    S().pendingColors.push_back(S().color * S().tint);
}

void GL::End() {
    State& s = S();
    if (s.mode == 0) return;
    std::vector<Line> made;
    // Five vertices make two segments as LINES, the fifth being dropped, and four as LINE_STRIP. A
    // segment takes its first vertex's colour.
    if (s.mode == LINES)
        for (size_t i = 0; i + 1 < s.pending.size(); i += 2)
            made.push_back({s.pending[i], s.pending[i + 1], s.pendingColors[i]});
    else
        for (size_t i = 0; i + 1 < s.pending.size(); ++i)
            made.push_back({s.pending[i], s.pending[i + 1], s.pendingColors[i]});
    s.mode = 0;
    s.pending.clear();
    s.pendingColors.clear();
    if (Camera* cam = Camera::current())
        for (const Line& l : made) OffscreenRenderer::DrawWorldLine(*cam, l.a, l.b, l.color, l.color, 1.0f, true);
    s.lines.insert(s.lines.end(), made.begin(), made.end());
}

void GL::PushMatrix() { S().stack.push_back(S().stack.back()); }
void GL::PopMatrix() {
    // The bottom matrix stays, because Vertex and MultMatrix read back() without a check.
    if (S().stack.size() > 1) S().stack.pop_back();
}
void GL::MultMatrix(const Matrix4x4& m) { S().stack.back() = S().stack.back() * m; }
void GL::LoadIdentity() { S().stack.back() = Matrix4x4::identity; }

void GL::SetMaterial(const Material* material) { S().tint = material ? material->color() : engine::Color::white; }

const std::vector<GL::Line>& GL::lines() { return S().lines; }
void GL::ClearLines() { S().lines.clear(); }

} // namespace engine
