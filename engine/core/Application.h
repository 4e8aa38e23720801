#pragma once
// The frame loop. One frame, in order:
//   pre-frame hooks (network, HTTP completions) · Start of new behaviours ·
//   fixed steps (FixedUpdate, physics hook and its callbacks, fixed-step
//   routines), 0..n per frame · input hooks · Start · Update · routines waiting
//   a frame, seconds, a condition, a nested routine or an operation ·
//   animation hooks · LateUpdate · render hooks (after-render callbacks) ·
//   end-of-frame routines · deferred loads and destruction.
#include <functional>
#include <string>

namespace engine {

enum class FramePhase { PreFrame, Physics, Input, Animation, Render, PostFrame };

// The player the program runs as; a test may pose as another.
enum class RuntimePlatform { LinuxPlayer, OSXPlayer, WindowsPlayer, WebGLPlayer };

class Application {
public:
    static bool isPlaying() { return true; }

    // One frame of `unscaledDelta` seconds; real time advances by the same
    // amount unless the real clock is in use.
    static void RunFrame(float unscaledDelta);
    static void RunFrames(int count, float unscaledDelta);
    // Real-time loop at targetFrameRate until Quit, a frame limit (0: none) or a signal;
    // a target of 0 runs frames back to back on a fixed 1/60 s step.
    static int Run(int maxFrames = 0);
    static void SetUseRealClock(bool realClock);

    static void Quit();
    static bool isQuitting();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Platform services hook into the loop; hooks of a phase run in order of
    // `order`, then of registration. Returns an id for RemoveHook.
    static int AddHook(FramePhase phase, std::function<void()> hook, int order = 0);
    static void RemoveHook(int id);

    static bool inFrame();

    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
};

} // namespace engine
