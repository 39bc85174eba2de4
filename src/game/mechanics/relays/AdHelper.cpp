/*
 * Makes the event list and its trigger available through reflection.
 */
#include "game/mechanics/relays/AdHelper.h"

namespace game {

ENG_REFLECT(AdHelper, eng::Component) {
    ENG_FIELD(OnEndShowInterstitial);
    ENG_METHOD(TryShowInterstitial);
}

} // namespace game
