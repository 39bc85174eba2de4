#include "game/consent/UserConsentManager.h"

namespace game {

UserConsentManager* UserConsentManager::Instance() {
    static UserConsentManager manager;
    return &manager;
}

void UserConsentManager::StartFlow(std::function<void()> onFlowFinished, bool /*isGpp*/) {
    if (onFlowFinished) onFlowFinished();
}

} // namespace game
