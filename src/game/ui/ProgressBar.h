#pragma once
// ProgressBar: a bar whose fill grows in width from MinWidth (empty) to
// MaxWidth (full); its height is left alone.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {
class RectTransform;
}

namespace game {

class ProgressBar : public eng::Component {
    ENG_TYPE(ProgressBar)
public:
    // Designer data
    eng::Ref<eng::RectTransform> Fill;
    float MinWidth = 0.0f;
    float MaxWidth = 100.0f;

    // Lifecycle: the fill starts empty.
    void Start() override;

    // Redraws the fill from the current value.
    void UpdateProgress();
    // Adds to the current value, capped at the maximum, and redraws.
    void AddProgress(float value);
    void SetProgressBar(float cur, float max);
    float Current() const { return _curProgress; }
    float Max() const { return _maxProgress; }

private:
    void SetWidth(float width);

    float _curProgress = 0.0f;
    float _maxProgress = 10.0f;
};

} // namespace game
