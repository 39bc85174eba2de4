/*
 * Answers the questions of the consent flow from the arguments alone and keeps no state. Each
 * country check states how an unknown country counts: it matches for the GDPR window, the right to
 * revoke and the tracking question, but not for the consent platform's form or a final revoke.
 */
#include "game/consent/ConsentDecision.h"

namespace game {

namespace {

// A rule that was never read matches nobody.
bool RuleMatches(const std::optional<CountryRule>& rule, std::string_view country, bool unknownMatches) {
    return rule && rule->Matches(country, unknownMatches);
}

} // namespace

GdprAction ConsentDecision::Gdpr(const ZrtConfig& config, std::string_view country, GdprConsentState state,
                                 int acceptedVersion) {
    bool gdprCountry = RuleMatches(config.gdpr, country, true);
    // With terms version 3, an accepted 2 is outdated: a granted player sees the window again in a
    // GDPR country and is granted automatically elsewhere. An accepted 3 is skipped in both.
    bool outdated = acceptedVersion < config.termsPrivacyVersion;
    switch (state) {
    case GdprConsentState::Granted:
        if (!outdated) return GdprAction::Skip;
        return gdprCountry ? GdprAction::ShowWindow : GdprAction::AutoGrant;
    case GdprConsentState::AutoGranted:
        // An automatic grant is not the player's own answer, so a GDPR country asks even when the
        // version is current.
        if (gdprCountry) return GdprAction::ShowWindow;
        return outdated ? GdprAction::AutoGrant : GdprAction::Skip;
    case GdprConsentState::Revoked:
        // Without a window anywhere, or where a revoke is final, the answer stands.
        if (!config.gdpr || config.gdpr->IsNone()) return GdprAction::Skip;
        // An unknown country does not make the revoke final, so the window comes back there.
        if (RuleMatches(config.gdprNoWindowAfterRevoke, country, false)) return GdprAction::Skip;
        return GdprAction::ShowWindow;
    case GdprConsentState::None:
    default: // a stored value outside the enumeration counts as never answered
        return gdprCountry ? GdprAction::ShowWindow : GdprAction::AutoGrant;
    }
}

bool ConsentDecision::CanRevokeGdpr(const ZrtConfig& config, std::string_view country) {
    if (!config.gdprRevoke) return true;
    return config.gdprRevoke->Matches(country, true);
}

bool ConsentDecision::Cmp(const ZrtConfig& config, std::string_view country) {
    return RuleMatches(config.cmp, country, false);
}

bool ConsentDecision::Att(const ZrtConfig& config, std::string_view country) {
    return RuleMatches(config.att, country, true);
}

bool ConsentDecision::ShowDataCollectionSwitch(bool canRevoke, bool isRevoked, bool isOnline) {
    // A revoked player keeps the switch even where revoking is not allowed; offline it is hidden
    // in either case.
    return isOnline && (canRevoke || isRevoked);
}

} // namespace game
