#include "game/consent/ZrtConfig.h"

#include <fmt/format.h>

#include "game/consent/text/InvariantText.h"

namespace game {

const std::vector<std::string>& ZrtConfig::DefaultCmpCountries() {
    static const std::vector<std::string> codes{
        "at", "be", "bg", "hr", "cy", "cz", "dk", "ee", "fi", "fr", "de", "gr", "hu", "ie", "it", "lv", "lt",
        "lu", "mt", "nl", "pl", "pt", "ro", "sk", "si", "es", "se", "uk", "gb", "no", "li", "is", "br", "ch"};
    return codes;
}

ZrtConfig ZrtConfig::CreateDefault(std::optional<CountryRule::CountryList> cmpCountries) {
    if (!cmpCountries) {
        const auto& codes = DefaultCmpCountries();
        cmpCountries.emplace(codes.begin(), codes.end());
    }
    ZrtConfig config;
    config.schemaVersion = SupportedSchemaVersion;
    config.termsPrivacyVersion = 1;
    config.gdpr = CountryRule::None();
    config.gdprNoWindowAfterRevoke = CountryRule::All();
    config.gdprRevoke = CountryRule::Include(*cmpCountries);
    config.cmp = CountryRule::Include(std::move(*cmpCountries));
    config.att = CountryRule::All();
    config.timeouts = Timeouts{};
    return config;
}

bool ZrtConfig::Validate(std::string& error) {
    error.clear();
    if (schemaVersion != SupportedSchemaVersion) {
        error = fmt::format("schemaVersion {0} is not supported, expected {1}", schemaVersion,
                            SupportedSchemaVersion);
        return false;
    }
    if (termsPrivacyVersion <= 0) {
        error = "termsPrivacyVersion must be 1 or greater";
        return false;
    }
    // Older configurations have no revoke rule: revoking is allowed everywhere.
    if (!gdprRevoke || !gdprRevoke->mode || InvariantText::IsBlank(*gdprRevoke->mode))
        gdprRevoke = CountryRule::All();
    const std::pair<std::optional<CountryRule>*, const char*> rules[] = {
        {&gdpr, "gdpr"},
        {&gdprNoWindowAfterRevoke, "gdprNoWindowAfterRevoke"},
        {&gdprRevoke, "gdprRevoke"},
        {&cmp, "cmp"},
        {&att, "att"},
    };
    for (auto [rule, name] : rules)
        if (!CountryRule::Validate(*rule, name, error)) return false;
    if (!timeouts) timeouts = Timeouts{};
    return true;
}

} // namespace game
