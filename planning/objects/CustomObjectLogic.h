#pragma once
// A downloaded model placed, scaled and turned from its record. Non-crane
// models get an extra half turn; the model keeps its own colours.
#include <memory>
#include <vector>

#include "planning/objects/WidthHeightLengthObjectLogic.h"
#include "planning/records/CustomSettingsParameter.h"

class CustomObjectLogic : public WidthHeightLengthObjectLogic {
    VQ_TYPE(CustomObjectLogic, WidthHeightLengthObjectLogic)

public:
    void ApplySettings() override;
    void MakeClone() override {}
    void SetColor() override {} // "strColor" has no effect on a model

    bool ShowDepth() const override;
    bool ShowLength() const override;
    bool ShowWidth() const override;

    // Scale ("Length"/"DefaultL", "Depth"/"DefaultD", "Width"/"DefaultW"); a factor
    // that is zero, infinite or not a number is 1 (logged unless both values are 0).
    void SetScale(const CustomSettingsParameter& record);
    void SetScale(const engine::Vector3& size, const CustomSettingsParameter& record);
    // Exchanges the kept sizes to follow the model's quarter turns.
    void ShouldSwapDimensions();

    void AdjustScale(const engine::Vector3& size, const engine::Vector3& position) override;
    void AdjustRotation(const engine::Vector3& angles) override;
    void ChangeLayer(int layer);
    static engine::GameObject* GetCrane(engine::GameObject* start);
    static bool IsPartOfCrane(engine::GameObject* part) { return GetCrane(part) != nullptr; }

    std::shared_ptr<CustomSettingsParameter> CustomSettings() const;

    bool mIsCrane = false;
    float mLength = 0, mWidth = 0, mDepth = 0; // feet, following the quarter turns
    std::vector<engine::Color> mDefaultColors;
};
