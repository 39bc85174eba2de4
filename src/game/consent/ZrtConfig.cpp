/*
 * Turns a JSON text into a consent configuration in two passes. FromJson parses the text and fills
 * the members through the readers below, which throw on a wrong type and leave a missing rule
 * absent; Validate then rejects unusable values and fills in the revoke rule and time-outs when
 * they are absent. The readers take the parsed document by non-const reference because texts are
 * moved out of it, so one document can be read only once. CreateDefault builds a configuration
 * without any JSON.
 */
#include "game/consent/ZrtConfig.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "game/consent/text/InvariantText.h"

namespace game {

namespace {

using Json = nlohmann::json;

// A member whose value has the wrong type.
class TypeError : public std::runtime_error {
public:
    TypeError(const std::string& path, const char* expected, const Json& value)
        : std::runtime_error(path + " must be " + expected + ", but is " + value.type_name()) {}
};

// The member's value; nullptr when it is missing or null.
Json* Member(Json& object, const char* name) {
    auto it = object.find(name);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

// A missing member reads as 0, which Validate refuses for both version numbers. 2 and 2.0 give 2,
// 2.5 throws TypeError and 3000000000 throws out_of_range.
int ReadInt(Json& object, const char* name) {
    const Json* value = Member(object, name);
    if (!value) return 0;
    if (!value->is_number()) throw TypeError(name, "an integer", *value);
    double number = value->get<double>(); // exact for every value an int can hold
    if (number != std::floor(number)) throw TypeError(name, "an integer", *value);
    // Has to come before the cast: converting a double outside int's range is undefined behaviour.
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        throw std::out_of_range(std::string(name) + " is out of range");
    return int(number);
}

// A text or null; `name` and `index` (-1: none) name it only in an error.
std::optional<std::string> ReadText(Json& value, const char* name, const char* member, int index = -1) {
    // A null inside an array becomes an absent entry, so the entries after it keep their
    // positions.
    if (value.is_null()) return std::nullopt;
    if (!value.is_string()) {
        std::string path = std::string(name) + "." + member;
        if (index >= 0) path += "[" + std::to_string(index) + "]";
        throw TypeError(path, "a string", value);
    }
    return std::move(value.get_ref<std::string&>()); // the document is thrown away after reading
}

std::optional<CountryRule> ReadRule(Json& object, const char* name) {
    Json* value = Member(object, name);
    if (!value) return std::nullopt;
    if (!value->is_object()) throw TypeError(name, "an object", *value);
    CountryRule rule;
    if (Json* mode = Member(*value, "mode")) rule.mode = ReadText(*mode, name, "mode");
    if (Json* countries = Member(*value, "countries")) {
        if (!countries->is_array()) throw TypeError(std::string(name) + ".countries", "an array", *countries);
        // Created before the loop so that [] gives a present but empty list, distinct from a
        // missing one.
        rule.countries.emplace();
        rule.countries->reserve(countries->size());
        // The list's size before each push is the index of the code being read: a number in third
        // place under "cmp" reports "cmp.countries[2] must be a string, but is number".
        for (Json& code : *countries)
            rule.countries->push_back(ReadText(code, name, "countries", int(rule.countries->size())));
    }
    return rule;
}

// Inside "timeouts" anything that is not a number reads as absent, which gives the default.
float ReadSeconds(Json& object, const char* name) {
    const Json* value = Member(object, name);
    return value && value->is_number() ? float(value->get<double>()) : 0.0f;
}

std::optional<Timeouts> ReadTimeouts(Json& object) {
    Json* value = Member(object, "timeouts");
    if (!value) return std::nullopt;
    if (!value->is_object()) throw TypeError("timeouts", "an object", *value);
    Timeouts timeouts;
    timeouts.configSeconds = ReadSeconds(*value, "configSeconds");
    timeouts.geoIpSeconds = ReadSeconds(*value, "geoIpSeconds");
    timeouts.umpInitSeconds = ReadSeconds(*value, "umpInitSeconds");
    timeouts.cmpFormSeconds = ReadSeconds(*value, "cmpFormSeconds");
    return timeouts;
}

// Type errors surface in the order of these reads, not in the order of the text.
ZrtConfig ReadConfig(Json& root) {
    if (!root.is_object()) throw TypeError("the configuration", "an object", root);
    ZrtConfig config;
    config.schemaVersion = ReadInt(root, "schemaVersion");
    config.termsPrivacyVersion = ReadInt(root, "termsPrivacyVersion");
    config.gdpr = ReadRule(root, "gdpr");
    config.gdprNoWindowAfterRevoke = ReadRule(root, "gdprNoWindowAfterRevoke");
    config.gdprRevoke = ReadRule(root, "gdprRevoke");
    config.cmp = ReadRule(root, "cmp");
    config.att = ReadRule(root, "att");
    config.timeouts = ReadTimeouts(root);
    return config;
}

} // namespace

std::optional<ZrtConfig> ZrtConfig::FromJson(std::string_view json) {
    Json root = Json::parse(json);
    // Tested first, because ReadConfig throws for null as for any other non-object.
    if (root.is_null()) return std::nullopt;
    return ReadConfig(root);
}

// Built on the first call and kept for the run, so the reference stays valid.
const std::vector<std::string>& ZrtConfig::DefaultCmpCountries() {
    static const std::vector<std::string> codes{
        "at", "be", "bg", "hr", "cy", "cz", "dk", "ee", "fi", "fr", "de", "gr", "hu", "ie", "it", "lv", "lt",
        "lu", "mt", "nl", "pl", "pt", "ro", "sk", "si", "es", "se", "uk", "gb", "no", "li", "is", "br", "ch"};
    return codes;
}

ZrtConfig ZrtConfig::CreateDefault(std::optional<CountryRule::CountryList> cmpCountries) {
    // Only an absent list is replaced; an empty one is kept. Given codes go in unchecked, so a
    // caller that passes some should run Validate afterwards.
    if (!cmpCountries) {
        const auto& codes = DefaultCmpCountries();
        cmpCountries.emplace(codes.begin(), codes.end());
    }
    ZrtConfig config;
    config.schemaVersion = SupportedSchemaVersion;
    config.termsPrivacyVersion = 1;
    config.gdpr = CountryRule::None();
    config.gdprNoWindowAfterRevoke = CountryRule::All();
    // Copies the list, so it must precede the next line, which moves the list away.
    config.gdprRevoke = CountryRule::Include(*cmpCountries);
    config.cmp = CountryRule::Include(std::move(*cmpCountries));
    config.att = CountryRule::All();
    config.timeouts = Timeouts{};
    return config;
}

// Changes made before a failure stay: with a bad att rule, gdprRevoke may already have been
// replaced.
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
    // Points at the members themselves, so what CountryRule::Validate normalises lands in this
    // object. A revoke rule with a blank mode has been replaced whole by now, its countries
    // included.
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
