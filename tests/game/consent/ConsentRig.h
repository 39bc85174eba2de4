#pragma once
// A headless world for the consent flow: the configuration and the region
// cached for today (no network), the SDK stand-ins set from a behaviour text,
// every process-wide consent state of earlier runs forgotten, an English
// device, and helpers over the consent log and the SDK record.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/EngineConsentModule.h"
#include "engine/platform/SdkEventLog.h"
#include "engine/platform/SdkStandIns.h"
#include "engine/prefs/PlatformSharedPrefs.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/consent/ConsentLog.h"
#include "game/consent/InvariantDateTime.h"
#include "game/consent/RegionCode.h"
#include "game/consent/UserConsentManager.h"
#include "game/consent/ZrtConfigLoader.h"
#include "support/TestWorld.h"

namespace consenttest {

// GDPR window in Germany, no consent platform anywhere.
inline const std::string kGdprConfig =
    R"({"schemaVersion": 1, "termsPrivacyVersion": 1, "gdpr": {"mode": "include", "countries": ["de"]},)"
    R"( "gdprNoWindowAfterRevoke": {"mode": "none"}, "gdprRevoke": {"mode": "all"}, "cmp": {"mode": "none"},)"
    R"( "att": {"mode": "none"}})";
// No GDPR window; the consent platform in Germany; short platform time-outs.
inline const std::string kCmpConfig =
    R"({"schemaVersion": 1, "termsPrivacyVersion": 1, "gdpr": {"mode": "none"},)"
    R"( "gdprNoWindowAfterRevoke": {"mode": "none"}, "gdprRevoke": {"mode": "include", "countries": ["de"]},)"
    R"( "cmp": {"mode": "include", "countries": ["de"]}, "att": {"mode": "none"},)"
    R"( "timeouts": {"umpInitSeconds": 2, "cmpFormSeconds": 3}})";
// Both: the GDPR window and the consent platform in Germany.
inline const std::string kGdprCmpConfig =
    R"({"schemaVersion": 1, "termsPrivacyVersion": 1, "gdpr": {"mode": "include", "countries": ["de"]},)"
    R"( "gdprNoWindowAfterRevoke": {"mode": "none"}, "gdprRevoke": {"mode": "all"},)"
    R"( "cmp": {"mode": "include", "countries": ["de"]}, "att": {"mode": "none"},)"
    R"( "timeouts": {"umpInitSeconds": 2, "cmpFormSeconds": 3}})";

// Forgets what earlier runs of the process left behind; prefs in memory.
inline void ForgetEarlierRuns() {
    eng::SdkEventLog::Clear();
    eng::PlayerPrefs::Store().ResetToMemory();
    eng::PlatformSharedPrefs::Store().ResetToMemory();
    eng::Application::Reset();
    eng::Application::SetDevelopmentBuild(false);
    eng::Application::SetInternetReachabilityOverride(eng::NetworkReachability::ReachableViaLocalAreaNetwork);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "en_US.UTF-8", 1);
    game::UserConsentManager::ResetForNewRun();
}

// The form answer time `days` ago, as the library stores it.
inline std::string AnsweredDaysAgo(int days) {
    auto then =
        std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()) - std::chrono::days(days);
    return game::InvariantDateTime::FormatGeneral(then);
}

class ConsentRig {
public:
    explicit ConsentRig(std::string_view behaviour = "{}", const std::string& config = kGdprConfig,
                        const std::string& country = "de") {
        ForgetEarlierRuns();
        std::string error;
        EXPECT_TRUE(eng::SdkStandIns::Of(world).Configure(behaviour, error)) << error;
        Cache(config, country);
    }
    ~ConsentRig() {
        game::UserConsentManager::ResetForNewRun();
        eng::SdkEventLog::Clear();
    }

    // The day's configuration and region, so the flow asks no network.
    static void Cache(const std::string& config, const std::string& country) {
        const std::string today = game::InvariantDateTime::FormatDate(game::InvariantDateTime::Today());
        eng::PlayerPrefs::SetString(game::ZrtConfigLoader::ConfigKey, config);
        eng::PlayerPrefs::SetString(game::ZrtConfigLoader::DateKey, today);
        eng::PlayerPrefs::SetString(game::RegionCode::CodeKey, country);
        eng::PlayerPrefs::SetString(game::RegionCode::DateKey, today);
    }

    game::UserConsentManager& Manager() { return *game::UserConsentManager::Instance(); }

    // The consent library's log lines, without its prefix.
    std::vector<std::string> ConsentLines() const {
        std::vector<std::string> lines;
        for (const eng::LogEntry& e : world.log.Entries())
            if (e.text.starts_with(game::ConsentLog::Prefix))
                lines.push_back(e.text.substr(game::ConsentLog::Prefix.size()));
        return lines;
    }
    bool Logged(std::string_view text) const {
        for (const std::string& line : ConsentLines())
            if (line == text) return true;
        return false;
    }
    bool LoggedAt(eng::LogLevel level, std::string_view text) const {
        return world.log.Has(level, std::string(game::ConsentLog::Prefix) + std::string(text));
    }
    std::string Dump() const {
        std::string all;
        for (const std::string& line : ConsentLines())
            all += "  " + line + "\n";
        return all;
    }

    // Steps frames until done() holds (at most `seconds`); true when it did.
    template <class F>
    bool StepUntil(F done, float seconds = 30.0f) {
        double end = world.GetClock().unscaledTime + seconds;
        while (!done()) {
            if (world.GetClock().unscaledTime >= end) return false;
            world.StepFrames(1);
        }
        return true;
    }

    static size_t Count(std::string_view sdk, std::string_view call) {
        size_t n = 0;
        for (const eng::SdkCall& c : eng::SdkEventLog::Calls())
            n += c.sdk == sdk && c.call == call;
        return n;
    }

    eng::test::TestWorld world;
};

} // namespace consenttest
