#pragma once
// UTUDLocalization: one row of UTUDLocalizationSettings, the other mobile
// platform's tracking-usage text in one language.

#include <string>

#include "engine/data/Reflection.h"

namespace game {

struct UTUDLocalization : eng::Record {
    ENG_TYPE(UTUDLocalization)
public:
    // The language code.
    std::string Code;
    std::string LocalizedText;
};

} // namespace game
