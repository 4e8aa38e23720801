#pragma once
// The logic component of every planning object: it keeps the record the object
// was built from, registers the object in the jobsite once a record has been
// applied, measures the object's bounds unturned and chooses the shader after
// an image has been put on it.
#include <memory>

#include "core/commands/AbstractParameter.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class AbstractObjectLogic : public engine::Behaviour {
    VQ_TYPE(AbstractObjectLogic, engine::Behaviour)

public:
    // First frame: the object becomes selectable.
    void Start() override;
    // Registers the object again under its name, once a record has been applied
    // (never under the primitive's or template's first name).
    void OnEnable() override;

    // Turns the record into the scene object; the base registers it.
    virtual void ApplySettings();
    // The remove command's step before the object leaves the scene: unregisters it.
    virtual void ObjectDestroyed();
    // Undoing a removal: registers the object again (the kinds take back what ObjectDestroyed gave up).
    virtual void ObjectRestored();
    virtual void MakeClone() {}
    // The object a removal takes out of the scene with this one's tree.
    virtual engine::GameObject* RemovalRoot() { return gameObject(); }
    // ObjectBounds measured with the object turned to no rotation.
    virtual void RecomputeBounds();
    // The angle snapped to a multiple of 90°: negatives get 360 once; a remainder above 45 rounds up.
    virtual float GetRotation(float angle) const;

    // "VOSK/LitAlpha" when the main texture has a pixel that is not opaque, else the standard shader.
    void UpdateImageShader();

    static bool IsComplex(const engine::GameObject* object);
    static bool IsPartOfCrane(const engine::GameObject* object);
    static engine::Vector3 ComputeMiddleOfVectors(const engine::Vector3& a, const engine::Vector3& b) {
        return a + (b - a) / 2.0f;
    }

    const AbstractParameter* Parameters() const { return mParam.get(); }
    bool Selectable() const { return mIsSelectable; }
    bool HasImageAttached() const { return mHasImageAttached; }
    const engine::Bounds& ObjectBounds() const { return mObjectBounds; }
    const engine::Vector3& GizmoRotationOffset() const { return mGizmoRotationOffset; }
    const engine::Quaternion& GoodRotation() const { return mGoodRotation; }
    const engine::Quaternion& DefaultRotation() const { return mDefaultRotation; }
    // True once ApplySettings has run.
    bool HasBeenApplied() const { return mApplied; }

    bool wasEdited = false; // set by edits and group changes; read by nothing here

protected:
    std::shared_ptr<AbstractParameter> mParam;
    engine::Vector3 mGizmoRotationOffset = engine::Vector3::zero;
    bool mIsSelectable = false;
    bool mHasImageAttached = false;
    engine::Bounds mObjectBounds;
    engine::Quaternion mGoodRotation = engine::Quaternion::identity;
    engine::Quaternion mDefaultRotation = engine::Quaternion::identity;
    bool mApplied = false;
};
