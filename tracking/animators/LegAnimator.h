#pragma once
// Procedural feet: a foot stays planted where it was put down and, when the
// body has turned or moved away, steps along a fixed key-frame arc to a new
// print under the body, placed on the ground. The two animators of an avatar
// look at each other's flags so that one foot at a time is in the air.
// Writes at confidence 0.2.
#include <array>

#include "avatar/neighbours/Sensor.h"

namespace Kardel::Humanoid {

class LegAnimator : public LegSensor {
public:
    struct KeyFrame {
        KeyFrame() = default;
        KeyFrame(int frame, const engine::Vector3& position, const engine::Vector3& angles);
        float f = 0.0f;
        engine::Vector3 position;
        engine::Quaternion rotation = engine::Quaternion::identity;
    };

    static constexpr int nrFrames = 100;

    LegAnimator();

    float footSeparation = 0.0f;
    engine::Vector3 prevPrintPosition;
    engine::Quaternion prevPrintOrientation = engine::Quaternion::identity;
    float animationSpeed = 1.0f;
    engine::Vector3 basePointStart;
    engine::Vector3 basePointDelta;
    bool movedLast = false;
    bool follow = false;
    engine::Ref<engine::Transform> lastGround;
    engine::Vector3 lastPosition;
    engine::Quaternion lastOrientation = engine::Quaternion::identity;
    bool isMoving = false;
    // The foot hangs below the hips, the avatar in the air; it is put down on
    // the ground as soon as the avatar has ground under it.
    bool hanging = false;
    std::array<KeyFrame, 11> keyFrames;
    float frameSpeed = 200.0f;
    float f = 0.0f;
    float fWithinFrame = 0.0f;
    int prevFrame = 0;
    int nextFrame = 1;
    engine::Vector3 step{1.0f, 1.0f, 1.0f};

    void Start(HumanoidControl* humanoid, engine::Transform* targetTransform) override;
    void Update() override;

    // The key frames around a progress value; a value on key frame i gives (i, i+1), 1.0 gives (9, 10).
    void FindKeyFrames(float value, int& prev, int& next) const;
    // The offset from the start print along the arc for a step vector.
    engine::Vector3 ArcPosition(const engine::Vector3& stepVector, int prev, int next, float t) const;
    // Where this foot is to be put down next, on the ground.
    engine::Vector3 NextFootPrint() const;
    engine::Vector3 CenterOfMass() const;

private:
    LegAnimator* Other() const;
    engine::Vector3 BasePoint() const;
    void FrameStep();
    void TurnCheck();
    void MoveCheck();
    void StartStep();
    void Reset(const engine::Vector3& bodyCenter);
    void Stand();
    void Land();
    void Stepping();
    void Advance();
    engine::Quaternion Facing() const;
};

} // namespace Kardel::Humanoid
