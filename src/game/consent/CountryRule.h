#pragma once
// Which countries one consent question applies to: all, none, the listed
// ones (include) or all but the listed ones (exclude). Read from the remote
// consent configuration; Validate normalises a rule once after reading.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class CountryRule {
public:
    // A code list as read: the list or any entry may be absent (JSON null).
    using CountryList = std::vector<std::optional<std::string>>;

    static constexpr std::string_view ModeAll = "all";
    static constexpr std::string_view ModeNone = "none";
    static constexpr std::string_view ModeInclude = "include";
    static constexpr std::string_view ModeExclude = "exclude";

    std::optional<std::string> mode;
    std::optional<CountryList> countries;

    // Construction
    static CountryRule All();
    static CountryRule None();
    static CountryRule Include(CountryList codes);
    static CountryRule Exclude(CountryList codes);

    // Queries
    bool IsAll() const { return mode == ModeAll; }
    bool IsNone() const { return mode == ModeNone; }
    // Whether the rule covers `country`; a blank country answers `unknownMatches`.
    bool Matches(std::string_view country, bool unknownMatches) const;
    // "include [at,be]", or the mode alone without codes.
    std::string ToString() const;

    // Checks and normalises a rule read under the field `name`; false with `error` set
    // when it is missing or malformed.
    static bool Validate(std::optional<CountryRule>& rule, std::string_view name, std::string& error);
    // Exactly two lower-case latin letters.
    static bool IsCountryCode(std::string_view code);
};

} // namespace game
