/*
 * Reads the attribution keys and their validity from the current SdkKeys on each call, caching
 * nothing here.
 */
#include "game/integrations/Configs.h"

#include "game/integrations/SdkKeys.h"

namespace game {

const std::string& Configs::AppsFlyerDevKey() { return SdkKeys::Current().appsFlyerDevKey; }
const std::string& Configs::AppsFlyerAppID() { return SdkKeys::Current().appsFlyerAppID; }
bool Configs::IsValid() { return SdkKeys::Current().AttributionOn(); }

} // namespace game
