#pragma once
// Blends the projection of the camera on its object towards a target matrix,
// entry by entry, over a short time; a new blend stops the running one and
// starts from wherever the projection then is.
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/math/Matrix4x4.h"

namespace engine {
class Camera;
}

class MatrixBlender : public engine::Behaviour {
    VQ_TYPE(MatrixBlender, engine::Behaviour)

public:
    MatrixBlender() : engine::Behaviour(false) {}
    MatrixBlender(const MatrixBlender& other) = default;

    // duration in seconds of game time.
    engine::Coroutine BlendToMatrix(const engine::Matrix4x4& targetMatrix, float duration);
    static engine::Matrix4x4 MatrixLerp(const engine::Matrix4x4& from, const engine::Matrix4x4& to, float time);

private:
    engine::Routine LerpFromTo(engine::Matrix4x4 src, engine::Matrix4x4 dest, float duration);
    engine::Camera* OwnCamera() const;
};
