#pragma once
// A booklet of pages of which exactly one is shown; currentPage is its index.
#include <vector>

#include "engine/core/Behaviour.h"

class PamphletBooklet : public engine::Behaviour {
    VQ_TYPE(PamphletBooklet, engine::Behaviour)

public:
    int currentPage = 0;
    int maxPage = 1;
    std::vector<engine::Ref<engine::GameObject>> pages;
    bool isLocal = false;

    void RemapReferences(const engine::ObjectRemap& remap) override {
        for (auto& page : pages) remap(page);
    }
    void TurnPageRight();
    // One page back, to the last from the first.
    void TurnPageLeft();
    void HidePamphlet();

    static void Register(engine::TypeInfo& type);

private:
    void Show(int page);
};
