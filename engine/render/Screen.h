#pragma once
// The output window's size in pixels. Headless there is no window: the size
// is a setting (1280 x 720 by default) that cameras without a target use.
namespace engine {

struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

class Screen {
public:
    static int width();
    static int height();
    static void SetResolution(int width, int height);
    static float dpi() { return 96.0f; }
    // SleepTimeout::NeverSleep keeps the display on.
    static int sleepTimeout();
    static void SetSleepTimeout(int value);
};

// Rendering quality switches.
class QualitySettings {
public:
    // Multisample count: 0, 2, 4 or 8.
    static int antiAliasing();
    static void SetAntiAliasing(int samples);
    // Mip levels skipped on every texture: 0 full resolution, 1 half, …
    static int masterTextureLimit();
    static void SetMasterTextureLimit(int limit);
};

} // namespace engine
