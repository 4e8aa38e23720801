#pragma once
// The load-target guide: the first box whose image address holds "target"
// becomes the target model "VRLoadTarget", and two guide lines run from it to
// the load: up to the load's height, then across to the load.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class LoadDistanceManager : public engine::Behaviour {
    VQ_TYPE(LoadDistanceManager, engine::Behaviour)

public:
    void Init();
    void CreateLoadTarget();
    void DrawLinesToLoad();
    void SetActive(bool active);

    engine::Ref<engine::GameObject> loadTarget;
    engine::Ref<engine::GameObject> activeLoad;
    engine::Ref<engine::GameObject> loadLineHeight;          // carries a line renderer
    engine::Ref<engine::GameObject> loadLineDistanceFromMid; // carries a line renderer
    engine::Ref<engine::GameObject> load;                    // not used

    static void Register(engine::TypeInfo& type);
};
