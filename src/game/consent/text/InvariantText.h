#pragma once
// Culture-invariant trimming and lower-casing of UTF-8 texts (country codes,
// modes and other values read from the consent configuration). Bytes that are
// not valid UTF-8 are kept as they are.

#include <string>
#include <string_view>

namespace game {

class InvariantText {
public:
    // Without leading and trailing white space.
    static std::string Trim(std::string_view text);
    // Every character replaced by its simple lower-case form.
    static std::string ToLower(std::string_view text);
    // Trim, then ToLower.
    static std::string Normalize(std::string_view text) { return ToLower(Trim(text)); }
    // Empty or only white space.
    static bool IsBlank(std::string_view text);
};

} // namespace game
