/*
 * Keeps the player's consent answers in the preference store and reports changes of the GDPR
 * consent. LoadGdprState reads the state and falls back to migrating older keys; SetGdprConsent
 * goes through WriteGdprState, which keeps the old and new keys in step, saves, and then raises
 * the event. The consent form's answer is stored as a time and expires, measured by the injected
 * clock.
 */
#include "game/consent/UserConsentContext.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/consent/ConsentLog.h"
#include "game/consent/InvariantDateTime.h"

namespace game {

namespace {

using eng::PlayerPrefs;

// A stored value that cannot be a state (also a key of another kind) reads as this.
constexpr int kNoState = -1;

// The bounds must follow GdprConsentState: a state outside 0 to 3 would be ignored on loading and
// sent to migration.
bool IsKnownState(int value) { return value >= 0 && value <= 3; }

} // namespace

// An empty clock or configuration source is replaced by a default here, so later code calls both
// without a check.
UserConsentContext::UserConsentContext(VersionNumber version, Clock clock, ConfigSource fallbackConfig)
    : _version(std::move(version))
    , _clock(clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); }))
    , _fallbackConfig(fallbackConfig ? std::move(fallbackConfig)
                                     : ConfigSource([] { return ZrtConfig::CreateDefault(); })) {}

ZrtConfig& UserConsentContext::Config() {
    // The fallback is built on first use and then kept.
    if (!_config) _config = _fallbackConfig();
    return *_config;
}

GdprConsentState UserConsentContext::LoadGdprState() {
    if (PlayerPrefs::HasKey(GdprStateKey)) {
        int value = PlayerPrefs::GetInt(GdprStateKey, kNoState);
        if (IsKnownState(value)) return GdprConsentState(value);
    }
    return MigrateGdprState();
}

// Derives the state from the older keys: a positive consent value means granted, and a terms
// version without one means revoked. The result is written, so the next load finds it directly.
GdprConsentState UserConsentContext::MigrateGdprState() {
    GdprConsentState state;
    if (PlayerPrefs::GetInt(ConsentKey, 0) > 0)
        state = GdprConsentState::Granted;
    else if (PlayerPrefs::HasKey(TermsVersionKey))
        state = GdprConsentState::Revoked;
    else
        return GdprConsentState::None; // nothing to migrate, nothing written

    PlayerPrefs::SetInt(GdprStateKey, int(state));
    PlayerPrefs::Save();
    ConsentLog::Log("GDPR consent state migrated from ZRT 6.x: " + ToString(state) + ".");
    return state;
}

void UserConsentContext::SetGdprConsent(bool consent) {
    if (!consent) {
        WriteGdprState(GdprConsentState::Revoked, 0);
        return;
    }
    // The accepted version never goes down: with 3 stored and 2 configured, 3 stays. Revoking
    // passes 0, which leaves the stored version as it is.
    WriteGdprState(GdprConsentState::Granted, std::max(GdprAcceptedVersion(), Config().termsPrivacyVersion));
}

// "4.0" gives its major part 4, and text that only parses as a plain integer gives that number.
// With neither, a held consent counts as version 1.
int UserConsentContext::GdprAcceptedVersion() const {
    std::string text = PlayerPrefs::GetString(TermsVersionKey);
    if (std::optional<VersionNumber> version = VersionNumber::TryParse(text)) return version->Major();
    if (std::optional<int> number = VersionNumber::TryParseInt(text)) return *number;
    return GdprConsent() ? 1 : 0;
}

bool UserConsentContext::AttEverAnswered() const { return PlayerPrefs::HasKey(AttAnsweredKey); }

bool UserConsentContext::CmpEverShown() const {
    std::string text = PlayerPrefs::GetString(CmpAnsweredKey);
    if (text.empty()) return false;
    std::optional<InvariantDateTime::TimePoint> answered = InvariantDateTime::TryParse(text);
    if (!answered) {
        PlayerPrefs::DeleteKey(CmpAnsweredKey); // saved with the next write
        return false;
    }
    // In whole seconds: a stored year far from now would overflow finer units.
    // A time in the future counts as recent.
    return std::chrono::floor<std::chrono::seconds>(_clock()) - *answered < CmpAnswerValidity;
}

void UserConsentContext::SetAttAnswered() {
    PlayerPrefs::SetInt(AttAnsweredKey, 1);
    PlayerPrefs::Save();
}

void UserConsentContext::SetCmpAnswered() {
    // The same clock as in CmpEverShown, so the age is measured on one time base.
    auto now = std::chrono::floor<std::chrono::seconds>(_clock());
    PlayerPrefs::SetString(CmpAnsweredKey, InvariantDateTime::FormatGeneral(now));
    PlayerPrefs::Save();
}

void UserConsentContext::ResetCmpAnswered() {
    PlayerPrefs::DeleteKey(CmpAnsweredKey);
    PlayerPrefs::Save();
}

void UserConsentContext::SaveVersionOfZrtAsCurrent() {
    std::string version = _version.ToString();
    PlayerPrefs::SetString(LibraryVersionKey, version);
    PlayerPrefs::Save();
    ConsentLog::Log("Save current version of ZRT: " + version + "!");
}

void UserConsentContext::WriteGdprState(GdprConsentState state, int termsPrivacyVersion) {
    // Must be read before the writes below, or a change could not be detected.
    bool hadConsent = HoldsConsent(LoadGdprState());

    PlayerPrefs::SetInt(GdprStateKey, int(state));
    if (HoldsConsent(state))
        PlayerPrefs::SetInt(ConsentKey, 1);
    else
        PlayerPrefs::DeleteKey(ConsentKey);
    // Written as "3.0" for 3, which GdprAcceptedVersion reads back through the major part.
    if (termsPrivacyVersion > 0)
        PlayerPrefs::SetString(TermsVersionKey, VersionNumber(termsPrivacyVersion, 0).ToString());
    PlayerPrefs::Save();
    ConsentLog::Log("GDPR consent state: " + ToString(state) +
                    ", Terms & Privacy version: " + std::to_string(GdprAcceptedVersion()) + ".");

    // Raised after saving, so listeners find the new state in the store. Granting a consent
    // already held raises nothing.
    bool hasConsent = HoldsConsent(LoadGdprState());
    if (hasConsent != hadConsent) GdprConsentChanged.Raise(hasConsent);
}

} // namespace game
