#pragma once
// ShopWindow: the skin shop of the level interface. Each opening rebuilds
// the three rarity tabs from the catalogue (copying a tab's first cell as
// needed), marks the worn skin's cell and switches to its tab. Tapping an
// owned cell wears that skin; the reveal of a bought skin flickers over the
// tab's locked cells. Opening and closing are announced on the bus and
// through OnOpened / OnClosed (the shop camera follows them).

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "engine/routine/Routine.h"
#include "game/meta/SkinsConfig.h"
#include "game/ui/IShopWindow.h"

namespace eng {
class Image;
}

namespace game {

class EventManager;
class IPopupManager;
class ShopPanel;
class SkinsService;

class ShopWindow : public eng::Component, public IShopWindow {
    ENG_TYPE(ShopWindow)
public:
    // Designer data
    eng::Ref<eng::Image> IconSkin; // preview of the worn skin
    std::vector<eng::Ref<ShopPanel>> CommonPanel;
    std::vector<eng::Ref<ShopPanel>> RarePanel;
    std::vector<eng::Ref<ShopPanel>> LegendaryPanel;
    eng::EventList<> OnOpened;
    eng::EventList<> OnClosed;

    // Lifecycle
    // Forgets the reveal and gives every cell the locked look.
    void OnDisable() override;
    // Each tab has its template cell.
    std::vector<eng::DataIssue> CheckData() const override;

    // Opens the shop; "" marks the active skin, else the given one.
    void Open(const std::string& idActiveSkin) override;
    void Close() override;
    // The reveal of a bought skin; awaiting the handle waits for its end. A second call while one runs
    // stops it and ends at once.
    eng::Coroutine OpenAnimSkinRandom(const std::string& idSkin);
    void OnShopBuyConfirm() {}

    // A cell was tapped.
    void ChooseSkin(ShopPanel* cell);
    ShopPanel* ActivePanel() const { return _activeSkinPanel.Get(); }
    std::vector<eng::Ref<ShopPanel>>& Panels(SkinsConfig::TypeRaritySkin rarity);
    bool IsRevealing() const { return anim.IsRunning(); }

private:
    void SetUpTab(SkinsConfig::TypeRaritySkin rarity, const std::string& idActiveSkin);
    eng::Routine Flicker(std::vector<eng::Ref<ShopPanel>> candidates);

    SkinsService* _skinsService = nullptr;
    EventManager* _eventManager = nullptr;
    IPopupManager* _popupManager = nullptr;
    eng::Ref<ShopPanel> _activeSkinPanel;
    eng::Coroutine anim;
};

} // namespace game
