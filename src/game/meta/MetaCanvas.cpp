/*
 * Keeps the coin text in step with the money service through two subscriptions that Awake makes
 * and OnDestroy removes. Start shows the opening balance by the same path as later changes.
 * Without the service the counter stays idle.
 */
#include "game/meta/MetaCanvas.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/core/WeakCallback.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Text.h"
#include "game/meta/MoneyService.h"

namespace game {

void MetaCanvas::Awake() {
    if (!_moneyService) return;
    _changeToken =
        _moneyService->OnChangedCoinsEvent.Subscribe(eng::WeakCallback(this, &MetaCanvas::UpdateCoinText));
    // Stepping on a pad without coins says so on the counter.
    _notEnoughToken = _moneyService->IsNotEnoughCoinsEvent.Subscribe(
        eng::WeakCallback(this, &MetaCanvas::IsNotEnoughCoinsAnimation));
}

void MetaCanvas::Start() {
    // tempValue starts at 0, so a balance of 300 is counted up from 0 when the hub opens.
    if (_moneyService) UpdateCoinText(0, _moneyService->SoftMoney());
}

void MetaCanvas::OnDestroy() {
    if (!_moneyService) return;
    _moneyService->OnChangedCoinsEvent.Unsubscribe(_changeToken);
    _moneyService->IsNotEnoughCoinsEvent.Unsubscribe(_notEnoughToken);
}

std::vector<eng::DataIssue> MetaCanvas::CheckData() const {
    if (!cointText) return {{"cointText", "set it to the text that shows the coins"}};
    return {};
}

void MetaCanvas::UpdateCoinText(int /*oldValue*/, int newValue) {
    // The tween belongs to the counter and dies with it.
    std::function<int()> get = [this] { return tempValue; };
    // tempValue holds the number on screen, not the balance. Counting starts from it and ignores
    // the old balance, so a change during a count carries on from the number shown.
    std::function<void(int)> set = [this](int v) {
        tempValue = v;
        if (cointText) cointText->SetText(std::to_string(v));
    };
    eng::Tweens::To(get, set, newValue, CountSeconds, this).SetIgnoreTimeScale();
}

void MetaCanvas::IsNotEnoughCoinsAnimation() {
    if (!cointText) return;
    eng::Transform* t = cointText->GetTransform();
    // The scale tween belongs to the transform and the colour tween to the text, hence two kills.
    // Without them a repeated flash would be pulled back by the tweens of the previous one.
    eng::Tweens::Kill(t);
    t->SetLocalScale({FlashScale, FlashScale, FlashScale});
    eng::Tweens::Scale(t, 1.0f, FlashSeconds);
    eng::Tweens::Kill(cointText.Get());
    cointText->SetColor(redColor);
    eng::Tweens::ColorTo(cointText.Get(), eng::Color::White(), FlashSeconds);
}

ENG_REFLECT(MetaCanvas, eng::Component) {
    ENG_FIELD(cointText);
    ENG_FIELD(redColor);
    ENG_INJECT(_moneyService);
    ENG_METHOD(IsNotEnoughCoinsAnimation);
}

} // namespace game
