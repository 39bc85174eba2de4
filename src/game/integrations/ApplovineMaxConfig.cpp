/*
 * Reads the current SdkKeys on each call and keeps no copy, so callers get the settings in force
 * at that moment.
 */
#include "game/integrations/ApplovineMaxConfig.h"

#include "game/integrations/SdkKeys.h"

namespace game {

const std::string& ApplovineMaxConfig::SdkKey() { return SdkKeys::Current().applovinSdkKey; }
const std::string& ApplovineMaxConfig::RewardedAdUnitId() {
    return SdkKeys::Current().applovinRewardedAdUnitId;
}
bool ApplovineMaxConfig::IsValid() { return SdkKeys::Current().MediationOn(); }

} // namespace game
