#pragma once
// UserConsentManager: entry point of the consent library, one lazily created
// object for the process. It loads the settings and texts assets, checks the
// step list, runs the consent flow (configuration and region, the init step
// in the background, the configured steps, then the engine's and the SDKs'
// consent), opens the GDPR and privacy settings windows, grants and revokes
// GDPR consent on request and tells the game every change of it.
//
// One flow runs at a time: the steps are shared assets whose fields belong to
// the run in progress. A flow started while another runs is refused with a
// warning, and its finished-callback is called when the running one ends.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/routine/Task.h"
#include "game/consent/UserConsentContext.h"
#include "game/consent/VersionNumber.h"
#include "game/consent/steps/ATTManagerAuthorizationStatus.h"

namespace game {

class UserConsentSettings;
class UserConsentLocalization;
class GDPRWindowController;
class PrivacySettingsWindowController;

class UserConsentManager {
public:
    // The library's version (stored by the init step) and the consent platform integration's (logged).
    static const VersionNumber& ManagerVersion();
    static const VersionNumber& UmpVersion();

    // The process-wide manager, created on first use. Throws when the settings asset is missing
    // ("UserConsentSettings" under resources/) or its step list is invalid.
    static UserConsentManager* Instance();
    // Forgets the manager (a new run in the same process, as in tests).
    static void ResetForNewRun();

    ~UserConsentManager();

    // Flow
    // Starts the start-up consent flow and returns at once; onFlowFinished (may be empty) is called
    // once when it has ended, whatever happened (inside this call when nothing has to be waited for).
    // isGpp selects the GPP mode of the consent platform; a refused flow leaves it unchanged.
    void StartFlow(std::function<void()> onFlowFinished, bool isGpp);
    // The consent flow; onFlowFinished is called once at its end, whatever happened.
    eng::Task<void> StartFlowInternal(std::function<void()> onFlowFinished);
    // Called with the class name of each configured step that ran ("GdprStep"); may be empty.
    std::function<void(const std::string&)> ZrtStepFinishedCallback;
    // Sets the engine consent module's ads and analytics intents.
    void ApplyEngineConsent(bool hasConsent);

    // Stored consent
    // The stored GDPR state is Granted or AutoGranted.
    bool GdprConsent() const { return _userConsentContext.GdprConsent(); }
    // The stored GDPR state is Revoked.
    bool IsGdprConsentRevoked() const { return _userConsentContext.GdprState() == GdprConsentState::Revoked; }
    // A GDPR consent may be revoked in the player's country.
    bool CanRevokeGdprConsent();
    // Consent changes: handlers are called in subscription order with the new consent; one that throws is
    // logged and the next is still called.
    eng::Event<bool>::Token SubscribeGdprConsentChanged(std::function<void(bool)> handler);
    void UnsubscribeGdprConsentChanged(eng::Event<bool>::Token token);
    void GrantGdprConsent();
    // Only where the configuration lets the country revoke.
    void RevokeGdprConsent();
    // Revokes, forgets the platform form's answer and the platform's stored consent, denies the engine
    // consent.
    void RemoveConsent();

    // GDPR window
    // Opens the GDPR window; completes when it has closed. LastGdprWindowAccepted tells how.
    eng::Task<void> ShowGdprWindow(bool fromSettings, std::string languageCode);
    // Closes a GDPR window that was opened from the settings.
    bool CloseGdprWindow();
    // How the last GDPR window closed.
    bool LastGdprWindowAccepted = false;

    // Privacy settings window
    // Opens it; completes when it has closed, or at once when it cannot open.
    eng::Task<void> ShowPrivacySettings(std::string languageCode);
    bool ClosePrivacySettings();
    bool IsPrivacySettingsShown() const;
    std::string GetPrivacySettingsButtonText();

    // Consent platform and tracking question
    // The platform's privacy options form.
    eng::Task<void> ShowCmpFromSettings();
    // The privacy options form when the platform is ready but its form was not answered in 30 days.
    eng::Task<void> TryShowCmpIfNeverShown();
    // The platform wants its privacy options reachable, works, is online and was answered in 30 days.
    bool NeedShowCmpButton();
    void CheckATTStatus(std::function<void(ATTManagerAuthorizationStatus)> statusCallback);
    eng::Task<void> ShowAtt();
    static bool IsIosAttVersion() { return false; }

    // Log (the library's prefix before each text)
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);

    // ---- remote configuration and region ----
    // What the flow knows of the player: the configuration and the country of this run.
    UserConsentContext& Context() { return _userConsentContext; }
    // Downloads (or reuses) the configuration and looks the region up in parallel, with the cached or
    // built-in configuration as fallback; stores both in the context and logs them.
    eng::Task<void> LoadConfigAndRegion();
    // ---- end of remote configuration and region ----

private:
    UserConsentManager();
    // The ending of every flow: engine and SDK consent, then the finished-callbacks.
    void FinishFlow(const std::function<void()>& onFlowFinished);
    void OnGdprConsentChanged(bool hasConsent);
    // The assets, loaded again from the current world should the one they came from have ended.
    UserConsentSettings& Settings();
    UserConsentLocalization& Localization();

    UserConsentContext _userConsentContext;
    eng::Ref<UserConsentSettings> _userConsentSettings;
    eng::Ref<UserConsentLocalization> _userConsentLocalization;
    eng::Event<bool> _gdprConsentChanged;
    eng::Event<bool>::Token _contextSubscription = 0;
    eng::Ref<GDPRWindowController> _activeGdprWindowController;
    bool _activeGdprWindowFromSettings = false;
    eng::Ref<PrivacySettingsWindowController> _activePrivacySettings;
    bool _flowRunning = false;
    // Finished-callbacks of flows refused while one ran.
    std::vector<std::function<void()>> _refusedFlowCallbacks;
};

} // namespace game
