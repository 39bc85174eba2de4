/*
 * Finds the player's country code, from the preference store when it was stamped today and
 * otherwise by a geo-IP request. Get decides between the two and stamps the result, while
 * GetInternal makes the request and checks the answer step by step. Each failed step is logged and
 * gives the stored code, so callers see no error, only a possibly old or empty code. The store's
 * code and date keys are the only state.
 */
#include "game/consent/RegionCode.h"

#include <fmt/format.h>

#include "engine/platform/Application.h"
#include "engine/platform/HttpClient.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/consent/ConsentEndpoints.h"
#include "game/consent/ConsentLog.h"
#include "game/consent/CountryRule.h"
#include "game/consent/GeoIpResponse.h"
#include "game/consent/InvariantDateTime.h"
#include "game/consent/text/InvariantText.h"

namespace game {

namespace {

using eng::PlayerPrefs;

std::string StoredCode() { return PlayerPrefs::GetString(RegionCode::CodeKey); }

// Compares calendar days, not 24 hours: a stamp made shortly before midnight no longer counts
// shortly after it. A date that can't be parsed counts as not fetched, which leads to a new
// lookup.
bool FetchedToday() {
    std::optional<InvariantDateTime::TimePoint> fetched =
        InvariantDateTime::TryParse(PlayerPrefs::GetString(RegionCode::DateKey));
    return fetched && InvariantDateTime::Date(std::chrono::floor<std::chrono::days>(*fetched)) ==
                          InvariantDateTime::Today();
}

} // namespace

eng::Task<std::string> RegionCode::Get(float timeoutSeconds) {
    // Without a stored code the date is not even looked at, and a development build always goes on
    // to the lookup.
    if (PlayerPrefs::HasKey(CodeKey) && !eng::Application::IsDevelopmentBuild()) {
        if (!PlayerPrefs::HasKey(DateKey)) {
            ConsentLog::Log("No date saved for last successful geoip fetch.");
        } else if (FetchedToday()) {
            ConsentLog::Log("Not fetching geoip, since last successful fetch was less than 1 day ago.");
            co_return StoredCode();
        }
    }
    std::string code = co_await GetInternal(timeoutSeconds);
    // A failed lookup answered the stored code: stamping it again waits until tomorrow to ask again.
    if (CountryRule::IsCountryCode(code)) {
        PlayerPrefs::SetString(CodeKey, code);
        PlayerPrefs::SetString(DateKey, InvariantDateTime::FormatDate(InvariantDateTime::Today()));
        PlayerPrefs::Save();
    }
    co_return code;
}

eng::Task<std::string> RegionCode::GetInternal(float timeoutSeconds) {
    const std::string url = ConsentEndpoints::GeoIpUrl();
    // Read before the request starts, so all the failure paths below answer with the same value.
    const std::string stored = StoredCode();
    eng::ReleaseOnExit guard;
    try {
        guard.request = eng::HttpClient::Current().Get(url, timeoutSeconds);
        // This copy keeps the request alive across the wait and for the log calls that read from
        // it.
        std::shared_ptr<eng::HttpRequest> request = guard.request;
        if (!co_await eng::HttpClient::WaitDone(request, timeoutSeconds)) {
            LogGeoIpFailure("timeout", request.get(), request->Body());
            co_return stored;
        }
        const std::string& body = request->Body();
        if (!request->Succeeded()) {
            LogGeoIpFailure("request_failed", request.get(), body);
            co_return stored;
        }
        if (InvariantText::IsBlank(body)) {
            LogGeoIpFailure("empty_body", request.get(), body);
            co_return stored;
        }
        std::optional<GeoIpResponse> response;
        // Caught separately from the outer handler so that the log line can show the body that
        // failed to parse.
        try {
            response = GeoIpResponse::Read(body);
        } catch (const std::exception& e) {
            ConsentLog::LogError("GeoIP parse error. url=" + url + " msg=" + e.what() +
                                 " bodyPreview=" + Preview(body));
            co_return stored;
        }
        // No response, no country_code field and a blank one are treated alike.
        if (!response || !response->country_code || InvariantText::IsBlank(*response->country_code)) {
            ConsentLog::LogError(fmt::format("GeoIP missing country_code. url={0} http={1} bodyPreview={2}",
                                             url, request->StatusCode(), Preview(body)));
            co_return stored;
        }
        std::string code = InvariantText::Normalize(*response->country_code);
        // "deu", "1a" or "é" would reach the consent rules and the store as a country.
        if (!CountryRule::IsCountryCode(code)) {
            LogGeoIpFailure("invalid_country_code", request.get(), body);
            co_return stored;
        }
        co_return code;
    } catch (const std::exception& e) {
        ConsentLog::LogError("GeoIP request exception. url=" + url + " msg=" + e.what());
    }
    // Reached only after the handler above; the other paths have returned by now.
    co_return stored;
}

// The date may stay: Get tests for the code first, so its next call makes a lookup.
void RegionCode::ClearCache() { PlayerPrefs::DeleteKey(CodeKey); }

// Accepts a null request: the URL then comes from ConsentEndpoints, the status is 0 and the error
// "unknown".
void RegionCode::LogGeoIpFailure(std::string_view reason, const eng::HttpRequest* request,
                                 std::string_view body) {
    std::string url = request && !request->Url().empty() ? request->Url() : ConsentEndpoints::GeoIpUrl();
    std::string error = request && !request->Error().empty() ? request->Error() : "unknown";
    ConsentLog::Log(fmt::format("GeoIP failure. reason={0} url={1} http={2} error={3} bodyPreview={4}",
                                reason, url, request ? request->StatusCode() : 0, error, Preview(body)));
}

// Counts characters, not bytes, so the cut never splits a UTF-8 sequence: "é" is two bytes, but
// only the first is counted. The text is cut when character 301 starts, so one of exactly 300 is
// returned whole, without dots.
std::string RegionCode::Preview(std::string_view text) {
    if (text.empty()) return "<empty>";
    std::string line;
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        // A character starts at every byte that does not continue a UTF-8 sequence.
        if ((byte & 0xC0) != 0x80 && characters++ == LogBodyPreviewChars) return line + "...";
        line += byte == '\r' || byte == '\n' ? ' ' : char(byte);
    }
    return line;
}

} // namespace game
