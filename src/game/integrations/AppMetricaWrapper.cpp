/*
 * Turns game events into JSON text and hands them to the product analytics SDK. A hook registered
 * during static initialization calls Activate before the first scene. Each event method fills an
 * ordered object and ends in ReportEvent, which serializes it and, for level and hub events, also
 * flushes the SDK's buffer. The three video events share VideoAdParameters, so their common
 * parameters keep the same names and order.
 */
#include "game/integrations/AppMetricaWrapper.h"

#include <charconv>

#include "engine/core/LoadHooks.h"
#include "engine/platform/ProductAnalyticsSdk.h"
#include "game/consent/text/InvariantText.h"
#include "game/integrations/ConsentState.h"
#include "game/integrations/SdkKeys.h"

namespace game {

namespace {
// The constant exists for its initializer, which registers the hook at program start; its value is
// not read.
[[maybe_unused]] const bool activationHook = eng::LoadHooks::Register(
    eng::LoadPhase::BeforeFirstScene, [](eng::World&) { AppMetricaWrapper::Activate(); });

// A float as the number it reads as (0.1f is sent as 0.1, not 0.10000000149011612).
double AsShortest(float value) {
    // The shortest text of a float, such as "-1.1754944e-38", fits well within 32 characters.
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, value).ptr;
    // The plain widened value is the fallback, since from_chars leaves its output unchanged when
    // it cannot parse the text.
    double out = value;
    std::from_chars(text, end, out);
    return out;
}
} // namespace

void AppMetricaWrapper::Activate() {
    const SdkKeys& keys = SdkKeys::Current();
    // Without a valid key this returns before the SDK is touched.
    if (!keys.ProductAnalyticsOn()) return;
    eng::ProductAnalyticsConfig config;
    config.apiKey = keys.appMetricaApiKey;
    config.sessionTimeout = 300;
    config.logs = true;
    config.handleFirstActivationAsUpdate = false;
    // Sending is on unless a revocation is saved. The choice is read once here, so a consent
    // change later in the session does not pass through this line.
    config.dataSendingEnabled = !ConsentState::IsRevokedSaved();
    eng::ProductAnalyticsSdk::Get().Activate(config);
}

void AppMetricaWrapper::LevelStart(int lvlNumber, std::string_view nameLevel, int levelCount,
                                   int levelRandom) {
    // An ordered_json keeps the order of insertion, while the default json type would sort the
    // keys by name. The order of the assignments is therefore the order in the sent text, and
    // moving a line changes it.
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    p["level_number"] = lvlNumber;
    p["level_name"] = Lower(nameLevel);
    p["level_count"] = levelCount;
    p["level_random"] = levelRandom;
    ReportEvent("level_start", p, true);
}

void AppMetricaWrapper::LevelFinish(int lvlNumber, std::string_view nameLevel, int levelCount,
                                    int levelRandom, std::string_view result, int time) {
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    p["level_number"] = lvlNumber;
    p["level_name"] = Lower(nameLevel);
    p["level_count"] = levelCount;
    p["level_random"] = levelRandom;
    p["result"] = Lower(result);
    // The time is a whole number here, so it needs no rounding through AsShortest as the hub's
    // float time does.
    p["time"] = time;
    ReportEvent("level_finish", p, true);
}

// Builds the four parameters that open each video event. The connection is passed through as a
// number, and only the strings are lower-cased.
nlohmann::ordered_json AppMetricaWrapper::VideoAdParameters(std::string_view adType,
                                                            std::string_view placement,
                                                            std::string_view result, int connection) {
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    p["ad_type"] = Lower(adType);
    p["placement"] = Lower(placement);
    p["result"] = Lower(result);
    p["connection"] = connection;
    return p;
}

void AppMetricaWrapper::VideoAdsAvailable(std::string_view adType, std::string_view placement,
                                          std::string_view result, int connection) {
    ReportEvent("video_ads_available", VideoAdParameters(adType, placement, result, connection), false);
}

void AppMetricaWrapper::VideoAdsStarted(std::string_view adType, std::string_view placement,
                                        std::string_view result, int connection) {
    ReportEvent("video_ads_started", VideoAdParameters(adType, placement, result, connection), false);
}

void AppMetricaWrapper::VideoAdsWatch(std::optional<std::string_view> adType,
                                      std::optional<std::string_view> placement,
                                      std::optional<std::string_view> result, int connection, int levelNumber,
                                      std::optional<std::string_view> levelName, int levelCount,
                                      int levelRandom) {
    // A missing string becomes an empty one, so its key is present in each event and its value is
    // a string rather than null.
    nlohmann::ordered_json p =
        VideoAdParameters(adType.value_or(""), placement.value_or(""), result.value_or(""), connection);
    // The level parameters are added after the shared ones and so follow "connection" in the text.
    p["level_number"] = levelNumber;
    p["level_name"] = Lower(levelName.value_or(""));
    p["level_count"] = levelCount;
    p["level_random"] = levelRandom;
    ReportEvent("video_ads_watch", p, false);
}

void AppMetricaWrapper::RateUs(int result) {
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    // The reason is the same for each of these events; only the rating varies.
    p["show_reason"] = "new_player";
    p["rate_result"] = result;
    ReportEvent("rate_us", p, false);
}

void AppMetricaWrapper::EnterMetaScene(int enterCount) {
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    p["enter_count"] = enterCount;
    ReportEvent("enter_meta", p, true);
}

void AppMetricaWrapper::ExitMetaScene(int enterCount, float time) {
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    p["enter_count"] = enterCount;
    // Storing the float directly would widen it to double and send its extra digits.
    p["time"] = AsShortest(time);
    ReportEvent("exit_meta", p, true);
}

void AppMetricaWrapper::ReportEvent(const std::string& message, const nlohmann::ordered_json& parameters,
                                    bool urgently) {
    eng::ProductAnalyticsSdk& sdk = eng::ProductAnalyticsSdk::Get();
    // An indent of -1 gives compact text on one line, and the false leaves non-ASCII characters
    // unescaped. With the replace handler, invalid UTF-8 in a name turns into the replacement
    // character U+FFFD; the default handler would throw and lose the event.
    sdk.ReportEvent(message, parameters.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    // Events that are not urgent stay with the SDK, which sends them on its own schedule.
    if (urgently) sdk.SendEventsBuffer();
}

// The en-US culture lower-cases like the invariant one (no Turkish dotless i).
std::string AppMetricaWrapper::Lower(std::string_view text) { return InvariantText::ToLower(text); }

} // namespace game
