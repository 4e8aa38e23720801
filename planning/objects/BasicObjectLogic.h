#pragma once
// The common apply step of the planning kinds: name, parent, position, shader,
// colour and crane number from the object record.
#include <memory>

#include "planning/objects/AbstractObjectLogic.h"
#include "planning/records/BaseObjectSettingsParameter.h"

class BasicObjectLogic : public AbstractObjectLogic {
    VQ_TYPE(BasicObjectLogic, AbstractObjectLogic)

public:
    // First frame: selectable, highlight off.
    void Start() override;

    const std::shared_ptr<BaseObjectSettingsParameter>& Settings() const { return mObjectSettings; }
    // Stores the record and applies it.
    void Settings(std::shared_ptr<BaseObjectSettingsParameter> aSettings);
    // Stores the record without applying it.
    void SetSettings(std::shared_ptr<BaseObjectSettingsParameter> aSettings);

    void ApplySettings() override;

    // Applies "strColor" (alpha 0.6) when it holds "#" and the object has a renderer.
    virtual void SetColor();
    // Hangs the object under the object named by "Parent", keeping its world pose.
    virtual void SetToParent();
    // The object named by "Parent" (registered in the jobsite when there is
    // one), unless none or the object itself.
    engine::GameObject* RecordParent() const;
    virtual void AdjustScale(const engine::Vector3& size, const engine::Vector3& position) {
        (void)size;
        (void)position;
    }
    virtual void AdjustRotation(const engine::Vector3& angles) { (void)angles; }

    // Of the two world points, the one nearer to the start camera (a when strictly nearer).
    engine::Vector3 GetClosestPoint(const engine::Vector3& a, const engine::Vector3& b) const;
    // The level number of the nearest level above (or at) the object; −1 when none. Looked up once.
    int GetCraneLevel();

    // The position of the planning views' start camera; the main camera's until the views exist.
    static engine::Vector3 StartCameraPosition();

protected:
    // SetToParent for an apply that sets the local position right after: a
    // root keeps its world turn and scale, its position is left to the caller.
    void HangUnderBeforePosition(engine::Transform* parent);

    std::shared_ptr<BaseObjectSettingsParameter> mObjectSettings;
    int craneLevel = -2; // not yet looked up
};
