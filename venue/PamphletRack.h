#pragma once
// A booth's pamphlet rack: opening it shows a booklet whose two page pictures
// come from the web API, and reports the pamphlet as taken into the
// attendee's swag bag (once per booklet).
#include <string>

#include "engine/core/Behaviour.h"

class PamphletRack : public engine::Behaviour {
    VQ_TYPE(PamphletRack, engine::Behaviour)

public:
    std::string boothParentID;
    int boothID = 0;
    engine::Ref<engine::GameObject> pamphletBooklet;
    engine::Ref<engine::GameObject> pamphletBookletPrefab;
    bool isLocal = false;

    void RemapReferences(const engine::ObjectRemap& remap) override { remap(pamphletBooklet); }
    void Init(const std::string& boothParentID, int boothID);
    void ShowPamhplet();

    static void Register(engine::TypeInfo& type);
};
