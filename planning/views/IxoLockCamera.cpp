/*
 * Flips the camera's locked flag on each press and shows the sprite for the new state.
 */
#include "planning/views/IxoLockCamera.h"

#include "engine/core/Debug.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Graphic.h"
#include "planning/views/VoskCamera.h"

VQ_DEFINE_TYPE(IxoLockCamera)

void IxoLockCamera::Register(engine::TypeInfo& type) { type.Method("OnButtonDown", &IxoLockCamera::OnButtonDown); }

void IxoLockCamera::Awake() { buttonImage = gameObject()->GetComponent<engine::Image>(); }

void IxoLockCamera::OnButtonDown() {
    if (!mCamera) {
        engine::Debug::LogWarning("IxoLockCamera: no planning camera is set; nothing to lock.");
        return;
    }
    mCamera->locked = !mCamera->locked;
    // Reads the flag after the flip. The camera holds the only copy of the state, so the button
    // has none to keep in step.
    if (buttonImage) buttonImage->sprite = mCamera->locked ? locked : unlocked;
}
