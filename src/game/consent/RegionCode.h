#pragma once
// The player's country for the consent decisions: asked of the geo-IP
// endpoint at most once a day (every start in development builds), kept in
// the preference store, and answered from the store whenever a lookup fails.
// Only two latin letters count as a country code.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/routine/Task.h"

namespace eng {
class HttpRequest;
}

namespace game {

class RegionCode {
public:
    static constexpr float DefaultTimeoutSeconds = 7;
    // How much of a body a log line shows.
    static constexpr size_t LogBodyPreviewChars = 300;

    // Preference keys
    static constexpr std::string_view CodeKey = "CMP_region_code";
    static constexpr std::string_view DateKey = "CMP_date_country_fetched";

    // Lookup
    // The lower-case country code, or empty when none is known. A code found by a lookup is stored
    // with today's date; a failed lookup answers the stored code and stamps it again.
    static eng::Task<std::string> Get(float timeoutSeconds = DefaultTimeoutSeconds);
    // One lookup: the endpoint's code, trimmed and lower-cased; the stored code (logged) on any failure.
    static eng::Task<std::string> GetInternal(float timeoutSeconds);
    // Forgets the stored code.
    static void ClearCache();

    // Log texts
    // The failure line: reason, the request's URL, status, error text and body preview.
    static void LogGeoIpFailure(std::string_view reason, const eng::HttpRequest* request,
                                std::string_view body);
    // The text on one line (line breaks as spaces), cut to LogBodyPreviewChars characters and "...";
    // "<empty>" for an empty text.
    static std::string Preview(std::string_view text);
};

} // namespace game
