/*
 * Turns the SDK's instance calls into record entries and keeps the stop flag, the start flag and
 * the customer user id for later queries. No call depends on an earlier one, and no callback is
 * made from here. The JSON conversion is static and leaves no entry.
 */
#include "engine/platform/AttributionSdk.h"

#include "engine/platform/SdkBehaviour_internal.h"

namespace eng {

const char* ToString(MediationNetwork network) {
    return network == MediationNetwork::ApplovinMax ? "ApplovinMax" : "Custom";
}

AttributionSdk::AttributionSdk(SdkStandIns& owner)
    : SdkStandIn(owner, "attribution") {}

AttributionSdk& AttributionSdk::Get() { return SdkStandIns::Current().Attribution(); }

void AttributionSdk::SetIsDebug(bool debug) { Record("SetIsDebug", {{"debug", debug}}); }

void AttributionSdk::InitSdk(const std::string& devKey, const std::string& appId,
                             bool withConversionListener) {
    // Only whether each value was given is recorded, so the key itself stays out of the record.
    Record("InitSdk", {{"devKey", devKey.empty() ? "" : "given"},
                       {"appId", appId.empty() ? "" : "given"},
                       {"conversionListener", withConversionListener}});
}

void AttributionSdk::StopSdk(bool stop) {
    Record("StopSdk", {{"stop", stop}});
    // Independent of the start flag: starting does not lift a stop, and stopping does not clear
    // the start.
    _stopped = stop;
}

void AttributionSdk::StartSdk() {
    Record("StartSdk");
    _started = true;
}

void AttributionSdk::SetCustomerUserId(const std::string& id) {
    Record("SetCustomerUserId", {{"id", id}});
    _customerUserId = id;
}

void AttributionSdk::LogAdRevenue(const AdRevenueData& data,
                                  const std::vector<std::pair<std::string, std::string>>& parameters) {
    // Starts as an object so that no parameters gives {} rather than null. A repeated key keeps
    // its first place and takes the last value.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters)
        params[key] = value;
    Record("LogAdRevenue", {{"monetizationNetwork", data.monetizationNetwork},
                            {"mediationNetwork", ToString(data.mediationNetwork)},
                            {"currency", data.currencyIso4217Code},
                            {"revenue", data.eventRevenue},
                            {"parameters", std::move(params)}});
}

void AttributionSdk::AFLog(const std::string& label, const std::string& text) {
    Record("AFLog", {{"label", label}, {"text", text}});
}

std::map<std::string, std::string> AttributionSdk::CallbackStringToDictionary(const std::string& text) {
    std::map<std::string, std::string> out;
    // With exceptions turned off, malformed text gives a discarded value, which the object check
    // below rejects along with arrays and plain values.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return out;
    // Strings are copied without quotes and other values as JSON text: {"a":"x","b":1} gives x and
    // 1.
    for (auto it = json.begin(); it != json.end(); ++it)
        out[it.key()] = it->is_string() ? it->get<std::string>() : it->dump();
    return out;
}

bool AttributionSdk::Configure(sdk_detail::BehaviourReader& reader) { return reader.Object({}); }

} // namespace eng
