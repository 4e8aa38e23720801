/*
 * Places a crane level from its record and moves it between its parent and the jobsite root as
 * cranes are hidden and shown. The two jobs meet in mRememberedParent: while it is set,
 * SetParameter works out the position against that parent instead of the current one.
 */
#include "planning/objects/CranePartLogic.h"

#include "core/UnitConversion.h"
#include "engine/core/GameObject.h"
#include "planning/jobsite/Jobsite.h"

VQ_DEFINE_TYPE(CranePartLogic)

void CranePartLogic::Start() {
    AbstractObjectLogic::Start();
    mIsSelectable = false;
}

void CranePartLogic::OnEnable() {
    // Enabling before a record exists does nothing, so SetParameter calls OnEnable itself once it
    // has stored one.
    if (mParameter) AbstractObjectLogic::OnEnable();
}

void CranePartLogic::SetParameter(std::shared_ptr<CraneLevelParameters> aParameter) {
    if (!aParameter) return;
    mParameter = aParameter;
    mParam = aParameter;
    const engine::Vector3 p{UnitConversion::FeetToMeters(aParameter->X), UnitConversion::FeetToMeters(aParameter->Y),
                            -UnitConversion::FeetToMeters(aParameter->Z)};
    if (engine::Transform* parent = mRememberedParent.get())
        transform()->SetPosition(parent->TransformPoint(p));
    else
        transform()->SetLocalPosition(p);
    transform()->SetLocalRotation(
        engine::Quaternion::Euler(aParameter->RotationX, aParameter->RotationY, aParameter->RotationZ));
    ApplySettings();
    OnEnable();
}

void CranePartLogic::HandleLoadVisibility(bool showCranes) {
    Jobsite* jobsite = Jobsite::Instance();
    if (!jobsite) return;
    engine::Transform* root = jobsite->transform();
    if (!showCranes) {
        engine::Transform* parent = transform()->parent();
        // A level already under the root is left alone, so hiding twice does not overwrite the
        // remembered parent with the root.
        if (parent && parent != root) {
            mRememberedParent = parent;
            transform()->SetParent(root, true);
        }
    } else if (engine::Transform* parent = mRememberedParent.get()) {
        transform()->SetParent(parent, true);
        mRememberedParent.reset();
    }
}
