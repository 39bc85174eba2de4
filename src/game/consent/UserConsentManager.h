#pragma once
// UserConsentManager: entry point of the consent library. For now a stand-in
// with the flow's start call only: the flow loads the remote configuration
// and the region, then ends.

#include <functional>

#include "engine/routine/Task.h"
#include "game/consent/UserConsentContext.h"

namespace game {

class UserConsentManager {
public:
    // The process-wide manager, created on first use.
    static UserConsentManager* Instance();

    // Starts the start-up consent flow and returns at once; onFlowFinished (may be empty) is called
    // once when it has ended, whatever happened. isGpp selects the GPP mode of the consent platform.
    void StartFlow(std::function<void()> onFlowFinished, bool isGpp);

    // Stored consent
    // The stored GDPR state is Granted or AutoGranted.
    bool GdprConsent() const { return _userConsentContext.GdprConsent(); }
    // The stored GDPR state is Revoked.
    bool IsGdprConsentRevoked() const { return _userConsentContext.GdprState() == GdprConsentState::Revoked; }

    // ---- remote configuration and region ----
    // What the flow knows of the player: the configuration and the country of this run.
    UserConsentContext& Context() { return _userConsentContext; }
    // Downloads (or reuses) the configuration and looks the region up in parallel, with the cached or
    // built-in configuration as fallback; stores both in the context and logs them.
    eng::Task<void> LoadConfigAndRegion();
    // ---- end of remote configuration and region ----

private:
    UserConsentManager();
    eng::Task<void> StartFlowInternal(std::function<void()> onFlowFinished);

    UserConsentContext _userConsentContext;
};

} // namespace game
