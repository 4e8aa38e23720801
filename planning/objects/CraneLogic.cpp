#include "planning/objects/CraneLogic.h"

VQ_DEFINE_TYPE(CraneLogic)

void CraneLogic::Start() {
    AbstractObjectLogic::Start();
    mIsSelectable = false; // the colour table starts empty; colours set before this frame are kept
}

void CraneLogic::Settings(std::shared_ptr<CraneParameters> aSettings) {
    mCraneParameters = aSettings;
    mParam = std::move(aSettings);
    ApplySettings();
}

engine::Color CraneLogic::GetPartColor(CraneParts part) const {
    auto it = mPartColors.find(part);
    return it == mPartColors.end() ? engine::Color::white : it->second;
}
