#pragma once
// A selection listener of the side views; it only notes the first change.
#include <string>

#include "engine/core/Behaviour.h"

class SideViewChanger : public engine::Behaviour {
    VQ_TYPE(SideViewChanger, engine::Behaviour)

public:
    SideViewChanger() : engine::Behaviour(false) {}
    SideViewChanger(const SideViewChanger& other) = default;

    void OnSelectionChange(const std::string& selection);
    bool IsFirstChange() const { return mIsFirstChange; }

    static void Register(engine::TypeInfo& type);

private:
    bool mIsFirstChange = true;
};
