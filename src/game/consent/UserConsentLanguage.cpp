/*
 * Registers the text fields of one language entry with the engine's reflection; a field left out
 * here is not known to it.
 */
#include "game/consent/UserConsentLanguage.h"

namespace game {

ENG_REFLECT(UserConsentLanguage, eng::Record) {
    ENG_FIELD(languageIso);
    ENG_FIELD(GDPRHeader);
    ENG_FIELD(GDPRDescription);
    ENG_FIELD(GDPRTermsButton);
    ENG_FIELD(GDPRPrivacyButton);
    ENG_FIELD(GDPRAcceptButton);
    ENG_FIELD(PrivacySettingsTitle);
    ENG_FIELD(ConsentSettingsButton);
    ENG_FIELD(DataCollectionToggle);
    ENG_FIELD(BackButton);
}

} // namespace game
