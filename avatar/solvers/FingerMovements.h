#pragma once
#include <array>
#include <cstdint>

// The finger solver: each phalanx bone takes its target's local rotation,
// chained onto the solved hand bone (not onto the hand target); then the
// curls and swings are measured back from the targets.
#include "avatar/targets/FingersTarget.h"

namespace Kardel::Humanoid {

class FingerMovements {
    // A phalanx's transforms as store slots (-1: none), looked up before any is turned.
    struct Phalanx {
        int target = -1;
        int bone = -1;
    };
    // A finger's phalanges with their targets' rotation offsets to their bones
    // and the inverses of the first two, read every frame.
    struct Finger {
        std::array<Phalanx, 3> phalanges;
        std::array<engine::Quaternion, 3> toBone;
        std::array<engine::Quaternion, 2> fromBone;
    };

public:
    // A hand's phalanx slots and bone offsets, kept by its hand target between
    // frames: each slot is otherwise a chain of dependent loads (bone record,
    // liveness block, handle), each offset a record of its own. Valid while
    // the store's layout serial holds, which changes with every compaction,
    // destroy, link set and offset set.
    struct Slots {
        Slots() = default;
        // A copied hand target finds its own bones.
        Slots(const Slots&) {}
        Slots& operator=(const Slots&) {
            known = false;
            return *this;
        }
        bool known = false;
        uint32_t layout = 0;
        int hand = -1;
        std::array<Finger, 5> fingers;
    };

    static void Update(HandTarget* handTarget);
    // With the hand bone (world rotation = handRotation × handToBone), a
    // phalanx whose parent is the bone turned before it is turned locally.
    static void UpdateFinger(const engine::Quaternion& handRotation, FingersTarget::TargetedFinger& finger,
                             const engine::Transform* hand = nullptr,
                             const engine::Quaternion& handToBone = engine::Quaternion::identity);
    // parent × the phalanx target's local rotation; identity without a target.
    static engine::Quaternion CalculatePhalanxRotation(FingersTarget::TargetedPhalanges& phalanx,
                                                       const engine::Quaternion& parentRotation);

private:
    static Finger Gather(FingersTarget::TargetedFinger& finger);
    // fromHand: the inverse of handToBone.
    static void Turn(const engine::Quaternion& handRotation, const Finger& finger, int hand,
                     const engine::Quaternion& fromHand);
};

} // namespace Kardel::Humanoid
