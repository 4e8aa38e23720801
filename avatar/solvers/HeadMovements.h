#pragma once
// The head and neck solver: head-led, the head bone follows the head target
// and the neck hangs one neck length below it; hips-led, the neck grows out
// of the chest and the head out of the neck.
#include "avatar/solvers/Movements.h"

namespace Kardel::Humanoid {

class HeadTarget;

class HeadMovements : public Movements {
public:
    void Start(HumanoidControl* humanoid, HumanoidTarget* target) override;
    static void Update(HeadTarget* headTarget);

    static engine::Quaternion CalculateNeckRotation(const engine::Quaternion& hipRotation,
                                                    const engine::Quaternion& headRotation);
    static engine::Vector3 CalculateNeckPositionFromEyes(const engine::Vector3& eyePosition,
                                                         const engine::Quaternion& eyeRotation,
                                                         const engine::Vector3& eye2neck);
    static engine::Vector3 CalculateNeckPositionFromHead(const engine::Vector3& headPosition,
                                                         const engine::Quaternion& headRotation, float neckBoneLength);

protected:
    HeadTarget* headTarget = nullptr;

private:
    // The neck target's rotation when it is the better tracked, else 30 % of
    // the way from the head towards the body carried by the hips.
    static engine::Quaternion NeckRotation(HeadTarget* headTarget);
    static void UpdateHead(HeadTarget* headTarget);
    static void UpdateNeck(HeadTarget* headTarget);
    static void UpdateNeckRotation(HeadTarget* headTarget);
    static void UpdateNeckPositionFromHips(HeadTarget* headTarget);
    static void UpdateHeadPositionFromNeck(HeadTarget* headTarget);
};

} // namespace Kardel::Humanoid
