/*
 * Measures how fast the neck bone moves and turns, then pushes the neck target on by that much for
 * the current frame. Update measures first and extrapolates second, and both measuring methods
 * keep the last bone pose for the next frame. Nothing here raises a confidence, so the push fades
 * out unless something else renews the trust.
 */
#include "tracking/animators/HeadPredictor.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/HeadTarget.h"
#include "engine/core/Time.h"

namespace Kardel::Humanoid {

void HeadPredictor::Start(HumanoidControl* h, engine::Transform* targetTransform) {
    HeadSensor::Start(h, targetTransform);
}

void HeadPredictor::Update() {
    HeadSensor::Update();
    HeadTarget* t = headTarget();
    if (!t || !t->head.bone->transform) return;
    const float dt = engine::Time::deltaTime();
    // A frame without time gives no velocity and nothing to carry on.
    if (dt <= 0.0f) return;
    CalculatePositionalVelocity(dt);
    CalculateRotationalVelocity(dt);

    auto& neck = *t->neck.target;
    if (!neck.transform) return;
    // With a rotation confidence of 0.12 and a dt of 0.03, this step still runs but leaves 0.09,
    // so the position step below is skipped.
    if (neck.confidence.rotation > 0.1f) {
        neck.transform->SetRotation(neck.transform->rotation() *
                                    engine::Quaternion::Slerp(engine::Quaternion::identity, rotationalVelocity, dt));
        neck.confidence.rotation -= dt;
    }
    // The rotation confidence is the trust in the neck for both steps.
    if (neck.confidence.rotation > 0.1f) {
        neck.transform->SetPosition(neck.transform->position() + positionalVelocity * dt);
        neck.confidence.position -= dt;
    }
}

void HeadPredictor::CalculatePositionalVelocity(float dt) {
    HeadTarget* t = headTarget();
    engine::Transform* bone = t->neck.bone->transform.get();
    if (!bone) return;
    const engine::Vector3 position = bone->position();
    // A zero vector stands for no earlier sample, so the first frame only records the position.
    if (!(lastPosition == engine::Vector3::zero)) {
        const engine::Vector3 v = (position - lastPosition) / dt;
        // A running average of the jumps in velocity; under 10 it also scales the velocity down.
        // From rest, a v of 4 gives a change of 2 and a stored velocity of 0.8.
        positionalVelocityChange = (positionalVelocityChange + (v - positionalVelocity).magnitude()) * 0.5f;
        positionalVelocity = v;
        if (positionalVelocityChange < 10.0f) positionalVelocity = v * (positionalVelocityChange / 10.0f);
    }
    lastPosition = position;
}

void HeadPredictor::CalculateRotationalVelocity(float dt) {
    HeadTarget* t = headTarget();
    if (!t->neck.bone->transform) return;
    const engine::Quaternion rotation = t->neck.bone->targetRotation();
    if (lastOrientation.w != 0.0f) {
        const engine::Quaternion delta = engine::Quaternion::Inverse(lastOrientation) * rotation;
        // Stretches the turn of one frame to a full second: 2 degrees in 0.02 s becomes 100
        // degrees. Update takes the dt share of it again.
        const engine::Quaternion r = engine::Quaternion::SlerpUnclamped(engine::Quaternion::identity, delta, 1.0f / dt);
        velocityChange = (velocityChange + engine::Quaternion::Angle(rotationalVelocity, r)) * 0.5f;
        rotationalVelocity = r;
        if (velocityChange < 1.0f)
            rotationalVelocity = engine::Quaternion::Slerp(engine::Quaternion::identity, r, velocityChange);
    }
    lastOrientation = rotation;
}

} // namespace Kardel::Humanoid
