#pragma once
// Stand-in of the consent-management platform SDK ("consent_platform" in the
// record): the consent-information update, the consent status it keeps, the
// privacy-options requirement, the consent form (load, then show) and the
// privacy-options form, and reset. Every callback arrives on the main thread
// at the start of a frame (phase 1: through World::Post, or a timer of the
// run's unscaled clock for an answer with a delay), never inside the call and
// never between two frame waiters of one frame.
//
// Behaviour ("consent_platform"):
//   status ("Unknown")             the consent status kept from earlier runs, reported until an update
//                                  answers (Unknown, NotRequired, Required, Obtained)
//   privacyOptions ("NotRequired") the privacy-options requirement once an update has answered (Unknown
//                                  before): Unknown, NotRequired, Required
//   updates ([{}])                 per update request: after "delay" (0.1) seconds the status becomes
//                                  "status" ("Required"); or {"error": "..."} answers that error; or
//                                  {"none": true} never answers
//   loads ([{}])                   per consent-form load: after "delay" (0.1) seconds the form; or
//                                  "error" answers that error; {"never": true} never answers
//   shows ([{}])                   per form show: after "delay" (1) seconds the player's answer: the status
//                                  becomes "status" ("Obtained") and "purposes" ("1111": every purpose
//                                  granted) is written under "IABTCF_PurposeConsents" in the platform
//                                  shared preferences;
//                                  "status": "Required" is a platform that reports Required again after
//                                  closing; or "error" answers that error; {"none": true} never answers
//   privacyForms ([{}])            per privacy-options form: closes after "delay" (0.5) seconds (writing
//                                  "purposes" when given), or "error" answers that error
// Lists are used in turn, the last entry repeating.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/SdkStandIns.h"

namespace eng {

// The platform's consent status; the numbers are the SDK's own.
enum class ConsentPlatformStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
// Whether the privacy-options form must be reachable; the numbers are the SDK's own.
enum class PrivacyOptionsRequirement { Unknown = 0, NotRequired = 1, Required = 2 };
const char* ToString(ConsentPlatformStatus status);
const char* ToString(PrivacyOptionsRequirement requirement);

struct ConsentFormError {
    int errorCode = 0;
    std::string message;
};

// Parameters of a consent-information update.
struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

using ConsentErrorCallback = std::function<void(std::optional<ConsentFormError>)>;

class ConsentPlatformSdk;

// A loaded consent form; shown once.
class ConsentForm {
public:
    explicit ConsentForm(ConsentPlatformSdk& sdk)
        : _sdk(sdk) {}
    // Shows the form; onDismissed gets the error, or none once the player has answered.
    void Show(ConsentErrorCallback onDismissed);

private:
    ConsentPlatformSdk& _sdk;
};

class ConsentPlatformSdk : public SdkStandIn {
public:
    // The shared-preferences key of the IAB TCF purpose consents.
    static constexpr const char* PurposeConsentsKey = "IABTCF_PurposeConsents";

    struct UpdateAnswer {
        double delay = 0.1;
        ConsentPlatformStatus status = ConsentPlatformStatus::Required;
        std::optional<std::string> error;
        bool none = false;
    };
    struct LoadAnswer {
        double delay = 0.1;
        std::optional<std::string> error;
        bool never = false;
    };
    struct ShowAnswer {
        double delay = 1.0;
        ConsentPlatformStatus status = ConsentPlatformStatus::Obtained;
        std::string purposes = "1111";
        std::optional<std::string> error;
        bool none = false;
    };
    struct PrivacyFormAnswer {
        double delay = 0.5;
        std::optional<std::string> purposes;
        std::optional<std::string> error;
    };

    explicit ConsentPlatformSdk(SdkStandIns& owner);
    // The stand-in of the current world.
    static ConsentPlatformSdk& Get();

    // SDK calls
    // Asks for the consent information; onDone gets the error, or none once the status is current.
    void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, ConsentErrorCallback onDone);
    ConsentPlatformStatus GetConsentStatus();
    PrivacyOptionsRequirement GetPrivacyOptionsRequirementStatus();
    // Loads the consent form; onLoaded gets the form, or the error.
    void LoadConsentForm(
        std::function<void(std::shared_ptr<ConsentForm>, std::optional<ConsentFormError>)> onLoaded);
    // Shows the privacy-options form; onDismissed gets the error, or none once it has closed.
    void ShowPrivacyOptionsForm(ConsentErrorCallback onDismissed);
    // Forgets the stored consent information (the status, the requirement and the purposes).
    void Reset();

    // Simulation
    ConsentPlatformStatus status = ConsentPlatformStatus::Unknown;
    PrivacyOptionsRequirement privacyOptions = PrivacyOptionsRequirement::NotRequired;
    std::vector<UpdateAnswer> updates{UpdateAnswer{}};
    std::vector<LoadAnswer> loads{LoadAnswer{}};
    std::vector<ShowAnswer> shows{ShowAnswer{}};
    std::vector<PrivacyFormAnswer> privacyForms{PrivacyFormAnswer{}};

    bool Configure(sdk_detail::BehaviourReader& reader) override;

private:
    friend class ConsentForm;
    void ShowForm(ConsentErrorCallback onDismissed);
    // Runs fn at the start of a later frame: after `delay` seconds, or the next frame.
    void Deliver(double delay, std::function<void()> fn);
    static void WritePurposes(const std::string& purposes);

    bool _updated = false;
    size_t _updatesUsed = 0;
    size_t _loadsUsed = 0;
    size_t _showsUsed = 0;
    size_t _privacyFormsUsed = 0;
};

} // namespace eng
