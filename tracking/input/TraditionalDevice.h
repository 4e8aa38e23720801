#pragma once
// Reads a game pad through the engine's named axes and joystick buttons and
// adds it into one controller of the controller table by the fixed map of
// its pad model: floats add and clamp to -1..1, flags combine by or.
// Controller n of 1 or more reads the axis names with "[n+1]" appended;
// buttons are shared by all pads.
#include <array>
#include <string>

#include "avatar/neighbours/Sensor.h"
#include "tracking/input/GameControllers.h"

namespace Kardel::Input {

class TraditionalDevice : public Kardel::TraditionalDevice {
public:
    static constexpr int kAxisCount = 13;

    Controller* controller = nullptr;
    std::array<bool, kAxisCount> axisAvailable{};
    std::array<std::string, kAxisCount> axisName;

    // Names and tests the thirteen axes for that controller and binds it.
    Controller* SetControllerID(int controllerID);
    // Nothing without a bound controller; a model outside 1..6 maps as Generic.
    void UpdateGameController(GameControllers gameController);
};

} // namespace Kardel::Input
