// The bonus level: the level controller swapping the level's rooms for the
// bonus stage and back, the stage adapting the rig and the camera, the win
// window with its payment, the rate-us window first when it may show, a lost
// chase, and the chase bar.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BonusRig.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/framework/GameSignals.h"
#include "game/framework/IPopup.h"
#include "game/level/Pickup.h"
#include "game/meta/PopupManagerSaveData.h"
#include "game/ui/WindowKit.h"

namespace {

using namespace bonustest;
using Strings = std::vector<std::string>;

// An entry counts once even when it holds the text twice, because each comparison adds 0 or 1 to
// the sum.
int Count(const eng::test::TestWorld& world, const std::string& text) {
    int n = 0;
    for (const auto& e : world.log.Entries())
        n += e.text.find(text) != std::string::npos;
    return n;
}

// Plays the first room and starts the bonus in the second; the bonus stage has started.
void IntoTheBonus(BonusRig& b) {
    // Solving C1 makes C2 the interrupted room that the win and loss tests expect back. The two
    // frames at the end let the freshly created stage run its own start, which adapts the player
    // and the camera; without them the checks would see values from before the chase.
    b.Start();
    b.rig.SolveRoom();
    b.rig.gc->StartBonusLevel();
    b.rig.world.StepFrames(2);
}

// The start panel is opened and the player set walking first, so that the handler can tell whether
// the controller stopped both before it raised the signal.
TEST(BonusStart, ReplacesTheRoomsAndKeepsTheSavedLevel) {
    BonusRig b;
    b.Start();
    LevelRig& r = b.rig;
    r.SolveRoom();
    // Copied by value, since the comparison at the end has to be made against the ids as they were
    // before the swap.
    const auto saved = r.Stages().CurrStage;
    const int levels = r.Stages().LevelsCount;
    const int levelNum = r.Stages().CurLevelNum;
    r.popup->Open();
    r.player->MoveToNextPoint({0, 0, 50}, 0.0f, nullptr);
    Strings seen;
    // The handler samples the state at the moment of the signal. The four rooms are C1, C2, the
    // final room and the elevator, so the old level is still whole at that point.
    r.gc->OnStartBonusLevel.Subscribe([&] {
        seen.push_back(r.popup->mainObj->ActiveSelf() ? "panel open" : "panel closed");
        seen.push_back(r.player->IsMoving() ? "walking" : "standing");
        seen.push_back(std::to_string(r.gc->CurrLevel().size()) + " rooms");
    });
    // Drops the analytics events gathered so far, so that the later check sees just the one for
    // the bonus stage.
    TakeLevelEvents();

    r.gc->StartBonusLevel();
    EXPECT_EQ(seen, (Strings{"panel closed", "standing", "4 rooms"}))
        << "the signal comes before the rooms go";
    EXPECT_EQ(r.RoomNames(), Strings{"Room_Bonus_1(Clone)"});
    EXPECT_EQ(r.gc->CurrStageIndex(), 0);
    EXPECT_TRUE(r.gc->IsBonusLevel());
    // The rig puts the stage's point at z 2, so this position shows that the player was moved
    // there and the walk to z 50 was dropped.
    EXPECT_EQ(r.player->GetTransform()->GetPosition(), Vector3(0, 0, 2)) << "at the bonus stage's point";
    // The bonus counts as one more level played, but the floor number shown to the player does not
    // advance.
    EXPECT_EQ(r.Stages().LevelsCount, levels + 1);
    EXPECT_EQ(r.Stages().CurLevelNum, levelNum);
    EXPECT_EQ(LevelEvents(), Strings{"start:name_bonus_1"});
    EXPECT_EQ(r.Stages().LastLevel, "Name_Bonus_1");
    EXPECT_EQ(r.Stages().CurrStage, saved) << "the interrupted level's ids stay";
}

// The item is added to the C2 template before the scene is built, so each copy of that room made
// later brings its own item at the position set here.
TEST(BonusStart, APartCarriedThenStaysInItsRoomWhichComesBackFresh) {
    BonusRig b;
    auto* c2 = dynamic_cast<GameObject*>(b.rig.infos[2]->stage.Get());
    ASSERT_EQ(c2->GetName(), "Room_C2");
    GameObject* itemObj = GameObject::Create("Item", c2->GetTransform());
    itemObj->GetTransform()->SetLocalPosition({-1.0f, 1.5f, 2.0f});
    auto* pickup = itemObj->AddComponent<Pickup>();
    pickup->triggerColor = MechColor::blue;
    pickup->priority = -1;
    pickup->type = Pickup::PickupType::Cassette;
    b.Start();
    LevelRig& r = b.rig;
    r.SolveRoom();
    MechTrigger* live = r.Target("Item");
    ASSERT_NE(live, nullptr);
    r.blue->DownHand();
    // The hand needs an unknown number of frames to reach the item, so the loop waits for the
    // connection with a cap of 60 frames. The half second after it lets the pick-up finish, and
    // the assertion stops the test if nothing is carried.
    for (int i = 0; i < 60 && live->ConnectedHand() != r.blue; ++i)
        r.world.StepFrames(1);
    r.world.StepSeconds(0.5f);
    ASSERT_EQ(r.blue->CarriedItem(), live);
    // A Ref turns false once its object is destroyed, which a raw pointer cannot show. From here
    // on the old item is asked about just through it.
    eng::Ref<MechTrigger> carried = live;

    r.gc->StartBonusLevel();
    EXPECT_EQ(r.blue->CarriedItem(), nullptr) << "put down in its room";
    r.world.StepFrames(2);
    EXPECT_FALSE(carried) << "gone with the room";

    // The win window comes 1 s after the win, so 1.1 s is enough before its button can be pressed
    // to bring the interrupted room back.
    b.Live()->Win();
    r.world.StepSeconds(1.1f);
    b.Live()->rewardBtn->Press();
    r.world.StepFrames(2);
    ASSERT_EQ(r.Room()->GetGameObject()->GetName(), "Room_C2(Clone)");
    MechTrigger* fresh = r.Target("Item");
    ASSERT_NE(fresh, nullptr);
    // The carried item had left this spot, so finding one here means the room was created anew
    // from its template.
    EXPECT_EQ(fresh->GetTransform()->GetLocalPosition(), Vector3(-1.0f, 1.5f, 2.0f));
    EXPECT_EQ(r.blue->CarriedItem(), nullptr);
}

// The stage is taken out of the container before the scene is built. The request must then end in
// one log line, with no signal, no analytics event and no change of rooms.
TEST(BonusStart, WithoutABonusStageNothingChanges) {
    BonusRig b;
    b.rig.container.BonusLevelConfig.BonusLevel = nullptr;
    b.Start();
    LevelRig& r = b.rig;
    const Strings rooms = r.RoomNames();
    int raised = 0;
    r.gc->OnStartBonusLevel.Subscribe([&] { ++raised; });
    TakeLevelEvents();
    r.gc->StartBonusLevel();
    r.world.StepFrames(2);
    EXPECT_EQ(Count(r.world, "the level container has no bonus stage"), 1);
    EXPECT_EQ(r.RoomNames(), rooms);
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(LevelEvents().empty());
    EXPECT_EQ(r.gc->BonusStage(), nullptr);
}

TEST(BonusStage, AdaptsTheRigAndTheCameraForTheChase) {
    BonusRig b;
    int started = 0;
    // Subscribed before the bonus starts, because the event is sent while the stage starts up.
    b.rig.events.Subscribe<BonusLevelStart>(EventManager::Action([&] { ++started; }));
    IntoTheBonus(b);
    LevelRig& r = b.rig;
    BonusLevel* live = b.Live();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(started, 1);
    // The rig sets the stage's boss to 1. The default of -1 keeps a missing key apart from a
    // stored index of 0.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("RandomBossBonuslLevel", -1), 1);
    auto* select = live->progressBar->bossSelect.Get();
    EXPECT_TRUE(select->IsSelected());
    EXPECT_EQ(select->SelectedIndex(), 1) << "the selector read the index the stage stored";
    EXPECT_EQ(r.player->handSpeed, 25.0f);
    // The rig gives the stage a player speed of 3, in place of the 5 that the win test expects
    // back afterwards.
    EXPECT_EQ(r.player->moveSpeed, 3.0f);
    EXPECT_EQ(b.camera->minClamp, Vector3(0, -20, 0));
    EXPECT_EQ(b.camera->maxClamp, Vector3(0, 20, 0));
    ASSERT_EQ(b.camera->targets.size(), 1u);
    // The camera follows the enemy trigger, which has been moved under the player, so it travels
    // along with the player during the chase.
    EXPECT_EQ(b.camera->targets[0].Get(), live->playerTriggerEnemy.Get());
    EXPECT_EQ(live->playerTriggerEnemy->GetParent(), r.player->GetTransform());
    EXPECT_EQ(live->progressBar->playr.Get(), r.player->GetTransform());
    live->StartLevel();
    EXPECT_TRUE(r.player->canControlHandAtMoving);
}

// Follows a win from the first call to the restored room. Both the win and the button press are
// made twice, because neither the payment nor the return may happen a second time.
TEST(BonusWin, PaysOnceResetsTheEntryAndRestoresTheInterruptedRoom) {
    BonusRig b;
    IntoTheBonus(b);
    LevelRig& r = b.rig;
    auto popups = r.saves.GetSaveData<PopupManagerSaveData>();
    PopupSaveData& entry = popups->PopupData["BonusLevel"];
    // Both values are set away from what the win should leave, so the reset to 0 and false is
    // visible.
    entry.canShow = true;
    entry.howMuchCompliteLevel = 3;
    BonusLevel* live = b.Live();
    // The trigger hangs under the player during the chase, not under the stage, so destroying the
    // stage's tree alone would leave it behind. The Ref lets the end of the test see that it went
    // too.
    eng::Ref<eng::GameObject> trigger = live->playerTriggerEnemy->GetGameObject();
    r.world.StepSeconds(2.4f);
    TakeLevelEvents();
    const int coins = b.Coins();

    live->Win();
    live->Win();
    EXPECT_EQ(entry.howMuchCompliteLevel, 0);
    EXPECT_FALSE(entry.canShow);
    // The steps of 0.9 s and 0.2 s lie on both sides of the 1 s delay: hidden at 0.9 s, shown at
    // 1.1 s.
    r.world.StepSeconds(0.9f);
    EXPECT_FALSE(live->IsWinWindowShown()) << "the window comes 1 s after the win";
    r.world.StepSeconds(0.2f);
    ASSERT_TRUE(live->IsWinWindowShown());
    EXPECT_EQ(b.Coins(), coins + 500);
    EXPECT_EQ(live->textBtn->GetText(), "Continue");
    // No skin is won here, so the icon's parent, which frames the preview, is hidden together with
    // the caption for a new skin.
    EXPECT_FALSE(live->skinIcon->GetTransform()->GetParent()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(live->textNewSkin->ActiveSelf());
    EXPECT_EQ(r.world.Audio().Calls("PlaySound").back().variation, "win_level");
    // Looked up with Find, since indexing as done above for the bonus entry could create what the
    // check wants to be absent.
    EXPECT_FALSE(popups->PopupData.Find("RateUs")) << "a missing entry is not made";

    live->rewardBtn->Press();
    live->rewardBtn->Press();
    r.world.StepFrames(2);
    EXPECT_EQ(b.Coins(), coins + 500);
    // Won about 3.53 s after the bonus started (2 frames + 2.4 s + 1.1 s), reported in whole seconds.
    EXPECT_EQ(LevelEvents(), (Strings{"finish:name_bonus_1:win:4", "start:name_c2"}));
    // C1 is missing because it was solved before the bonus. The restored level therefore begins
    // with C2, and its count of completed rooms starts at 0 again.
    EXPECT_EQ(r.RoomNames(), (Strings{"Room_C2(Clone)", "Room_F1(Clone)", "Room_Elevator(Clone)"}));
    EXPECT_EQ(r.Stages().completedRoomNum, 0);
    EXPECT_EQ(r.player->handSpeed, 15.0f);
    EXPECT_EQ(r.player->moveSpeed, 5.0f);
    EXPECT_FALSE(r.player->canControlHandAtMoving);
    // These are the clamps BuildScene gave the camera, so the stage must have kept them before
    // setting its own.
    EXPECT_EQ(b.camera->minClamp, Vector3(-1, -2, -3));
    EXPECT_EQ(b.camera->maxClamp, Vector3(1, 2, 3));
    ASSERT_EQ(b.camera->targets.size(), 1u);
    EXPECT_EQ(b.camera->targets[0]->GetGameObject()->GetName(), "LookAt");
    EXPECT_FALSE(trigger) << "the enemy trigger went with the stage";
    EXPECT_FALSE(b.Live());
    EXPECT_FALSE(r.Stages().LastLevel.empty());
    for (const std::string& e : LevelEvents())
        EXPECT_EQ(e.find("game_closed"), std::string::npos) << e;
}

// A rate-us window of the popup manager that records its opening.
class RateUsStub : public eng::Component, public IPopup {
    ENG_TYPE(RateUsStub)
public:
    void Open(bool, std::function<void()> onClose) override {
        // The callback is kept rather than called, so the test decides when the player closes the
        // window.
        ++opened;
        _onClose = std::move(onClose);
    }
    void Close(std::function<void()>) override {
        // The callback is moved into a local before it runs, so nothing it sets off can change the
        // function being executed. The argument is ignored.
        if (auto done = std::move(_onClose)) done();
    }
    int opened = 0;

private:
    std::function<void()> _onClose;
};
ENG_REFLECT(RateUsStub, eng::Component) {}

TEST(BonusWin, TheRateUsWindowComesFirstOnlyWhenItsRuleWouldShowIt) {
    struct Case {
        const char* name;
        bool entry;
        bool canShow;
        int counter;
        bool asked;
    };
    // The window is asked for just when its entry exists, may show and has a counter of 0. The
    // second row has the permission but a counter of 4, so the bonus goes straight on.
    const Case cases[] = {{"may show", true, true, 0, true},
                          {"rated: counting floors", true, true, 4, false},
                          {"may not show", true, false, 0, false},
                          {"not registered", false, false, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BonusRig b;
        IntoTheBonus(b);
        LevelRig& r = b.rig;
        auto* stub = GameObject::Create("RateUs")->AddComponent<RateUsStub>();
        if (c.entry) {
            // Registration comes first and the entry's fields are written after it, so the case's
            // values are the ones in force when the button is pressed.
            r.events.Send(PopupInitialize(stub, "RateUs", c.canShow));
            PopupSaveData* entry = WindowKit::Entry(&r.saves, "RateUs");
            entry->canShow = c.canShow;
            entry->howMuchCompliteLevel = c.counter;
        }
        b.Live()->Win();
        r.world.StepSeconds(1.1f);
        b.Live()->rewardBtn->Press();
        r.world.StepFrames(1);
        EXPECT_EQ(stub->opened, c.asked ? 1 : 0);
        // With the rate-us window open the bonus is still running a frame after the press. In the
        // other cases it has already ended.
        EXPECT_EQ(r.gc->IsBonusLevel(), c.asked) << "the bonus finishes once the window closed";
        if (!c.asked) continue;
        // Closing runs the stored callback, which is what lets the bonus finish and the
        // interrupted room return.
        stub->Close(nullptr);
        r.world.StepFrames(1);
        EXPECT_FALSE(r.gc->IsBonusLevel());
        EXPECT_EQ(r.Room()->GetGameObject()->GetName(), "Room_C2(Clone)");
    }
}

TEST(BonusLoss, TheReloadedSceneResumesTheInterruptedRoom) {
    BonusRig b;
    IntoTheBonus(b);
    LevelRig& r = b.rig;
    const int levelNum = r.Stages().CurLevelNum;
    const int coins = b.Coins();
    TakeLevelEvents();
    r.gc->Restart();
    ASSERT_TRUE(r.Reloaded());
    const Strings events = LevelEvents();
    ASSERT_FALSE(events.empty());
    // Tests for a prefix, because the seconds at the end of the event are of no interest here.
    EXPECT_EQ(events.front().rfind("finish:name_bonus_1:lose:", 0), 0u) << events.front();
    EXPECT_EQ(r.Stages().CurLevelNum, levelNum) << "a lost bonus is no level of the floor";
    EXPECT_EQ(r.Room()->GetGameObject()->GetName(), "Room_C2(Clone)");
    EXPECT_EQ(b.Coins(), coins);
}

TEST(BonusBar, ThePortraitsSlideByTheirPartOfTheWay) {
    struct Case {
        float z;
        float part;
    };
    // The values fit one minus the distance to the finish over the length of the way. At z 5 that
    // is 1 - 15/20 = 0.25, behind the start at -4 it is 1 - 24/20 = -0.2, and past the finish at
    // 24 it falls back to 1 - 4/20 = 0.8.
    for (const Case& c : {Case{0, 0}, Case{5, 0.25f}, Case{20, 1}, Case{-4, -0.2f}, Case{24, 0.8f}}) {
        SCOPED_TRACE(c.z);
        EXPECT_NEAR(ProgressBarBonusl::Part({0, 0, c.z}, {0, 0, 0}, {0, 0, 20}), c.part, 1e-6f);
    }
    // Start and finish coincide here, so a plain division by the length would be by zero; the
    // result must be exactly 0.
    EXPECT_EQ(ProgressBarBonusl::Part({0, 0, 3}, {1, 1, 1}, {1, 1, 1}), 0.0f) << "no way, no part";

    BonusRig b;
    IntoTheBonus(b);
    ProgressBarBonusl* bar = b.Live()->progressBar.Get();
    // Halfway along the 20 units gives a part of 0.5, which is 50 of the player's 100 units and
    // half of the mask. The boss portrait has a range of 200, so -0.25 puts it at -50.
    b.rig.player->GetTransform()->SetPosition({0, 0, 10});
    b.rig.world.StepFrames(1);
    EXPECT_NEAR(bar->playerImage->GetRectTransform()->GetAnchoredPosition().x, 50.0f, 1e-3f);
    EXPECT_NEAR(bar->mask->fillAmount, 0.5f, 1e-5f);
    // The spider (index 1) stands 5 behind the start: -0.25 of the way.
    EXPECT_NEAR(bar->bossImage->GetRectTransform()->GetAnchoredPosition().x, -50.0f, 1e-3f);

    // A bar with nothing set has to report each reference it cannot work without, in this order.
    // The mask is not among them.
    GameObject* bare = GameObject::Create("BareBar");
    const auto issues = bare->AddComponent<ProgressBarBonusl>()->CheckData();
    Strings fields;
    for (const auto& i : issues)
        fields.push_back(i.field);
    EXPECT_EQ(fields, (Strings{"startPoz", "playerEndZPos", "playerImage", "bossImage", "bossSelect"}));
}

} // namespace
