#pragma once
// The region endpoint's JSON answer.

#include <optional>
#include <string>
#include <string_view>

namespace game {

struct GeoIpResponse {
    // The player's country as the endpoint names it; absent when missing or null.
    std::optional<std::string> country_code;

    // Reads a body; nothing when it is JSON null. Throws std::exception (its message says why) for
    // text that is not JSON, an answer that is not an object, or a "country_code" that is not a string.
    static std::optional<GeoIpResponse> Read(std::string_view body);
};

} // namespace game
