/*
 * Saves both preference stores: a late tick passes them one clock reading, from which each decides
 * whether a write is due, while shutdown and destruction ask for a save at once.
 */
#include "engine/prefs/PrefsModule.h"

#include <chrono>

#include "engine/core/World.h"
#include "engine/prefs/PlatformSharedPrefs.h"
#include "engine/prefs/PlayerPrefs.h"

namespace eng {

double PrefsModule::WallClock() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void PrefsModule::OnLateTick() {
    double now = _now();
    PlayerPrefs::Store().Tick(now);
    PlatformSharedPrefs::Store().Tick(now);
}

void PrefsModule::OnShutdown() {
    PlayerPrefs::Save();
    PlatformSharedPrefs::Save();
}

PrefsModule::~PrefsModule() { OnShutdown(); }

} // namespace eng
