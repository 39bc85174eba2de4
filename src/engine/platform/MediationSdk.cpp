/*
 * Simulates a rewarded-ad SDK: requests are recorded, and their results come later as events,
 * through timers queued on the owner. Outcomes are drawn from the lists loads and shows, which
 * Configure can replace. Loads asked for before initialisation wait in _loadsWaitingForInit and
 * start when the init timer fires. A finished load puts its unit in _readyUnits and a show takes
 * it out, so the next show of that unit needs another load.
 */
#include "engine/platform/MediationSdk.h"

#include <algorithm>

#include "engine/platform/SdkBehaviour_internal.h"

namespace eng {

using sdk_detail::BehaviourReader;
using sdk_detail::NextOf;

namespace {
// Both callers test Has("error") first, so this runs only when the member is there.
bool ReadError(BehaviourReader& r, MaxErrorInfo& out) {
    BehaviourReader e = r.Member("error");
    if (!e.Object({"code", "message"})) return false;
    return e.String("code", out.code) && e.String("message", out.message);
}
} // namespace

MediationSdk::MediationSdk(SdkStandIns& owner)
    : SdkStandIn(owner, "mediation") {}

MediationSdk& MediationSdk::Get() { return SdkStandIns::Current().Mediation(); }

void MediationSdk::SetSdkKey(const std::string& key) {
    // The record learns only whether a key was given, never the key itself.
    Record("SetSdkKey", {{"key", key.empty() ? "" : "given"}});
}

void MediationSdk::InitializeSdk() {
    Record("InitializeSdk");
    // A repeated call is recorded but starts no second timer. While initializes is false,
    // _initStarted stays false, so a later call can still start once the flag is turned on.
    if (_initStarted || !initializes) return;
    _initStarted = true;
    Owner().After(initDelay, [this] {
        _initialized = true;
        // The exchange empties the member first, so the loop walks a list of its own that event
        // handlers cannot change.
        for (const std::string& unit : std::exchange(_loadsWaitingForInit, {}))
            StartLoad(unit);
    });
}

void MediationSdk::SetHasUserConsent(bool consent) {
    Record("SetHasUserConsent", {{"consent", consent}});
    _hasUserConsent = consent;
}

void MediationSdk::SetUserId(const std::string& userId) {
    Record("SetUserId", {{"userId", userId}});
    _userId = userId;
}

void MediationSdk::SetCreativeDebuggerEnabled(bool enabled) {
    Record("SetCreativeDebuggerEnabled", {{"enabled", enabled}});
}

void MediationSdk::ShowMediationDebugger() { Record("ShowMediationDebugger"); }

std::string MediationSdk::ConfigurationCountryCode() const { return _initialized ? countryCode : ""; }

bool MediationSdk::IsRewardedAdReady(const std::string& adUnitId) {
    return std::find(_readyUnits.begin(), _readyUnits.end(), adUnitId) != _readyUnits.end();
}

void MediationSdk::LoadRewardedAd(const std::string& adUnitId) {
    Record("LoadRewardedAd", {{"adUnitId", adUnitId}});
    if (!_initialized) {
        // Duplicates are kept: a unit asked for twice here is loaded twice after initialisation.
        _loadsWaitingForInit.push_back(adUnitId);
        return;
    }
    StartLoad(adUnitId);
}

void MediationSdk::StartLoad(const std::string& adUnitId) {
    // The outcome is fixed when the load starts; the timer gets copies of it and the unit id,
    // since the caller's string may be gone by then.
    const LoadOutcome outcome = NextOf(loads, _loadsUsed);
    Owner().After(outcome.delay, [this, adUnitId, outcome] {
        if (outcome.error) {
            OnRewardedAdLoadFailedEvent.Raise(adUnitId, *outcome.error);
            return;
        }
        // Listed at most once, so two loads of one unit still allow one show. It is listed before
        // the event, so a handler can show the ad right away.
        if (!IsRewardedAdReady(adUnitId)) _readyUnits.push_back(adUnitId);
        MaxAdInfo info;
        info.adUnitIdentifier = adUnitId;
        info.adFormat = "REWARDED";
        OnRewardedAdLoadedEvent.Raise(adUnitId, info);
    });
}

void MediationSdk::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
    Record("ShowRewardedAd", {{"adUnitId", adUnitId}, {"placement", placement}});
    // Drawn before the readiness check, so a refused show also reports this outcome's network,
    // format and revenue.
    const ShowOutcome show = NextOf(shows, _showsUsed);
    MaxAdInfo info;
    info.adUnitIdentifier = adUnitId;
    info.adFormat = show.format;
    info.networkName = show.network;
    info.placement = placement;
    info.revenue = show.revenue;
    if (!IsRewardedAdReady(adUnitId)) {
        Owner().After(0, [this, info] {
            OnRewardedAdDisplayFailedEvent.Raise(info.adUnitIdentifier, {"NotReady", "No ad is ready"}, info);
        });
        return;
    }
    // The video is used up when the show starts, even if its events end in "displayFailed".
    std::erase(_readyUnits, adUnitId);
    // The first event comes after one full interval: with interval 0.5, four events come at 0.5,
    // 1.0, 1.5 and 2.0 seconds.
    for (size_t i = 0; i < show.events.size(); ++i)
        Owner().After(show.interval * double(i + 1),
                      [this, event = show.events[i], show, info] { RaiseShowEvent(event, show, info); });
}

// A name outside this chain raises nothing; Configure rejects such names, but code can fill shows
// directly.
void MediationSdk::RaiseShowEvent(const std::string& event, const ShowOutcome& show, const MaxAdInfo& info) {
    const std::string& unit = info.adUnitIdentifier;
    if (event == "displayed")
        OnRewardedAdDisplayedEvent.Raise(unit, info);
    else if (event == "clicked")
        OnRewardedAdClickedEvent.Raise(unit, info);
    else if (event == "reward")
        OnRewardedAdReceivedRewardEvent.Raise(unit, MaxReward{"coins", 1}, info);
    else if (event == "revenue")
        OnRewardedAdRevenuePaidEvent.Raise(unit, info);
    else if (event == "hidden")
        OnRewardedAdHiddenEvent.Raise(unit, info);
    else if (event == "displayFailed")
        OnRewardedAdDisplayFailedEvent.Raise(unit, show.error, info);
}

bool MediationSdk::Configure(BehaviourReader& r) {
    if (!r.Object({"initializes", "initDelay", "countryCode", "loads", "shows"})) return false;
    if (!r.Bool("initializes", initializes) || !r.Seconds("initDelay", initDelay) ||
        !r.String("countryCode", countryCode))
        return false;
    bool ok = r.List("loads", loads, [](BehaviourReader& e, LoadOutcome& out) {
        if (!e.Object({"delay", "error"}) || !e.Seconds("delay", out.delay)) return false;
        // Without "error" the optional stays empty, which StartLoad takes as a successful load.
        if (!e.Has("error")) return true;
        out.error.emplace();
        return ReadError(e, *out.error);
    });
    return ok && r.List("shows", shows, [](BehaviourReader& e, ShowOutcome& out) {
        if (!e.Object({"events", "interval", "revenue", "network", "format", "error"})) return false;
        if (!e.Seconds("interval", out.interval) || !e.Number("revenue", out.revenue) ||
            !e.String("network", out.network) || !e.String("format", out.format))
            return false;
        if (e.Has("error") && !ReadError(e, out.error)) return false;
        if (!e.Has("events")) return true;
        const auto& events = e.At("events");
        if (!events.is_array()) return e.FailAt("events", "expected a list of show events");
        // The default events go only when a list is given; an empty list makes a show that raises
        // nothing.
        out.events.clear();
        for (const auto& ev : events) {
            static const char* known[] = {"displayed", "clicked", "reward",
                                          "revenue",   "hidden",  "displayFailed"};
            bool ok = ev.is_string() &&
                      std::any_of(std::begin(known), std::end(known), [&](const char* k) { return ev == k; });
            if (!ok)
                return e.FailAt("events", "expected \"displayed\", \"clicked\", \"reward\", \"revenue\", "
                                          "\"hidden\" or \"displayFailed\"");
            out.events.push_back(ev.get<std::string>());
        }
        return true;
    });
}

} // namespace eng
