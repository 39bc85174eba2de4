#pragma once
// WindowMerge: the merge board between two floors (popup id "WindowMerge";
// the win window opens it). Nine cells hold skins by level; the buy button
// puts a skin of the current merge level into a random free cell, for
// LevelMerge × 50 + 150 coins or, short of coins, for a rewarded video; two
// skins of one level dragged together become one of the next level, which
// the player then owns. Every skin bought fills the bar; a full bar raises
// the merge level. The board lives in MergeSaveData, repaired when it is
// loaded damaged. The saved popup entry is switched off on close and on
// again when the player rides on; its counter is never counted down.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/DataCheck.h"
#include "engine/data/Reflection.h"
#include "engine/event/Event.h"
#include "game/framework/IPopup.h"
#include "game/meta/MergeConfig.h"
#include "game/meta/SkinsConfig.h"

namespace eng {
class Button;
class GameObject;
class Sprite;
class Text;
} // namespace eng

namespace game {

class AdManager;
class EventManager;
class IPopupManager;
class MergeSaveData;
class MoneyService;
class ProgressBar;
class SaveManager;
class SkinPanel;
class SkinsService;

class WindowMerge : public eng::Component, public IPopup {
    ENG_TYPE(WindowMerge)
public:
    static constexpr const char* idName = "WindowMerge";
    static constexpr const char* Placement = "Merge_Window";
    static constexpr int _startPrice = 200;
    static constexpr int BoardSize = 9;

    // Designer data
    eng::Ref<eng::GameObject> obj;
    eng::Ref<MergeConfig> mergeConfig;
    eng::Ref<eng::Button> btnBuy;
    eng::Ref<eng::Button> btnNextLevel;
    std::vector<eng::Ref<SkinPanel>> skinPanels; // the nine cells in board order
    eng::Ref<ProgressBar> progressBar;
    eng::Ref<eng::Text> levelText; // "LV.{0}"
    eng::Ref<eng::Text> priceText; // "{0}"
    eng::Ref<eng::Sprite> spriteBtnReward;
    eng::Ref<eng::Sprite> spriteBtnPrice;
    eng::Ref<eng::GameObject> pricePanel;
    eng::Ref<eng::GameObject> rewardPanel;

    // The price of a skin at a merge level.
    static int PriceAt(int levelMerge) { return levelMerge * 50 + 150; }

    // Lifecycle
    void OnInjected() override;
    void OnRelease() override;
    void Start() override;
    void OnDestroy() override;
    // The window, the buttons, nine cells and a merge table that is not empty.
    std::vector<eng::DataIssue> CheckData() const override;

    // IPopup
    void Open(bool showInterWhenClose, std::function<void()> onClose) override;
    void Close(std::function<void()> onFinish) override;

    // Buttons
    void Buy();
    void NextLevel();

    // Board changes asked by the cells
    void RemoveSkinInPanel(int id);
    void LevelUpSkinInPanel(int id);
    void ChangePanel(int newId, int oldId);
    // The catalogue has a skin one level above the cell's.
    bool CanMergeInto(int id) const;

    int Price() const;

private:
    // Clamps and pads a damaged stored board, with a warning.
    void RepairSave();
    void FillBoard();
    void SetUpBuyButton();
    void PutSkinOnBoard();
    void CheckLevelUp();
    void ShowLevelAndPrice();
    void OnNextFloor();
    SkinPanel* Cell(int id) const;
    int CellLevel(int id) const;
    bool HasFreeCell() const;
    bool CanBuy() const;

    MoneyService* _moneyService = nullptr;
    SkinsService* _skinsService = nullptr;
    SaveManager* _saveManager = nullptr;
    EventManager* _eventManager = nullptr;
    IPopupManager* _popupManager = nullptr;
    std::shared_ptr<MergeSaveData> _mergeSaveData;
    eng::Ref<AdManager> _adManager;
    eng::Event<>::Token _rewardLoad{};
    bool _subscribed = false;
    eng::DataVerdict _data;
};

} // namespace game
