/*
 * Picks the consent configuration to run with and keeps the downloaded one in the preferences.
 * Load first prepares a fallback from the cache or the defaults, then returns today's cache or
 * tries a download, and goes back to the fallback when that yields nothing valid. Downloaded and
 * cached texts both pass through TryParse, so they meet the same checks. The text and its date are
 * two preference keys that are written together and deleted together.
 */
#include "game/consent/ZrtConfigLoader.h"

#include "engine/platform/Application.h"
#include "engine/platform/HttpClient.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/consent/ConsentEndpoints.h"
#include "game/consent/ConsentLog.h"
#include "game/consent/InvariantDateTime.h"
#include "game/consent/text/InvariantText.h"

namespace game {

namespace {

using eng::PlayerPrefs;

std::string Today() { return InvariantDateTime::FormatDate(InvariantDateTime::Today()); }

} // namespace

std::optional<ZrtConfig> ZrtConfigLoader::LoadCached() {
    std::string text = PlayerPrefs::GetString(ConfigKey);
    if (text.empty()) return std::nullopt;
    ZrtConfig config;
    std::string error;
    if (TryParse(text, config, error)) return config;
    ConsentLog::LogWarning("Cached ZRT config is invalid (" + error + "), removing it.");
    // Both keys go, so no date is left behind for a text that is gone.
    PlayerPrefs::DeleteKey(ConfigKey);
    PlayerPrefs::DeleteKey(DateKey);
    return std::nullopt;
}

ZrtConfig ZrtConfigLoader::CreateDefault() {
    // Trimmed first, so a list of blanks counts as no list.
    std::string legacy = InvariantText::Trim(PlayerPrefs::GetString(LegacyCountriesKey));
    if (legacy.empty()) return ZrtConfig::CreateDefault();
    // Empty pieces stay in the list, so a stray comma makes the list invalid.
    CountryRule::CountryList codes;
    for (size_t start = 0;;) {
        size_t comma = legacy.find(',', start);
        // For the last piece comma is npos, and substr cuts the huge count down to the rest of the
        // text. "at,,de" gives "at", "" and "de".
        codes.emplace_back(legacy.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    ZrtConfig config = ZrtConfig::CreateDefault(std::move(codes));
    std::string error;
    // Also normalises the codes in place, so this call is needed even for a good list.
    if (config.Validate(error)) return config;
    ConsentLog::LogWarning("CMP countries cached by ZRT 6.x are invalid (" + error +
                           "), using the built-in list.");
    return ZrtConfig::CreateDefault();
}

ZrtConfig ZrtConfigLoader::LoadCachedOrDefault() {
    if (std::optional<ZrtConfig> cached = LoadCached()) return std::move(*cached);
    return CreateDefault();
}

// A date that does not parse counts as not today, and so does a later one, as after the clock was
// set back.
bool ZrtConfigLoader::WasCachedToday() {
    std::optional<InvariantDateTime::Date> date =
        InvariantDateTime::TryParseDateExact(PlayerPrefs::GetString(DateKey));
    return date && *date == InvariantDateTime::Today();
}

eng::Task<ZrtConfig> ZrtConfigLoader::Load() {
    std::optional<ZrtConfig> cached = LoadCached();
    // A copy, since the cached value is still needed for the early return below.
    ZrtConfig fallback = cached ? *cached : CreateDefault();
    const std::string source = cached ? "cached" : "built-in";

    // The day's configuration is already here; development builds always ask.
    if (cached && !eng::Application::IsDevelopmentBuild() && WasCachedToday()) {
        ConsentLog::Log("Using cached ZRT config, since it was downloaded today.");
        co_return std::move(*cached);
    }
    // Asked only after the cache check, so today's cache needs no connection.
    if (eng::Application::InternetReachability() == eng::NetworkReachability::NotReachable) {
        ConsentLog::Log("No internet connection, using " + source + " ZRT config.");
        co_return fallback;
    }
    // The fallback's own time-outs limit the download that may replace it.
    std::optional<std::string> text = co_await Download(fallback.timeouts.value_or(Timeouts{}).Config());
    if (!text) {
        ConsentLog::Log("Using " + source + " ZRT config.");
        co_return fallback;
    }
    ZrtConfig downloaded;
    std::string error;
    // Parsed before anything is stored, so a bad answer cannot overwrite a good cache.
    if (!TryParse(*text, downloaded, error)) {
        ConsentLog::LogError("Downloaded ZRT config is invalid: " + error + ". Using " + source + " one.");
        co_return fallback;
    }
    // Stores the text as received, not the normalised result, which is why LoadCached validates
    // again. The date is set only here, so after a failed download the next Load tries again.
    PlayerPrefs::SetString(ConfigKey, *text);
    PlayerPrefs::SetString(DateKey, Today());
    PlayerPrefs::Save();
    // The whole text: it holds no secret, and the transport bounds its size.
    ConsentLog::Log("ZRT config downloaded and cached: " + *text);
    co_return downloaded;
}

eng::Task<std::optional<std::string>> ZrtConfigLoader::Download(float timeoutSeconds) {
    // Declared outside the try, so it lives until the coroutine ends, whichever way that happens.
    eng::ReleaseOnExit guard;
    try {
        guard.request = eng::HttpClient::Current().Get(ConsentEndpoints::ConfigUrl(), timeoutSeconds);
        std::shared_ptr<eng::HttpRequest> request = guard.request;
        if (!co_await eng::HttpClient::WaitDone(request, timeoutSeconds)) {
            ConsentLog::Log("ZRT config download timed out.");
            co_return std::nullopt;
        }
        // A finished wait only means the request is done; it may still have failed.
        if (!request->Succeeded()) {
            ConsentLog::Log("Failed to download ZRT config: " + request->Error());
            co_return std::nullopt;
        }
        std::string body = InvariantText::Trim(request->Body());
        if (body.empty()) co_return std::nullopt;
        co_return body;
    } catch (const std::exception& e) {
        ConsentLog::LogError(std::string("ZRT config download exception: ") + e.what());
    }
    co_return std::nullopt;
}

} // namespace game
