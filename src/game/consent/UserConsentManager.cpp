#include "game/consent/UserConsentManager.h"

#include <fmt/format.h>

#include "game/consent/ConsentLog.h"
#include "game/consent/RegionCode.h"
#include "game/consent/ZrtConfigLoader.h"

namespace game {

UserConsentManager::UserConsentManager()
    : _userConsentContext(VersionNumber(7, 0, 0), {}, [] { return ZrtConfigLoader::LoadCachedOrDefault(); }) {
}

UserConsentManager* UserConsentManager::Instance() {
    static UserConsentManager manager;
    return &manager;
}

void UserConsentManager::StartFlow(std::function<void()> onFlowFinished, bool isGpp) {
    _userConsentContext.IsGpp = isGpp;
    StartFlowInternal(std::move(onFlowFinished));
}

eng::Task<void> UserConsentManager::StartFlowInternal(std::function<void()> onFlowFinished) {
    try {
        co_await LoadConfigAndRegion();
    } catch (const std::exception& e) {
        ConsentLog::LogError(std::string("ZRT flow exception: ") + e.what());
    }
    if (onFlowFinished) onFlowFinished();
}

// ---- remote configuration and region ----

namespace {

std::string RuleText(const std::optional<CountryRule>& rule) {
    return rule ? rule->ToString() : std::string();
}

} // namespace

eng::Task<void> UserConsentManager::LoadConfigAndRegion() {
    UserConsentContext& context = _userConsentContext;
    std::optional<ZrtConfig> fallback;
    try {
        fallback = ZrtConfigLoader::LoadCachedOrDefault();
        eng::Task<ZrtConfig> config = ZrtConfigLoader::Load();
        eng::Task<std::string> region = RegionCode::Get(fallback->timeouts.value_or(Timeouts{}).GeoIp());
        ZrtConfig loaded = co_await config;
        std::string countryCode = co_await region;
        context.SetConfig(std::move(loaded));
        context.CountryCode = std::move(countryCode);
    } catch (const std::exception& e) {
        ConsentLog::LogError(std::string("Failed to load ZRT config or region, using the cached config: ") +
                             e.what());
        context.SetConfig(fallback ? std::move(*fallback) : ZrtConfig::CreateDefault());
    }
    ConsentLog::Log("Region is: " +
                    (context.CountryCode.empty() ? std::string("unknown") : context.CountryCode));
    const ZrtConfig& config = context.Config();
    ConsentLog::Log(fmt::format("ZRT config: Terms & Privacy version {0}, GDPR {1}, ",
                                config.termsPrivacyVersion, RuleText(config.gdpr)) +
                    fmt::format("no GDPR window after revoke {0}, revoke {1}, ",
                                RuleText(config.gdprNoWindowAfterRevoke), RuleText(config.gdprRevoke)) +
                    fmt::format("CMP {0}, ATT {1}", RuleText(config.cmp), RuleText(config.att)));
}

// ---- end of remote configuration and region ----

} // namespace game
