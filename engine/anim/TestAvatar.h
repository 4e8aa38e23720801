#pragma once
// A procedurally built humanoid for tests: "TestAvatar", 1.8 m tall in a
// T-pose facing +z (left = -x), feet on y = 0. Every humanoid bone is
// mapped (fingers, toes, eyes, jaw, upper chest), with end nodes
// "HeadTop_End", "<Side><Finger>Tip" and "<Side>Toes_End". Transforms are
// named after their humanoid bone ("Hips", "LeftUpperArm", …); the skeleton
// hangs under "Armature". Meshes: "Body" (skinned to the bones) and "Face"
// with blendshapes "Blink_L", "Blink_R", "Smile", "MouthOpen". Resources
// serves it as the template "TestAvatar".
#include "engine/core/GameObject.h"

namespace engine {

// Fills root (any name) with the avatar; root gets the Animator.
void BuildTestAvatar(GameObject& root);

} // namespace engine
