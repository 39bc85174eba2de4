#pragma once
// Secrets (SDK keys) known to the process: the log and the SDK record write
// "***" wherever one of them appears, so a key read from settings never
// reaches a file. Register a value as soon as it is read.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

class Secrets {
public:
    // Remembers a value to hide; values shorter than 6 characters are ignored (too common to mask).
    static void Register(std::string_view value);
    // The text with every registered value replaced by "***".
    static std::string Mask(std::string_view text);
    // Masks every string in a JSON value, in place.
    static void Mask(nlohmann::ordered_json& value);
    // Forgets every value (tests).
    static void Clear();
};

} // namespace eng
