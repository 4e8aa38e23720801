#pragma once
// The field-operator menu container; the field-operator panel flips it.
#include <vector>

#include "core/services/PlanningVenueServices.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class CHMenuManager : public engine::Behaviour, public IFieldOperatorMenus {
    VQ_TYPE(CHMenuManager, engine::Behaviour)

public:
    // Flips the shown state of the container.
    void SetMenusActive() override;
    void ToggleMenusOff();

    engine::Ref<engine::GameObject> menusContainer;
    std::vector<engine::Ref<engine::GameObject>> fieldOperatorMenuTabs;
    std::vector<engine::Ref<engine::GameObject>> fieldOperatorMenus;
    int activeFieldOperatorMenuIndex = 0;

    static void Register(engine::TypeInfo& type);
};
