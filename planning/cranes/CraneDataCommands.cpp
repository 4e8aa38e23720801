/*
 * Paints the parts of a crane from the colour texts of a record and restores the earlier table on
 * undo. Execute() finds the crane by name, copies its table, then walks kParts and asks
 * ColorOfPart() for each part's text. The copy and a reference to the crane object are the state
 * that Undo() works from.
 */
#include "planning/cranes/CraneDataCommands.h"

#include <utility>

#include "core/ColorUtil.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "planning/jobsite/Jobsite.h"
#include "planning/objects/CraneLogic.h"

namespace {

// CraneParts in value order, by name.
constexpr std::pair<CraneParts, const char*> kParts[] = {
    {CraneParts::NotSet, "NotSet"},
    {CraneParts::Base, "Base"},
    {CraneParts::Carrier, "Carrier"},
    {CraneParts::Tower, "Tower"},
    {CraneParts::Slewing, "Slewing"},
    {CraneParts::CounterJib, "CounterJib"},
    {CraneParts::Gantry, "Gantry"},
    {CraneParts::GantrySupport, "GantrySupport"},
    {CraneParts::BoomCylinder, "BoomCylinder"},
    {CraneParts::Boom, "Boom"},
    {CraneParts::JibGantry, "JibGantry"},
    {CraneParts::JibGantry2, "JibGantry2"},
    {CraneParts::JibInsert, "JibInsert"},
    {CraneParts::Jib, "Jib"},
    {CraneParts::Jib2, "Jib2"},
    {CraneParts::RiggingBase, "RiggingBase"},
    {CraneParts::Rigging, "Rigging"},
    {CraneParts::Load, "Load"},
};

} // namespace

// Goes from the part to its name in kParts and from there to the record key spelled the same.
// Carrier finds the key "Carrier"; Boom gives null, because the record's key is "BoomSection" and
// only whole names match.
const std::string* SetCraneColors::ColorOfPart(const CraneColorsParameters& record, CraneParts part) {
    using P = CraneColorsParameters;
    static const std::pair<const char*, std::string P::*> colours[] = {
        {"BoomSection", &P::BoomSection},      {"Carrier", &P::Carrier},
        {"Counterweight", &P::Counterweight},  {"Crane", &P::Crane},
        {"CraneTrim", &P::CraneTrim},          {"Lattice", &P::Lattice},
        {"Outrigger", &P::Outrigger},          {"Upperworks", &P::Upperworks},
        {"UpperworksTrim", &P::UpperworksTrim}};
    for (const auto& [partValue, partName] : kParts) {
        if (partValue != part) continue;
        for (const auto& [key, member] : colours)
            if (std::string_view(key) == partName) return &(record.*member);
    }
    return nullptr;
}

bool SetCraneColors::Execute() {
    if (!mRecord) return false;
    Jobsite* jobsite = Jobsite::Instance();
    engine::GameObject* object = jobsite ? jobsite->FindGameObjectInJobSite(mRecord->Parent) : nullptr;
    CraneLogic* crane = object ? object->GetComponent<CraneLogic>() : nullptr;
    if (!crane) {
        engine::Debug::LogWarning("SetCraneColors: there is no crane " + mRecord->Parent + "; no colours set.");
        return true;
    }
    mCrane = object;
    // Copied before the loop below paints anything, otherwise undo would bring back some of the
    // new colours.
    mPrevious = crane->PartColors();
    for (const auto& [part, partName] : kParts) {
        const std::string* text = ColorOfPart(*mRecord, part);
        if (!text || text->empty()) continue; // a colour the record does not give paints nothing
        engine::Color color;
        if (!ColorUtil::ColorFromHex(*text, color)) {
            engine::Debug::LogWarning(std::string("SetCraneColors: \"") + partName + "\" of " + mRecord->Parent +
                                      " is no colour (\"" + *text + "\"); skipped.");
            continue;
        }
        crane->SetPartColor(part, color);
    }
    return true;
}

// Looks the component up again, since the object may have gone since Execute(). Dropping the
// reference at the end makes a second undo without a new Execute() do nothing.
void SetCraneColors::Undo() {
    engine::GameObject* object = mCrane.get();
    if (CraneLogic* crane = object ? object->GetComponent<CraneLogic>() : nullptr) crane->SetPartColors(mPrevious);
    mCrane.reset();
}
