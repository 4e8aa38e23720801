/*
 * Any selection event clears the first-change flag for good; the selection text itself is ignored.
 */
#include "planning/views/SideViewChanger.h"

#include "engine/core/TypeInfo.h"

VQ_DEFINE_TYPE(SideViewChanger)

void SideViewChanger::Register(engine::TypeInfo& type) {
    type.Method("OnSelectionChange", &SideViewChanger::OnSelectionChange);
}

void SideViewChanger::OnSelectionChange(const std::string&) { mIsFirstChange = false; }
