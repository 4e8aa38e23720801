/*
 * Drives the world's frames and gives access to its clock, hooks and platform. Calls go to the
 * current World, so nearly all state lives there; the signal flag alone is shared by the whole
 * process. Run is the blocking loop: it chooses fixed or real-time stepping once, then runs frames
 * until a quit request, a signal or the frame limit.
 */
#include "engine/core/Application.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "engine/core/PerWorld.h"
#include "engine/core/World.h"

namespace engine {

namespace {
std::atomic<bool> gSignalled{false};
// Does no more than set an atomic flag, since little else is allowed inside a signal handler; Run
// tests it between frames.
void OnSignal(int) { gSignalled = true; }
} // namespace

void Application::RunFrame(float unscaledDelta) { World::Instance().RunFrame(unscaledDelta); }

// Runs the full count even if a frame requests a quit; a count of zero or less runs none.
void Application::RunFrames(int count, float unscaledDelta) {
    for (int i = 0; i < count; ++i) RunFrame(unscaledDelta);
}

void Application::SetUseRealClock(bool realClock) { World::Instance().clock.realClock = realClock; }

int Application::Run(int maxFrames) {
    using Clock = std::chrono::steady_clock;
    // Cleared before the handlers go in, so a signal left over from an earlier Run does not end
    // this one at once.
    gSignalled = false;
    auto previousInt = std::signal(SIGINT, OnSignal);
    auto previousTerm = std::signal(SIGTERM, OnSignal);
    World& world = World::Instance();
    // A target of 0 runs frames back to back on a fixed 1/60 s step, so scripted
    // runs never wait on the wall clock and give the same frames every time.
    const bool fixedStep = world.clock.targetFrameRate == 0;
    constexpr float kFixedStep = 1.0f / 60.0f;
    world.clock.realClock = !fixedStep;
    const auto start = Clock::now();
    const double startReal = world.clock.realTime;
    auto last = start;
    int frames = 0;
    while (!world.clock.quitRequested && !gSignalled && (maxFrames <= 0 || frames < maxFrames)) {
        if (fixedStep) {
            // The first frame has no predecessor to measure from, so its delta is 0: three frames
            // pass 0, 1/60 and 1/60.
            World::Instance().RunFrame(frames == 0 ? 0.0f : kFixedStep);
            ++frames;
            continue;
        }
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // Taken from the start point rather than by adding up float deltas, so rounding does not
        // accumulate. With startReal 12, a frame 3 s into the loop reads 15.
        world.clock.realTime = startReal + std::chrono::duration<double>(now - start).count();
        World::Instance().RunFrame(frames == 0 ? 0.0f : dt);
        ++frames;
        // Read anew each frame, so a changed rate applies at once. A target set to 0 during this
        // loop does not switch to fixed steps; it paces at 60.
        int fps = world.clock.targetFrameRate > 0 ? world.clock.targetFrameRate : 60;
        // The deadline counts from the frame's start: at 50 fps a frame that took 5 ms sleeps
        // about 15 ms, and one longer than 20 ms does not wait.
        auto next = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        std::this_thread::sleep_until(next);
    }
    // A signal or the frame limit also ends in a quit request, made while the handlers are still
    // installed.
    Quit();
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);
    return frames;
}

void Application::Quit() { World::Instance().RequestQuit(); }
bool Application::isQuitting() { return World::Instance().clock.quitRequested; }
int Application::targetFrameRate() { return World::Instance().clock.targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { World::Instance().clock.targetFrameRate = fps; }

int Application::AddHook(FramePhase phase, std::function<void()> hook, int order) {
    return World::Instance().AddHook(static_cast<int>(phase), std::move(hook), order);
}

void Application::RemoveHook(int id) { World::Instance().RemoveHook(id); }

bool Application::inFrame() { return World::Instance().clock.inFrame; }

namespace {
struct PlatformState {
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
};
} // namespace

RuntimePlatform Application::platform() { return PerWorld<PlatformState>().platform; }
void Application::SetPlatform(RuntimePlatform platform) { PerWorld<PlatformState>().platform = platform; }

} // namespace engine
