#pragma once
// A list of tracking spaces authored in the scene tools. The headset's
// tracker component holds one; nothing applies its entries.
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Kardel {

enum class TrackerId {
    Oculus = 0,
    SteamVR = 1,
    WindowsMR = 2,
    LeapMotion = 3,
    Kinect1 = 4,
    Kinect2 = 5,
    OrbbecAstra = 6,
    Realsense = 7,
    RazerHydra = 8,
    Optitrack = 9,
    Tobii = 10,
};

class RealWorldConfiguration {
public:
    struct TrackingSpace {
        TrackerId trackerId = TrackerId::Oculus;
        engine::Vector3 position;
        engine::Quaternion rotation = engine::Quaternion::identity;
    };

    std::vector<TrackingSpace> trackers;
};

} // namespace Kardel
