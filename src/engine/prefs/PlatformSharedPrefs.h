#pragma once
// The phone platform's default shared preferences (read by the consent code),
// "shared_prefs.sqlite" in the data folder on the desktop.

#include "engine/prefs/PrefsFacade.h"

namespace eng {

class PlatformSharedPrefs : public PrefsFacade<PlatformSharedPrefs> {
public:
    static constexpr const char* FileName = "shared_prefs.sqlite";
    // The process-wide store behind the static calls.
    static PrefsStore& Store();
};

} // namespace eng
