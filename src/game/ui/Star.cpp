/*
 * Reports a pointer entering the star to the window by index, and keeps the lit flag and the
 * sprite in step when StarActive is called.
 */
#include "game/ui/Star.h"

#include "engine/ui/Image.h"
#include "game/ui/RateUsWindow.h"

namespace game {

void Star::OnPointerEnter(eng::PointerEventData&) {
    if (rateUs) rateUs->SetActiveStar(IdStar, true);
}

void Star::StarActive(bool value) {
    _lit = value;
    if (star) star->SetSprite(value ? starActive.Get() : starDisable.Get());
}

ENG_REFLECT(Star, eng::Component) {
    ENG_FIELD(star);
    ENG_FIELD(starActive);
    ENG_FIELD(starDisable);
    ENG_FIELD(rateUs);
    ENG_METHOD(StarActive);
}

} // namespace game
