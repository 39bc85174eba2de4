#pragma once
// WindowWin: the first window between two floors. Opening it pays
// CurStageNum × 150 + 550 coins at once and offers CurStageNum × 300 + 1100
// more for a rewarded video; closing it (either way) opens the merge window
// directly. Its saved entry is switched off when it opens and on again when
// the player rides on, so it shows once per floor; the entry's counter is
// never counted down.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/DataCheck.h"
#include "engine/data/Reflection.h"
#include "engine/event/Event.h"
#include "engine/ui/Sprite.h"
#include "game/framework/IPopup.h"
#include "game/meta/SkinsConfig.h"

namespace eng {
class Button;
class GameObject;
class Text;
} // namespace eng

namespace game {

class AdManager;
class EventManager;
class IPopupManager;
class MetaGameManager;
class MoneyService;
class SaveManager;
class ShopBtnHelper;

class WindowWin : public eng::Component, public IPopup {
    ENG_TYPE(WindowWin)
public:
    static constexpr const char* idName = "WindowWin";
    static constexpr const char* Placement = "WindowWin";
    static constexpr int _startGetSoft = 550;

    // A frame picture per rarity (declared with the window; nothing reads it).
    struct FrameRarity : eng::Record {
        ENG_TYPE(FrameRarity)
    public:
        eng::Ref<eng::Sprite> frame;
        SkinsConfig::TypeRaritySkin typeRarity = SkinsConfig::TypeRaritySkin::Common;
    };

    // Designer data
    eng::Ref<eng::GameObject> obj;
    eng::Ref<ShopBtnHelper> shopButton; // shown again when the window closes
    eng::Ref<eng::Button> btnReward;    // the video bonus
    eng::Ref<eng::Button> btnNoThx;     // close without it
    eng::Ref<eng::Text> countSoft;      // paid on opening
    eng::Ref<eng::Text> countSoftReward;

    // Amounts for the levels completed in the current container.
    static int OpeningReward(int curStageNum) { return curStageNum * 150 + _startGetSoft; }
    static int VideoBonus(int curStageNum) { return curStageNum * 300 + 1100; }

    // Lifecycle
    void OnInjected() override;
    void OnRelease() override;
    void Start() override;
    void OnDestroy() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // IPopup
    void Open(bool showInterWhenClose, std::function<void()> onClose) override;
    void Close(std::function<void()> onFinish) override;

    // Button handlers
    void RewardRequest();
    void NoThanks();

private:
    void OnRewarded();
    void OnNextFloor();
    int CurStageNum();

    MoneyService* _moneyService = nullptr;
    SaveManager* _saveManager = nullptr;
    EventManager* _eventManager = nullptr;
    IPopupManager* _popupManager = nullptr;
    MetaGameManager* _metaGameManager = nullptr;
    // Only the latest opening's continuation: the no-thanks button closes with it once.
    std::function<void()> _onClose;
    eng::Ref<AdManager> _adManager;
    eng::Event<>::Token _rewardLoad{};
    bool _subscribed = false;
    eng::DataVerdict _data;
};

} // namespace game
