#pragma once
// Gives every newly connected joystick an avatar of its own on that
// joystick's controller number, and removes it when the joystick goes away.
// Checks the engine's joystick names once a second while enabled; never
// spawns at start.
#include <array>

#include "avatar/humanoid/HumanoidSpawner.h"
#include "engine/core/Routine.h"

namespace Kardel {

class GameControllerSpawner : public Humanoid::HumanoidSpawner {
    VQ_TYPE(GameControllerSpawner, Humanoid::HumanoidSpawner)

public:
    static constexpr int kJoystickCount = 4;
    static constexpr const char* kJoystickDisconnected = "joystick disconnected";

    // Entry j is j while joystick j has an avatar, else -1.
    std::array<int, kJoystickCount> joystickAssignment{-1, -1, -1, -1};

    GameControllerSpawner();
    GameControllerSpawner(const GameControllerSpawner& other);

    void Start() override;
    void OnEnable() override;

    // Spawns for the first free named slot when there are more names than
    // avatars, or removes the first assigned slot whose name is gone.
    void CheckJoysticksOnce();
    void OnJoystickAppears(int joystickID);
    void OnJoystickDisappears(int joystickID);

private:
    engine::Routine CheckJoysticks(int run);
    // A new enable starts a new check and ends the one before it.
    int checkRun_ = 0;
};

} // namespace Kardel
