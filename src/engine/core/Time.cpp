/*
 * Static access to the clock of the current world. The world is looked up on each call, so one
 * must be current before any of these run. During a fixed step both deltaTime and time switch to
 * their fixed counterparts.
 */
#include "engine/core/Time.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {
namespace {
Clock& C() { return World::Current()->GetClock(); }
} // namespace

float Time::deltaTime() { return C().inFixedStep ? C().fixedDeltaTime : C().deltaTime; }
float Time::unscaledDeltaTime() { return C().unscaledDeltaTime; }
float Time::time() { return float(C().inFixedStep ? C().fixedTime : C().time); }
float Time::unscaledTime() { return float(C().unscaledTime); }
float Time::realtimeSinceStartup() { return float(C().realtimeSinceStartup); }
float Time::fixedDeltaTime() { return C().fixedDeltaTime; }
float Time::fixedTime() { return float(C().fixedTime); }
float Time::timeScale() { return C().timeScale; }
int64_t Time::frameCount() { return C().frameCount; }

void Time::SetTimeScale(float scale) {
    // Written as a negated test so that NaN, which fails every comparison, is refused as well.
    if (!(scale >= 0.0f)) {
        Log::Error("Time scale can't be negative");
        return;
    }
    C().timeScale = scale;
}

void Time::SetFixedDeltaTime(float step) {
    if (!(step > 0.0f)) {
        Log::Error("Fixed delta time must be positive");
        return;
    }
    C().fixedDeltaTime = step;
}

} // namespace eng
