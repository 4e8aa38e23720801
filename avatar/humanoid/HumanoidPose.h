#pragma once
// The snapshot a humanoid hands to its pose listeners: the head and hand
// targets in world space with their confidences as bytes. Made afresh for
// every event; it belongs to the listener.
#include <cstdint>
#include <string>
#include <vector>

#include "avatar/tracking_data/Bone.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Kardel::Humanoid {

class HumanoidControl;
class HumanoidTarget;

struct HumanoidPose {
    struct Bone {
        Tracking::Bone id = Tracking::Bone::None;
        engine::Vector3 position;
        uint8_t positionConfidence = 0;
        engine::Quaternion rotation = engine::Quaternion::identity;
        uint8_t rotationConfidence = 0;
    };
    struct Blendshape {
        std::string name;
        int32_t value = 0;
    };

    uint64_t nwId = 0;
    int32_t humanoidId = -1;
    float time = 0.0f;
    std::vector<Bone> bones;
    std::vector<Blendshape> blendshapes;

    static HumanoidPose Retrieve(const HumanoidControl& humanoid, float poseTime);
    // A missing target or target transform gives the id with zero confidences.
    static Bone GetBonePose(HumanoidTarget* target, Tracking::Bone boneId);
    // Confidence × 255 toward zero, saturating; NaN gives 0.
    static uint8_t ConfidenceByte(float confidence);
};

} // namespace Kardel::Humanoid
