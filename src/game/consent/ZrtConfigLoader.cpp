#include "game/consent/ZrtConfigLoader.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/platform/Application.h"
#include "engine/platform/HttpClient.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/consent/ConsentEndpoints.h"
#include "game/consent/ConsentLog.h"
#include "game/consent/InvariantDateTime.h"
#include "game/consent/text/InvariantText.h"

namespace game {

namespace {

using Json = nlohmann::json;
using eng::PlayerPrefs;

// A member whose value has the wrong type.
class TypeError : public std::runtime_error {
public:
    TypeError(const std::string& path, const char* expected, const Json& value)
        : std::runtime_error(path + " must be " + expected + ", but is " + value.type_name()) {}
};

// The member's value; nullptr when it is missing or null.
const Json* Member(const Json& object, const char* name) {
    auto it = object.find(name);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

int ReadInt(const Json& object, const char* name) {
    const Json* value = Member(object, name);
    if (!value) return 0;
    if (!value->is_number()) throw TypeError(name, "an integer", *value);
    double number = value->get<double>(); // exact for every value an int can hold
    if (number != std::floor(number)) throw TypeError(name, "an integer", *value);
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        throw std::out_of_range(std::string(name) + " is out of range");
    return int(number);
}

std::optional<std::string> ReadText(const Json& value, const std::string& path) {
    if (value.is_null()) return std::nullopt;
    if (!value.is_string()) throw TypeError(path, "a string", value);
    return value.get<std::string>();
}

std::optional<CountryRule> ReadRule(const Json& object, const char* name) {
    const Json* value = Member(object, name);
    if (!value) return std::nullopt;
    if (!value->is_object()) throw TypeError(name, "an object", *value);
    CountryRule rule;
    if (const Json* mode = Member(*value, "mode")) rule.mode = ReadText(*mode, std::string(name) + ".mode");
    if (const Json* countries = Member(*value, "countries")) {
        std::string path = std::string(name) + ".countries";
        if (!countries->is_array()) throw TypeError(path, "an array", *countries);
        rule.countries.emplace();
        rule.countries->reserve(countries->size());
        for (const Json& code : *countries)
            rule.countries->push_back(
                ReadText(code, path + "[" + std::to_string(rule.countries->size()) + "]"));
    }
    return rule;
}

// Inside "timeouts" anything that is not a number reads as absent, which gives the default.
float ReadSeconds(const Json& object, const char* name) {
    const Json* value = Member(object, name);
    return value && value->is_number() ? float(value->get<double>()) : 0.0f;
}

std::optional<Timeouts> ReadTimeouts(const Json& object) {
    const Json* value = Member(object, "timeouts");
    if (!value) return std::nullopt;
    if (!value->is_object()) throw TypeError("timeouts", "an object", *value);
    Timeouts timeouts;
    timeouts.configSeconds = ReadSeconds(*value, "configSeconds");
    timeouts.geoIpSeconds = ReadSeconds(*value, "geoIpSeconds");
    timeouts.umpInitSeconds = ReadSeconds(*value, "umpInitSeconds");
    timeouts.cmpFormSeconds = ReadSeconds(*value, "cmpFormSeconds");
    return timeouts;
}

ZrtConfig ReadConfig(const Json& root) {
    if (!root.is_object()) throw TypeError("the configuration", "an object", root);
    ZrtConfig config;
    config.schemaVersion = ReadInt(root, "schemaVersion");
    config.termsPrivacyVersion = ReadInt(root, "termsPrivacyVersion");
    config.gdpr = ReadRule(root, "gdpr");
    config.gdprNoWindowAfterRevoke = ReadRule(root, "gdprNoWindowAfterRevoke");
    config.gdprRevoke = ReadRule(root, "gdprRevoke");
    config.cmp = ReadRule(root, "cmp");
    config.att = ReadRule(root, "att");
    config.timeouts = ReadTimeouts(root);
    return config;
}

std::string Today() { return InvariantDateTime::FormatDate(InvariantDateTime::Today()); }

} // namespace

bool ZrtConfigLoader::TryParse(std::string_view json, ZrtConfig& config, std::string& error) {
    error.clear();
    if (InvariantText::IsBlank(json)) {
        error = "empty";
        return false;
    }
    try {
        Json root = Json::parse(json);
        if (root.is_null()) {
            error = "parse error";
            return false;
        }
        config = ReadConfig(root);
    } catch (const std::exception& e) {
        error = std::string("parse error: ") + e.what();
        return false;
    }
    return config.Validate(error);
}

std::optional<ZrtConfig> ZrtConfigLoader::LoadCached() {
    std::string text = PlayerPrefs::GetString(ConfigKey);
    if (text.empty()) return std::nullopt;
    ZrtConfig config;
    std::string error;
    if (TryParse(text, config, error)) return config;
    ConsentLog::LogWarning("Cached ZRT config is invalid (" + error + "), removing it.");
    PlayerPrefs::DeleteKey(ConfigKey);
    PlayerPrefs::DeleteKey(DateKey);
    return std::nullopt;
}

ZrtConfig ZrtConfigLoader::CreateDefault() {
    std::string legacy = InvariantText::Trim(PlayerPrefs::GetString(LegacyCountriesKey));
    if (legacy.empty()) return ZrtConfig::CreateDefault();
    // Empty pieces stay in the list, so a stray comma makes the list invalid.
    CountryRule::CountryList codes;
    for (size_t start = 0;;) {
        size_t comma = legacy.find(',', start);
        codes.emplace_back(legacy.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    ZrtConfig config = ZrtConfig::CreateDefault(std::move(codes));
    std::string error;
    if (config.Validate(error)) return config;
    ConsentLog::LogWarning("CMP countries cached by ZRT 6.x are invalid (" + error +
                           "), using the built-in list.");
    return ZrtConfig::CreateDefault();
}

ZrtConfig ZrtConfigLoader::LoadCachedOrDefault() {
    if (std::optional<ZrtConfig> cached = LoadCached()) return std::move(*cached);
    return CreateDefault();
}

bool ZrtConfigLoader::WasCachedToday() {
    std::optional<InvariantDateTime::Date> date =
        InvariantDateTime::TryParseDateExact(PlayerPrefs::GetString(DateKey));
    return date && *date == InvariantDateTime::Today();
}

eng::Task<ZrtConfig> ZrtConfigLoader::Load() {
    std::optional<ZrtConfig> cached = LoadCached();
    ZrtConfig fallback = cached ? *cached : CreateDefault();
    const std::string source = cached ? "cached" : "built-in";

    // The day's configuration is already here; development builds always ask.
    if (cached && !eng::Application::IsDevelopmentBuild() && WasCachedToday()) {
        ConsentLog::Log("Using cached ZRT config, since it was downloaded today.");
        co_return std::move(*cached);
    }
    if (eng::Application::InternetReachability() == eng::NetworkReachability::NotReachable) {
        ConsentLog::Log("No internet connection, using " + source + " ZRT config.");
        co_return fallback;
    }
    std::optional<std::string> text = co_await Download(fallback.timeouts.value_or(Timeouts{}).Config());
    if (!text) {
        ConsentLog::Log("Using " + source + " ZRT config.");
        co_return fallback;
    }
    ZrtConfig downloaded;
    std::string error;
    if (!TryParse(*text, downloaded, error)) {
        ConsentLog::LogError("Downloaded ZRT config is invalid: " + error + ". Using " + source + " one.");
        co_return fallback;
    }
    PlayerPrefs::SetString(ConfigKey, *text);
    PlayerPrefs::SetString(DateKey, Today());
    PlayerPrefs::Save();
    // The whole text: it holds no secret, and the transport bounds its size.
    ConsentLog::Log("ZRT config downloaded and cached: " + *text);
    co_return downloaded;
}

eng::Task<std::optional<std::string>> ZrtConfigLoader::Download(float timeoutSeconds) {
    eng::ReleaseOnExit guard;
    try {
        guard.request = eng::HttpClient::Current().Get(ConsentEndpoints::ConfigUrl(), timeoutSeconds);
        std::shared_ptr<eng::HttpRequest> request = guard.request;
        if (!co_await eng::HttpClient::WaitDone(request, timeoutSeconds)) {
            ConsentLog::Log("ZRT config download timed out.");
            co_return std::nullopt;
        }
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
