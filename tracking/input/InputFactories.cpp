/*
 * Connects the pad code to the avatar through two factory entries, one that makes the device and
 * one that binds it to a controller number.
 */
#include "tracking/input/InputFactories.h"

#include "avatar/tracking_data/Controllers.h"
#include "tracking/input/ControllerInput.h"
#include "tracking/input/GameControllerSpawner.h"
#include "tracking/input/KeyboardInput.h"
#include "tracking/input/MouseInput.h"
#include "tracking/input/TraditionalDevice.h"

namespace Kardel::Input {

void InputFactories::AddTo(TrackingFactories& f) {
    f.traditionalDevice = [] { return std::make_unique<TraditionalDevice>(); };
    f.setControllerID = [](Kardel::TraditionalDevice& device, int controllerID) -> Controller* {
        // The factory receives the base type, so the cast finds devices that can read pads;
        // another kind just gets the controller from the table, with no axes set up.
        if (auto* pad = dynamic_cast<TraditionalDevice*>(&device)) return pad->SetControllerID(controllerID);
        return Controllers::GetController(controllerID);
    };
}

void InputFactories::Install() {
    // Touching each type registers it by name for scene files (a static
    // library drops unreferenced objects).
    ControllerInput::StaticType();
    KeyboardInput::StaticType();
    MouseInput::StaticType();
    GameControllerSpawner::StaticType();
    TrackingFactories f = TrackingFactories::installed();
    AddTo(f);
    TrackingFactories::Install(std::move(f));
}

} // namespace Kardel::Input
