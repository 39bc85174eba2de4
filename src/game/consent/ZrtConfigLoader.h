#pragma once
// Where the consent flow's configuration comes from: downloaded once a day
// (every start in development builds), cached in the preference store, and
// otherwise the cached one of any age, the previous library's country list,
// or the built-in one. Nothing reaches the caller as a failure.

#include <optional>
#include <string>
#include <string_view>

#include "engine/routine/Task.h"
#include "game/consent/ZrtConfig.h"

namespace game {

class ZrtConfigLoader {
public:
    // Preference keys
    static constexpr std::string_view ConfigKey = "zrt_config";
    static constexpr std::string_view DateKey = "zrt_config_date";
    // The country list of the library's previous major version; only read.
    static constexpr std::string_view LegacyCountriesKey = "CMP_CountryCodes";

    // Loading
    // The configuration to use: the cache when it is from today (release builds), else a download,
    // else the fallback (LoadCachedOrDefault).
    static eng::Task<ZrtConfig> Load();
    // The cached configuration when it reads back valid, else the default.
    static ZrtConfig LoadCachedOrDefault();
    // Reads and validates a JSON text; false with `error` set ("empty", "parse error: ...", or
    // the validation's error). Unknown members are ignored and null reads as absent; a member of
    // the wrong type is a parse error, except inside "timeouts", where it reads as absent.
    static bool TryParse(std::string_view json, ZrtConfig& config, std::string& error);

    // Steps of Load
    // The cached configuration; an invalid one is removed, with a warning.
    static std::optional<ZrtConfig> LoadCached();
    // Without a cache: the built-in configuration over the previous library's country list when that
    // is valid, else over the built-in list.
    static ZrtConfig CreateDefault();
    // The cache's date is today's local date.
    static bool WasCachedToday();
    // The endpoint's answer, trimmed; nothing (logged) on a failure, a time-out or a blank answer.
    static eng::Task<std::optional<std::string>> Download(float timeoutSeconds);
};

} // namespace game
