#pragma once
// A rigging try-out: hangs a swinging load line, a thin cylinder as long as the
// line renderer of "1032_1", from that line's first point on a character joint
// to the kinematic body of "969". Without those objects it logs and builds nothing.
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

class JointManager : public engine::Behaviour {
    VQ_TYPE(JointManager, engine::Behaviour)

public:
    void Awake() override;

    // Set-ups that nothing calls.
    // "1033" and every object with a collider below the manager get a body without
    // gravity, those below also a JointCreator.
    void SetupCreatorsBelow();
    // "1033" a body, each direct child with a collider a JointCreator aimed at it.
    void SetupCreatorsOnChildren();
    // After 0.1 s every JointCreator of the scene is destroyed.
    engine::Routine DestroyCreators();

    static constexpr const char* kLineObject = "1032_1";
    static constexpr const char* kHookObject = "969";
    static constexpr const char* kTargetObject = "1033";

    static void Register(engine::TypeInfo& type);
};
