#pragma once
// AppMetricaWrapper: the game's events for the product analytics SDK. Each
// event is a name and a JSON object of parameters in a fixed order; string
// parameters of the level and rewarded-video events are lower-cased before
// they are sent. The SDK is activated by a load-time hook, before the first
// scene of a world.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace game {

class AppMetricaWrapper {
public:
    AppMetricaWrapper() = delete;

    // Activation
    // Activates the SDK (API key from SdkKeys; data sending off when a revoked consent is stored).
    // Run by the load-time hook; without a valid key the SDK stays off.
    static void Activate();

    // Levels (each room is reported as a level)
    // "level_start", sent at once.
    static void LevelStart(int lvlNumber, std::string_view nameLevel, int levelCount, int levelRandom);
    // "level_finish" with the result ("win", "lose", "skip", "game_closed") and whole seconds, sent at once.
    static void LevelFinish(int lvlNumber, std::string_view nameLevel, int levelCount, int levelRandom,
                            std::string_view result, int time);

    // Rewarded videos
    // "video_ads_available": result "success" or "not_available"; connection 1 when reachable.
    static void VideoAdsAvailable(std::string_view adType, std::string_view placement,
                                  std::string_view result, int connection);
    // "video_ads_started": result "start".
    static void VideoAdsStarted(std::string_view adType, std::string_view placement, std::string_view result,
                                int connection);
    // "video_ads_watch" when a video ends ("clicked", "watched", "canceled"); a missing string is sent as "".
    static void VideoAdsWatch(std::optional<std::string_view> adType,
                              std::optional<std::string_view> placement,
                              std::optional<std::string_view> result, int connection, int levelNumber,
                              std::optional<std::string_view> levelName, int levelCount, int levelRandom);

    // Rate-us and the hub
    // "rate_us" with the rating given (0: closed without rating).
    static void RateUs(int result);
    // "enter_meta" with the hub visits so far, this one included; sent at once.
    static void EnterMetaScene(int enterCount);
    // "exit_meta" with the seconds spent in the hub; sent at once.
    static void ExitMetaScene(int enterCount, float time);

    // The SDK's name in the --events record.
    static constexpr const char* Sdk = "product_analytics";

private:
    // The one road to the SDK: the event, then, when urgent, a flush of the SDK's event buffer.
    static void ReportEvent(const std::string& message, const nlohmann::ordered_json& parameters,
                            bool urgently);
    static std::string Lower(std::string_view text);
    static nlohmann::ordered_json VideoAdParameters(std::string_view adType, std::string_view placement,
                                                    std::string_view result, int connection);
};

} // namespace game
