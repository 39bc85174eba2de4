#pragma once
// ConsentState: the game's process-wide view of the start-up consent flow and
// the switch that carries GDPR consent to the three SDKs the game starts
// itself (mediation, attribution, product analytics). Each SDK takes the
// consent known when it starts; this corrects them when the flow ends and on
// every later change the consent manager announces. The level controller and
// the splash screen wait for IsFlowFinished.
//
// Kept as it is: a change before Subscribe would not reach the SDKs (the
// start-up subscribes before it starts the flow, so none happens), and the end
// of the flow switches only the product analytics data sending.

namespace game {

class ConsentState {
public:
    ConsentState() = delete;

    // Flow
    // True once the start-up consent flow has ended, whatever its outcome; never false again.
    static bool IsFlowFinished();
    // Marks the flow finished and sets the product analytics data sending to HasConsent; called from the
    // flow's finished-callback, before the level scene is activated.
    static void SetFlowFinished();
    // Marks the flow finished without one: a scene started directly plays without the consent flow.
    static void SkipFlow();
    // Forgets the flag and the subscription (a new run in the same process, as in tests).
    static void ResetForTests();

    // Consent changes
    // Starts following the consent manager's changes, once per process however often it is called;
    // called right before the flow starts (creates the manager on first use).
    static void Subscribe();

    // Stored consent
    // The stored GDPR consent is held (Granted or AutoGranted); read anew every time.
    static bool HasConsent();
    // A revoked consent is stored; false, with a warning, when the consent library cannot be read (data
    // sending then starts on until the flow ends).
    static bool IsRevokedSaved();
    // Stops the attribution SDK before its start when no consent is held (between its init and start).
    static void ApplyAppsFlyerBeforeStart();

private:
    // Carries a change to the SDKs: mediation consent, attribution stop and start, data sending.
    static void OnConsentChanged(bool consent);
    static void ApplyAppMetrica(bool consent);
};

} // namespace game
