/*
 * Fills the rarity tabs from the skins service and keeps track of the one cell marked as worn.
 * Open runs SetUpTab for each rarity, and every cell filled there gets a callback into ChooseSkin,
 * which moves the mark and passes the choice to the service. _activeSkinPanel links the two:
 * SetUpTab sets it, and ChooseSkin uses it to find the mark to take off. The reveal is a coroutine
 * that only changes looks, never ownership. Hiding the window resets those looks, so Open must run
 * to bring the right ones back.
 */
#include "game/ui/ShopWindow.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/routine/Waits.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/EventManager.h"
#include "game/framework/GameSignals.h"
#include "game/meta/IPopupManager.h"
#include "game/meta/SkinsService.h"
#include "game/ui/ShopPanel.h"
#include "game/ui/WindowKit.h"

namespace game {

namespace {
using R = SkinsConfig::TypeRaritySkin;
constexpr R kRarities[] = {R::Common, R::Rare, R::Legendary};
// Same order as the lists array in CheckData, which pairs the two by index.
constexpr const char* kListNames[] = {"CommonPanel", "RarePanel", "LegendaryPanel"};
} // namespace

std::vector<eng::Ref<ShopPanel>>& ShopWindow::Panels(R rarity) {
    switch (rarity) {
    case R::Rare:
        return RarePanel;
    case R::Legendary:
        return LegendaryPanel;
    default:
        return CommonPanel;
    }
}

std::vector<eng::DataIssue> ShopWindow::CheckData() const {
    std::vector<eng::DataIssue> issues;
    const std::vector<eng::Ref<ShopPanel>>* lists[] = {&CommonPanel, &RarePanel, &LegendaryPanel};
    for (size_t i = 0; i < 3; ++i) {
        if (lists[i]->empty() || !lists[i]->front())
            issues.push_back({kListNames[i],
                              "the tab has no template cell; put one ShopPanel cell in its grid and "
                              "list it first"});
    }
    return issues;
}

void ShopWindow::Open(const std::string& idActiveSkin) {
    GetGameObject()->SetActive(true);
    // Stays null when no filled cell matches the worn skin; ChooseSkin then has no old mark to
    // remove.
    _activeSkinPanel = nullptr;
    for (R rarity : kRarities)
        SetUpTab(rarity, idActiveSkin);
    if (_eventManager) _eventManager->Send<OnShopWindowOpen>();
    OnOpened.Invoke();
}

void ShopWindow::SetUpTab(R rarity, const std::string& idActiveSkin) {
    if (!_skinsService) return;
    const std::vector<SkinsService::SkinRow> rows = _skinsService->GetSkins(rarity);
    std::vector<eng::Ref<ShopPanel>>& cells = Panels(rarity);
    if (rows.empty() || cells.empty() || !cells.front()) return; // no template: reported by the data check
    // Points at the component, not at the vector's slot, so it stays valid when emplace_back below
    // moves the storage.
    ShopPanel* first = cells.front().Get();
    // Cells are added but never removed. With one template and four skins the first opening makes
    // three copies, and later openings reuse them.
    while (cells.size() < rows.size()) {
        eng::GameObject* copy = eng::Instantiate(first->GetGameObject(), first->GetTransform()->GetParent());
        cells.emplace_back(copy->GetComponent<ShopPanel>());
    }
    // Hiding all cells first takes care of the surplus: with four cells and two rows, only the
    // first two are shown again.
    for (auto& cell : cells)
        if (cell) cell->SetActive(false);
    for (size_t i = 0; i < rows.size(); ++i) {
        ShopPanel* cell = cells[i].Get();
        if (!cell) continue;
        cell->SetActive(true);
        const std::string& id = rows[i]->IdSkin;
        // With an empty id the service decides which skin is worn; otherwise only the given id
        // counts, even if the service has another one active.
        const bool worn = idActiveSkin.empty() ? _skinsService->IsSkinActive(id) : id == idActiveSkin;
        eng::Sprite* preview = rows[i]->PreviewImage.Get();
        if (worn) {
            _activeSkinPanel = cell;
            // Also switches the cell's tab on, which is how the shop opens on the tab of the worn
            // skin.
            cell->ChangeUse(true);
            if (IconSkin) IconSkin->SetSprite(preview);
        } else {
            cell->Unlockedpanel(_skinsService->IsSkinOpen(id));
        }
        // Runs for worn and other cells alike, so a mark left from the previous opening is cleared
        // here. ChooseSkin relies on the id stored by this call.
        cell->Setting(preview, worn, id, [this](ShopPanel* tapped) { ChooseSkin(tapped); });
    }
    if (auto* rect =
            first->GetTransform()->GetParent()
                ? first->GetTransform()->GetParent()->GetGameObject()->GetComponent<eng::RectTransform>()
                : nullptr)
        eng::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

void ShopWindow::Close() {
    WindowKit::PlayClick();
    GetGameObject()->SetActive(false);
    if (_eventManager) _eventManager->Send<OnShopWindowClose>();
    OnClosed.Invoke();
}

// Dropping the handle lets the next reveal start afresh instead of being taken for a second call
// during a running one. The locked look also wipes any flash that was cut short.
void ShopWindow::OnDisable() {
    anim = {};
    for (R rarity : kRarities)
        for (auto& cell : Panels(rarity))
            if (cell) cell->Unlockedpanel(false);
}

void ShopWindow::ChooseSkin(ShopPanel* cell) {
    WindowKit::PlayClick();
    if (!cell || cell->IsDestroyRequested() || !_skinsService) return;
    // A locked skin gives the click sound and nothing else.
    if (!_skinsService->IsSkinOpen(cell->SkinId())) return;
    // The old mark goes before the new one is set. When the worn cell is tapped again both are the
    // same cell, and the reverse order would leave it unmarked. ChangeUse also switches tabs on,
    // so the tapped cell's tab must come last.
    if (ShopPanel* previous = _activeSkinPanel.Get()) previous->ChangeUse(false);
    cell->ChangeUse(true);
    _activeSkinPanel = cell;
    if (IconSkin && cell->SkinIcon) IconSkin->SetSprite(cell->SkinIcon->sprite.Get());
    _skinsService->SetSkin(cell->SkinId());
}

// Collects the cells that may flash: those shown in the skin's own rarity tab whose ids the
// service still lists as locked. An unknown id leaves the list empty, and the reveal is then just
// the short closing wait.
eng::Coroutine ShopWindow::OpenAnimSkinRandom(const std::string& idSkin) {
    std::vector<eng::Ref<ShopPanel>> candidates;
    SkinsService::SkinRow row = _skinsService ? _skinsService->GetSkinData(idSkin) : nullptr;
    if (row) {
        std::vector<SkinsService::SkinRow> locked = _skinsService->GetCloseSkins(row->RaritySkin);
        for (auto& cell : Panels(row->RaritySkin)) {
            if (!cell || !cell->GetGameObject()->ActiveSelf()) continue;
            const bool isLocked = std::any_of(locked.begin(), locked.end(), [&](SkinsService::SkinRow r) {
                return r->IdSkin == cell->SkinId();
            });
            if (isLocked) candidates.push_back(cell);
        }
    }
    if (anim.IsRunning()) {
        StopCoroutine(anim);
        // The stopped routine may have been between showing and hiding a flash, so the still
        // locked cells get their locked look back.
        for (auto& cell : candidates)
            if (cell) cell->Unlockedpanel(false);
        anim = {};
        return {};
    }
    // A hidden window runs no routine: the buy then completes at once.
    if (!GetGameObject()->ActiveInHierarchy()) return {};
    // The list is moved into the routine's by-value parameter, which lives in the coroutine frame;
    // a reference to this local would dangle after the first wait.
    anim = StartCoroutine(Flicker(std::move(candidates)));
    return anim;
}

eng::Routine ShopWindow::Flicker(std::vector<eng::Ref<ShopPanel>> candidates) {
    const size_t n = candidates.size();
    // More candidates give a longer reveal, with the limit always below 0.2. One candidate gives 0
    // and no flashes; five give 4 * 0.2 / 5 = 0.16. The check for n == 0 avoids a division by zero
    // and keeps pick from running on an empty list.
    const float limit = n == 0 ? 0.0f : float(n - 1) * 0.2f / float(n);
    auto pick = [&]() -> ShopPanel* { return candidates[size_t(eng::Random::Range(0, int(n)))].Get(); };
    for (float step = 0.0f; step < limit;) {
        // The pause grows each round, so the flicker slows down. With a limit of 0.16 and a fixed
        // step of 0.05 the rounds use 0.05, 0.10, 0.15 and 0.20; each makes two flashes of half
        // that time, about 0.5 seconds in total.
        step += eng::Time::fixedDeltaTime();
        for (int flash = 0; flash < 2; ++flash) {
            eng::Ref<ShopPanel> cell = pick();
            if (cell) cell->Unlockedpanel(true);
            co_await eng::WaitForSeconds(step * 0.5f);
            // Checked again because the cell may have been destroyed during the wait.
            if (cell) cell->Unlockedpanel(false);
        }
    }
    co_await eng::WaitForSeconds(0.1f); // ending forgets it: IsRunning turns false
}

ENG_REFLECT(ShopWindow, eng::Component) {
    ENG_FIELD(IconSkin);
    ENG_FIELD(CommonPanel);
    ENG_FIELD(RarePanel);
    ENG_FIELD(LegendaryPanel);
    ENG_FIELD(OnOpened);
    ENG_FIELD(OnClosed);
    ENG_INJECT(_skinsService);
    ENG_INJECT(_eventManager);
    ENG_INJECT(_popupManager);
    ENG_METHOD(Open);
    ENG_METHOD(Close);
    ENG_METHOD(OnShopBuyConfirm);
}

} // namespace game
