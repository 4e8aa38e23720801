#pragma once
// The crane root made by AddCrane: registered under its name, not selectable;
// keeps a part-colour table that nothing reads yet.
#include <map>
#include <memory>

#include "core/CraneMarkers.h"
#include "engine/math/Color.h"
#include "planning/objects/AbstractObjectLogic.h"
#include "planning/records/CraneParameters.h"

class CraneLogic : public AbstractObjectLogic, public ICraneLogic {
    VQ_TYPE(CraneLogic, AbstractObjectLogic)

public:
    // First frame: the base step, then not selectable with an empty colour table.
    void Start() override;

    const std::shared_ptr<CraneParameters>& Settings() const { return mCraneParameters; }
    // Keeps the record and applies it (registration under the object's name).
    void Settings(std::shared_ptr<CraneParameters> aSettings);

    void SetPartColor(CraneParts part, const engine::Color& color) { mPartColors[part] = color; }
    engine::Color GetPartColor(CraneParts part) const;
    const std::map<CraneParts, engine::Color>& PartColors() const { return mPartColors; }
    void SetPartColors(std::map<CraneParts, engine::Color> colors) { mPartColors = std::move(colors); }

private:
    std::shared_ptr<CraneParameters> mCraneParameters;
    std::map<CraneParts, engine::Color> mPartColors;
};
