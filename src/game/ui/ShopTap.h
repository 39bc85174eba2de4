#pragma once
// ShopTap: one rarity tab of the skin shop. Selecting it shows its grid and
// tells the buy button the tab's rarity. Its toggle (found on the object)
// calls SetTab when the player switches it; in a toggle group, switching
// one tab on switches the others off.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "game/meta/SkinsConfig.h"

namespace eng {
class GameObject;
class Outline;
class Toggle;
} // namespace eng

namespace game {

class BuySkin;

class ShopTap : public eng::Component {
    ENG_TYPE(ShopTap)
public:
    // Designer data
    SkinsConfig::TypeRaritySkin _typeRarityTab = SkinsConfig::TypeRaritySkin::Common;
    eng::Ref<eng::GameObject> _content; // the tab's grid
    eng::Ref<BuySkin> buySkin;
    eng::Ref<eng::Outline> _outline; // not used

    // Lifecycle: finds the toggle on its object and listens to it.
    void Awake() override;

    // Switches the tab on or off (bound to the tab's toggle too).
    void SetTab(bool value);
    SkinsConfig::TypeRaritySkin Rarity() const { return _typeRarityTab; }

private:
    eng::Ref<eng::Toggle> toggle;
    bool _switching = false; // SetTab is moving the toggle itself
};

} // namespace game
