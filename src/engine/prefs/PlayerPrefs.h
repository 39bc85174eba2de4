#pragma once
// The game's main preference store, "prefs.sqlite" in the data folder.

#include "engine/prefs/PrefsFacade.h"

namespace eng {

class PlayerPrefs : public PrefsFacade<PlayerPrefs> {
public:
    static constexpr const char* FileName = "prefs.sqlite";
    // The process-wide store behind the static calls.
    static PrefsStore& Store();
};

} // namespace eng
