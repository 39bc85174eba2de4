/*
 * Runs the consent flow and windows, and passes changes of the consent on to the engine, the SDKs
 * and the game. StartFlow loads configuration and region, walks through the settings' steps and
 * ends in FinishFlow, which applies the stored consent before calling the callbacks. Outside the
 * flow, grants and revocations are written to _userConsentContext, whose change event leads
 * through OnGdprConsentChanged to the same receivers. The window coroutines wait frame by frame
 * for a flag set by their close callback. One manager holds this state, from the first Instance
 * call until ResetForNewRun.
 */
#include "game/consent/UserConsentManager.h"

#include <exception>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/AssetChecker.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Prefab.h"
#include "engine/data/SceneFile.h"
#include "engine/platform/Application.h"
#include "engine/platform/ConsentPlatformSdk.h"
#include "engine/platform/EngineConsentModule.h"
#include "engine/routine/Waits.h"
#include "game/consent/ConsentDecision.h"
#include "game/consent/ConsentLog.h"
#include "game/consent/GDPRWindowController.h"
#include "game/consent/PrivacySettingsWindowController.h"
#include "game/consent/RegionCode.h"
#include "game/consent/UserConsentLocalization.h"
#include "game/consent/UserConsentSettings.h"
#include "game/consent/ZrtConfigLoader.h"
#include "game/consent/steps/ATTDialog.h"
#include "game/integrations/FirebaseConsentManager.h"
#include "game/integrations/SdkConsent.h"

namespace game {

namespace {

std::string Prefixed(const char* text) { return std::string(ConsentLog::Prefix) + text; }

const std::string& MissingSettingsMessage() {
    static const std::string message = Prefixed("Can't find User Consent Settings under Resources folder!");
    return message;
}
// A function-local static is built on the first call, so the text exists when localizationRequired
// asks for it during static initialization.
const std::string& MissingLocalizationMessage() {
    static const std::string message =
        Prefixed("Can't find User Consent Localization under Resources folder!");
    return message;
}

// The windows' texts cannot be shown without it.
const bool localizationRequired =
    eng::AssetChecker::Require(std::string("resources/") + UserConsentLocalization::ResourceName + ".json",
                               MissingLocalizationMessage());

std::unique_ptr<UserConsentManager>& TheInstance() {
    static std::unique_ptr<UserConsentManager> instance;
    return instance;
}

bool IsOnline() { return eng::Application::InternetReachability() != eng::NetworkReachability::NotReachable; }

// The template's root carries a component of type T.
template <class T>
bool RootHas(const eng::Prefab* prefab) {
    // Answers from the template's file data, without creating an object. Only the first root is
    // examined, a component derived from T counts too, and a T missing from the type registry
    // gives false.
    if (!prefab || !prefab->Ok() || prefab->File().Roots().empty()) return false;
    const eng::TypeInfo* wanted = eng::TypeRegistry::Instance().Find(std::type_index(typeid(T)));
    const auto& root = prefab->File().Objects()[size_t(prefab->File().Roots().front())];
    for (const auto& component : root.components)
        if (component.type && wanted && component.type->IsA(wanted)) return true;
    return false;
}

} // namespace

const VersionNumber& UserConsentManager::ManagerVersion() {
    static const VersionNumber version(7, 0, 0);
    return version;
}

const VersionNumber& UserConsentManager::UmpVersion() {
    static const VersionNumber version(10, 3, 0);
    return version;
}

// The empty clock selects the system clock. Settings() throws when the asset is missing, so
// construction then fails and no instance is kept.
UserConsentManager::UserConsentManager()
    : _userConsentContext(ManagerVersion(), {}, [] { return ZrtConfigLoader::LoadCachedOrDefault(); }) {
    _userConsentSettings = &Settings();
    // The texts wait for their first use (Localization()): loading them detects the device language, which
    // runs that never show a consent text (the asset check, the services reading the consent) do not need.
    _userConsentSettings->CheckSteps();
    _contextSubscription = _userConsentContext.GdprConsentChanged.Subscribe(
        [this](bool consent) { OnGdprConsentChanged(consent); });
    const VersionNumber& v = ManagerVersion();
    const VersionNumber& ump = UmpVersion();
    Log(fmt::format("{0}.{1}.{2} version initialized!", v.Major(), v.Minor(), v.Build()));
    Log(fmt::format("{0}.{1}.{2} google admob UMP version initialized!", ump.Major(), ump.Minor(),
                    ump.Build()));
}

UserConsentManager::~UserConsentManager() {
    _userConsentContext.GdprConsentChanged.Unsubscribe(_contextSubscription);
}

// The holder is filled only after the constructor has returned: if it threw, the next call tries
// again, and a call from inside the constructor would start a second manager. The returned pointer
// is dead after ResetForNewRun.
UserConsentManager* UserConsentManager::Instance() {
    std::unique_ptr<UserConsentManager>& instance = TheInstance();
    if (!instance) instance.reset(new UserConsentManager());
    return instance.get();
}

// Deleting the manager does not clear consent state held in statics elsewhere, hence the three
// further resets.
void UserConsentManager::ResetForNewRun() {
    TheInstance().reset();
    SdkConsent::Reset();
    FirebaseConsentManager::ResetForNewRun();
    SettingsCmpStep::isShowing = false;
}

// Loaded once and kept; a failed load is not remembered, so the next call tries again.
UserConsentSettings& UserConsentManager::Settings() {
    if (!_userConsentSettings)
        _userConsentSettings = eng::AssetDatabase::Current().LoadResource<UserConsentSettings>(
            UserConsentSettings::ResourceName);
    if (!_userConsentSettings) throw std::runtime_error(MissingSettingsMessage());
    return *_userConsentSettings;
}

// OnEnable runs once, right after loading, so a language is chosen before anyone gets the texts.
// The windows share this one object: a language set for one window stays in force for those opened
// later.
UserConsentLocalization& UserConsentManager::Localization() {
    if (!_userConsentLocalization) {
        _userConsentLocalization = eng::AssetDatabase::Current().LoadResource<UserConsentLocalization>(
            UserConsentLocalization::ResourceName);
        if (_userConsentLocalization) _userConsentLocalization->OnEnable();
    }
    if (!_userConsentLocalization) throw std::runtime_error(MissingLocalizationMessage());
    return *_userConsentLocalization;
}

void UserConsentManager::Log(std::string_view text) { ConsentLog::Log(text); }
void UserConsentManager::LogWarning(std::string_view text) { ConsentLog::LogWarning(text); }
void UserConsentManager::LogError(std::string_view text) { ConsentLog::LogError(text); }

// ---- flow ----

void UserConsentManager::StartFlow(std::function<void()> onFlowFinished, bool isGpp) {
    // A flow refused because one runs must not change the mode of the running one.
    if (!_flowRunning) _userConsentContext.IsGpp = isGpp;
    Log(fmt::format("StartFlow called with isGpp: {0}", isGpp ? "True" : "False"));
    // Not awaited: the flow reports its end through onFlowFinished, and logs its own failures.
    StartFlowInternal(std::move(onFlowFinished));
}

// Takes the callback by value, since the coroutine outlives the StartFlow call. A missing asset,
// an empty step or a step throwing a std::exception ends the remaining steps, but FinishFlow still
// runs, so the game gets its callback.
eng::Task<void> UserConsentManager::StartFlowInternal(std::function<void()> onFlowFinished) {
    // The steps' fields belong to the running flow: a second one would share them.
    if (_flowRunning) {
        LogWarning("A consent flow is already running: this one is refused and ends with it.");
        // The refused caller keeps its callback: FinishFlow calls it after the running flow's own.
        if (onFlowFinished) _refusedFlowCallbacks.push_back(std::move(onFlowFinished));
        co_return;
    }
    // Set before the first co_await, so a call arriving while the configuration loads already
    // finds the flow running.
    _flowRunning = true;
    try {
        FirebaseConsentManager::RegisterSdkConsent();
        co_await LoadConfigAndRegion();
        UserConsentSettings& settings = Settings();
        UserConsentLocalization& localization = Localization();
        UserConsentContext& context = _userConsentContext;
        if (!settings.initStep) throw std::runtime_error("the settings have no init step");
        // The init task is awaited only after the last step, so unfinished work in it does not
        // delay the steps.
        eng::Task<void> init = settings.initStep->DoStep(settings, localization, context);
        // A copy: the list is designer data and may not change under the running flow.
        const std::vector<eng::Ref<BaseStep>> steps = settings.steps;
        for (const eng::Ref<BaseStep>& ref : steps) {
            BaseStep* step = ref.Get();
            if (!step) throw std::runtime_error("the settings list an empty step");
            // Asked when the step's turn comes, not up front, so the answer can depend on what
            // earlier steps wrote to the context.
            if (!step->IsStepReadyToDo(context)) {
                Log(fmt::format("{0} is skipped!", step->QualifiedName()));
                continue;
            }
            co_await step->DoStep(settings, localization, context);
            // Not reached for skipped steps, so the callback reports only those carried out.
            if (ZrtStepFinishedCallback) ZrtStepFinishedCallback(step->ClassName());
        }
        co_await init;
        Log("ZRT flow finished!");
    } catch (const std::exception& e) {
        LogError(std::string("ZRT flow exception: ") + e.what());
    }
    FinishFlow(onFlowFinished);
}

// The list is emptied and the flag cleared before any callback runs. A callback may therefore
// start a new flow, and callbacks refused by that flow collect in the fresh list, not in the one
// being walked here.
void UserConsentManager::FinishFlow(const std::function<void()>& onFlowFinished) {
    std::vector<std::function<void()>> refused;
    refused.swap(_refusedFlowCallbacks);
    _flowRunning = false;
    // The engine gets a state after each flow, denied when there is no answer yet. The SDKs are
    // told only once an answer is stored, so an open question does not reach them as a refusal.
    ApplyEngineConsent(GdprConsent());
    if (_userConsentContext.GdprEverAnswered()) SdkConsent::Apply(GdprConsent());
    // Every callback is called; the first failure then reaches the engine's log.
    std::exception_ptr failure;
    auto call = [&](const std::function<void()>& fn) {
        try {
            if (fn) fn();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    };
    call(onFlowFinished);
    for (const auto& fn : refused)
        call(fn);
    if (failure) std::rethrow_exception(failure);
}

// Ads and analytics get the same intent. A failure is logged and not passed on, so
// OnGdprConsentChanged still goes on to the SDKs and subscribers.
void UserConsentManager::ApplyEngineConsent(bool hasConsent) {
    const eng::ConsentIntent intent = hasConsent ? eng::ConsentIntent::Granted : eng::ConsentIntent::Denied;
    try {
        eng::EngineConsentModule::Get().SetConsentState({intent, intent});
        const char* status = hasConsent ? "granted" : "denied";
        Log(fmt::format("Engine consent applied: ads {0}, analytics {0}.", status));
    } catch (const std::exception& e) {
        LogError(std::string("Failed to apply the engine consent: ") + e.what());
    }
}

// ---- consent ----

bool UserConsentManager::CanRevokeGdprConsent() {
    return ConsentDecision::CanRevokeGdpr(_userConsentContext.Config(), _userConsentContext.CountryCode);
}

eng::Event<bool>::Token UserConsentManager::SubscribeGdprConsentChanged(std::function<void(bool)> handler) {
    // The wrapper keeps a handler's std::exception from stopping the other handlers or reaching
    // the code that wrote the consent. An empty handler is accepted and does nothing.
    return _gdprConsentChanged.Subscribe([handler = std::move(handler)](bool consent) {
        try {
            if (handler) handler(consent);
        } catch (const std::exception& e) {
            LogError(std::string("GdprConsentChanged subscriber failed: ") + e.what());
        }
    });
}

void UserConsentManager::UnsubscribeGdprConsentChanged(eng::Event<bool>::Token token) {
    _gdprConsentChanged.Unsubscribe(token);
}

// Runs only when held consent flips, so a change from Granted to AutoGranted or from None to
// Revoked does not come through here. Subscribers come last and find the engine and the SDKs
// already told.
void UserConsentManager::OnGdprConsentChanged(bool hasConsent) {
    if (PrivacySettingsWindowController* window = _activePrivacySettings.Get()) window->RefreshConsent();
    ApplyEngineConsent(hasConsent);
    SdkConsent::Apply(hasConsent);
    _gdprConsentChanged.Raise(hasConsent);
}

void UserConsentManager::GrantGdprConsent() {
    // Held consent is left untouched, so a newer configured terms version is not recorded by this
    // call.
    if (GdprConsent()) {
        Log("GDPR consent is already granted.");
        return;
    }
    // The write raises the context's event when consent flips, and that event informs the engine,
    // the SDKs and the subscribers.
    _userConsentContext.SetGdprGranted(_userConsentContext.Config().termsPrivacyVersion);
    Log("GDPR consent granted.");
}

// The country rule is tested first: where revoking is not allowed, nothing changes, whatever the
// stored state.
void UserConsentManager::RevokeGdprConsent() {
    if (!CanRevokeGdprConsent()) {
        const std::string& country = _userConsentContext.CountryCode;
        LogWarning("GDPR consent can't be revoked in this country (" +
                   (country.empty() ? "unknown" : country) +
                   "): it isn't in gdprRevoke of the remote config.");
        return;
    }
    if (IsGdprConsentRevoked()) {
        Log("GDPR consent is already revoked.");
        return;
    }
    _userConsentContext.SetGdprRevoked();
    Log("GDPR consent revoked.");
}

// Unlike RevokeGdprConsent it asks no country rule, and it also clears the platform's answer. The
// state becomes Revoked, not None, so it still counts as answered.
void UserConsentManager::RemoveConsent() {
    _userConsentContext.SetGdprRevoked();
    _userConsentContext.ResetCmpAnswered();
    eng::ConsentPlatformSdk::Get().Reset();
    // Needed when no consent was held before: the write above then raises no event, and the engine
    // would not be told.
    ApplyEngineConsent(false);
}

// ---- GDPR window ----

eng::Task<void> UserConsentManager::ShowGdprWindow(bool fromSettings, std::string languageCode) {
    UserConsentSettings& settings = Settings();
    UserConsentLocalization& texts = Localization();
    if (!languageCode.empty()) texts.SetLanguage(languageCode);
    LastGdprWindowAccepted = false;
    // The close callback sets this and the loop at the end reads it. Shared ownership keeps it
    // valid for a callback called after the coroutine has ended.
    auto confirmed = std::make_shared<bool>(false);

    // Everything the window gets, before it exists: a text that fails leaves no window behind.
    const std::string header = texts.GetGDPRHeaderLocalized(fromSettings);
    const std::string description = texts.GetGDPRDescriptionLocalized(settings.companyName, fromSettings);
    const std::string terms = texts.GetGDPRTermsButtonTextLocalized(fromSettings);
    const std::string privacy = texts.GetGDPRPrivacyButtonTextLocalized(fromSettings);
    const std::string accept = texts.GetAcceptText(fromSettings);
    const bool isHindi = texts.GetIsHindi();
    const bool overflow = texts.IsOverflowRequired();
    const bool isThai = texts.GetIsThai();
    const bool isArabic = texts.GetIsArabic();
    const std::string language = texts.GetCurrentLanguage();
    // Both conditions are needed: in the flow, or from the settings without a stored revocation,
    // the window is told that it cannot be closed.
    const bool canClose = fromSettings && IsGdprConsentRevoked();
    if (!RootHas<GDPRWindowController>(settings.popupPrefab.Get()))
        throw std::runtime_error("the GDPR window template (popupPrefab of the consent settings) has no "
                                 "GDPRWindowController on its root");

    eng::GameObject* object = eng::Instantiate(settings.popupPrefab.Get());
    GDPRWindowController* window = object ? object->GetComponent<GDPRWindowController>() : nullptr;
    if (!window) {
        if (object) eng::Destroy(object);
        throw std::runtime_error("the GDPR window could not be created");
    }
    _activeGdprWindowController = window;
    _activeGdprWindowFromSettings = fromSettings;
    eng::Ref<eng::GameObject> windowObject(object);
    // The active window is cleared before the grant, because the grant can raise the consent
    // event: a subscriber that opens the privacy settings is then not turned away by this window.
    // The object is destroyed last.
    auto onClose = [this, confirmed, window, windowObject, fromSettings](bool accepted) {
        *confirmed = true;
        LastGdprWindowAccepted = accepted;
        // If another window has been registered meanwhile, its registration must stay.
        if (_activeGdprWindowController.Get() == window || !_activeGdprWindowController) {
            _activeGdprWindowController = nullptr;
            _activeGdprWindowFromSettings = false;
        }
        // Only acceptance is written. Closing without it leaves the stored answer as it was: None
        // stays None, Revoked stays Revoked.
        if (accepted) {
            _userConsentContext.SetGdprGranted(_userConsentContext.Config().termsPrivacyVersion);
            Log("GDPR consent received!");
        } else if (!fromSettings) {
            Log("GDPR window closed without acceptance (destroyed); consent not recorded.");
        }
        if (eng::GameObject* go = windowObject.Get()) eng::Destroy(go);
    };
    try {
        window->Initialize(onClose, header, description, terms, privacy, settings.termsLink,
                           settings.privacyLink, accept, isHindi, overflow, isThai, isArabic,
                           settings.companyName, settings.companyLogo.Get(), settings.secondLogo.Get(),
                           language, canClose);
    } catch (...) {
        // Takes back the registration and the object, so that a half-initialized window neither
        // stays nor blocks ShowPrivacySettings.
        _activeGdprWindowController = nullptr;
        _activeGdprWindowFromSettings = false;
        eng::Destroy(object);
        throw;
    }
    if (!fromSettings) Log("GDPR window is shown! Wait for confirmation");
    // The flag is the only way out of this loop, so whatever closes the window has to go through
    // onClose.
    while (!*confirmed)
        co_await eng::NextFrame{};
}

// Closes only a window opened from the settings; one shown by the flow keeps waiting for the
// player's answer. True means that Close was called.
bool UserConsentManager::CloseGdprWindow() {
    GDPRWindowController* window = _activeGdprWindowController.Get();
    if (!window) {
        Log("GDPR window controller not initialized!");
        return false;
    }
    if (_activeGdprWindowFromSettings) {
        window->Close();
        return true;
    }
    Log("Active GDPR window was not opened from settings!");
    return false;
}

// ---- privacy settings window ----

eng::Task<void> UserConsentManager::ShowPrivacySettings(std::string languageCode) {
    // At most one privacy settings window is open, and none is opened over the GDPR window. A
    // refused call ends at once, so the coroutine's end does not prove that a window was shown.
    if (_activePrivacySettings) {
        Log("Privacy settings window is already shown.");
        co_return;
    }
    UserConsentLocalization& texts = Localization();
    if (!languageCode.empty()) texts.SetLanguage(languageCode);
    if (_activeGdprWindowController) {
        Log("Privacy settings: the GDPR window is shown, the privacy settings window is not opened over it.");
        co_return;
    }
    // Both are worked out once, here, and go into the setup as plain values, so a connection lost
    // later does not change them.
    const bool cmpAvailable = NeedShowCmpButton();
    const bool dataCollectionAvailable =
        ConsentDecision::ShowDataCollectionSwitch(CanRevokeGdprConsent(), IsGdprConsentRevoked(), IsOnline());
    UserConsentSettings& settings = Settings();
    eng::Prefab* prefab = settings.PrivacySettingsPrefab();
    // Logged and not thrown, unlike in ShowGdprWindow: the coroutine just ends without a window.
    if (!RootHas<PrivacySettingsWindowController>(prefab)) {
        LogError("Privacy settings window prefab with PrivacySettingsWindowController is not found: check "
                 "Privacy Settings Prefab in UserConsentSettings.");
        co_return;
    }

    // The whole setup before the window exists: a text that fails leaves no window behind.
    auto closed = std::make_shared<bool>(false);
    // Empty for now: OnClose is built before the window exists, so it gets this slot, which is
    // filled after Instantiate.
    auto windowRef = std::make_shared<eng::Ref<PrivacySettingsWindowController>>();
    auto setup = std::make_shared<PrivacySettingsWindowSetup>();
    setup->Texts.Title = texts.GetPrivacySettingsText();
    setup->Texts.Terms = texts.GetTermsLinkText();
    setup->Texts.Privacy = texts.GetPrivacyLinkText();
    setup->Texts.ConsentSettings = texts.GetConsentSettingsButtonText();
    setup->Texts.DataCollection = texts.GetDataCollectionToggleText();
    setup->Texts.Back = texts.GetBackButtonText();
    setup->Texts.IsHindi = texts.GetIsHindi();
    setup->Texts.IsThai = texts.GetIsThai();
    setup->Texts.IsArabic = texts.GetIsArabic();
    setup->Texts.IsRightToLeft = texts.GetIsRightToLeft();
    setup->CompanyLogo = settings.companyLogo;
    setup->SecondLogo = settings.secondLogo;
    setup->IsCmpAvailable = cmpAvailable;
    setup->IsDataCollectionAvailable = dataCollectionAvailable;
    // Reads the consent on each call, so the window does not work with a copy from opening time.
    setup->GetConsent = [this] { return GdprConsent(); };
    // Goes through the manager's methods, not straight to the context, so the country's revocation
    // rule applies to the switch too.
    setup->SetConsent = [this](bool consent) {
        if (consent)
            GrantGdprConsent();
        else
            RevokeGdprConsent();
    };
    setup->TermsLink = settings.termsLink;
    setup->PrivacyLink = settings.privacyLink;
    setup->OpenCmp = [this] { return ShowCmpFromSettings(); };
    // The captured pointers keep the flag and the slot alive with the setup. The registration is
    // cleared only if it is this window's, and a window already gone is not destroyed again.
    setup->OnClose = [this, closed, windowRef] {
        *closed = true;
        PrivacySettingsWindowController* window = windowRef->Get();
        if (_activePrivacySettings.Get() == window) _activePrivacySettings = nullptr;
        if (window) eng::Destroy(window->GetGameObject());
    };

    eng::GameObject* object = eng::Instantiate(prefab);
    PrivacySettingsWindowController* window =
        object ? object->GetComponent<PrivacySettingsWindowController>() : nullptr;
    if (!window) {
        if (object) eng::Destroy(object);
        LogError("Privacy settings window prefab with PrivacySettingsWindowController is not found: check "
                 "Privacy Settings Prefab in UserConsentSettings.");
        co_return;
    }
    *windowRef = window;
    // The slot and the registration are both set before Initialize, so OnClose works even when
    // called during it.
    _activePrivacySettings = window;
    try {
        window->Initialize(setup);
    } catch (...) {
        _activePrivacySettings = nullptr;
        eng::Destroy(object);
        throw;
    }
    Log("Privacy settings window is shown.");
    while (!*closed)
        co_await eng::NextFrame{};
}

bool UserConsentManager::ClosePrivacySettings() {
    PrivacySettingsWindowController* window = _activePrivacySettings.Get();
    if (!window) return false;
    window->Close();
    return true;
}

bool UserConsentManager::IsPrivacySettingsShown() const { return bool(_activePrivacySettings); }

std::string UserConsentManager::GetPrivacySettingsButtonText() {
    return Localization().GetPrivacySettingsPlainText();
}

// ---- consent platform and tracking question ----

bool UserConsentManager::NeedShowCmpButton() {
    // All four conditions must hold. CmpEverShown covers 30 days (720 hours): with an answer 29
    // days old the button can be offered, with one 31 days old it is not.
    return eng::ConsentPlatformSdk::Get().GetPrivacyOptionsRequirementStatus() ==
               eng::PrivacyOptionsRequirement::Required &&
           !_userConsentContext.CmpInitializationError && IsOnline() && _userConsentContext.CmpEverShown();
}

eng::Task<void> UserConsentManager::ShowCmpFromSettings() {
    UserConsentSettings& settings = Settings();
    if (!settings.settingsCmpStep) throw std::runtime_error("the settings have no settings CMP step");
    co_await settings.settingsCmpStep->DoStep(settings, Localization(), _userConsentContext);
}

eng::Task<void> UserConsentManager::TryShowCmpIfNeverShown() {
    // CmpConsentStatus starts at 0 (unknown), which holds the call back until another status is
    // set. CmpEverShown forgets answers after 30 days, so with status 2, no error and an answer 40
    // days old the step runs again.
    const UserConsentContext& context = _userConsentContext;
    const bool readyButNotShown = context.CmpConsentStatus != UserConsentContext::CmpConsentUnknown &&
                                  !context.CmpInitializationError && !context.CmpEverShown();
    if (!readyButNotShown) {
        Log("Showing CMP if it wasn't ever shown before called. Seems like it was shown or not ready, or not "
            "necessary!");
        co_return;
    }
    Log("Showing CMP if it wasn't ever shown before called. Seems like it wasn't shown and ready!");
    co_await ShowCmpFromSettings();
}

void UserConsentManager::CheckATTStatus(std::function<void(ATTManagerAuthorizationStatus)> statusCallback) {
    ATTDialog::GetAttStatus(statusCallback);
}

eng::Task<void> UserConsentManager::ShowAtt() {
    UserConsentSettings& settings = Settings();
    // Runs its step without asking IsStepReadyToDo, as ShowCmpFromSettings does; a missing step
    // throws to the awaiting caller.
    if (!settings.prewarmedAttZrtStep) throw std::runtime_error("the settings have no prewarmed ATT step");
    co_await settings.prewarmedAttZrtStep->DoStep(settings, Localization(), _userConsentContext);
}

// ---- remote configuration and region ----

namespace {

// A rule the configuration lacks appears in the log as an empty string.
std::string RuleText(const std::optional<CountryRule>& rule) {
    return rule ? rule->ToString() : std::string();
}

} // namespace

eng::Task<void> UserConsentManager::LoadConfigAndRegion() {
    UserConsentContext& context = _userConsentContext;
    // Declared outside the try block so that the handler can still use it.
    std::optional<ZrtConfig> fallback;
    try {
        fallback = ZrtConfigLoader::LoadCachedOrDefault();
        // Both loads are started before the first co_await, so they overlap. The region's timeout
        // has to come from the cached configuration, since the new one is still loading.
        eng::Task<ZrtConfig> config = ZrtConfigLoader::Load();
        eng::Task<std::string> region = RegionCode::Get(fallback->timeouts.value_or(Timeouts{}).GeoIp());
        ZrtConfig loaded = co_await config;
        std::string countryCode = co_await region;
        // Stored only once both have succeeded, so a failed region lookup also discards the
        // freshly loaded configuration.
        context.SetConfig(std::move(loaded));
        context.CountryCode = std::move(countryCode);
    } catch (const std::exception& e) {
        ConsentLog::LogError(std::string("Failed to load ZRT config or region, using the cached config: ") +
                             e.what());
        // CreateDefault covers the case where reading the cached configuration itself threw.
        // CountryCode is left alone: empty in a first flow, otherwise the region found earlier.
        context.SetConfig(fallback ? std::move(*fallback) : ZrtConfig::CreateDefault());
    }
    ConsentLog::Log("Region is: " +
                    (context.CountryCode.empty() ? std::string("unknown") : context.CountryCode));
    const ZrtConfig& config = context.Config();
    ConsentLog::Log(fmt::format("ZRT config: Terms & Privacy version {0}, GDPR {1}, ",
                                config.termsPrivacyVersion, RuleText(config.gdpr)) +
                    fmt::format("no GDPR window after revoke {0}, revoke {1}, ",
                                RuleText(config.gdprNoWindowAfterRevoke), RuleText(config.gdprRevoke)) +
                    fmt::format("CMP {0}, ATT {1}", RuleText(config.cmp), RuleText(config.att)));
}

// ---- end of remote configuration and region ----

} // namespace game
