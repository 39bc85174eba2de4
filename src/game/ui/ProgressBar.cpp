#include "game/ui/ProgressBar.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace game {

void ProgressBar::Start() { SetWidth(MinWidth); }

void ProgressBar::UpdateProgress() {
    // A table without a count for this level shows the bar empty rather than dividing by zero.
    const float share = _maxProgress > 0.0f ? _curProgress / _maxProgress : 0.0f;
    SetWidth(MinWidth + share * (MaxWidth - MinWidth));
}

void ProgressBar::AddProgress(float value) {
    _curProgress = std::min(_curProgress + value, _maxProgress);
    UpdateProgress();
}

void ProgressBar::SetProgressBar(float cur, float max) {
    _curProgress = cur;
    _maxProgress = max;
    UpdateProgress();
}

void ProgressBar::SetWidth(float width) {
    if (Fill) Fill->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Horizontal, width);
}

ENG_REFLECT(ProgressBar, eng::Component) {
    ENG_FIELD(Fill);
    ENG_FIELD(MinWidth);
    ENG_FIELD(MaxWidth);
}

} // namespace game
