#pragma once
// Immediate-mode lines, drawn in world space with the current material,
// usually from an OnPostRender callback. Inside a camera's render they are
// drawn into its target at once; they are also kept until the next camera
// render starts, so headless code can see what was drawn.
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {

class Material;

class GL {
public:
    static constexpr int LINES = 1;
    static constexpr int LINE_STRIP = 2;

    static void Begin(int mode);
    static void End();
    static void Color(const engine::Color& c);
    static void Vertex3(float x, float y, float z) { Vertex({x, y, z}); }
    static void Vertex(const Vector3& v);
    static void PushMatrix();
    static void PopMatrix();
    static void MultMatrix(const Matrix4x4& m);
    static void LoadIdentity();

    // Set by Material::SetPass.
    static void SetMaterial(const Material* material);

    struct Line {
        Vector3 a, b; // world space
        engine::Color color;
    };
    static const std::vector<Line>& lines();
    static void ClearLines();
};

} // namespace engine
