#pragma once
// AppMetricaWrapper: the game's events for the product analytics SDK. Each
// event is a name and a JSON object of parameters in a fixed order; string
// parameters are lower-cased before they are sent.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace game {

class AppMetricaWrapper {
public:
    AppMetricaWrapper() = delete;

    // Levels (each room is reported as a level)
    // "level_start", sent at once.
    static void LevelStart(int lvlNumber, std::string_view nameLevel, int levelCount, int levelRandom);
    // "level_finish" with the result ("win", "lose", "skip", "game_closed") and whole seconds, sent at once.
    static void LevelFinish(int lvlNumber, std::string_view nameLevel, int levelCount, int levelRandom,
                            std::string_view result, int time);

    // The SDK call names seen in the --events record.
    static constexpr const char* Sdk = "product_analytics";

private:
    // The one road to the SDK: the event, then, when urgent, a flush of the SDK's event buffer.
    static void ReportEvent(const std::string& message, nlohmann::ordered_json parameters, bool urgently);
    static std::string Lower(std::string_view text);
};

} // namespace game
