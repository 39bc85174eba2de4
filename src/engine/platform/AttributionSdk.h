#pragma once
// Stand-in of the attribution SDK ("attribution" in the record): debug mode,
// init with the developer key and app id (the record only says they were
// given), stop and start, the customer user id, ad revenue, and the SDK's own
// log. It has no behaviour to set ("attribution": {}).

#include <map>
#include <string>
#include <vector>

#include "engine/platform/SdkStandIns.h"

namespace eng {

// The mediation services the SDK names in ad revenue.
enum class MediationNetwork { ApplovinMax, Custom };
const char* ToString(MediationNetwork network);

struct AdRevenueData {
    std::string monetizationNetwork;
    MediationNetwork mediationNetwork = MediationNetwork::Custom;
    std::string currencyIso4217Code;
    double eventRevenue = 0.0;
};

class AttributionSdk : public SdkStandIn {
public:
    explicit AttributionSdk(SdkStandIns& owner);
    static AttributionSdk& Get();

    // SDK calls
    void SetIsDebug(bool debug);
    // withConversionListener: the game handed itself as the conversion-data listener.
    void InitSdk(const std::string& devKey, const std::string& appId, bool withConversionListener);
    // true stops the SDK (nothing is sent until a false call lifts it).
    void StopSdk(bool stop);
    void StartSdk();
    void SetCustomerUserId(const std::string& id);
    // Parameters in the order given.
    void LogAdRevenue(const AdRevenueData& data,
                      const std::vector<std::pair<std::string, std::string>>& parameters);
    // The SDK's own log line under a label.
    void AFLog(const std::string& label, const std::string& text);
    // The SDK's text-to-dictionary conversion of a callback's JSON text (empty for anything else).
    static std::map<std::string, std::string> CallbackStringToDictionary(const std::string& text);

    // Simulation
    bool IsStopped() const { return _stopped; }
    bool IsStarted() const { return _started; }
    const std::string& CustomerUserId() const { return _customerUserId; }

    bool Configure(sdk_detail::BehaviourReader& reader) override;

private:
    bool _stopped = false;
    bool _started = false;
    std::string _customerUserId;
};

} // namespace eng
