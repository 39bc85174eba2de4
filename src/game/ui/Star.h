#pragma once
// Star: one star of the rate-us window; the pointer entering it lights it
// and the stars before it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/ui/EventHandlers.h"

namespace eng {
class Image;
class Sprite;
} // namespace eng

namespace game {

class RateUsWindow;

class Star : public eng::Component, public eng::IPointerEnterHandler {
    ENG_TYPE(Star)
public:
    // Designer data
    eng::Ref<eng::Image> star;
    eng::Ref<eng::Sprite> starActive;
    eng::Ref<eng::Sprite> starDisable;
    eng::Ref<RateUsWindow> rateUs;

    int IdStar = 0; // its index, set by the window

    void OnPointerEnter(eng::PointerEventData& e) override;
    // Lit or dim.
    void StarActive(bool value);
    bool IsLit() const { return _lit; }

private:
    bool _lit = false;
};

} // namespace game
