#include "game/consent/ZrtConfig.h"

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

} // namespace game
