/*
 * Lists the fields of the row and its table for the engine's reflection.
 */
#include "game/consent/UTUDLocalizationSettings.h"

namespace game {

ENG_REFLECT(UTUDLocalization, eng::Record) {
    ENG_FIELD(Code);
    ENG_FIELD(LocalizedText);
}

ENG_REFLECT(UTUDLocalizationSettings, eng::ConfigAsset) { ENG_FIELD(_localizations); }

} // namespace game
