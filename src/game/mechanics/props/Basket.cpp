#include "game/mechanics/props/Basket.h"

namespace game {

// Registers OnCom by name, so that scene data can call it.
ENG_REFLECT(Basket, ActionObject) { ENG_METHOD(OnCom); }

} // namespace game
