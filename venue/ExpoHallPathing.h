#pragma once
// Walks the local avatar to a place chosen on the expo hall's map: a path of
// at most three nodes (the node nearest the avatar, the nearest node of the
// destination's row, the destination), handed one by one to the avatar's
// automated walk. Starting a walk cancels the one under way.
// The node lists are scene data.
#include <vector>

#include "engine/core/Behaviour.h"

class ExpoHallPathing : public engine::Behaviour {
    VQ_TYPE(ExpoHallPathing, engine::Behaviour)

public:
    enum class NodeRow { ROW1 = 1, ROW2 = 2, ROW3 = 3, ROW4 = 4, NONE = 5 };

    engine::Ref<engine::GameObject> target;
    std::vector<engine::Ref<engine::GameObject>> activePath;
    std::vector<engine::Ref<engine::GameObject>> row1, row2, row3, row4, boothNodes;
    engine::Ref<engine::GameObject> destinationNode;
    engine::Coroutine walkingCo;

    void Awake() override;
    void StartWalking(engine::GameObject* uiDestinationNode);

    // From the name of the node's parent: "Booth" in it gives NONE, else "Row" removed, read as a number.
    static NodeRow RowOf(const engine::GameObject* node);

    static void Register(engine::TypeInfo& type);

private:
    engine::Routine WalkingOnPath();
    std::vector<engine::Ref<engine::GameObject>>* RowList(NodeRow row);
    engine::GameObject* Avatar();
    void SendFirstNode();
};
