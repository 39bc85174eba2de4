#include "game/integrations/AppMetricaWrapper.h"

#include "engine/platform/SdkEventLog.h"
#include "game/consent/text/InvariantText.h"

namespace game {

void AppMetricaWrapper::LevelStart(int lvlNumber, std::string_view nameLevel, int levelCount,
                                   int levelRandom) {
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    p["level_number"] = lvlNumber;
    p["level_name"] = Lower(nameLevel);
    p["level_count"] = levelCount;
    p["level_random"] = levelRandom;
    ReportEvent("level_start", std::move(p), true);
}

void AppMetricaWrapper::LevelFinish(int lvlNumber, std::string_view nameLevel, int levelCount,
                                    int levelRandom, std::string_view result, int time) {
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    p["level_number"] = lvlNumber;
    p["level_name"] = Lower(nameLevel);
    p["level_count"] = levelCount;
    p["level_random"] = levelRandom;
    p["result"] = Lower(result);
    p["time"] = time;
    ReportEvent("level_finish", std::move(p), true);
}

void AppMetricaWrapper::ReportEvent(const std::string& message, nlohmann::ordered_json parameters,
                                    bool urgently) {
    nlohmann::ordered_json args = nlohmann::ordered_json::object();
    args["message"] = message;
    args["parameters"] = std::move(parameters);
    eng::SdkEventLog::Record(Sdk, "ReportEvent", std::move(args));
    if (urgently) eng::SdkEventLog::Record(Sdk, "SendEventsBuffer");
}

// The en-US culture lower-cases like the invariant one (no Turkish dotless i).
std::string AppMetricaWrapper::Lower(std::string_view text) { return InvariantText::ToLower(text); }

} // namespace game
