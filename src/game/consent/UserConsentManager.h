#pragma once
// UserConsentManager: entry point of the consent library. For now a stand-in
// with the flow's start call only: the flow has no steps yet and ends at once.

#include <functional>

namespace game {

class UserConsentManager {
public:
    // The process-wide manager, created on first use.
    static UserConsentManager* Instance();

    // Starts the start-up consent flow; onFlowFinished (may be empty) is called once when it has
    // ended, whatever happened. isGpp selects the GPP mode of the consent platform.
    void StartFlow(std::function<void()> onFlowFinished, bool isGpp);

private:
    UserConsentManager() = default;
};

} // namespace game
