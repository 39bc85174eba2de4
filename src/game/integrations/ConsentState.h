#pragma once
// ConsentState: the game's process-wide view of the start-up consent flow and
// of the stored consent, which the SDK wrappers read when they start. The
// level controller waits for IsFlowFinished before it builds a level.

namespace game {

class ConsentState {
public:
    ConsentState() = delete;

    // True once the start-up consent flow has ended, whatever its outcome.
    static bool IsFlowFinished();
    // Marks the flow finished; called from the flow's finished-callback (false only resets tests).
    static void SetFlowFinished(bool finished = true);
    // Starts following consent changes (once per process); called right before the flow starts.
    // Consent changes do not reach the SDKs yet.
    static void Subscribe();

    // The stored GDPR consent is held (Granted or AutoGranted); read anew every time.
    static bool HasConsent();
    // A revoked consent is stored; false, with a warning, when the consent library cannot be read.
    static bool IsRevokedSaved();
    // Stops the attribution SDK before its start when no consent is held (between its init and start).
    static void ApplyAppsFlyerBeforeStart();
};

} // namespace game
