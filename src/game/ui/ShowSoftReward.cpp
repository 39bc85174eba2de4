/*
 * Turns a click into a video request under the "Shop" placement and adds the coins only in the
 * callback passed with that request, so a click alone pays nothing.
 */
#include "game/ui/ShowSoftReward.h"

#include "engine/core/WeakCallback.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/framework/SaveManager.h"
#include "game/meta/MoneyService.h"
#include "game/ui/WindowKit.h"

namespace game {

void ShowSoftReward::Awake() {
    if (_countText) _countText->SetText(std::to_string(_countSoftReward));
    _button = GetComponent<eng::Button>();
    if (_button) _button->onClick.AddListener(eng::WeakCallback(this, &ShowSoftReward::RequestVideo));
}

std::vector<eng::DataIssue> ShowSoftReward::CheckData() const {
    if (GetComponent<eng::Button>()) return {};
    return {{"", "add a Button to the object; its clicks ask for the video"}};
}

void ShowSoftReward::RequestVideo() {
    WindowKit::Request(_saveManager, Placement, eng::WeakCallback(this, [](ShowSoftReward& self) {
                           // The amount is read when the callback runs, not when the video is
                           // asked for. The label is written once in Awake and does not follow
                           // later changes.
                           if (self._moneyService) self._moneyService->AddSoftMoney(self._countSoftReward);
                       }));
}

ENG_REFLECT(ShowSoftReward, eng::Component) {
    ENG_FIELD(_countSoftReward);
    ENG_FIELD(_countText);
    ENG_INJECT(_saveManager);
    ENG_INJECT(_moneyService);
    ENG_METHOD(RequestVideo);
}

} // namespace game
