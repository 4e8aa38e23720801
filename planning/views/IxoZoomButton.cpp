#include "planning/views/IxoZoomButton.h"

#include "engine/core/Debug.h"
#include "engine/core/TypeInfo.h"
#include "planning/views/VoskCamera.h"

VQ_DEFINE_TYPE(IxoZoomButton)

void IxoZoomButton::Register(engine::TypeInfo& type) {
    type.Method("OnButtonDown", &IxoZoomButton::OnButtonDown);
    type.Field("zoomValue", &IxoZoomButton::zoomValue);
}

void IxoZoomButton::Start() { mCamera = engine::FindObjectOfType<VoskCamera>(); }

void IxoZoomButton::OnButtonDown() {
    if (!mCamera) {
        engine::Debug::LogWarning("IxoZoomButton: there is no planning camera to zoom.");
        return;
    }
    mCamera->Zoom(zoomValue);
}
