/*
 * Raises a cover at once and lowers it after a delay, driven by focus events or by the two manual
 * operations. The subscription lasts from Awake to OnDestroy, and _hiding keeps the handle of the
 * delayed hide so that it can be cancelled.
 */
#include "game/ui/DisableOnPause.h"

#include "engine/core/WeakCallback.h"
#include "engine/platform/Application.h"
#include "engine/routine/Waits.h"
#include "engine/ui/Canvas.h"

namespace game {

void DisableOnPause::Awake() {
    _focus =
        eng::Application::OnFocusChanged.Subscribe(eng::WeakCallback(this, &DisableOnPause::FocusChanged));
}

void DisableOnPause::OnDestroy() { eng::Application::OnFocusChanged.Unsubscribe(_focus); }

std::vector<eng::DataIssue> DisableOnPause::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!mainCanvas) issues.push_back({"mainCanvas", "set it to the canvas the cover draws on"});
    if (!obj) issues.push_back({"obj", "set it to the cover object"});
    return issues;
}

void DisableOnPause::DisableOn() {
    isPause = false;
    ShowCover();
}

void DisableOnPause::DisableOff() {
    isPause = true;
    StopCoroutine(_hiding);
    _hiding = StartCoroutine(HideCover());
}

void DisableOnPause::FocusChanged(bool focused) {
    // While disarmed, focus changes are ignored, so regaining focus does not start hiding a cover
    // raised by DisableOn.
    if (!isPause) return;
    if (!focused && !eng::Application::IsKeyboardVisible()) {
        // A hide still waiting from an earlier focus gain would otherwise take the cover down
        // while the application is away.
        StopCoroutine(_hiding);
        ShowCover();
        return;
    }
    // Restarting the wait counts the delay from the latest event.
    StopCoroutine(_hiding);
    _hiding = StartCoroutine(HideCover());
}

void DisableOnPause::ShowCover() {
    if (mainCanvas) mainCanvas->SetSortingOrder(CoverOrder);
    if (obj) obj->SetActive(true);
}

eng::Routine DisableOnPause::HideCover() {
    // Real time: the game may stand still while the cover is up.
    co_await eng::WaitForSecondsRealtime(HideSeconds);
    if (obj) obj->SetActive(false);
    if (mainCanvas) mainCanvas->SetSortingOrder(NormalOrder);
}

ENG_REFLECT(DisableOnPause, eng::Component) {
    ENG_FIELD(mainCanvas);
    ENG_FIELD(obj);
    ENG_FIELD(isPause);
    ENG_METHOD(DisableOn);
    ENG_METHOD(DisableOff);
}

} // namespace game
