/*
 * Sorts the object's local Euler angles into facing values. GetFacing first maps negative yaw into
 * the upper half of the circle, while GetUpDownFacing uses the pitch as it comes.
 */
#include "planning/views/CameraDirection.h"

#include <cmath>

#include "engine/core/Transform.h"

VQ_DEFINE_TYPE(CameraDirection)

float CameraDirection::GetTrueAngle(float angle) {
    // For example, -90 becomes 360 - 90 = 270; -180 itself and angles from 0 up pass unchanged.
    return angle > -180.0f && angle < 0.0f ? 360.0f - std::fabs(angle) : angle;
}

float CameraDirection::GetCameraY() const { return GetTrueAngle(transform()->localEulerAngles().y); }

CameraDirection::Direction CameraDirection::FacingOfYaw(float y) {
    // The ranges leave gaps on purpose-neutral ground: 45, 145, 220 and 320 match none of them.
    // The last range wraps through zero, so 350 and 10 give the same facing.
    if (y > 55.0f && y < 135.0f) return Direction::FACE_FRONT;
    if (y > 235.0f && y < 300.0f) return Direction::FACE_BACK;
    if (y >= 155.0f && y <= 200.0f) return Direction::FACE_LEFT;
    if (y >= 340.0f || y <= 35.0f) return Direction::FACE_RIGHT;
    return Direction::FACE_NUETRAL;
}

CameraDirection::Direction CameraDirection::FacingOfPitch(float p) {
    if (p > 80.0f) return Direction::FACE_TOP_DOWN;
    if (p > -45.0f) return Direction::FACE_BOTTOM_UP;
    return Direction::FACE_NUETRAL;
}

CameraDirection::Direction CameraDirection::GetFacing() const { return FacingOfYaw(GetCameraY()); }

CameraDirection::Direction CameraDirection::GetUpDownFacing() const {
    return FacingOfPitch(transform()->localEulerAngles().x);
}
