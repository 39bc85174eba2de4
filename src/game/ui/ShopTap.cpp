#include "game/ui/ShopTap.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/WeakCallback.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Toggle.h"
#include "game/ui/BuySkin.h"

namespace game {

void ShopTap::Awake() {
    toggle = GetComponent<eng::Toggle>();
    if (toggle)
        toggle->onValueChanged.AddListener(eng::WeakCallback(this, [](ShopTap& self, bool on) {
            if (!self._switching) self.SetTab(on);
        }));
}

void ShopTap::SetTab(bool value) {
    eng::AudioManager::Current().PlaySound("click", 1.0f, 1.0f, 0.0f, "switch");
    if (toggle) {
        _switching = true;
        toggle->SetIsOn(value); // its group switches the other tabs off
        _switching = false;
    }
    if (_content) _content->SetActive(value);
    // Only the tab switched on sets the price: the others go off in the same tap.
    if (value && buySkin) buySkin->SetRarity(_typeRarityTab);
}

ENG_REFLECT(ShopTap, eng::Component) {
    ENG_FIELD(_typeRarityTab);
    ENG_FIELD(_content);
    ENG_FIELD(buySkin);
    ENG_FIELD(_outline);
    ENG_METHOD(SetTab);
}

} // namespace game
