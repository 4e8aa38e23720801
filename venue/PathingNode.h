#pragma once
// A path node of the expo hall; its neighbours are scene data that nothing reads.
#include "engine/core/Behaviour.h"

class PathingNode : public engine::Behaviour {
    VQ_TYPE(PathingNode, engine::Behaviour)

public:
    engine::Ref<engine::GameObject> closestNode1, closestNode2;
    static void Register(engine::TypeInfo& type);
};
