#pragma once
// Welds this body to each body it touches with a fixed joint: one joint per
// touching pair, whichever side makes it.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class JointCreator : public engine::Behaviour {
    VQ_TYPE(JointCreator, engine::Behaviour)

public:
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionEnter(const engine::Collision& collision) override { OnCollisionStay(collision); }

    bool IsConnectedTo(const engine::GameObject* other) const;

    engine::Ref<engine::GameObject> target; // set by a set-up, not read
    std::vector<engine::Ref<engine::GameObject>> connectedObjects;

    static void Register(engine::TypeInfo& type);
};
