#pragma once
// Where a device's tracking space lies in the world. Both fields start all
// zero, so the orientation is no rotation until its owner sets it: until then
// local positions come back unchanged and every local rotation turns into the
// all-zero value.
#include "avatar/tracking_data/Rotation.h"

namespace Kardel::Humanoid::Tracking {

class DeviceView {
public:
    virtual ~DeviceView() = default;

    Vector position;
    Rotation orientation;

    virtual Vector ToWorldPosition(const Vector& localPosition) const { return position + orientation * localPosition; }
    virtual Rotation ToWorldOrientation(const Rotation& localRotation) const { return orientation * localRotation; }
};

} // namespace Kardel::Humanoid::Tracking
