/*
 * Reads and adjusts the clock held by the World singleton; no time is stored here. Inside a fixed
 * step, deltaTime, time and timeAsDouble switch to the fixed-step values, while the unscaled and
 * real-time readings do not.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

namespace {
World::Clock& C() { return World::Instance().clock; }
} // namespace

float Time::deltaTime() { return C().inFixedStep ? C().fixedDeltaTime : C().deltaTime; }
float Time::unscaledDeltaTime() { return C().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return C().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
    // A zero or negative step is ignored and the old one stays.
    if (seconds > 0.0f) C().fixedDeltaTime = seconds;
}
float Time::time() { return static_cast<float>(C().inFixedStep ? C().fixedTime : C().time); }
double Time::timeAsDouble() { return C().inFixedStep ? C().fixedTime : C().time; }
float Time::unscaledTime() { return static_cast<float>(C().unscaledTime); }
float Time::fixedTime() { return static_cast<float>(C().fixedTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(C().realTime); }
int Time::frameCount() { return C().frameCount; }
float Time::timeScale() { return C().timeScale; }
// Unlike the two setters for seconds, this clamps: -0.5 is stored as 0.
void Time::SetTimeScale(float scale) { C().timeScale = scale < 0.0f ? 0.0f : scale; }
float Time::maximumDeltaTime() { return C().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) {
    if (seconds > 0.0f) C().maximumDeltaTime = seconds;
}
bool Time::inFixedTimeStep() { return C().inFixedStep; }

} // namespace engine
