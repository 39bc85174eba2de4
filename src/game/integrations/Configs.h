#pragma once
// Configs: the attribution SDK's registration, read from the SdkKeys settings
// (config/SdkKeys.json) rather than built in.

#include <string>

namespace game {

class Configs {
public:
    Configs() = delete;

    // The attribution developer key (22 letters and digits).
    static const std::string& AppsFlyerDevKey();
    // The app's numeric id with the attribution service.
    static const std::string& AppsFlyerAppID();
    // Both have their forms; otherwise the attribution SDK stays off.
    static bool IsValid();
};

} // namespace game
