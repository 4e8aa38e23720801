/*
 * Offers two actions by registered name: one destroys the object this component sits on, the other
 * flips the active state of a referenced object and does nothing when none is set.
 */
#include "venue/ui/FloatingScreenActions.h"

#include "engine/core/GameObject.h"

VQ_DEFINE_TYPE(FloatingScreenActions)

void FloatingScreenActions::Register(engine::TypeInfo& type) {
    type.Field("toggleScreenObj", &FloatingScreenActions::toggleScreenObj)
        .Method("DeleteFloatingMenu", &FloatingScreenActions::DeleteFloatingMenu)
        .Method("ToggleScreen", &FloatingScreenActions::ToggleScreen);
}

void FloatingScreenActions::DeleteFloatingMenu() { engine::Object::Destroy(gameObject()); }

void FloatingScreenActions::ToggleScreen() {
    if (toggleScreenObj) toggleScreenObj->SetActive(!toggleScreenObj->activeSelf());
}
