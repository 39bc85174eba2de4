/*
 * Parses the region answer in steps, keeping a JSON null body (no response) apart from an object
 * without a country (an empty response).
 */
#include "game/consent/GeoIpResponse.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace game {

std::optional<GeoIpResponse> GeoIpResponse::Read(std::string_view body) {
    // Throws on malformed text, so callers must be ready to catch for that as well as for wrong
    // types.
    nlohmann::json root = nlohmann::json::parse(body);
    if (root.is_null()) return std::nullopt;
    if (!root.is_object())
        throw std::runtime_error(std::string("the answer must be an object, but is ") + root.type_name());
    GeoIpResponse response;
    auto code = root.find("country_code");
    if (code == root.end() || code->is_null()) return response;
    if (!code->is_string())
        throw std::runtime_error(std::string("country_code must be a string, but is ") + code->type_name());
    response.country_code = code->get<std::string>();
    return response;
}

} // namespace game
