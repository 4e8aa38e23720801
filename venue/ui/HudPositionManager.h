/*
 * Holds the panel's home placement, a parent with a position and angles local to it, beside the
 * references used for opening. The setters change that record without moving the panel; a new
 * value shows at the next close.
 */
#pragma once
// A world-space panel that rides with the avatar while closed and hangs on a
// world anchor, where it was, while open.
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "venue/IHudPanel.h"

class HudPositionManager : public engine::Behaviour, public IHudPanel {
    VQ_TYPE(HudPositionManager, engine::Behaviour)

public:
    HudPositionManager() = default;
    HudPositionManager(const HudPositionManager& other) = default;

    engine::Ref<engine::Transform> worldParent;
    engine::Ref<engine::GameObject> container;
    // When true, Awake leaves the start position as it was set.
    bool skipPosInit = false;

    const engine::Vector3& StartPos() const { return mStartPos; }
    void SetStartPos(const engine::Vector3& value) { mStartPos = value; }
    const engine::Vector3& StartRotation() const { return mStartRotation; }
    void SetStartRotation(const engine::Vector3& value) { mStartRotation = value; }
    engine::Transform* StartParent() const { return mStartParent.get(); }
    void SetStartParent(engine::Transform* value) { mStartParent = value; }

    void Awake() override;
    void SetActive(bool isActive) override;
    // Moves the panel at once, relative to its current parent, and makes localPos the position
    // Close returns to.
    void FemaleSetup(const engine::Vector3& localPos);

    void RemapReferences(const engine::ObjectRemap& remap) override {
        remap(worldParent), remap(container), remap(mStartParent);
    }
    static void Register(engine::TypeInfo& type);

protected:
    void Open();
    void Close();

private:
    engine::Vector3 mStartPos, mStartRotation;
    engine::Ref<engine::Transform> mStartParent;
};
