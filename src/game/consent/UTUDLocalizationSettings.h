#pragma once
// UTUDLocalizationSettings: the other mobile platform's tracking-usage
// description per language, a table asset kept with the consent library.
// Nothing in this game reads it.

#include <vector>

#include "engine/data/ConfigAsset.h"
#include "engine/data/Reflection.h"
#include "game/consent/UTUDLocalization.h"

namespace game {

class UTUDLocalizationSettings : public eng::ConfigAsset {
    ENG_TYPE(UTUDLocalizationSettings)
public:
    std::vector<UTUDLocalization> _localizations;
};

} // namespace game
