#pragma once
// The remote consent configuration: the current terms version, the country
// rule of each consent question and the network time-outs. Members carry the
// JSON member names; a rule or the time-outs may be absent as read.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/consent/CountryRule.h"
#include "game/consent/Timeouts.h"

namespace game {

class ZrtConfig {
public:
    static constexpr int SupportedSchemaVersion = 1;
    // The countries that get the consent platform's form without any configuration.
    static const std::vector<std::string>& DefaultCmpCountries();

    int schemaVersion = 0;
    int termsPrivacyVersion = 0;
    // Countries whose players see the GDPR window.
    std::optional<CountryRule> gdpr;
    // Countries where a revoked consent does not bring the window back.
    std::optional<CountryRule> gdprNoWindowAfterRevoke;
    // Countries where a consent may be revoked.
    std::optional<CountryRule> gdprRevoke;
    // Countries that need the consent platform's form.
    std::optional<CountryRule> cmp;
    // Countries asked the tracking question.
    std::optional<CountryRule> att;
    std::optional<Timeouts> timeouts;

    // The built-in configuration: no GDPR window anywhere; the given countries (the
    // default list when absent) get the platform's form and may revoke.
    static ZrtConfig CreateDefault(std::optional<CountryRule::CountryList> cmpCountries = std::nullopt);

    // Reads a JSON text; nothing for JSON null. Unknown members are ignored and null reads as absent;
    // throws std::exception, saying why, for text that is not JSON or a member of the wrong type,
    // except inside "timeouts", where a value that is not a number reads as absent.
    static std::optional<ZrtConfig> FromJson(std::string_view json);
    // Checks the configuration and normalises it in place: rule modes and codes trimmed and lower-cased,
    // an absent revoke rule allows revoking everywhere, absent time-outs are all defaults. False, with
    // `error` set, at the first problem.
    bool Validate(std::string& error);
};

} // namespace game
