#pragma once
// Which way the object faces, from its local yaw and pitch.
#include "core/IxoSingleton.h"

class CameraDirection : public IxoSingleton<CameraDirection> {
    VQ_TYPE(CameraDirection, IxoSingleton<CameraDirection>)

public:
    enum class Direction {
        FACE_FRONT = 0,
        FACE_BACK = 1,
        FACE_LEFT = 2,
        FACE_RIGHT = 3,
        FACE_BOTTOM_UP = 4,
        FACE_TOP_DOWN = 5,
        FACE_NUETRAL = 6,
    };

    CameraDirection() = default;
    CameraDirection(const CameraDirection& other) = default;

    Direction GetFacing() const;
    Direction GetUpDownFacing() const;
    float GetCameraY() const;
    // An angle in (-180, 0) becomes 360 minus its magnitude.
    static float GetTrueAngle(float angle);
    static Direction FacingOfYaw(float yaw);
    static Direction FacingOfPitch(float pitch);
};
