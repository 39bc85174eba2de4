/*
 * Chains two waits, first for the Timer's end and then for a ready rewarded video, before it turns
 * the skip button on. Start only subscribes; ShowBtn runs the second wait as a coroutine and can
 * also be called directly through reflection.
 */
#include "game/ui/ShowSkipBtn.h"

#include "engine/core/WeakCallback.h"
#include "engine/routine/Waits.h"
#include "game/integrations/AdManager.h"
#include "game/mechanics/relays/Timer.h"

namespace game {

void ShowSkipBtn::Start() {
    _adManager = AdManager::Instance();
    _timer = GetComponent<Timer>();
    if (Timer* timer = _timer.Get())
        timer->OnTimerIsOver.AddListener(eng::WeakCallback(this, &ShowSkipBtn::ShowBtn));
}

std::vector<eng::DataIssue> ShowSkipBtn::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!_skipBtn) issues.push_back({"_skipBtn", "set it to the skip button it shows"});
    if (!GetComponent<Timer>()) issues.push_back({"", "add a Timer to the object; its end starts the wait"});
    return issues;
}

void ShowSkipBtn::ShowBtn() {
    if (IsDestroyRequested()) return;
    // A repeated call replaces the wait in progress, so at most one is pending.
    StopCoroutine(_wait);
    _wait = StartCoroutine(WaitForVideo());
}

eng::Routine ShowSkipBtn::WaitForVideo() {
    co_await eng::WaitUntil([this] {
        if (!_adManager) _adManager = AdManager::Instance(); // the manager may come up later
        // A missing manager counts as not ready, so the wait goes on until one exists and has a
        // video.
        return _adManager && _adManager->IsRewardReady();
    });
    if (_skipBtn) _skipBtn->SetActive(true);
}

ENG_REFLECT(ShowSkipBtn, eng::Component) {
    ENG_FIELD(_skipBtn);
    ENG_METHOD(ShowBtn);
}

} // namespace game
