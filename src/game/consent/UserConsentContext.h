#pragma once
// What the consent flow knows about the player: the answers kept in the
// game's preference store (read from the store every time, never cached) and
// the facts of this run. Every write of a key is saved at once.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/event/Event.h"
#include "game/consent/GdprConsentState.h"
#include "game/consent/VersionNumber.h"
#include "game/consent/ZrtConfig.h"

namespace game {

class UserConsentContext {
public:
    // Preference keys; they must stay readable across versions of the library.
    static constexpr std::string_view GdprStateKey = "zrt_gdpr_state";
    static constexpr std::string_view ConsentKey = "cons";
    static constexpr std::string_view TermsVersionKey = "constpver";
    static constexpr std::string_view AttAnsweredKey = "consatt";
    static constexpr std::string_view CmpAnsweredKey = "conscmp";
    static constexpr std::string_view LibraryVersionKey = "consver";

    // Status values of the consent platform.
    static constexpr int CmpConsentUnknown = 0;
    static constexpr int CmpConsentNotRequired = 1;
    static constexpr int CmpConsentRequired = 2;
    static constexpr int CmpConsentObtained = 3;

    // How long an answer to the platform's form counts as recent.
    static constexpr std::chrono::hours CmpAnswerValidity{24 * 30};

    using Clock = std::function<std::chrono::system_clock::time_point()>;
    using ConfigSource = std::function<ZrtConfig()>;

    // `clock` gives the current UTC time (the system clock when empty); `fallbackConfig`
    // gives the configuration used before the flow sets one (the built-in one when empty).
    explicit UserConsentContext(VersionNumber version, Clock clock = {}, ConfigSource fallbackConfig = {});

    // Facts of this run
    // The player's country code in lower case; empty when no region was found.
    std::string CountryCode;
    // Raised with the new value only when whether consent is held flips.
    eng::Event<bool> GdprConsentChanged;
    int CmpConsentStatus = CmpConsentUnknown;
    // The platform SDK failed or timed out in this run.
    bool CmpInitializationError = false;
    bool IsGpp = false;

    bool IsAttShownThisTime() const { return _isAttShownThisTime; }
    bool IsGdprShownThisTime() const { return _isGdprShownThisTime; }
    bool IsCmpShownThisTime() const { return _isCmpShownThisTime; }
    void SetAttShownThisTime() { _isAttShownThisTime = true; }
    void SetGdprShownThisTime() { _isGdprShownThisTime = true; }
    void SetCmpShownThisTime() { _isCmpShownThisTime = true; }

    const VersionNumber& Version() const { return _version; }
    // The configuration in use; the fallback one until the flow sets another.
    ZrtConfig& Config();
    void SetConfig(ZrtConfig config) { _config = std::move(config); }

    // Stored answers
    GdprConsentState GdprState() const { return LoadGdprState(); }
    // Granted or AutoGranted.
    bool GdprConsent() const { return HoldsConsent(GdprState()); }
    // false revokes; true grants for the newer of the accepted and the configured terms.
    void SetGdprConsent(bool consent);
    bool GdprEverAnswered() const { return GdprState() != GdprConsentState::None; }
    // The major number of the accepted terms version; 1 or 0 when it cannot be read.
    int GdprAcceptedVersion() const;
    bool AttEverAnswered() const;
    // The platform's form was answered less than 30 days ago. An unreadable time is removed.
    bool CmpEverShown() const;

    // Writing answers
    void SetGdprGranted(int termsPrivacyVersion) {
        WriteGdprState(GdprConsentState::Granted, termsPrivacyVersion);
    }
    void SetGdprAutoGranted(int termsPrivacyVersion) {
        WriteGdprState(GdprConsentState::AutoGranted, termsPrivacyVersion);
    }
    void SetGdprRevoked() { WriteGdprState(GdprConsentState::Revoked, 0); }
    void SetAttAnswered();
    // Records now as the time of the last answer to the platform's form.
    void SetCmpAnswered();
    void ResetCmpAnswered();
    // Stores this library's version.
    void SaveVersionOfZrtAsCurrent();

    // The stored GDPR state, migrating the previous major version's keys on first read.
    static GdprConsentState LoadGdprState();

private:
    static GdprConsentState MigrateGdprState();
    void WriteGdprState(GdprConsentState state, int termsPrivacyVersion);

    bool _isAttShownThisTime = false;
    bool _isGdprShownThisTime = false;
    bool _isCmpShownThisTime = false;
    VersionNumber _version;
    Clock _clock;
    ConfigSource _fallbackConfig;
    std::optional<ZrtConfig> _config;
};

} // namespace game
