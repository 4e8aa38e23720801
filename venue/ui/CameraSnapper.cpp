/*
 * Moves the object's position into screen space late in each frame, replaces x there and moves it
 * back, so its height on screen and its depth are kept.
 */
#include "venue/ui/CameraSnapper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

VQ_DEFINE_TYPE(CameraSnapper)

void CameraSnapper::Register(engine::TypeInfo& type) {
    type.Field("uiCamera", &CameraSnapper::uiCamera)
        .Field("pixelOffset", &CameraSnapper::pixelOffset)
        .Field("snapFromLeft", &CameraSnapper::snapFromLeft);
}

void CameraSnapper::LateUpdate() {
    if (!uiCamera || !mTrans) return;
    engine::Vector3 screen = uiCamera->WorldToScreenPoint(mTrans->position());
    // With a camera 1920 pixels wide and an offset of 100, x becomes 100 from the left or 1820
    // from the right.
    screen.x = snapFromLeft ? float(pixelOffset) : float(uiCamera->pixelWidth() - pixelOffset);
    mTrans->SetPosition(uiCamera->ScreenToWorldPoint(screen));
}
