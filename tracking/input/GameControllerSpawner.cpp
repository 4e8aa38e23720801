/*
 * Keeps a per-slot record of joysticks and avatars in step with the engine's list of joystick
 * names. Enabling starts a coroutine that compares the number of named joysticks with the avatar
 * count and handles one arrival or one departure per pass. The arrival and departure methods
 * update the slot's avatar, its assignment and the count together, because the next pass decides
 * from them.
 */
#include "tracking/input/GameControllerSpawner.h"

#include <algorithm>
#include <string>
#include <vector>

#include "avatar/humanoid/HumanoidControl.h"
#include "engine/core/Debug.h"
#include "engine/input/Input.h"

namespace Kardel {

VQ_DEFINE_TYPE(GameControllerSpawner)

GameControllerSpawner::GameControllerSpawner() { spawnedHumanoids.resize(kJoystickCount); }

// A copy starts with no joystick of its own.
GameControllerSpawner::GameControllerSpawner(const GameControllerSpawner& other) : HumanoidSpawner(other) {
    // The base copy may bring the source's slots along, so they are replaced by four empty ones.
    spawnedHumanoids.assign(kJoystickCount, {});
    joystickAssignment.fill(-1);
}

// Empty on purpose: the override keeps the base class's Start from running.
void GameControllerSpawner::Start() {}

void GameControllerSpawner::OnEnable() {
    HumanoidSpawner::OnEnable();
    // Raising the number retires an older loop: if run 1 is still waiting when run 2 starts, it
    // wakes, sees 1 != 2 and ends.
    StartCoroutine(CheckJoysticks(++checkRun_));
}

engine::Routine GameControllerSpawner::CheckJoysticks(int run) {
    while (enabled() && run == checkRun_) {
        CheckJoysticksOnce();
        co_yield engine::WaitForSeconds(1.0f);
    }
}

void GameControllerSpawner::CheckJoysticksOnce() {
    const std::vector<std::string> names = engine::Input::GetJoystickNames();
    const int count =
        static_cast<int>(std::count_if(names.begin(), names.end(), [](const auto& n) { return !n.empty(); }));
    const int listed = static_cast<int>(names.size());
    auto named = [&](int j) { return j < listed && !names[static_cast<size_t>(j)].empty(); };
    // One change per call: with names "A", "", "B" and no avatars, this pass serves slot 0 and the
    // next one slot 2.
    if (nHumanoids() < count) {
        for (int j = 0; j < std::min(listed, kJoystickCount); ++j)
            if (joystickAssignment[static_cast<size_t>(j)] == -1 && named(j)) {
                OnJoystickAppears(j);
                return;
            }
    } else if (count < nHumanoids()) {
        // A slot past the end of the list has vanished as surely as an empty name.
        for (int j = 0; j < kJoystickCount; ++j)
            if (joystickAssignment[static_cast<size_t>(j)] != -1 && !named(j)) {
                OnJoystickDisappears(j);
                return;
            }
    }
}

void GameControllerSpawner::OnJoystickAppears(int joystickID) {
    if (joystickID < 0 || joystickID >= kJoystickCount) return;
    // At most one avatar per joystick slot, four in all.
    if (nHumanoids() >= kJoystickCount) return;
    Humanoid::HumanoidControl* humanoid = SpawnHumanoid();
    // Leaving before the records change keeps the slot at -1, so a later check tries again.
    if (humanoid == nullptr) return;
    humanoid->gameControllerEnabled = true;
    Humanoid::HumanoidControl::SetControllerID(humanoid, joystickID);
    spawnedHumanoids[static_cast<size_t>(joystickID)] = humanoid;
    joystickAssignment[static_cast<size_t>(joystickID)] = joystickID;
    ++nHumanoids();
}

void GameControllerSpawner::OnJoystickDisappears(int joystickID) {
    if (joystickID < 0 || joystickID >= kJoystickCount) return;
    engine::Debug::Log(kJoystickDisconnected);
    auto& spawned = spawnedHumanoids[static_cast<size_t>(joystickID)];
    DestroyHumanoid(spawned.get());
    spawned = nullptr;
    joystickAssignment[static_cast<size_t>(joystickID)] = -1;
    --nHumanoids();
}

} // namespace Kardel
