#pragma once
// ConsentState: the game's process-wide view of the start-up consent flow.
// The level controller waits for IsFlowFinished before it builds a level.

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
};

} // namespace game
