/*
 * Plays a consent flow from lists of prepared answers. Each request records itself, takes its next
 * answer and schedules a closure that changes the state, records the outcome and then calls back.
 * A successful update sets the status and unlocks the privacy-options requirement; a loaded form
 * comes back here through ConsentForm::Show, and either form may write the purpose string to the
 * shared preferences. The usual order is update, load, show, but nothing here enforces it.
 */
#include "engine/platform/ConsentPlatformSdk.h"

#include "engine/core/World.h"
#include "engine/platform/SdkBehaviour_internal.h"
#include "engine/prefs/PlatformSharedPrefs.h"

namespace eng {

using sdk_detail::BehaviourReader;
using sdk_detail::NextOf;

namespace {

constexpr ConsentPlatformStatus AllStatuses[] = {
    ConsentPlatformStatus::Unknown, ConsentPlatformStatus::NotRequired, ConsentPlatformStatus::Required,
    ConsentPlatformStatus::Obtained};
constexpr PrivacyOptionsRequirement AllRequirements[] = {PrivacyOptionsRequirement::Unknown,
                                                         PrivacyOptionsRequirement::NotRequired,
                                                         PrivacyOptionsRequirement::Required};

// Every answer of the stand-in names its error with this code.
constexpr int StandInErrorCode = 1;

// Passes the current value in as its name and maps the resulting name back to the enum. The
// accepted words must match ToString, or a valid word would leave the value unchanged without an
// error.
bool ReadStatus(BehaviourReader& r, const char* key, ConsentPlatformStatus& out) {
    std::string name = ToString(out);
    if (!r.Word(key, name, {"Unknown", "NotRequired", "Required", "Obtained"})) return false;
    for (ConsentPlatformStatus s : AllStatuses)
        if (name == ToString(s)) out = s;
    return true;
}

// An absent key leaves the optional as it was. A key with an empty text still sets it, so the
// answer counts as an error with a blank message.
bool ReadError(BehaviourReader& r, std::optional<std::string>& out) {
    if (!r.Has("error")) return true;
    std::string message;
    if (!r.String("error", message)) return false;
    out = message;
    return true;
}

// Checks the default as well when the key is absent. "101" passes and "12" fails; an empty string
// passes too, since there is no character to reject.
bool ReadPurposes(BehaviourReader& r, std::string& out) {
    if (!r.String("purposes", out)) return false;
    for (char c : out)
        if (c != '0' && c != '1') return r.FailAt("purposes", "expected a string of 0 and 1");
    return true;
}

// No error gives an empty object rather than null, so the record entry still has an argument
// object.
nlohmann::ordered_json ErrorArgs(const std::optional<ConsentFormError>& error) {
    if (!error) return nlohmann::ordered_json::object();
    return {{"error", error->message}};
}

} // namespace

const char* ToString(ConsentPlatformStatus status) {
    switch (status) {
    case ConsentPlatformStatus::Unknown:
        return "Unknown";
    case ConsentPlatformStatus::NotRequired:
        return "NotRequired";
    case ConsentPlatformStatus::Required:
        return "Required";
    case ConsentPlatformStatus::Obtained:
        return "Obtained";
    }
    // Reached only by a value outside the enumerators, such as one cast from a number.
    return "Unknown";
}

const char* ToString(PrivacyOptionsRequirement requirement) {
    switch (requirement) {
    case PrivacyOptionsRequirement::Unknown:
        return "Unknown";
    case PrivacyOptionsRequirement::NotRequired:
        return "NotRequired";
    case PrivacyOptionsRequirement::Required:
        return "Required";
    }
    return "Unknown";
}

// The form holds just a reference to the SDK, so it must not be shown after that object is gone.
void ConsentForm::Show(ConsentErrorCallback onDismissed) { _sdk.ShowForm(std::move(onDismissed)); }

ConsentPlatformSdk::ConsentPlatformSdk(SdkStandIns& owner)
    : SdkStandIn(owner, "consent_platform") {}

ConsentPlatformSdk& ConsentPlatformSdk::Get() { return SdkStandIns::Current().ConsentPlatform(); }

// A delay of zero or less goes through Post instead of a timer.
void ConsentPlatformSdk::Deliver(double delay, std::function<void()> fn) {
    if (delay > 0)
        Owner().After(delay, std::move(fn));
    else
        Owner().GetWorld().Post(std::move(fn));
}

void ConsentPlatformSdk::WritePurposes(const std::string& purposes) {
    PlatformSharedPrefs::SetString(PurposeConsentsKey, purposes);
    PlatformSharedPrefs::Save();
}

void ConsentPlatformSdk::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                                  ConsentErrorCallback onDone) {
    Record("RequestConsentInfoUpdate", {{"tagForUnderAgeOfConsent", parameters.tagForUnderAgeOfConsent}});
    // The answer is copied and captured by value, so replacing the list before the closure runs
    // does not change it. The turn is taken before the check for silence, so an answer with none
    // set uses up its place too.
    const UpdateAnswer answer = NextOf(updates, _updatesUsed);
    if (answer.none) return;
    Deliver(answer.delay, [this, answer, onDone = std::move(onDone)] {
        std::optional<ConsentFormError> error;
        // An error leaves the status and _updated alone, so an earlier successful update keeps its
        // effect.
        if (answer.error) {
            error = ConsentFormError{StandInErrorCode, *answer.error};
        } else {
            status = answer.status;
            _updated = true;
        }
        // Recorded before the callback, so the outcome stands ahead of any SDK call the callback
        // makes. The callback may be empty; calling an empty std::function would throw.
        Record("ConsentInfoUpdated", ErrorArgs(error));
        if (onDone) onDone(error);
    });
}

ConsentPlatformStatus ConsentPlatformSdk::GetConsentStatus() {
    Record("GetConsentStatus", {{"status", ToString(status)}});
    return status;
}

PrivacyOptionsRequirement ConsentPlatformSdk::GetPrivacyOptionsRequirementStatus() {
    // The configured requirement stays hidden until an update has succeeded. If the first update
    // fails, this still reports Unknown.
    PrivacyOptionsRequirement requirement = _updated ? privacyOptions : PrivacyOptionsRequirement::Unknown;
    Record("GetPrivacyOptionsRequirementStatus", {{"status", ToString(requirement)}});
    return requirement;
}

void ConsentPlatformSdk::LoadConsentForm(
    std::function<void(std::shared_ptr<ConsentForm>, std::optional<ConsentFormError>)> onLoaded) {
    Record("LoadConsentForm");
    const LoadAnswer answer = NextOf(loads, _loadsUsed);
    if (answer.never) return;
    Deliver(answer.delay, [this, answer, onLoaded = std::move(onLoaded)] {
        std::optional<ConsentFormError> error;
        // The form is created when the answer arrives. The callback gets either a form and no
        // error, or a null form and the error.
        std::shared_ptr<ConsentForm> form;
        if (answer.error)
            error = ConsentFormError{StandInErrorCode, *answer.error};
        else
            form = std::make_shared<ConsentForm>(*this);
        Record("ConsentFormLoaded", ErrorArgs(error));
        if (onLoaded) onLoaded(std::move(form), error);
    });
}

void ConsentPlatformSdk::ShowForm(ConsentErrorCallback onDismissed) {
    Record("ShowConsentForm");
    const ShowAnswer answer = NextOf(shows, _showsUsed);
    if (answer.none) return;
    Deliver(answer.delay, [this, answer, onDismissed = std::move(onDismissed)] {
        std::optional<ConsentFormError> error;
        if (answer.error) {
            error = ConsentFormError{StandInErrorCode, *answer.error};
        } else {
            // The status changes only on dismissal, so it keeps its old value while the form is
            // up. The purposes are written before the callback, which can therefore read them from
            // the preferences.
            status = answer.status;
            WritePurposes(answer.purposes);
        }
        nlohmann::ordered_json args = ErrorArgs(error);
        // A successful answer replaces the empty arguments with the new status and purposes; a
        // failed one records just its message.
        if (!error) args = {{"status", ToString(status)}, {"purposes", answer.purposes}};
        Record("ConsentFormDismissed", std::move(args));
        if (onDismissed) onDismissed(error);
    });
}

void ConsentPlatformSdk::ShowPrivacyOptionsForm(ConsentErrorCallback onDismissed) {
    Record("ShowPrivacyOptionsForm");
    const PrivacyFormAnswer answer = NextOf(privacyForms, _privacyFormsUsed);
    Deliver(answer.delay, [this, answer, onDismissed = std::move(onDismissed)] {
        std::optional<ConsentFormError> error;
        // An error wins over purposes. With neither, the form simply closes and the stored string
        // stays. The consent status is not changed by this form in any case.
        if (answer.error)
            error = ConsentFormError{StandInErrorCode, *answer.error};
        else if (answer.purposes)
            WritePurposes(*answer.purposes);
        Record("PrivacyOptionsFormDismissed", ErrorArgs(error));
        if (onDismissed) onDismissed(error);
    });
}

// The status becomes Unknown, not the configured starting value. The answer lists and their
// positions are kept, so the next request goes on with the following answer instead of starting
// over.
void ConsentPlatformSdk::Reset() {
    Record("Reset");
    status = ConsentPlatformStatus::Unknown;
    _updated = false;
    PlatformSharedPrefs::DeleteKey(PurposeConsentsKey);
    PlatformSharedPrefs::Save();
}

// Values are read straight into the live members and reading stops at the first failure, so a
// false result can leave the earlier settings already changed. The positions in the lists are not
// reset.
bool ConsentPlatformSdk::Configure(BehaviourReader& r) {
    if (!r.Object({"status", "privacyOptions", "updates", "loads", "shows", "privacyForms"})) return false;
    if (!ReadStatus(r, "status", status)) return false;
    std::string requirement = ToString(privacyOptions);
    if (!r.Word("privacyOptions", requirement, {"Unknown", "NotRequired", "Required"})) return false;
    for (PrivacyOptionsRequirement p : AllRequirements)
        if (requirement == ToString(p)) privacyOptions = p;
    return r.List("updates", updates, [](BehaviourReader& e, UpdateAnswer& out) {
        return e.Object({"delay", "status", "error", "none"}) && e.Seconds("delay", out.delay) &&
               ReadStatus(e, "status", out.status) && ReadError(e, out.error) && e.Bool("none", out.none);
    }) && r.List("loads", loads, [](BehaviourReader& e, LoadAnswer& out) {
        return e.Object({"delay", "error", "never"}) && e.Seconds("delay", out.delay) &&
               ReadError(e, out.error) && e.Bool("never", out.never);
    }) && r.List("shows", shows, [](BehaviourReader& e, ShowAnswer& out) {
        return e.Object({"delay", "status", "purposes", "error", "none"}) && e.Seconds("delay", out.delay) &&
               ReadStatus(e, "status", out.status) && ReadPurposes(e, out.purposes) &&
               ReadError(e, out.error) && e.Bool("none", out.none);
    }) && r.List("privacyForms", privacyForms, [](BehaviourReader& e, PrivacyFormAnswer& out) {
        // Read into a local first because the field is optional: it must stay unset when the key
        // is absent, or closing the form would overwrite the stored purposes with an empty string.
        std::string purposes;
        if (!e.Object({"delay", "purposes", "error"}) || !e.Seconds("delay", out.delay) ||
            !ReadPurposes(e, purposes) || !ReadError(e, out.error))
            return false;
        if (e.Has("purposes")) out.purposes = purposes;
        return true;
    });
}

} // namespace eng
