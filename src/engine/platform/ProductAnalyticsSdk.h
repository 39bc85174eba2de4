#pragma once
// Stand-in of the product analytics SDK ("product_analytics" in the record):
// activation with a configuration (the record only says an API key was
// given), events as a name and a JSON text (recorded as the parsed object),
// the event buffer flush and the data-sending switch. It has no behaviour to
// set ("product_analytics": {}).

#include <string>

#include "engine/platform/SdkStandIns.h"

namespace eng {

struct ProductAnalyticsConfig {
    std::string apiKey;
    int sessionTimeout = 10; // seconds
    bool logs = false;
    bool handleFirstActivationAsUpdate = false;
    bool dataSendingEnabled = true;
};

class ProductAnalyticsSdk : public SdkStandIn {
public:
    explicit ProductAnalyticsSdk(SdkStandIns& owner);
    static ProductAnalyticsSdk& Get();

    // SDK calls
    void Activate(const ProductAnalyticsConfig& config);
    // parametersJson: a JSON object's text ("{}" for none).
    void ReportEvent(const std::string& message, const std::string& parametersJson);
    void SendEventsBuffer();
    void SetDataSendingEnabled(bool enabled);

    // Simulation
    bool IsActivated() const { return _activated; }
    bool DataSendingEnabled() const { return _dataSending; }

    bool Configure(sdk_detail::BehaviourReader& reader) override;

private:
    bool _activated = false;
    bool _dataSending = true;
};

} // namespace eng
