#pragma once
// The game-pad models a pad map is chosen by.

namespace Kardel {

enum class GameControllers { Generic = 0, Xbox = 1, PS4 = 2, Steelseries = 3, GameSmart = 4, Oculus = 5, OpenVR = 6 };

} // namespace Kardel
