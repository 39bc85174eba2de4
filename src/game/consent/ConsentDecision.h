#pragma once
// The decisions of the consent flow, as pure functions of the configuration,
// the player's country code and the persisted GDPR answer.

#include <string_view>

#include "game/consent/GdprAction.h"
#include "game/consent/GdprConsentState.h"
#include "game/consent/ZrtConfig.h"

namespace game {

class ConsentDecision {
public:
    // What the GDPR step does for a player in `country` whose stored answer is `state`
    // for terms version `acceptedVersion`. A blank country counts as a GDPR country.
    static GdprAction Gdpr(const ZrtConfig& config, std::string_view country, GdprConsentState state,
                           int acceptedVersion);
    // Whether a GDPR consent may be revoked; allowed everywhere without a revoke rule.
    static bool CanRevokeGdpr(const ZrtConfig& config, std::string_view country);
    // Whether the consent platform's form is wanted; a blank country needs none.
    static bool Cmp(const ZrtConfig& config, std::string_view country);
    // Whether the tracking question is asked; a blank country is asked.
    static bool Att(const ZrtConfig& config, std::string_view country);
    // Whether the privacy settings show the data-collection switch.
    static bool ShowDataCollectionSwitch(bool canRevoke, bool isRevoked, bool isOnline);
};

} // namespace game
