/*
 * Applies a change to the support-lines objects found in the scene, either recomputing them from
 * their levels or shifting their world ends when the load moves.
 */
#include "planning/supportlines/SupportLinesManager.h"

#include "planning/records/CraneParameters.h"
#include "planning/supportlines/SupportLinesLogic.h"

VQ_DEFINE_TYPE(SupportLinesManager)

void SupportLinesManager::Register(engine::TypeInfo& type) {
    type.Method("UpdateAllLineEnds", &SupportLinesManager::UpdateAllLineEnds);
    type.Method("UpdateLinesOnLoad", &SupportLinesManager::UpdateLinesOnLoad);
}

void SupportLinesManager::UpdateAllLineEnds() {
    for (SupportLinesLogic* lines : engine::FindObjectsOfType<SupportLinesLogic>(true)) lines->UpdateAllLineEnds();
}

void SupportLinesManager::UpdateLinesOnLoad(float amount) {
    for (SupportLinesLogic* lines : engine::FindObjectsOfType<SupportLinesLogic>(true)) {
        // GetLevel gives -1 for a level that is not a number, so such objects are skipped too.
        if (lines->GetLevel() < static_cast<int>(CraneParts::Rigging)) continue;
        for (const auto& line : lines->Lines()) {
            engine::Vector3 end = line->GetPosition1();
            end.y += amount;
            // The end must be stored first: the cylinder update reads it from the line and ignores
            // its arguments. The shift lasts until the next UpdateAllLineEnds.
            line->SetPosition1(end);
            line->UpdateCylinderBetweenPoints(true, amount);
        }
    }
}
