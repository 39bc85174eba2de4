/*
 * Records calls to the social SDK and answers them on timers, following the fields Configure
 * fills. Init reads the delay and the hide and show times when it is called, so a behaviour must
 * be applied before it to affect them.
 */
#include "engine/platform/SocialSdk.h"

#include <algorithm>

#include "engine/platform/SdkBehaviour_internal.h"

namespace eng {

SocialSdk::SocialSdk(SdkStandIns& owner)
    : SdkStandIn(owner, "social") {}

SocialSdk& SocialSdk::Get() { return SdkStandIns::Current().Social(); }

// With the state "initialized" this is true even before Init is called.
bool SocialSdk::IsInitialized() const { return _initialized || state == "initialized"; }

void SocialSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) {
    Record("Init");
    Owner().After(initDelay, [this, onInitComplete] {
        // A failing start still calls onInitComplete but leaves the flag unset, so the game has to
        // ask IsInitialized to learn the result.
        if (state != "failing") _initialized = true;
        if (onInitComplete) onInitComplete();
    });
    if (!onHideGame) return;
    const double now = Owner().Now();
    for (double t : hideAt)
        Owner().After(std::max(0.0, t - now), [onHideGame] { onHideGame(false); });
    for (double t : showAt)
        Owner().After(std::max(0.0, t - now), [onHideGame] { onHideGame(true); });
}

void SocialSdk::ActivateApp() { Record("ActivateApp"); }

void SocialSdk::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                            const std::vector<std::pair<std::string, std::string>>& parameters) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // If a key occurs twice, the later value replaces the earlier one.
    for (const auto& [key, value] : parameters)
        params[key] = value;
    // A missing value is recorded as null, which keeps it distinct from 0.
    nlohmann::ordered_json value =
        valueToSum ? nlohmann::ordered_json(*valueToSum) : nlohmann::ordered_json();
    Record("LogAppEvent",
           {{"name", name}, {"valueToSum", std::move(value)}, {"parameters", std::move(params)}});
}

bool SocialSdk::Configure(sdk_detail::BehaviourReader& r) {
    // The member names are checked first, then each field in turn. Fields read before a bad one
    // keep their new values.
    return r.Object({"state", "initDelay", "hideAt", "showAt"}) &&
           r.Word("state", state, {"initialized", "initializing", "failing"}) &&
           r.Seconds("initDelay", initDelay) && r.Times("hideAt", hideAt) && r.Times("showAt", showAt);
}

} // namespace eng
