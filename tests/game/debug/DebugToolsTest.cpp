// The debug level tools: the stage picker and its search, the random-level and
// boss toggles, coins, skins and the mediation debugger.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/SdkEventLog.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiModule.h"
#include "game/debug/BossSelectCheatBtn.h"
#include "game/debug/CheatButtonStage.h"
#include "game/debug/CheatLoadingStage.h"
#include "game/debug/CheatSearchLvl.h"
#include "game/debug/MoneyCheatBtn.h"
#include "game/debug/RandomLevelCheatBtn.h"
#include "game/debug/ShowMediationDebugBtn.h"
#include "game/debug/UnlockAllSkinsBtnHelper.h"
#include "game/level/GameSettings.h"
#include "game/level/LevelTestRig.h"
#include "game/mechanics/boss/Monster.h"
#include "game/mechanics/boss/MonsterController.h"
#include "game/meta/MoneyService.h"
#include "game/meta/ProductConfig.h"
#include "game/meta/SkinsConfig.h"
#include "game/meta/SkinsService.h"
#include "support/DebugPanelScene.h"

namespace {

using namespace game;
using eng::GameObject;
using leveltest::Inject;
using Strings = std::vector<std::string>;

// A stage button: a Button with the picker's button component and a label child.
CheatButtonStage* MakeStageButton(const std::string& name, eng::Transform* parent) {
    // Sets the button and text fields by hand, as scene data otherwise would.
    GameObject* go = GameObject::Create(name, parent);
    auto* stageButton = go->AddComponent<CheatButtonStage>();
    stageButton->button = go->AddComponent<eng::Button>();
    stageButton->text = GameObject::Create("Label", go->GetTransform())->AddComponent<eng::Text>();
    return stageButton;
}

// A toggle with one of the debug helpers on it.
template <class T>
T* MakeToggle(const std::string& name, eng::ToggleGroup* group = nullptr) {
    // The toggle and its group are set up first, so they are already on the object when the helper
    // is added. Callers get the helper and reach the toggle through GetComponent.
    GameObject* go = GameObject::Create(name);
    auto* toggle = go->AddComponent<eng::Toggle>();
    toggle->SetGroup(group);
    return go->AddComponent<T>();
}

class DebugTools : public ::testing::Test {
protected:
    // The destructor's body runs before rig is destroyed. Resetting the store here keeps the
    // cheats one test saved out of the next.
    ~DebugTools() override { eng::PlayerPrefs::Store().ResetToMemory(); }

    leveltest::LevelRig rig;
};

TEST_F(DebugTools, PickerMakesAButtonPerStageCommonsFirstAndAClickLoadsIt) {
    // With twelve stages, buttons sorted by name would put c10 before c2, so the check below also
    // proves that the configured order is kept.
    for (int i = 1; i <= 12; ++i)
        rig.CommonRoom("c" + std::to_string(i));
    for (int i = 1; i <= 3; ++i)
        rig.FinalRoom("f" + std::to_string(i));
    // A level takes only two common stages, yet the picker has to offer all twelve.
    rig.container.StageConfig.CountCommonStageInLevel = 2;
    GameSettings settings;
    // Assigned once the rooms and the count are in place, so the picker's settings hold the full
    // configuration.
    settings.stageConfig = rig.container.StageConfig;
    rig.Start();

    GameObject* panel = GameObject::Create("DebugPanel");
    // Stays inactive while the picker is added and given its fields, so that it does not awake
    // half set up.
    panel->SetActive(false);
    GameObject* grid = GameObject::Create("Grid", panel->GetTransform());
    CheatButtonStage* templ = MakeStageButton("StageButton", grid->GetTransform());
    auto* picker = panel->AddComponent<CheatLoadingStage>();
    picker->gameSettings = &settings;
    picker->gameController = rig.gc;
    picker->btnStage = {templ};
    Inject(picker, &rig.saves);
    panel->SetActive(true); // awakes with its designer data set, as from a scene
    rig.world.StepFrames(1);

    Strings labels;
    for (const auto& b : picker->Buttons()) {
        labels.push_back(b->Label());
        EXPECT_EQ(b->GetGameObject()->GetName(), b->Label()); // what a script taps
        EXPECT_EQ(b->GetTransform()->GetParent(), grid->GetTransform());
    }
    EXPECT_EQ(labels, (Strings{"c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9", "c10", "c11", "c12",
                               "f1", "f2", "f3"}));
    // The template itself becomes the first button. Fifteen stages therefore need fourteen new
    // ones, and the grid ends up with exactly fifteen children.
    EXPECT_EQ(picker->Buttons().front().Get(), templ);
    EXPECT_EQ(grid->GetTransform()->GetChildCount(), 15u);

    // Index 13 lies past the twelve commons at 0 to 11, so it is the second final stage, f2. Index
    // 4 is the fifth common stage, c5, and pressing it puts that room in front in place of f2.
    picker->Buttons()[13]->button->Press();
    EXPECT_EQ(rig.RoomNames(), (Strings{"Room_f2(Clone)", "Room_Elevator(Clone)"}));
    picker->Buttons()[4]->button->Press();
    EXPECT_EQ(rig.RoomNames().front(), "Room_c5(Clone)");
}

TEST_F(DebugTools, PickerWithoutItsTemplateButtonIsNamedAndStaysEmpty) {
    GameSettings settings;
    GameObject* panel = GameObject::Create("DebugPanel");
    auto* picker = panel->AddComponent<CheatLoadingStage>();
    picker->gameSettings = &settings;
    picker->gameController = nullptr;
    const auto issues = picker->CheckData();
    Strings fields;
    for (const auto& issue : issues)
        fields.push_back(issue.field);
    // The controller is null and the template list was left empty. CheckData reports exactly these
    // two, in this order, and says nothing of the settings, which are set.
    EXPECT_EQ(fields, (Strings{"gameController", "btnStage"}));
    // Lets the picker go through its start with those fields missing; it has to get through the
    // frame without making a button.
    rig.world.StepFrames(1);
    EXPECT_TRUE(picker->Buttons().empty());
}

TEST_F(DebugTools, SearchNarrowsAndOnlyAnEmptySearchBringsButtonsBack) {
    GameObject* panel = GameObject::Create("DebugPanel");
    auto* picker = panel->AddComponent<CheatLoadingStage>();
    Strings names{"Ab_1", "ABC_2", "Room_3", ""};
    for (const std::string& label : names) {
        CheatButtonStage* b = MakeStageButton("Button" + label, panel->GetTransform());
        b->text->SetText(label);
        // The picker has no settings to build buttons from here, so the test fills its list by
        // hand. The search works on that same list.
        picker->btnStage.emplace_back(b);
    }
    picker->btnStage.back()->GetGameObject()->SetActive(false); // never touched, so it stays hidden
    auto* search = panel->AddComponent<CheatSearchLvl>();
    search->_cheat = picker;

    struct Step {
        const char* text;
        std::vector<bool> shown;
    };
    // The steps build on each other. "ab" matches Ab_1 and ABC_2 whatever their case, and "aBc"
    // leaves only ABC_2. Going back to "ab" does not return Ab_1, because a non-empty search only
    // hides. The empty text then shows all that searches have hidden, but not the button with no
    // label, which was hidden beforehand.
    const Step steps[] = {
        {"ab", {true, true, false, false}},
        {"aBc", {false, true, false, false}},
        {"ab", {false, true, false, false}},
        {"", {true, true, true, false}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        search->FindLvl(s.text);
        std::vector<bool> shown;
        for (const auto& b : picker->Buttons())
            shown.push_back(b->GetGameObject()->ActiveSelf());
        EXPECT_EQ(shown, s.shown);
    }
}

TEST_F(DebugTools, RandomLevelToggleShowsAndStoresTheCheatWhichStopsTheCount) {
    rig.CommonRoom("c1");
    rig.FinalRoom("f1");
    rig.container.StageConfig.CountCommonStageInLevel = 1;
    rig.Start();
    // Stored before the helper exists, so the toggle can only come up switched on by reading the
    // saved value.
    eng::PlayerPrefs::SetInt("RandomLevelCheat", 1);
    auto* button = MakeToggle<RandomLevelCheatBtn>("RandomLevel");
    auto* toggle = button->GetComponent<eng::Toggle>();
    rig.world.StepFrames(1);
    EXPECT_TRUE(toggle->IsOn());

    toggle->SetIsOn(false);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("RandomLevelCheat", -1), 0);
    toggle->SetIsOn(true);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("RandomLevelCheat", -1), 1);
    const int before = rig.meta.CurStageNum();
    // The toggle was left on, so the cheat is in force and completing the level must not advance
    // the stage number.
    rig.meta.SetLevelCompleted();
    EXPECT_EQ(rig.meta.CurStageNum(), before);
}

TEST_F(DebugTools, BossTogglesStoreTheirChoiceAndTheLastOneOffStoresMinusOne) {
    GameObject* groupObj = GameObject::Create("Bosses");
    auto* group = groupObj->AddComponent<eng::ToggleGroup>();
    // Lets all toggles of the group be off at once, which the step that expects -1 depends on.
    group->allowSwitchOff = true;
    std::vector<eng::Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        auto* choice = MakeToggle<BossSelectCheatBtn>("Boss" + std::to_string(i), group);
        // Set before the frame is stepped, so each helper has its number by the time it starts.
        choice->monsterNum = i;
        toggles.push_back(choice->GetComponent<eng::Toggle>());
    }
    rig.world.StepFrames(1);
    // No toggle stores -99, so a missing key cannot pass for the -1 that means no choice.
    auto stored = [] { return eng::PlayerPrefs::GetInt("RandomBossCheat", -99); };

    toggles[2]->SetIsOn(true);
    EXPECT_EQ(stored(), 2);
    // Two toggles change here: 2 goes off and 1 goes on. The stored value has to end as 1, so the
    // -1 for switching off must not overwrite the new choice.
    toggles[1]->SetIsOn(true); // switches the first choice off on the way
    EXPECT_EQ(stored(), 1);
    EXPECT_FALSE(toggles[2]->IsOn());
    toggles[1]->SetIsOn(false);
    EXPECT_EQ(stored(), -1);

    // A boss room then shows the stored variant.
    toggles[1]->SetIsOn(true);
    GameObject* bossObj = GameObject::Create("Boss");
    auto* boss = bossObj->AddComponent<MonsterController>();
    // A single waypoint is enough to give MoveNextPoint a target.
    GameObject::Create("Point", bossObj->GetTransform());
    boss->wayPoints = {bossObj->GetTransform()->GetChild(0)};
    for (int i = 0; i < 3; ++i)
        boss->monsters.emplace_back(GameObject::Create("Variant" + std::to_string(i), bossObj->GetTransform())
                                        ->AddComponent<Monster>());
    boss->MoveNextPoint(0.0f);
    EXPECT_EQ(boss->SelectedIndex(), 1);
    EXPECT_TRUE(boss->monsters[1]->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(boss->monsters[0]->GetGameObject()->ActiveSelf());
}

// The coins a level scene earned and spent stay; only the button's own coins are taken back.
TEST_F(DebugTools, CoinsButtonAddsAndTakesBackOnlyItsOwnCoins) {
    // This test does not call rig.Start, so the saves are initialised here, before the money
    // service that works on them.
    rig.saves.Initialize();
    MoneyService money{&rig.saves};
    money.Initialize();
    money.SetSoftMoney(50);
    GameObject* go = GameObject::Create("Coins");
    go->AddComponent<eng::Button>();
    auto* cheat = go->AddComponent<MoneyCheatBtn>();
    Inject(cheat, &money);
    rig.world.StepFrames(1);

    money.AddSoftMoney(30);
    ASSERT_TRUE(money.TrySpendSoftMoney(10));
    go->GetComponent<eng::Button>()->Press();
    go->GetComponent<eng::Button>()->Press();
    // 50 + 30 - 10 is 70, and two presses at 100 coins each make 270. Destroying the button takes
    // back its 200 and leaves the 70.
    EXPECT_EQ(money.SoftMoney(), 270);
    eng::DestroyImmediate(go);
    EXPECT_EQ(money.SoftMoney(), 70);

    // Spent below what it added: the balance stops at 0.
    GameObject* again = GameObject::Create("Coins");
    again->AddComponent<eng::Button>();
    Inject(again->AddComponent<MoneyCheatBtn>(), &money);
    rig.world.StepFrames(1);
    again->GetComponent<eng::Button>()->Press();
    // 70 + 100 is 170, and spending 150 leaves 20. Taking back the button's full 100 would give
    // -80, so the balance is held at 0.
    ASSERT_TRUE(money.TrySpendSoftMoney(150));
    eng::DestroyImmediate(again);
    EXPECT_EQ(money.SoftMoney(), 0);
}

TEST_F(DebugTools, SkinsButtonOwnsEverySkinAndMediationButtonOpensTheDebugger) {
    SkinsConfig catalogue;
    for (const char* id : {"Default", "Red", "Gold"}) {
        SkinsConfig::HandSkinData row;
        row.IdSkin = id;
        catalogue.HandSkins.SkinDatas.push_back(row);
    }
    catalogue.DefaultSkinId = "Default";
    ProductConfig prices;
    // Both configurations are in place before Start and before the skins service is made on the
    // rig's meta and saves.
    rig.container.SkinsConfig = &catalogue;
    rig.container.ProductConfig = &prices;
    rig.Start();
    SkinsService skins{&rig.meta, &rig.saves};
    skins.Initialize();
    // Gold has to be closed at first, or finding it open after the press would prove nothing.
    ASSERT_FALSE(skins.IsSkinOpen("Gold"));

    GameObject* go = GameObject::Create("AllSkins");
    go->AddComponent<eng::Button>();
    Inject(go->AddComponent<UnlockAllSkinsBtnHelper>(), &skins);
    GameObject* mediation = GameObject::Create("Mediation");
    mediation->AddComponent<eng::Button>();
    mediation->AddComponent<ShowMediationDebugBtn>();
    rig.world.StepFrames(1);

    go->GetComponent<eng::Button>()->Press();
    for (const char* id : {"Default", "Red", "Gold"})
        EXPECT_TRUE(skins.IsSkinOpen(id)) << id;
    // Cleared right before the press, so the single call counted is the button's own and not one
    // logged while the scene started.
    eng::SdkEventLog::Clear();
    mediation->GetComponent<eng::Button>()->Press();
    ASSERT_EQ(eng::SdkEventLog::Calls().size(), 1u);
    EXPECT_EQ(eng::SdkEventLog::Calls()[0].call, "ShowMediationDebugger");
}

// The shipped panel: typing into its search field filters its stage buttons.
TEST(DebugPanel, TypingIntoTheSearchFieldFiltersTheShippedStageButtons) {
    // The build flag and the input are static state shared by the whole run, so the old flag is
    // kept and put back at the end. It is switched on before the scene is built, because the
    // panel's root is off in other builds.
    const bool wasDevelopment = eng::Application::IsDevelopmentBuild();
    eng::Application::SetDevelopmentBuild(true);
    eng::Input::Reset();
    {
        // The inner scope destroys the world before the input is reset and the flag restored.
        eng::test::TestWorld world;
        world.Assets().SetRoot(std::string(TWOHANDS_SOURCE_DIR) + "/assets");
        eng::UiModule::Install(world);
        auto built = world.BuildScene(eng::test::DebugPanelScene(), "scenes/Game.json");
        ASSERT_TRUE(built.Ok());
        eng::Transform* panel = nullptr;
        for (GameObject* root : built.roots)
            if (root->GetName() == "DebugTools") panel = root->GetTransform()->Find("DebugPanel");
        ASSERT_NE(panel, nullptr);
        // The panel is opened by hand, and the frame after it lets the picker fill the grid before
        // anything is typed.
        panel->GetGameObject()->SetActive(true);
        world.StepFrames(1);
        auto* field = panel->Find("Search")->GetGameObject()->GetComponent<eng::InputField>();
        // Activated first, so that the injected text goes to this field.
        field->ActivateInputField();
        // The upper-case text has to find Level_Tutor_1 and its like, so this also covers ignoring
        // case in the shipped panel.
        eng::Input::InjectText("TUTOR");
        world.StepFrames(1);

        Strings shown;
        for (const auto& b :
             panel->Find("StageGrid")->GetGameObject()->GetComponent<CheatLoadingStage>()->Buttons())
            if (b->GetGameObject()->ActiveSelf()) shown.push_back(b->Label());
        EXPECT_EQ(shown, (Strings{"Level_Tutor_1", "Level_Tutor_2", "Level_Tutor_3", "Level_Tutor_4_Boss"}));
    }
    eng::Input::Reset();
    eng::Application::SetDevelopmentBuild(wasDevelopment);
}

// Outside development builds the shipped panel, its button included, is switched off.
TEST(DebugPanel, ReleaseBuildsLeaveTheShippedPanelOut) {
    const bool wasDevelopment = eng::Application::IsDevelopmentBuild();
    for (bool development : {false, true}) {
        // Set before the scene is built. No frame is stepped afterwards, so the panel has to be in
        // its final state when BuildScene returns.
        eng::Application::SetDevelopmentBuild(development);
        eng::test::TestWorld world;
        world.Assets().SetRoot(std::string(TWOHANDS_SOURCE_DIR) + "/assets");
        auto built = world.BuildScene(eng::test::DebugPanelScene(), "scenes/Game.json");
        ASSERT_TRUE(built.Ok());
        // In both builds the root exists exactly once; it is switched off, not removed. The count
        // also keeps the test from passing when no root has this name.
        int panels = 0;
        for (GameObject* root : built.roots)
            if (root->GetName() == "DebugTools") {
                ++panels;
                EXPECT_EQ(root->ActiveSelf(), development);
            }
        EXPECT_EQ(panels, 1);
    }
    eng::Application::SetDevelopmentBuild(wasDevelopment);
}

} // namespace
