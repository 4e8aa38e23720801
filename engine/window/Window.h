#pragma once
// The application's window. Each frame it shows the main camera's view,
// rendered by the offscreen renderer at the window's size exactly as a
// capture is, and it takes the window's events: keyboard, mouse, touch and
// game controllers for Input (unless a script plays the input), resizes for
// Screen, and closing, which ends the frame loop.
#include <memory>
#include <string>

#include "engine/render/Texture.h"

struct SDL_Window;

namespace engine {

class WindowInput;

class Window {
public:
    // Null, with SDL's reason in `error`, when there is no display. The
    // window takes the Screen size.
    static std::unique_ptr<Window> Open(const std::string& title, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Hooks the window into the frame loop: events before the frame (the
    // window's input made Input's source when `feedInput`), the picture after it.
    void Attach(bool feedInput);

    // The window's events since the last call.
    void PumpEvents();
    // The main camera's view into the window (black without a main camera).
    void Present();

    int width() const { return width_; }
    int height() const { return height_; }

private:
    Window() = default;
    void Resized(int width, int height);

    SDL_Window* window_ = nullptr;
    std::shared_ptr<WindowInput> input_;
    std::shared_ptr<RenderTexture> frame_;
    int width_ = 0, height_ = 0;
    int pumpHook_ = 0, presentHook_ = 0;
};

} // namespace engine
