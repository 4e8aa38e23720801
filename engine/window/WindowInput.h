#pragma once
// The window's keyboard, mouse, touch screen and game controllers as an input
// source. SDL events go through the same calls the input script makes on a
// scripted source (keys held and let go, pointer, wheel, fingers, joystick
// names, axes and buttons, typed text), so Input sees them the same way.
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "engine/input/InputSource.h"
#include "engine/input/ScriptedInput.h"

union SDL_Event;

namespace engine {

class WindowInput final : public InputSource {
public:
    WindowInput() = default;
    ~WindowInput() override;
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;

    // The window's height in pixels, for the bottom-left origin.
    void SetWindowSize(int width, int height);
    void Handle(const SDL_Event& event);
    void Poll(InputFrame& frame) override { state_.Poll(frame); }

private:
    void JoystickAdded(int deviceIndex);
    void JoystickRemoved(int32_t instance);
    int SlotOf(int32_t instance) const;
    void PublishJoystickNames();
    int FingerOf(int64_t finger, bool add);

    ScriptedInput state_;
    int width_ = 1, height_ = 1;
    // Joysticks 1 to 4: SDL's instance id (−1 for a free slot), its handle and name.
    struct Pad {
        int32_t instance = -1;
        void* handle = nullptr;
        std::string name;
    };
    std::array<Pad, kJoysticks> pads_;
    size_t namedSlots_ = 0; // slots named so far; freed ones stay as empty names
    std::map<int64_t, int> fingers_;
};

} // namespace engine
