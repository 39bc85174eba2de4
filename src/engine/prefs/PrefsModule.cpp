#include "engine/prefs/PrefsModule.h"

#include "engine/core/World.h"
#include "engine/prefs/PlatformSharedPrefs.h"
#include "engine/prefs/PlayerPrefs.h"

namespace eng {

void PrefsModule::OnLateTick() {
    double now = _world.GetClock().realtimeSinceStartup;
    PlayerPrefs::Store().Tick(now);
    PlatformSharedPrefs::Store().Tick(now);
}

void PrefsModule::OnShutdown() {
    PlayerPrefs::Save();
    PlatformSharedPrefs::Save();
}

PrefsModule::~PrefsModule() { OnShutdown(); }

} // namespace eng
