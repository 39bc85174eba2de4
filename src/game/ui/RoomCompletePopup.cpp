/*
 * Opens a panel, waits for a tap on one of up to two buttons and passes it on through OnClose.
 * Open arms the buttons and starts the delay, NextBtn disarms them and raises OnClose, and Close
 * only hides the panel. Whoever listens to OnClose must subscribe again for each showing.
 */
#include "game/ui/RoomCompletePopup.h"

#include "engine/core/WeakCallback.h"
#include "engine/routine/Waits.h"
#include "engine/ui/Button.h"

namespace game {

std::vector<eng::DataIssue> RoomCompletePopup::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!mainObj) issues.push_back({"mainObj", "set it to the panel object it shows"});
    if (!close && !closeDelay)
        issues.push_back({"close", "set it (or closeDelay) to the button that taps on; without one the panel "
                                   "never closes"});
    return issues;
}

void RoomCompletePopup::Open() {
    if (!IsUsable()) return; // bad designer data: stay idle
    auto next = eng::WeakCallback(this, &RoomCompletePopup::NextBtn);
    if (close) close->onClick.AddListener(next);
    if (closeDelay) {
        closeDelay->onClick.AddListener(next);
        closeDelay->interactable = false;
    }
    if (mainObj) mainObj->SetActive(true);
    // A wait left from an earlier opening would enable the delayed button too soon for this one.
    StopCoroutine(_wait);
    _wait = StartCoroutine(EnableDelayedButton());
}

eng::Routine RoomCompletePopup::EnableDelayedButton() {
    co_await eng::WaitForSeconds(1.0f);
    if (closeDelay) closeDelay->interactable = true;
}

void RoomCompletePopup::NextBtn() {
    // Both buttons are disarmed before OnClose is raised, so a further tap cannot raise it again.
    if (close) close->onClick.RemoveAllListeners();
    if (closeDelay) closeDelay->onClick.RemoveAllListeners();
    if (OnClose.HasSubscribers()) OnClose.Raise();
    StopCoroutine(_wait);
    OnClose.Clear();
}

void RoomCompletePopup::Close() {
    if (mainObj) mainObj->SetActive(false);
}

ENG_REFLECT(RoomCompletePopup, eng::Component) {
    ENG_FIELD(closeDelay);
    ENG_FIELD(close);
    ENG_FIELD(mainObj);
    ENG_METHOD(Open);
    ENG_METHOD(NextBtn);
    ENG_METHOD(Close);
}

} // namespace game
