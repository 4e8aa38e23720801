#pragma once
// A target in the world selected by resting the gaze cursor on it for 0.1 s;
// it then reports itself through onEnter (bound in the scene), hides and
// stops catching rays. onExit is never raised.
#include "engine/core/Behaviour.h"
#include "engine/core/SceneEvent.h"

class WalkTowardPoint : public engine::Behaviour {
    VQ_TYPE(WalkTowardPoint, engine::Behaviour)

public:
    static constexpr float kDwell = 0.1f;

    engine::SceneEvent onEnter, onExit;
    engine::Coroutine beginSelectionCo;

    void OnCursorEnter();
    void OnCursorExit();

    static void Register(engine::TypeInfo& type);

private:
    engine::Routine BeginSelection();
};
