#pragma once
// Where the consent flow's configuration comes from: downloaded once a day
// (every start in development builds), cached in the preference store, and
// otherwise the cached one of any age, the previous library's country list,
// or the built-in one. Nothing reaches the caller as a failure.

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "engine/routine/Task.h"
#include "game/consent/ZrtConfig.h"
#include "game/consent/text/InvariantText.h"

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
    // Reads (ZrtConfig::FromJson) and validates a JSON text; false with `error` set ("empty",
    // "parse error: <the reader's message>", "parse error" for JSON null, or the validation's error).
    // Inline, as it needs nothing of the engine.
    static bool TryParse(std::string_view json, ZrtConfig& config, std::string& error) {
        error.clear();
        if (InvariantText::IsBlank(json)) {
            error = "empty";
            return false;
        }
        std::optional<ZrtConfig> read;
        try {
            read = ZrtConfig::FromJson(json);
        } catch (const std::exception& e) {
            error = std::string("parse error: ") + e.what();
            return false;
        }
        if (!read) {
            error = "parse error";
            return false;
        }
        config = std::move(*read);
        return config.Validate(error);
    }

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
