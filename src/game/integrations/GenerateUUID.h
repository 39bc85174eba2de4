#pragma once
// GenerateUUID: obtains the player's user id from the identity package and
// hands it to the preference key "uuid", the attribution SDK's customer user
// id and the mediation SDK's user id. The id reaches the SDKs whatever the
// consent (as the attribution SDK itself is stopped without consent).

#include <string>

#include "engine/routine/Task.h"

namespace game {

class GenerateUUID {
public:
    GenerateUUID() = delete;

    static constexpr const char* PrefsKey = "uuid";

    // Up to three requests, 500 ms apart after each failure; ends without an id when all fail.
    static eng::Task<void> TryCreateUUID();

    // The user id once obtained ("" before).
    static const std::string& Uuid() { return _uuid; }
    // The user id was obtained and handed out.
    static bool IsSaved() { return _saveUID; }
    // Forgets the id (a new run in the same process, as in tests).
    static void Reset();

private:
    static inline std::string _uuid;
    static inline bool _saveUID = false;
};

} // namespace game
