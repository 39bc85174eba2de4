/*
 * Decides whether a country falls under a rule made of a mode and a code list. A rule that was
 * read goes through Validate first, which brings mode and codes to the normal form that Matches
 * compares against; the factory functions store their codes as given.
 */
#include "game/consent/CountryRule.h"

#include <algorithm>

#include "game/consent/text/InvariantText.h"

namespace game {

CountryRule CountryRule::All() { return CountryRule{std::string(ModeAll), CountryList{}}; }
CountryRule CountryRule::None() { return CountryRule{std::string(ModeNone), CountryList{}}; }
CountryRule CountryRule::Include(CountryList codes) {
    return CountryRule{std::string(ModeInclude), std::move(codes)};
}
CountryRule CountryRule::Exclude(CountryList codes) {
    return CountryRule{std::string(ModeExclude), std::move(codes)};
}

// The modes all and none are settled before the country is looked at, so unknownMatches has a say
// only for include and exclude.
bool CountryRule::Matches(std::string_view country, bool unknownMatches) const {
    if (IsAll()) return true;
    if (IsNone()) return false;
    if (InvariantText::IsBlank(country)) return unknownMatches;

    std::string code = InvariantText::Normalize(country);
    // An absent list counts as not found: include then covers no known country and exclude covers
    // each of them.
    bool found = countries && std::find(countries->begin(), countries->end(), code) != countries->end();
    return mode == ModeInclude ? found : !found;
}

std::string CountryRule::ToString() const {
    std::string text = mode.value_or("");
    if (!countries || countries->empty()) return text;
    text += " [";
    for (size_t i = 0; i < countries->size(); ++i) {
        if (i) text += ",";
        text += (*countries)[i].value_or("");
    }
    return text + "]";
}

bool CountryRule::IsCountryCode(std::string_view code) {
    return code.size() == 2 &&
           std::all_of(code.begin(), code.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Works in place and stops at the first bad entry, so after a failure the mode and the earlier
// codes may already be normalised.
bool CountryRule::Validate(std::optional<CountryRule>& rule, std::string_view name, std::string& error) {
    error.clear();
    if (!rule || !rule->mode || InvariantText::IsBlank(*rule->mode)) {
        error = std::string(name) + ".mode is missing";
        return false;
    }
    rule->mode = InvariantText::Normalize(*rule->mode);
    const std::string& mode = *rule->mode;
    if (mode != ModeAll && mode != ModeNone && mode != ModeInclude && mode != ModeExclude) {
        error = std::string(name) + ".mode '" + mode + "' is unknown, expected all, none, include or exclude";
        return false;
    }

    if (!rule->countries) rule->countries.emplace();
    for (std::optional<std::string>& entry : *rule->countries) {
        std::optional<std::string> normalized;
        if (entry) normalized = InvariantText::Normalize(*entry);
        if (!normalized || !IsCountryCode(*normalized)) {
            // The message quotes the entry as it was read, before normalising; an absent one shows
            // as ''.
            error = std::string(name) + ".countries has an invalid code '" + entry.value_or("") +
                    "', expected two latin letters";
            return false;
        }
        entry = std::move(normalized);
    }
    return true;
}

} // namespace game
