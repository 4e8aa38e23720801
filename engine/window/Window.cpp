#include "engine/window/Window.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/window/WindowInput.h"

namespace engine {

std::unique_ptr<Window> Window::Open(const std::string& title, std::string& error) {
    // A display is an X server or a Wayland session (or a driver named in
    // SDL_VIDEODRIVER); SDL's offscreen and dummy drivers are no display.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (!chosen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        error = "no display";
        return nullptr;
    }
    // The picture is copied into the window's own pixels; a GL context of
    // SDL's behind them would take the thread from the renderer's.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!chosen && (driver == "offscreen" || driver == "dummy")) {
        const char* display = std::getenv("DISPLAY");
        error = std::string("no display answered") + (display ? std::string(" at DISPLAY ") + display : "");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->width_ = Screen::width();
    w->height_ = Screen::height();
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w->width_,
                                  w->height_, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!w->window_) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
        return nullptr;
    }
    w->input_ = std::make_shared<WindowInput>();
    w->input_->SetWindowSize(w->width_, w->height_);
    SDL_StartTextInput();
    return w;
}

Window::~Window() {
    Application::RemoveHook(pumpHook_);
    Application::RemoveHook(presentHook_);
    if (Input::source() == input_.get()) Input::SetSource(nullptr);
    input_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
}

void Window::Attach(bool feedInput) {
    if (feedInput) Input::SetSource(input_);
    pumpHook_ = Application::AddHook(FramePhase::PreFrame, [this] { PumpEvents(); });
    // After everything else at the end of the frame, so the picture is the frame's last state.
    presentHook_ = Application::AddHook(
        FramePhase::PostFrame, [this] { Present(); }, 1000);
}

void Window::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
            Debug::Log("Window closed");
            Application::Quit();
            continue;
        }
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            Resized(e.window.data1, e.window.data2);
            continue;
        }
        input_->Handle(e);
    }
}

void Window::Resized(int width, int height) {
    if (width <= 0 || height <= 0 || (width == width_ && height == height_)) return;
    width_ = width;
    height_ = height;
    input_->SetWindowSize(width, height);
    Screen::SetResolution(width, height);
}

void Window::Present() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    const int w = std::min(width_, surface->w), h = std::min(height_, surface->h);
    Camera* camera = Camera::main();
    if (!camera || w <= 0 || h <= 0) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        SDL_UpdateWindowSurface(window_);
        return;
    }
    if (!frame_ || frame_->width() != w || frame_->height() != h) {
        frame_ = std::make_shared<RenderTexture>(w, h, 24);
        frame_->name = "Window";
        frame_->Create();
    }
    // Drawn as a capture is: into a target of the window's size, then put back.
    auto previous = camera->targetTexture;
    camera->targetTexture = frame_;
    camera->Render();
    camera->targetTexture = previous;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    const auto* pixels = frame_->colors().data();
    auto* rows = static_cast<unsigned char*>(surface->pixels);
    // Rows are kept bottom first; the window's first row is the top.
    for (int y = 0; y < h; ++y)
        SDL_ConvertPixels(w, 1, SDL_PIXELFORMAT_RGBA32,
                          pixels + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w), w * 4,
                          surface->format->format, rows + static_cast<size_t>(y) * static_cast<size_t>(surface->pitch),
                          surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(window_);
}

} // namespace engine
