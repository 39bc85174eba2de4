#pragma once
// ApplovineMaxConfig: the mediation SDK's registration, read from the SdkKeys
// settings (config/SdkKeys.json) rather than built in.

#include <string>

namespace game {

class ApplovineMaxConfig {
public:
    ApplovineMaxConfig() = delete;

    // The mediation SDK key (86 URL-safe base64 characters).
    static const std::string& SdkKey();
    // The rewarded ad unit id (16 lower-case hexadecimal digits).
    static const std::string& RewardedAdUnitId();
    // Both have their forms; otherwise the mediation SDK stays off.
    static bool IsValid();
};

} // namespace game
