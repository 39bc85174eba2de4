/*
 * Taps the accept button of the consent window last added to the world. OnComponentAdded notes the
 * window and clears the timer; OnInput then waits, phase after phase, until the window is opaque
 * and its button active, and counts the delay from the first such phase. The unscaled clock is
 * used, so the game's time scale does not stretch the wait.
 */
#include "game/autoplay/ConsentAutoplay.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedTap.h"
#include "game/consent/GDPRWindowController.h"

namespace game {

ConsentAutoplay::ConsentAutoplay(eng::World& world)
    : WorldModule(eng::ModuleRank::Autoplay)
    , _world(world) {}

void ConsentAutoplay::OnComponentAdded(eng::Component* component) {
    auto* window = dynamic_cast<GDPRWindowController*>(component);
    if (!window) return;
    _window = window;
    _shownAt = -1;
    _tapped = false;
}

void ConsentAutoplay::OnInput() {
    GDPRWindowController* window = _window.Get();
    if (!window || _tapped) return;
    // Hidden while its layout settles: a tap then would go to what lies under it.
    const eng::CanvasGroup* group = window->canvasGroup.Get();
    if (group && group->GetAlpha() < 1.0f) return;
    eng::Button* accept = window->_acceptButton.Get();
    if (!accept || !accept->GetGameObject()->ActiveInHierarchy()) return;
    const double now = _world.GetClock().unscaledTime;
    if (_shownAt < 0) _shownAt = now;
    if (now - _shownAt < TapDelaySeconds) return;
    auto* rect = accept->GetGameObject()->GetComponent<eng::RectTransform>();
    if (!rect) return;
    // Set only once a rectangle was found: without one, the next input phase tries again.
    _tapped = true;
    eng::ScriptedTap::TapAt(_world, rect->GetScreenCenter(), accept->GetGameObject());
}

} // namespace game
