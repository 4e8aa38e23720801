#pragma once
// Puts a body that fell below 0.2 m back at 2 m above its start, standing still.
#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"

class Redrop : public engine::Behaviour {
    VQ_TYPE(Redrop, engine::Behaviour)

public:
    void Start() override;
    void Update() override;

    static void Register(engine::TypeInfo& type);

private:
    engine::Ref<engine::Component> mBody;
    engine::Vector3 mStartPosition;
    engine::Quaternion mStartRotation;
};
