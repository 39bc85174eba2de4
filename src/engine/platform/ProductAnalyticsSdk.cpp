/*
 * Records the analytics calls and keeps two flags, activation and data sending, for callers to
 * query. Neither flag holds anything back: ReportEvent records before activation and with sending
 * off alike.
 */
#include "engine/platform/ProductAnalyticsSdk.h"

#include "engine/platform/SdkBehaviour_internal.h"

namespace eng {

ProductAnalyticsSdk::ProductAnalyticsSdk(SdkStandIns& owner)
    : SdkStandIn(owner, "product_analytics") {}

ProductAnalyticsSdk& ProductAnalyticsSdk::Get() { return SdkStandIns::Current().ProductAnalytics(); }

void ProductAnalyticsSdk::Activate(const ProductAnalyticsConfig& config) {
    Record("Activate", {{"apiKey", config.apiKey.empty() ? "" : "given"},
                        {"sessionTimeout", config.sessionTimeout},
                        {"logs", config.logs},
                        {"handleFirstActivationAsUpdate", config.handleFirstActivationAsUpdate},
                        {"dataSendingEnabled", config.dataSendingEnabled}});
    _activated = true;
    // The configuration overrides an earlier SetDataSendingEnabled: switching sending off and then
    // activating with the default configuration turns it on again.
    _dataSending = config.dataSendingEnabled;
}

void ProductAnalyticsSdk::ReportEvent(const std::string& message, const std::string& parametersJson) {
    nlohmann::ordered_json args = nlohmann::ordered_json::object();
    args["message"] = message;
    // A text that is not JSON is recorded as it came, so a test sees what was sent.
    auto parsed = nlohmann::ordered_json::parse(parametersJson, nullptr, false);
    // With exceptions turned off in the parse call, bad text gives a discarded value instead of a
    // throw, and the raw string is stored in its place.
    args["parameters"] = parsed.is_discarded() ? nlohmann::ordered_json(parametersJson) : std::move(parsed);
    Record("ReportEvent", std::move(args));
}

void ProductAnalyticsSdk::SendEventsBuffer() { Record("SendEventsBuffer"); }

void ProductAnalyticsSdk::SetDataSendingEnabled(bool enabled) {
    Record("SetDataSendingEnabled", {{"enabled", enabled}});
    _dataSending = enabled;
}

bool ProductAnalyticsSdk::Configure(sdk_detail::BehaviourReader& reader) { return reader.Object({}); }

} // namespace eng
