#pragma once
// "SetCabViewpoint": stores the cab's position and rotation as the preference
// "CabCoordinates" (six numbers joined by commas, exactly as given), which the
// planning views read for the view "Cab". Undo puts back the text there was
// before, or removes the key when there was none; redo writes again.
#include <optional>
#include <string>

#include "core/commands/AbstractCommand.h"
#include "planning/cranes/CabViewParameter.h"

class CabViewCommand : public AbstractCommand {
public:
    explicit CabViewCommand(std::shared_ptr<AbstractParameter> aParams);
    bool Execute() override;
    void Undo() override;
    std::string_view CommandClass() const override { return "CabViewCommand"; }

    // "X,Y,Z,RX,RY,RZ" in the general single-precision form; nothing without both vectors.
    static std::optional<std::string> CoordinatesText(const CabViewParameter& record);

    static constexpr const char* kPreference = "CabCoordinates";

private:
    std::shared_ptr<CabViewParameter> mCabView;
    bool mWritten = false;
    std::optional<std::string> mPrevious; // none: the key was absent
};
