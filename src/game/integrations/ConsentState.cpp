#include "game/integrations/ConsentState.h"

#include <atomic>

namespace game {
namespace {
std::atomic<bool> flowFinished{false};
}

bool ConsentState::IsFlowFinished() { return flowFinished.load(); }

void ConsentState::SetFlowFinished(bool finished) { flowFinished.store(finished); }

void ConsentState::Subscribe() {}

} // namespace game
