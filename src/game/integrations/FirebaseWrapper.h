#pragma once
// FirebaseWrapper: starts the app analytics SDK (its dependency check) and
// sends the two standard ad-revenue events of every paid rewarded impression.
// Lives on a persistent object of the first scene; a second wrapper destroys
// its own object. The check may answer on a worker thread, so the ready flag
// is atomic.

#include <atomic>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/platform/MediationSdk.h"

namespace game {

class FirebaseWrapper : public eng::Component {
    ENG_TYPE(FirebaseWrapper)
public:
    // The live wrapper, or nullptr.
    static FirebaseWrapper* Instance();
    // The SDK's dependencies resolved (once per process).
    static bool IsInit() { return _isInit.load(); }

    void Awake() override;

    // Asks the SDK to check its dependencies; an answer other than available is logged and leaves the
    // revenue events off for the run.
    void Init();

    // Paid impressions (nothing while the SDK is not ready or for a negative revenue)
    // The standard transaction event with "value" and "currency".
    void TransactionRevenueEvent(const eng::MaxAdInfo& adInfo);
    // "ad_impression".
    void AdImpressionEvent(const eng::MaxAdInfo& adInfo);

    // Forgets the process's start (a new run in the same process, as in tests).
    static void ResetForNewRun() { _isInit.store(false); }

private:
    bool CanSend(const eng::MaxAdInfo& adInfo) const;

    static eng::Ref<FirebaseWrapper> _instance;
    static inline std::atomic<bool> _isInit{false};
};

} // namespace game
