#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiRig.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/framework/GameSignals.h"
#include "game/ui/ElevatorProgress.h"
#include "game/ui/FloorUI.h"

using namespace game;
using eng::GameObject;
using State = FloorUI::FloorStates;

namespace {

// The panel built in code: five rows 100 units apart paying 10, 20, 30, 40 and 50 coins, a rope, an
// elevator, the tap-to-play control and the coins' end point.
class ElevatorPanel : public testing::Test {
protected:
    void SetUp() override {
        GameObject* root = GameObject::Create("ElevatorPanel");
        panel = root->AddComponent<ElevatorProgress>();
        for (int k = 0; k < 5; ++k) {
            GameObject* go = GameObject::Create("Row" + std::to_string(k), root->GetTransform());
            go->GetTransform()->SetPosition({0.0f, 100.0f * k, 0.0f});
            FloorUI* row = go->AddComponent<FloorUI>();
            row->coinsReward = 10 * (k + 1);
            row->floorNumberText =
                GameObject::Create("Number", go->GetTransform())->AddComponent<eng::Text>();
            row->lines = {GameObject::Create("Line", go->GetTransform())->AddComponent<eng::Image>()};
            row->coinsRewardObject = GameObject::Create("Coins", go->GetTransform());
            row->coinsRewardObject->AddComponent<eng::Image>();
            row->coinsRewardText =
                GameObject::Create("CoinsText", go->GetTransform())->AddComponent<eng::Text>();
            row->giftIcon = GameObject::Create("Gift", go->GetTransform());
            GameObject* back = GameObject::Create("GiftBack", go->GetTransform());
            back->AddComponent<eng::Canvas>();
            row->giftBack = back->GetTransform();
            row->giftCompletedIcon =
                GameObject::Create("GiftDone", go->GetTransform())->AddComponent<eng::Image>();
            panel->floors.push_back(row);
        }
        panel->elevator = GameObject::Create("Elevator", root->GetTransform())->GetTransform();
        panel->rope = GameObject::Create("Rope", root->GetTransform())->AddComponent<eng::Image>();
        panel->tapToPlayObj = GameObject::Create("TapToPlay");
        panel->tapToPlayObj->SetActive(false);
        panel->moneyRewardPoint = GameObject::Create("Coins")->GetTransform();
    }

    FloorUI& Row(int k) { return *panel->floors[k]; }
    float ElevatorY() { return panel->elevator->GetPosition().y; }
    bool Shown(const eng::Ref<GameObject>& obj) { return obj->ActiveSelf(); }

    uitest::UiRig rig;
    ElevatorProgress* panel = nullptr;
};

// Set-up and ride for floors across blocks: the rows shown, the first block's first row without a coin
// reward, the block's gift on its last row (none for block 2), where the elevator starts and stops, the
// rope within 0..1, and which reward pays.
TEST_F(ElevatorPanel, SetUpAndRideOverFloorsOfThreeBlocks) {
    struct Case {
        int floor;
        int firstRow;    // floor number on row 0
        int from, to;    // elevator rows
        float ropeStart; // fill with the elevator on `from`
        float ropeEnd;
        int coins;        // paid on arrival
        const char* gift; // trial started on arrival ("" none)
        bool giftRow;     // the last row holds a gift
    } cases[] = {
        {1, 1, 0, 1, 1.0f, 0.75f, 20, "", true},   {4, 1, 3, 4, 0.25f, 0.0f, 0, "Gift_Robot", true},
        {5, 6, 0, 0, 1.0f, 1.0f, 10, "", true},    {9, 6, 3, 4, 0.25f, 0.0f, 0, "Gift_Dragon", true},
        {10, 11, 0, 0, 1.0f, 1.0f, 10, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("floor " + std::to_string(c.floor));
        rig.Resolve<SkinsService>().ClearTempSkin();
        eng::PlayerPrefs::SetInt(ElevatorProgress::ShowedKey, 0);
        const int coins = rig.Coins();
        panel->GetGameObject()->SetActive(true);
        panel->SetUp(c.floor);

        EXPECT_EQ(Row(0).floorNumberText->GetText(), "Floor <size=35>" + std::to_string(c.firstRow));
        EXPECT_EQ(Row(4).floorNumberText->GetText(), "Floor <size=35>" + std::to_string(c.firstRow + 4));
        EXPECT_EQ(Row(0).RewardViewDisabled(), c.floor < 5);
        EXPECT_EQ(Shown(Row(0).coinsRewardObject), c.floor >= 5);
        EXPECT_EQ(Row(4).HasGiftSkin(), c.giftRow);
        EXPECT_EQ(Shown(Row(4).giftIcon), c.giftRow);
        EXPECT_EQ(eng::PlayerPrefs::GetInt(ElevatorProgress::ShowedKey), c.giftRow ? 1 : 0)
            << "set at set-up";
        EXPECT_FLOAT_EQ(ElevatorY(), 100.0f * c.from);
        EXPECT_FLOAT_EQ(panel->rope->GetFillAmount(), c.ropeStart);
        for (int k = 0; k < c.to; ++k)
            EXPECT_EQ(Row(k).CurrentState(), State::Completed) << k;

        rig.world.StepSeconds(3.0f);
        EXPECT_FLOAT_EQ(ElevatorY(), 100.0f * c.to);
        EXPECT_FLOAT_EQ(panel->rope->GetFillAmount(), c.ropeEnd);
        EXPECT_EQ(Row(c.to).CurrentState(), State::Selected);
        EXPECT_EQ(rig.Coins() - coins, c.coins);
        EXPECT_EQ(rig.Skins().PlayerTempGiftSkin.value_or(""), c.gift);
        EXPECT_EQ(eng::PlayerPrefs::GetInt(ElevatorProgress::ShowedKey), 1);
        EXPECT_EQ(rig.world.FindObjectsOfType<FloorUI>(true).size(), 5u) << "coin copies are gone";
    }
}

// Row states colour the row and show the reward that fits: coins on a plain row (grey once done), the
// gift picture on a gift row, nothing on a row whose reward view is off.
TEST_F(ElevatorPanel, RowStatesOverGiftNoGiftAndDisabledView) {
    FloorUI& row = Row(2);
    row.completedColor = eng::Color{0, 1, 0, 1};
    row.currenColor = eng::Color{0, 0, 1, 1};
    row.defaultColor = eng::Color{1, 0, 0, 1};
    struct Case {
        const char* name;
        const char* gift;
        bool disabled;
        State state;
        bool coins, giftIcon;
        eng::Color colour;
    } cases[] = {
        {"plain default", "", false, State::Default, true, false, row.defaultColor},
        {"plain selected", "", false, State::Selected, true, false, row.currenColor},
        {"plain completed", "", false, State::Completed, true, false, row.completedColor},
        {"gift default", "Gift_Robot", false, State::Default, false, true, row.defaultColor},
        {"gift selected", "Gift_Robot", false, State::Selected, false, true, row.currenColor},
        {"disabled default", "", true, State::Default, false, false, row.defaultColor},
        {"disabled completed", "", true, State::Completed, false, false, row.completedColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        row.Init(State::Default, 3, c.gift);
        if (c.disabled) row.DisableRewardView();
        row.SetState(c.state);
        EXPECT_EQ(Shown(row.coinsRewardObject), c.coins);
        EXPECT_EQ(row.coinsRewardText->GetGameObject()->ActiveSelf(), c.coins);
        EXPECT_EQ(Shown(row.giftIcon), c.giftIcon);
        EXPECT_EQ(row.floorNumberText->GetColor(), c.colour);
        EXPECT_EQ(row.lines[0]->GetColor(), c.colour);
        if (c.state == State::Completed && c.coins) {
            EXPECT_EQ(row.coinsRewardText->GetColor(), row.grayColor);
        }
    }
    EXPECT_EQ(row.coinsRewardText->GetText(), "+30");
}

// A gift the catalogue lacks leaves the last row a coin row that pays on arrival (with a warning naming
// the id); a gift row without its gift display pays nothing and leaves the preference alone.
TEST_F(ElevatorPanel, CatalogueGapAndGiftRowWithoutIcon) {
    Row(4).Init(State::Default, 5, "Gift_Missing");
    EXPECT_FALSE(Row(4).HasGiftSkin());
    EXPECT_TRUE(Shown(Row(4).coinsRewardObject));
    EXPECT_TRUE(rig.log.Has(
        eng::LogLevel::Warning,
        "FloorUI: the gift skin 'Gift_Missing' is not in the skin catalogue; floor 5 pays coins"));

    Row(4).Init(State::Default, 5, "Gift_Robot");
    eng::DestroyImmediate(Row(4).giftIcon.Get());
    bool done = false;
    const int coins = rig.Coins();
    Row(4).RewardAnim({}, {}, 1.0f, [&] { done = true; });
    rig.world.StepSeconds(2.0f);
    EXPECT_FALSE(done);
    EXPECT_EQ(rig.Coins(), coins);
    EXPECT_FALSE(rig.Skins().HasTempGiftSkin());
}

// The open attempt: with this floor's reward already shown the panel stays shut and the tap-to-play
// control shows at once; otherwise the panel shows and closes by itself 4 s (real time) later. The tap
// to ride on clears the preference.
TEST_F(ElevatorPanel, OpensOncePerFloorAndClosesByItself) {
    eng::PlayerPrefs::SetInt(ElevatorProgress::ShowedKey, 1);
    panel->Open();
    EXPECT_FALSE(panel->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(panel->tapToPlayObj->ActiveSelf());

    rig.Resolve<EventManager>().Send<OnNextFloorBtnClick>();
    EXPECT_EQ(eng::PlayerPrefs::GetInt(ElevatorProgress::ShowedKey), 0);
    panel->tapToPlayObj->SetActive(false);
    rig.CompleteLevels(1); // floor 2: the elevator rides from row 1 to row 2
    eng::Time::SetTimeScale(0.0f);
    panel->Open();
    EXPECT_TRUE(panel->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(ElevatorY(), 100.0f);
    rig.world.StepSeconds(3.9f);
    EXPECT_TRUE(panel->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(panel->tapToPlayObj->ActiveSelf());
    rig.world.StepSeconds(0.2f);
    EXPECT_FALSE(panel->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(panel->tapToPlayObj->ActiveSelf());
    EXPECT_EQ(eng::PlayerPrefs::GetInt(ElevatorProgress::ShowedKey), 1);
    eng::Time::SetTimeScale(1.0f);
}

TEST_F(ElevatorPanel, FewerThanTwoRowsIsNamedAndThePanelOnlyCloses) {
    panel->floors.resize(1);
    ASSERT_FALSE(panel->CheckData().empty());
    EXPECT_EQ(panel->CheckData()[0].field, "floors");
    panel->Open();
    EXPECT_FALSE(panel->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(panel->tapToPlayObj->ActiveSelf());
}

} // namespace
