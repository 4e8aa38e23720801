#pragma once
// Built-in rigging models found by a rigging bundle's address.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class EmbeddedRigging : public engine::Behaviour {
    VQ_TYPE(EmbeddedRigging, engine::Behaviour)

public:
    // The one created last, or null.
    static EmbeddedRigging* Instance();
    void Awake() override;

    // The first template (list order) whose lower-case name followed by
    // ".engine3d" occurs in the lower-case address; null when none does.
    engine::GameObject* GetRigging(std::string_view bundleAddress) const;

    std::vector<engine::Ref<engine::GameObject>> embeddedPrefabs;

    static void Register(engine::TypeInfo& type);
};
