#pragma once
// A group of planning objects placed, turned and selected as a whole. Built
// empty, filled by records naming it as "Parent", finished once by MergeChilds;
// only then does it take its record's rotation. A group tagged "GroundObject"
// is also merged: its plain children become one mesh per colour.
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "planning/objects/WidthHeightLengthObjectLogic.h"
#include "planning/records/BaseObjectSettingsParameter.h"

namespace engine {
class MeshFilter;
}

class ComplexObjectLogic : public WidthHeightLengthObjectLogic {
    VQ_TYPE(ComplexObjectLogic, WidthHeightLengthObjectLogic)

public:
    static constexpr const char* kMergeTag = "GroundObject";

    // One colour group of a merge.
    struct MergeInfos {
        std::vector<engine::CombineInstance> toCombine;
        std::shared_ptr<engine::Material> material; // of the first child met with the colour
    };

    void ApplySettings() override;
    // After animation: a change in the number of children marks the group edited.
    void LateUpdate() override;

    void MergeChilds();
    // The filter's object has an object logic without an image and is no group, crane, level or model.
    static bool ShouldMerge(const engine::MeshFilter* filter);
    // Groups the filters by their material colour (all four components, exact), in the order met.
    static std::vector<std::pair<engine::Color, MergeInfos>>
    SortMeshFilters(const std::vector<engine::MeshFilter*>& filters);
    // The combined-mesh object of one colour group, numbered from 1.
    engine::GameObject* MergeParts(const engine::Color& color, const MergeInfos& infos, int number);

    bool Merged() const { return mMerged; }
    void Merged(bool value) { mMerged = value; }
    const engine::Vector3& DefaultSize() const { return mDefaultSize; }

    void AdjustScale(const engine::Vector3& size, const engine::Vector3& position) override;
    void AdjustRotation(const engine::Vector3& angles) override;
    void AdjustPosition(const engine::Vector3& offset);
    void FinalizePosition();

    std::shared_ptr<WidthHeightLengthSettingsParameter> GroupSettings() const;

private:
    int mCurrentNbrChild = 0;
    bool mMerged = false;
    engine::Vector3 mDefaultSize = engine::Vector3::zero; // metres
};
