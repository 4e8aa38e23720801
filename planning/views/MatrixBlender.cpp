#include "planning/views/MatrixBlender.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

VQ_DEFINE_TYPE(MatrixBlender)

engine::Camera* MatrixBlender::OwnCamera() const { return gameObject()->GetComponent<engine::Camera>(); }

engine::Matrix4x4 MatrixBlender::MatrixLerp(const engine::Matrix4x4& from, const engine::Matrix4x4& to, float time) {
    return engine::Matrix4x4::Lerp(from, to, time);
}

engine::Coroutine MatrixBlender::BlendToMatrix(const engine::Matrix4x4& targetMatrix, float duration) {
    StopAllCoroutines();
    engine::Camera* camera = OwnCamera();
    if (!camera) {
        engine::Debug::LogWarning("MatrixBlender: no camera on \"" + gameObject()->name + "\"; nothing to blend.");
        return {};
    }
    return StartCoroutine(LerpFromTo(camera->projectionMatrix(), targetMatrix, duration));
}

engine::Routine MatrixBlender::LerpFromTo(engine::Matrix4x4 src, engine::Matrix4x4 dest, float duration) {
    const float startTime = engine::Time::time();
    while (engine::Time::time() - startTime < duration) {
        if (engine::Camera* camera = OwnCamera())
            camera->SetProjectionMatrix(MatrixLerp(src, dest, (engine::Time::time() - startTime) / duration));
        co_yield nullptr;
    }
    if (engine::Camera* camera = OwnCamera()) camera->SetProjectionMatrix(dest);
}
