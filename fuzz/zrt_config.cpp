// Fuzzes the reading of a downloaded consent configuration: any text either
// fails with an error or gives a configuration that validates again, unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/consent/ZrtConfigLoader.h"

using game::ZrtConfig;
using game::ZrtConfigLoader;

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

std::string Text(const std::optional<game::CountryRule>& rule) {
    return rule ? rule->ToString() : "<absent>";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view json(reinterpret_cast<const char*>(data), size);
    ZrtConfig config;
    std::string error;
    if (!ZrtConfigLoader::TryParse(json, config, error)) {
        Check(!error.empty());
        return 0;
    }
    Check(error.empty());
    // A valid configuration has every rule and the time-outs, and normalising it again changes nothing.
    Check(config.gdpr && config.gdprNoWindowAfterRevoke && config.gdprRevoke && config.cmp && config.att);
    Check(config.timeouts.has_value());
    for (float seconds : {config.timeouts->Config(), config.timeouts->GeoIp(), config.timeouts->UmpInit(),
                          config.timeouts->CmpForm()})
        Check(seconds >= game::Timeouts::MinSeconds && seconds <= game::Timeouts::MaxSeconds);
    ZrtConfig again = config;
    Check(again.Validate(error));
    for (auto rule : {&ZrtConfig::gdpr, &ZrtConfig::gdprNoWindowAfterRevoke, &ZrtConfig::gdprRevoke,
                      &ZrtConfig::cmp, &ZrtConfig::att})
        Check(Text(config.*rule) == Text(again.*rule));
    return 0;
}
