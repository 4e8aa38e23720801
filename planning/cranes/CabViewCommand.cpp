/*
 * Writes a cab viewpoint into the player preferences as one line of text and can take it back.
 * Execute() remembers the earlier text in mPrevious before overwriting it, and mWritten tells
 * Undo() whether there is anything to restore.
 */
#include "planning/cranes/CabViewCommand.h"

#include "engine/core/Debug.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/math/NumberFormat.h"

CabViewCommand::CabViewCommand(std::shared_ptr<AbstractParameter> aParams)
    : AbstractCommand(aParams), mCabView(RecordAs<CabViewParameter>(aParams)) {}

std::optional<std::string> CabViewCommand::CoordinatesText(const CabViewParameter& record) {
    if (!record.vPosition() || !record.vRotation()) return std::nullopt;
    const CabViewRotation& p = *record.vPosition();
    const CabViewRotation& r = *record.vRotation();
    std::string text;
    for (float value : {p.X, p.Y, p.Z, r.X, r.Y, r.Z}) {
        // The comma goes before every number but the first: position (1, 2, 3) and rotation (0,
        // 90, 0) give "1,2,3,0,90,0".
        if (!text.empty()) text += ',';
        text += engine::NumberFormat::General(value);
    }
    return text;
}

bool CabViewCommand::Execute() {
    std::optional<std::string> text = mCabView ? CoordinatesText(*mCabView) : std::nullopt;
    if (!text) {
        engine::Debug::LogWarning("SetCabViewpoint: the record needs \"vPosition\" and \"vRotation\"; nothing stored.");
        // Clears the mark of an earlier run, so that Undo() leaves the preference alone after this
        // one.
        mWritten = false;
        return true;
    }
    mPrevious = engine::PlayerPrefs::HasKey(kPreference)
                    ? std::optional<std::string>(engine::PlayerPrefs::GetString(kPreference))
                    : std::nullopt;
    engine::PlayerPrefs::SetString(kPreference, *text);
    engine::PlayerPrefs::Save();
    mWritten = true;
    return true;
}

void CabViewCommand::Undo() {
    if (!mWritten) return;
    if (mPrevious)
        engine::PlayerPrefs::SetString(kPreference, *mPrevious);
    else
        engine::PlayerPrefs::DeleteKey(kPreference);
    engine::PlayerPrefs::Save();
    mWritten = false;
}
