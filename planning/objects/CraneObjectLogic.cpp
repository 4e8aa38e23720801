/*
 * Renames the object after the base step, so type "LR" with ID 7 becomes "LR7"; other record types
 * keep the base result.
 */
#include "planning/objects/CraneObjectLogic.h"

#include "planning/records/CraneParameters.h"

VQ_DEFINE_TYPE(CraneObjectLogic)

void CraneObjectLogic::ApplySettings() {
    BasicObjectLogic::ApplySettings();
    if (auto crane = std::dynamic_pointer_cast<CraneSettingParameter>(mObjectSettings))
        gameObject()->name = crane->CraneType + std::to_string(crane->ID);
}
