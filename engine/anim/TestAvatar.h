#pragma once
// A procedurally built humanoid for tests: "TestAvatar", 1.8 m tall in a
// T-pose facing +z (left = -x), feet on y = 0. Every humanoid bone is
// mapped (fingers, toes, eyes, jaw, upper chest), with end nodes
// "HeadTop_End", "<Side><Finger>Tip" and "<Side>Toes_End". Transforms are
// named after their humanoid bone ("Hips", "LeftUpperArm", …); the skeleton
// hangs under "Armature". Meshes: "Body" (skinned to the bones) and "Face"
// with blendshapes "Blink_L", "Blink_R", "Smile", "MouthOpen". Resources
// serves it as the template "TestAvatar".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"

namespace engine {

// Variants of the test avatar; the defaults build the avatar above.
struct TestAvatarOptions {
    bool chest = true; // false: no "Chest" or "UpperChest"; the spine carries neck and arms
    bool eyes = true;
    bool toes = true; // false: no "<Side>Toes" or "<Side>Toes_End"
    // Left out with everything below them: a finger ("LeftIndex") or one
    // phalanx ("RightMiddleDistal").
    std::vector<std::string> leftOutFingers;
    float handScale = 1.0f; // local scale of both hand bones
    float height = 1.8f;    // metres; every offset scales with it
    // Non-zero: every bone's local axes turned by a random rotation from this
    // seed, each bone keeping its world rest position and its children theirs.
    uint32_t randomAxesSeed = 0;
    bool firstPersonCamera = false; // a "First Person Camera" under the head, at the eyes
    std::shared_ptr<AnimatorController> controller;
};

// Fills root (any name) with the avatar; root gets the Animator.
void BuildTestAvatar(GameObject& root);
void BuildTestAvatar(GameObject& root, const TestAvatarOptions& options);

} // namespace engine
