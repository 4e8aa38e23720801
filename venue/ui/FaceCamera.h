#pragma once
// Keeps an object turned the way the main camera looks.
#include "engine/core/Behaviour.h"

class FaceCamera : public engine::Behaviour {
    VQ_TYPE(FaceCamera, engine::Behaviour)

public:
    FaceCamera() = default;
    FaceCamera(const FaceCamera& other) = default;

    void Start() override { Face(); }
    void Update() override { Face(); }
    static void Register(engine::TypeInfo&) {}

private:
    void Face();
};
