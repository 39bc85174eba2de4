#pragma once
// UIBlinkAnimation: an attention loop that slides a rectangle from where it
// starts to targetPos, again and again.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/tween/Ease.h"

namespace eng {
class RectTransform;
}

namespace game {

class UIBlinkAnimation : public eng::Component {
    ENG_TYPE(UIBlinkAnimation)
public:
    // Designer data
    eng::Vector2 targetPos{0, 0};
    float duration = 1.0f;
    float delay = 0.0f;
    eng::Ease ease = eng::Ease::OutQuad;

    void Start() override;

private:
    void Loop();

    eng::Vector2 startPos{0, 0};
    eng::Ref<eng::RectTransform> rect;
};

} // namespace game
