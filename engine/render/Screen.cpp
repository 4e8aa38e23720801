/*
 * Keeps the output size, sleep timeout and quality switches in file-level variables that the
 * static getters and setters share, so a change is seen by the next reader anywhere in the
 * process. A bad size is refused, while bad quality values are moved into range.
 */
#include "engine/render/Screen.h"

#include <algorithm>

#include "engine/core/Debug.h"

namespace engine {

namespace {
int gWidth = 1280, gHeight = 720, gSleep = SleepTimeout::SystemSetting;
int gAA = 0, gTextureLimit = 0;
} // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }
void Screen::SetResolution(int width, int height) {
    if (width <= 0 || height <= 0) {
        Debug::LogError("Screen.SetResolution: bad size " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    gWidth = width;
    gHeight = height;
}
int Screen::sleepTimeout() { return gSleep; }
void Screen::SetSleepTimeout(int value) { gSleep = value; }

int QualitySettings::antiAliasing() { return gAA; }
void QualitySettings::SetAntiAliasing(int samples) {
    if (samples != 0 && samples != 2 && samples != 4 && samples != 8) {
        Debug::LogWarning("QualitySettings: anti-aliasing " + std::to_string(samples) + " is not 0, 2, 4 or 8");
        // Rounds up to the next listed count: 3 becomes 4, 5 becomes 8. Negatives and 1 become 0,
        // and anything above 8 becomes 8.
        samples = samples <= 1 ? 0 : samples <= 2 ? 2 : samples <= 4 ? 4 : 8;
    }
    gAA = samples;
}
int QualitySettings::masterTextureLimit() { return gTextureLimit; }
void QualitySettings::SetMasterTextureLimit(int limit) { gTextureLimit = std::clamp(limit, 0, 3); }

} // namespace engine
