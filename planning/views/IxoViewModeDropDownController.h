#pragma once
// The dropdown of named views: choosing an option goes to the view named by its text.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Dropdown;
}

class IxoViewModeDropDownController : public engine::Behaviour {
    VQ_TYPE(IxoViewModeDropDownController, engine::Behaviour)

public:
    IxoViewModeDropDownController() : engine::Behaviour(false) {}
    IxoViewModeDropDownController(const IxoViewModeDropDownController& other) : engine::Behaviour(other) {}

    void Awake() override;
    void OnDestroy() override;
    void OnDropdownSelect(int index);

    engine::Ref<engine::Dropdown> dropDown;

    static void Register(engine::TypeInfo& type);

private:
    int mListener = 0;
};
