/*
 * Runs the merge board with MergeSaveData as the source of truth and the cells as its display.
 * Start loads and repairs the save before anything reads it; until then _mergeSaveData is null and
 * Open and Buy do no board work. A purchase passes CanBuy, is paid with coins or a watched video,
 * and ends in PutSkinOnBoard, which writes the level, shows the skin, adds progress and may raise
 * the merge level. Merges and moves come in through the public board methods, which write the save
 * at once.
 */
#include "game/ui/WindowMerge.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakCallback.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/framework/EventManager.h"
#include "game/framework/GameSignals.h"
#include "game/framework/SaveManager.h"
#include "game/integrations/AdManager.h"
#include "game/meta/IPopupManager.h"
#include "game/meta/MergeSaveData.h"
#include "game/meta/MoneyService.h"
#include "game/meta/SkinsService.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/SkinMerge.h"
#include "game/ui/SkinPanel.h"
#include "game/ui/WindowKit.h"

namespace game {

void WindowMerge::OnInjected() {
    // The flag keeps a repeated injection from subscribing the handler twice.
    if (!_eventManager || _subscribed) return;
    _eventManager->Subscribe<OnNextFloorBtnClick>(this, &WindowMerge::OnNextFloor);
    _subscribed = true;
}

void WindowMerge::OnRelease() {
    if (!_eventManager || !_subscribed) return;
    _eventManager->Unsubscribe<OnNextFloorBtnClick>(this, &WindowMerge::OnNextFloor);
    _subscribed = false;
}

std::vector<eng::DataIssue> WindowMerge::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!obj) issues.push_back({"obj", "set it to the window object it shows"});
    if (!btnBuy) issues.push_back({"btnBuy", "set it to the buy button"});
    if (!btnNextLevel) issues.push_back({"btnNextLevel", "set it to the button that closes the window"});
    // A cell's position in this list is also its index into SkinLevel, so both the count and the
    // order matter.
    if (skinPanels.size() != size_t(BoardSize))
        issues.push_back({"skinPanels", "the board has " + std::to_string(skinPanels.size()) +
                                            " cells; list exactly nine SkinPanel cells in board order"});
    for (size_t i = 0; i < skinPanels.size(); ++i)
        if (!skinPanels[i])
            issues.push_back(
                {"skinPanels[" + std::to_string(i) + "]", "the entry is empty; set it to a cell"});
    if (!mergeConfig)
        issues.push_back({"mergeConfig", "set it to the merge table asset"});
    else if (mergeConfig->NeedToLevelUp.empty())
        issues.push_back({"mergeConfig", "its NeedToLevelUp is empty; add the skins to buy per merge level"});
    return issues;
}

void WindowMerge::Start() {
    if (!_data.Usable(*this) || !_saveManager) return; // bad designer data: stay idle
    _mergeSaveData = _saveManager->GetSaveData<MergeSaveData>();
    // Must come before the calls below, which look up the merge table and the price by the stored
    // merge level.
    RepairSave();
    // Listeners already on the button are dropped, so that one click gives one Buy; the closing
    // button gets the same treatment.
    btnBuy->onClick.RemoveAllListeners();
    btnBuy->onClick.AddListener(eng::WeakCallback(this, &WindowMerge::Buy));
    btnNextLevel->onClick.RemoveAllListeners();
    btnNextLevel->onClick.AddListener(eng::WeakCallback(this, &WindowMerge::NextLevel));
    if (progressBar)
        progressBar->SetProgressBar(_mergeSaveData->ProgressLevel,
                                    float(mergeConfig->NeedAt(_mergeSaveData->LevelMerge)));
    for (size_t i = 0; i < skinPanels.size(); ++i)
        skinPanels[i]->Init(this, int(i));
    ShowLevelAndPrice();
    if (_eventManager) _eventManager->Send(PopupInitialize(this, idName, true));
    if (AdManager* ads = AdManager::Instance()) {
        // Keeps the instance subscribed to, so that OnDestroy unsubscribes from that one and not
        // from whatever Instance returns by then.
        _adManager = ads;
        // A video that loads later enables a button which SetUpBuyButton had disabled for want of
        // both coins and a video.
        _rewardLoad = ads->OnRewardLoad.Subscribe(eng::WeakCallback(this, [](WindowMerge& self) {
            if (self.btnBuy) self.btnBuy->interactable = true;
        }));
    }
}

void WindowMerge::OnDestroy() {
    if (AdManager* ads = _adManager.Get()) ads->OnRewardLoad.Unsubscribe(_rewardLoad);
}

// Brings the stored values into the ranges that the other methods index and compare with: nine
// cells, skin levels from 0 to the highest hand skin, a merge level within the table and progress
// of at least 0. It saves only if something changed.
void WindowMerge::RepairSave() {
    MergeSaveData& save = *_mergeSaveData;
    bool repaired = false;
    if (save.SkinLevel.size() != size_t(BoardSize)) {
        eng::Log::Warning("Merge board: the stored board has " + std::to_string(save.SkinLevel.size()) +
                          " cells instead of nine; padded or trimmed to nine");
        // Missing cells are added as 0, the empty level, and surplus ones are cut from the end: 7
        // stored cells gain two empty ones, 11 lose the last two.
        save.SkinLevel.resize(BoardSize, 0);
        repaired = true;
    }
    int topSkin = 0;
    if (_skinsService)
        for (SkinsService::SkinRow row : _skinsService->HandSkins())
            topSkin = std::max(topSkin, row->Level);
    for (size_t i = 0; i < save.SkinLevel.size(); ++i) {
        // With a top skin level of 12, a stored 15 becomes 12 and a stored -3 becomes 0, an empty
        // cell.
        const int clamped = std::clamp(save.SkinLevel[i], 0, std::max(topSkin, 0));
        if (clamped == save.SkinLevel[i]) continue;
        eng::Log::Warning("Merge board: cell " + std::to_string(i) + " holds level " +
                          std::to_string(save.SkinLevel[i]) + ", outside the catalogue; set to " +
                          std::to_string(clamped));
        save.SkinLevel[i] = clamped;
        repaired = true;
    }
    // The inner max keeps the upper bound at 1 or more, because std::clamp is undefined when the
    // upper bound lies below the lower one.
    const int levelMerge = std::clamp(save.LevelMerge, 1, std::max(mergeConfig->MaxLevel(), 1));
    if (levelMerge != save.LevelMerge) {
        eng::Log::Warning("Merge board: merge level " + std::to_string(save.LevelMerge) +
                          " is outside the merge table; set to " + std::to_string(levelMerge));
        save.LevelMerge = levelMerge;
        repaired = true;
    }
    if (save.ProgressLevel < 0.0f) {
        save.ProgressLevel = 0.0f;
        repaired = true;
    }
    if (repaired) _saveManager->Save();
}

void WindowMerge::Open(bool, std::function<void()>) {
    if (!_mergeSaveData) return; // never set up (bad designer data)
    if (_eventManager) _eventManager->Send<OnClosePopupInLift>();
    // The cells and the button are brought up to date before the window object is shown, so it
    // does not appear with an earlier state.
    FillBoard();
    SetUpBuyButton();
    if (obj) obj->SetActive(true);
    if (progressBar) progressBar->UpdateProgress();
}

void WindowMerge::FillBoard() {
    for (int i = 0; i < BoardSize; ++i) {
        SkinPanel* cell = Cell(i);
        if (!cell) continue;
        // Hidden first, so that an empty cell, or one whose level has no catalogue skin, stays
        // hidden when the loop skips it below.
        cell->SetActive(false);
        const int level = CellLevel(i);
        if (level == 0) continue;
        SkinsService::SkinRow row = _skinsService ? _skinsService->GetSkinAtLevel(level) : nullptr;
        if (!row) {
            eng::Log::Warning("Merge board: no catalogue skin of level " + std::to_string(level) +
                              " for cell " + std::to_string(i) + "; the cell stays empty");
            continue;
        }
        cell->SetSkins(row->PreviewImage.Get(), level);
    }
}

// Picks the button's look from the balance: enough coins show the price, otherwise the reward look
// appears and is clickable only if a video is ready. At merge level 3 the price is 300, so 300
// coins still pay and 299 switch to the video. Free cells and the top level are not considered
// here; Buy checks those.
void WindowMerge::SetUpBuyButton() {
    if (!btnBuy) return;
    auto* picture = btnBuy->GetComponent<eng::Image>();
    const bool coins = _moneyService && _moneyService->SoftMoney() >= Price();
    if (picture) picture->SetSprite(coins ? spriteBtnPrice.Get() : spriteBtnReward.Get());
    if (rewardPanel) rewardPanel->SetActive(!coins);
    if (pricePanel) pricePanel->SetActive(coins);
    btnBuy->interactable = coins || WindowKit::IsReady();
}

void WindowMerge::Close(std::function<void()> onFinish) {
    WindowKit::PlayClick();
    // Switched off before the next popup is asked for, so that the sequence does not choose this
    // window again.
    WindowKit::SetCanShow(_saveManager, idName, false);
    if (obj) obj->SetActive(false);
    if (_eventManager) {
        _eventManager->Send<OnClosePopup>();
        _eventManager->Send<OnClosePopupInLift>();
    }
    if (_popupManager) _popupManager->OpenNextPopup();
    if (onFinish) onFinish();
}

void WindowMerge::NextLevel() { Close({}); }

// Without a loaded save the price is that of merge level 1, which is 200.
int WindowMerge::Price() const { return PriceAt(_mergeSaveData ? _mergeSaveData->LevelMerge : 1); }

// Needs a loaded save, which it dereferences unchecked; Buy tests for that first. Buying ends on
// reaching the table's top level: with a top of 10, skins of levels up to 9 can be bought.
bool WindowMerge::CanBuy() const {
    if (!HasFreeCell() || _mergeSaveData->LevelMerge >= mergeConfig->MaxLevel()) return false;
    // A gap in the catalogue: nothing to put on the board, so nothing is paid.
    if (!_skinsService || !_skinsService->GetSkinAtLevel(_mergeSaveData->LevelMerge)) {
        eng::Log::Warning("Merge board: no catalogue skin of level " +
                          std::to_string(_mergeSaveData->LevelMerge) + "; buying is refused");
        return false;
    }
    return true;
}

void WindowMerge::Buy() {
    WindowKit::PlayClick();
    if (!_mergeSaveData || !CanBuy()) return;
    if (_moneyService && _moneyService->SoftMoney() >= Price()) {
        // The skin is placed only after the money service confirms the payment.
        if (!_moneyService->TrySpendSoftMoney(Price())) return;
        PutSkinOnBoard();
        // Refreshed after the placement, since the balance has dropped and a level-up may have
        // raised the price.
        SetUpBuyButton();
        return;
    }
    WindowKit::Request(_saveManager, Placement, eng::WeakCallback(this, [](WindowMerge& self) {
                           // Checked again because the reward arrives later, when the board may
                           // have filled up or the merge level may have changed.
                           if (self.CanBuy()) self.PutSkinOnBoard();
                       }));
}

void WindowMerge::PutSkinOnBoard() {
    std::vector<int> free;
    // Free means level 0 in the save and a cell object to show the skin in.
    for (int i = 0; i < BoardSize; ++i)
        if (CellLevel(i) == 0 && Cell(i)) free.push_back(i);
    if (free.empty()) return;
    // Relies on Range leaving out its upper bound: three free cells give an index from 0 to 2.
    const int id = free[size_t(eng::Random::Range(0, int(free.size())))];
    MergeSaveData& save = *_mergeSaveData;
    SkinsService::SkinRow row = _skinsService ? _skinsService->GetSkinAtLevel(save.LevelMerge) : nullptr;
    // Nothing has been written yet, so leaving here keeps the board and the progress as they were.
    if (!row) return;
    _skinsService->TryOpenSkin(row->IdSkin);
    save.SkinLevel[size_t(id)] = save.LevelMerge;
    Cell(id)->SetSkins(row->PreviewImage.Get(), save.LevelMerge);
    save.ProgressLevel += 1.0f;
    if (progressBar) progressBar->AddProgress(1.0f);
    // Comes after the cell and the progress are written, because it may raise LevelMerge: the skin
    // just bought must keep the old level. The single save below then covers all of these changes.
    CheckLevelUp();
    _saveManager->Save();
}

// Raises the merge level by at most one per call. If the table needs 5 skins at level 2, the fifth
// purchase moves LevelMerge to 3 and progress back to 0; a surplus is dropped, not carried over.
// At the top level nothing changes.
void WindowMerge::CheckLevelUp() {
    MergeSaveData& save = *_mergeSaveData;
    if (save.ProgressLevel < float(mergeConfig->NeedAt(save.LevelMerge)) ||
        save.LevelMerge >= mergeConfig->MaxLevel())
        return;
    save.LevelMerge += 1;
    save.ProgressLevel = 0.0f;
    // Runs after LevelMerge has changed, so the bar gets the new level's need and the labels the
    // new level and price.
    if (progressBar) progressBar->SetProgressBar(0.0f, float(mergeConfig->NeedAt(save.LevelMerge)));
    ShowLevelAndPrice();
}

void WindowMerge::ShowLevelAndPrice() {
    if (levelText) levelText->SetText(WindowKit::Format("LV.{0}", _mergeSaveData->LevelMerge));
    if (priceText) priceText->SetText(WindowKit::Format("{0}", Price()));
}

// Lets a merge be refused while both skins are still in place. A cell of level 4 needs a level 5
// skin in the catalogue; an empty cell is refused without a warning.
bool WindowMerge::CanMergeInto(int id) const {
    const int level = CellLevel(id);
    if (level == 0 || !_skinsService) return false;
    if (_skinsService->GetSkinAtLevel(level + 1)) return true;
    eng::Log::Warning("Merge board: no catalogue skin of level " + std::to_string(level + 1) +
                      "; the merge is refused");
    return false;
}

// Clears the saved level only; the cell's picture is not touched here.
void WindowMerge::RemoveSkinInPanel(int id) {
    if (!_mergeSaveData || id < 0 || id >= BoardSize) return;
    _mergeSaveData->SkinLevel[size_t(id)] = 0;
    _saveManager->Save();
}

void WindowMerge::LevelUpSkinInPanel(int id) {
    SkinPanel* cell = Cell(id);
    if (!cell || !_skinsService) return;
    const int level = CellLevel(id) + 1;
    SkinsService::SkinRow row = _skinsService->GetSkinAtLevel(level);
    if (!row) return; // refused earlier by CanMergeInto
    // The save takes the new level at once, while the picture follows when the 0.2 s shrink
    // completes.
    _mergeSaveData->SkinLevel[size_t(id)] = level;
    // The picture and the cell are held as references because the tween's callback runs after this
    // method has returned; the cell is tested there, as it may be gone by then.
    eng::Ref<eng::Sprite> picture = row->PreviewImage;
    eng::Ref<SkinPanel> target = cell;
    if (SkinMerge* skin = cell->Skin()) {
        // Ends a tween already running on the skin, which would otherwise compete with the shrink
        // for its scale.
        eng::Tweens::Kill(skin->GetTransform());
        eng::Tweens::Scale(skin->GetTransform(), 0.0f, 0.2f).OnComplete([target, picture, level] {
            if (target) target->SetSkins(picture.Get(), level);
        });
    }
    _skinsService->TryOpenSkin(row->IdSkin);
    _saveManager->Save();
}

// Moves a level to another cell, overwriting what the target held. The source is cleared last, so
// the two ids must differ: equal ones would leave the cell empty.
void WindowMerge::ChangePanel(int newId, int oldId) {
    if (!_mergeSaveData || newId < 0 || newId >= BoardSize || oldId < 0 || oldId >= BoardSize) return;
    _mergeSaveData->SkinLevel[size_t(newId)] = _mergeSaveData->SkinLevel[size_t(oldId)];
    _mergeSaveData->SkinLevel[size_t(oldId)] = 0;
    _saveManager->Save();
}

void WindowMerge::OnNextFloor() {
    if (IsDestroyRequested()) return;
    WindowKit::SetCanShow(_saveManager, idName, true);
}

SkinPanel* WindowMerge::Cell(int id) const {
    if (id < 0 || size_t(id) >= skinPanels.size()) return nullptr;
    return skinPanels[size_t(id)].Get();
}

// An id outside the stored board, or a save not yet loaded, reads as 0, which callers cannot tell
// from an empty cell.
int WindowMerge::CellLevel(int id) const {
    if (!_mergeSaveData || id < 0 || size_t(id) >= _mergeSaveData->SkinLevel.size()) return 0;
    return _mergeSaveData->SkinLevel[size_t(id)];
}

// Uses the same test as PutSkinOnBoard, so a true answer means that method will find a cell.
bool WindowMerge::HasFreeCell() const {
    for (int i = 0; i < BoardSize; ++i)
        if (CellLevel(i) == 0 && Cell(i)) return true;
    return false;
}

ENG_REFLECT(WindowMerge, eng::Component) {
    ENG_FIELD(obj);
    ENG_FIELD(mergeConfig);
    ENG_FIELD(btnBuy);
    ENG_FIELD(btnNextLevel);
    ENG_FIELD(skinPanels);
    ENG_FIELD(progressBar);
    ENG_FIELD(levelText);
    ENG_FIELD(priceText);
    ENG_FIELD(spriteBtnReward);
    ENG_FIELD(spriteBtnPrice);
    ENG_FIELD(pricePanel);
    ENG_FIELD(rewardPanel);
    ENG_INJECT(_moneyService);
    ENG_INJECT(_skinsService);
    ENG_INJECT(_saveManager);
    ENG_INJECT(_eventManager);
    ENG_INJECT(_popupManager);
    ENG_METHOD(Buy);
    ENG_METHOD(NextLevel);
}

} // namespace game
