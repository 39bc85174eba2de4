#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/SdkStandIns.h"
#include "engine/tween/Tweens.h"
#include "game/framework/GameSignals.h"
#include "game/framework/SceneLoader.h"
#include "game/integrations/AdManager.h"
#include "game/integrations/AppsFlyerWrapper.h"
#include "game/level/LevelTestRig.h"

using namespace leveltest;
using Strings = std::vector<std::string>;

namespace {

// A container of three-room levels (two commons and a final), then the elevator, 10 m each.
void Fill(LevelRig& rig) {
    for (const char* id : {"c1", "c2", "c3", "c4"})
        rig.CommonRoom(id);
    rig.FinalRoom("f1");
    rig.FinalRoom("f2");
    rig.Presets({{{"c1", "c2"}, "f1"}, {{"c3", "c4"}, "f2"}});
}

// Rewarded-video offers sent so far.
size_t VideosAsked() {
    size_t n = 0;
    for (const auto& c : eng::SdkEventLog::Calls())
        n += c.call == "ReportEvent" && c.args["message"] == "video_ads_available";
    return n;
}

class FloorChange : public testing::Test {
protected:
    void SetUp() override { Fill(rig); }
    void Trace() {
        rig.gc->OnStartStage.Subscribe([this](int n) { trace.push_back("stage:" + std::to_string(n)); });
        rig.gc->OnRoomStart.Subscribe([this](int n) { trace.push_back("start:" + std::to_string(n)); });
        rig.gc->OnRoomFinish.Subscribe([this](int n) { trace.push_back("finish:" + std::to_string(n)); });
        rig.gc->OnNextFloor.Subscribe([this] { trace.push_back("next floor"); });
    }
    // Plays the first level up to the elevator.
    void ToTheElevator() {
        rig.Start();
        for (int i = 0; i < 3; ++i)
            rig.SolveRoom();
        ASSERT_EQ(rig.Room()->type, StageType::Loading);
        Trace();
        eng::SdkEventLog::Clear();
    }
    int Completed() { return rig.meta.CurStageNum(); }

    LevelRig rig;
    Strings trace;
};

// Finish builds the next level in place: the old rooms go at once, the elevator moves to the origin and
// goes 4 s later, the new rooms follow it from its length, room 0 starts once, the elevator's win is
// reported, the level counted and the player walks on. A second Finish (a double tap) is refused.
TEST_F(FloorChange, FinishBuildsTheNextLevelBehindTheElevator) {
    ToTheElevator();
    eng::Ref<Stage> elevator = rig.Room();
    std::vector<eng::Ref<Stage>> old(rig.gc->CurrLevel().begin(), rig.gc->CurrLevel().end() - 1);
    std::vector<MoveNextRoomEvent> moves;
    rig.events.Subscribe<MoveNextRoomEvent>(
        EventManager::ActionOf<MoveNextRoomEvent>([&](const MoveNextRoomEvent& e) { moves.push_back(e); }));
    const int levelNum = rig.Stages().CurLevelNum;
    rig.world.StepSeconds(1.2f);

    rig.gc->Finish(0.5f);
    rig.gc->Finish(0.5f);
    rig.gc->ReturnToMeta(0.0f);
    rig.world.StepFrames(1);

    for (const auto& room : old)
        EXPECT_FALSE(room);
    ASSERT_TRUE(elevator);
    EXPECT_EQ(elevator->GetTransform()->GetPosition(), eng::Vec3::zero);
    EXPECT_EQ(rig.RoomNames(),
              (Strings{"Room_c3(Clone)", "Room_c4(Clone)", "Room_f2(Clone)", "Room_Elevator(Clone)"}));
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(rig.gc->CurrLevel()[i]->GetTransform()->GetPosition().z, 10.0f * float(i + 1)) << i;
    EXPECT_EQ(rig.gc->CurrStageIndex(), 0);
    EXPECT_TRUE(rig.Room()->GetGameObject()->ActiveSelf());
    EXPECT_EQ(trace, (Strings{"stage:1", "start:0"}));
    EXPECT_EQ(TakeLevelEvents(), (Strings{"finish:elevatorloading:win:2", "start:name_c3"}));
    EXPECT_EQ(rig.Stages().CurLevelNum, levelNum + 1);
    EXPECT_EQ(Completed(), 1);
    EXPECT_EQ(rig.Stages().completedRoomNum, -1);
    EXPECT_EQ(rig.Stages().CurrStage[StageType::Common], (Strings{"c3", "c4"}));
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].CurrentRoomName, "Room_Elevator(Clone)");
    EXPECT_EQ(moves[0].MovedPlayer.Get(), rig.player->GetTransform());
    EXPECT_EQ(moves[0].FinishTransform.Get(), rig.Room()->GetPlayerPoint());
    const auto steps = rig.world.Audio().Calls("PlaySoundAt");
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back().variation, "footstepsFast");
    EXPECT_FLOAT_EQ(steps.back().delay, 0.5f);

    rig.world.StepSeconds(3.8f);
    EXPECT_TRUE(elevator);
    EXPECT_FLOAT_EQ(rig.player->GetTransform()->GetPosition().z, 10.0f);
    rig.world.StepSeconds(0.3f);
    EXPECT_FALSE(elevator);
    EXPECT_EQ(trace, (Strings{"stage:1", "start:0"}));
}

// ReturnToMeta counts the level, reports the elevator's win and loads the hub through the scene loader
// after its delay; the saved level keeps the elevator id but no room in progress (the level scene
// started after the hub would report a "game_closed" elevator); a second request is refused.
TEST_F(FloorChange, ReturnToMetaKeepsTheElevatorIdAndLoadsTheHubAfterTheDelay) {
    rig.world.Assets().AddFileText("scenes/MetaGame.json", R"({"objects": []})");
    eng::GameObject::Create("SceneLoader")->AddComponent<SceneLoader>();
    ToTheElevator();
    const int levelNum = rig.Stages().CurLevelNum;
    rig.world.StepSeconds(1.2f);

    rig.gc->ReturnToMeta(1.0f);
    rig.gc->ReturnToMeta(1.0f);
    rig.gc->Finish(0.0f);
    EXPECT_EQ(TakeLevelEvents(), (Strings{"finish:elevatorloading:win:2"}));
    EXPECT_EQ(rig.Stages().CurLevelNum, levelNum + 1);
    EXPECT_EQ(Completed(), 1);
    EXPECT_EQ(rig.Stages().CurrStage[StageType::Loading], (Strings{"Elevator"}));
    EXPECT_EQ(rig.Stages().LastLevel, "");
    rig.world.StepSeconds(0.9f);
    EXPECT_FALSE(SceneLoader::instance()->IsLoadPending());
    rig.world.StepSeconds(0.2f);
    EXPECT_TRUE(SceneLoader::instance()->IsLoadPending());
    rig.world.StepSeconds(2.0f);
    EXPECT_EQ(eng::SceneManager::Of(rig.world).ActiveSceneName(), "MetaGame");
}

// Restart reports the loss (with the room's name; "ElevatorLoading" and the next level number when its
// kind has no saved id) and reloads the level scene, which resumes in the lost room.
TEST(LosingAndSkipping, RestartReportsTheLossAndTheReloadResumesTheRoom) {
    struct Case {
        const char* name;
        int solved;       // rooms solved before
        bool dropIds;     // the room's kind has no saved id
        const char* lost; // the loss reported
        int levelStep;    // CurLevelNum change
        const char* resumed;
    } cases[] = {
        {"common", 1, false, "finish:name_c2:lose:1", 0, "Room_c2(Clone)"},
        {"final", 2, false, "finish:name_f1:lose:1", 0, "Room_f1(Clone)"},
        {"kind without ids", 1, true, "finish:elevatorloading:lose:1", 1, "Room_f1(Clone)"},
        {"elevator", 3, false, "finish:elevator:lose:1", 0, "Room_Elevator(Clone)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelRig r;
        Fill(r);
        r.Start();
        for (int i = 0; i < c.solved; ++i)
            r.SolveRoom();
        if (c.dropIds) r.Stages().CurrStage[StageType::Common].clear();
        const int levelNum = r.Stages().CurLevelNum;
        r.world.StepSeconds(0.7f);
        eng::SdkEventLog::Clear();

        r.gc->LoseStage();
        EXPECT_TRUE(r.looseWindow->ActiveSelf());
        eng::Time::SetTimeScale(0.5f);
        r.gc->Restart();
        r.gc->Restart(); // a second tap
        EXPECT_EQ(r.Stages().LastLevel, "");
        EXPECT_EQ(LevelEvents(), (Strings{c.lost}));
        EXPECT_EQ(r.Stages().CurLevelNum, levelNum + c.levelStep);
        ASSERT_TRUE(r.Reloaded()) << "the level scene was not reloaded";
        EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
        ASSERT_NE(r.Room(), nullptr);
        EXPECT_EQ(r.Room()->GetGameObject()->GetName(), c.resumed);
        EXPECT_FALSE(r.looseWindow->ActiveSelf());
        // Not reported closed: the loss was.
        for (const std::string& e : LevelEvents())
            EXPECT_EQ(e.find("game_closed"), std::string::npos) << e;
    }
}

// The rewarded skip: the game stands still while the video runs; a reward skips the room (or, for a
// kind without ids, restarts it as a loss) and reloads the scene; without a video, or without an ad
// manager, the time scale comes back and the room goes on; the elevator offers none.
TEST(LosingAndSkipping, SkipForAVideoSkipsTheRoomOnlyWhenRewarded) {
    struct Case {
        const char* name;
        int solved;
        bool dropIds;
        const char* sdk; // nullptr: no ad manager
        Strings events;
        const char* resumed; // after the reload; nullptr: no reload
        Strings raised;
    } cases[] = {
        {"common, video",
         1,
         false,
         R"({"mediation": {"loads": [{"delay": 0}], "shows": [{"interval": 0.5}]}})",
         {"finish:name_c2:skip:1"},
         "Room_f1(Clone)",
         {"finish:1"}},
        {"final, video",
         2,
         false,
         R"({"mediation": {"loads": [{"delay": 0}], "shows": [{"interval": 0.5}]}})",
         {"finish:name_f1:skip:1"},
         "Room_Elevator(Clone)",
         {"finish:2"}},
        {"kind without ids, video",
         1,
         true,
         R"({"mediation": {"loads": [{"delay": 0}], "shows": [{"interval": 0.5}]}})",
         {"finish:elevatorloading:lose:1"},
         "Room_f1(Clone)",
         {}},
        {"common, no video", 1, false, R"({"mediation": {"loads": [{"delay": 100}]}})", {}, nullptr, {}},
        {"common, no ad manager", 1, false, nullptr, {}, nullptr, {}},
        {"elevator",
         3,
         false,
         R"({"mediation": {"loads": [{"delay": 0}], "shows": [{"interval": 0.5}]}})",
         {},
         nullptr,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelRig r;
        AppsFlyerWrapper::ResetForNewRun();
        Fill(r);
        if (c.sdk) {
            std::string error;
            ASSERT_TRUE(eng::SdkStandIns::Of(r.world).Configure(c.sdk, error)) << error;
            ASSERT_TRUE(r.world
                            .BuildScene(R"({"objects": [
              {"id": 1, "name": "AdManager", "components": [{"id": 2, "type": "AdManager", "fields": {"appsFlyerWrapper": {"ref": 4}}}]},
              {"id": 3, "name": "AppsFlyerWrapper", "parent": 1, "active": false, "components": [{"id": 4, "type": "AppsFlyerWrapper"}]}]})")
                            .errors.empty());
        }
        r.Start();
        for (int i = 0; i < c.solved; ++i)
            r.SolveRoom();
        if (c.dropIds) r.Stages().CurrStage[StageType::Common].clear();
        const bool elevator = r.Room()->type == StageType::Loading;
        r.world.StepSeconds(0.7f);
        eng::SdkEventLog::Clear();
        Strings raised;
        r.gc->OnRoomFinish.Subscribe([&](int n) { raised.push_back("finish:" + std::to_string(n)); });

        r.gc->SkipStage();
        const bool video = c.resumed && !c.dropIds;
        if (c.resumed || c.dropIds) {
            EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.0f);
        }
        r.world.StepSeconds(0.1f);
        EXPECT_EQ(VideosAsked(), elevator || !c.sdk ? 0u : 1u);
        if (!c.resumed) {
            r.world.StepSeconds(1.0f);
            EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
            EXPECT_TRUE(LevelEvents().empty());
            EXPECT_TRUE(r.gc) << "no reload";
            continue;
        }
        for (int i = 0; i < 120 && LevelEvents().empty(); ++i)
            r.world.StepFrames(1);
        EXPECT_EQ(LevelEvents(), c.events);
        EXPECT_EQ(raised, c.raised);
        ASSERT_TRUE(r.Reloaded()) << "the level scene was not reloaded";
        EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
        ASSERT_NE(r.Room(), nullptr);
        EXPECT_EQ(r.Room()->GetGameObject()->GetName(), c.resumed);
        if (video) {
            EXPECT_EQ(r.Stages().completedRoomNum, c.solved);
        }
        // Reported once: not closed as well.
        for (const std::string& e : LevelEvents())
            EXPECT_EQ(e.find("game_closed"), std::string::npos) << e;
    }
}

// The elevator's next-floor action asks the popup manager at once and signals the floor exactly 3 s of
// game time later, not while the game stands still; the floor signal lets the manager end its sequence.
TEST_F(FloorChange, NextFloorComesThreeGameSecondsAfterTheElevatorsAction) {
    ToTheElevator();
    Strings sent;
    rig.events.Subscribe<OnActivateTapToPlay>(EventManager::Action([&] { sent.push_back("tap to play"); }));
    rig.popup->Open();

    eng::Time::SetTimeScale(0.0f);
    rig.Room()->OnNextFloor(7.0f);
    rig.world.StepSeconds(5.0f);
    EXPECT_TRUE(trace.empty());
    eng::Time::SetTimeScale(1.0f);
    rig.world.StepSeconds(2.95f);
    EXPECT_TRUE(trace.empty());
    rig.world.StepSeconds(0.1f);
    EXPECT_EQ(trace, Strings{"next floor"});
    EXPECT_EQ(sent, Strings{"tap to play"});
    EXPECT_FALSE(rig.popup->mainObj->ActiveSelf());
}

// The debug loading: a final stage becomes the level with the elevator after it (rooms 3 and on); a
// common one is filled with drawn rooms; a stage without its template changes nothing.
TEST_F(FloorChange, CheatLevelIsTheChosenStageWithTheElevatorOrDrawnRooms) {
    rig.container.StageConfig.CountCommonStageInLevel = 2;
    rig.Start();
    Trace();
    rig.gc->LoadCheatLevel(rig.container.StageConfig.FinalStageInfos[1].Get());
    rig.world.StepFrames(1);
    EXPECT_EQ(rig.RoomNames(), (Strings{"Room_f2(Clone)", "Room_Elevator(Clone)"}));
    EXPECT_EQ(trace, (Strings{"start:2", "start:3"}));
    EXPECT_EQ(rig.Stages().completedRoomNum, 2);
    EXPECT_EQ(rig.Stages().CurrStage[StageType::Final], Strings{"f2"});
    EXPECT_EQ(rig.Stages().CurrStage[StageType::Loading], Strings{"Elevator"});
    EXPECT_TRUE(rig.Room()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(rig.gc->CurrLevel()[1]->GetGameObject()->ActiveSelf());

    trace.clear();
    rig.gc->LoadCheatLevel(rig.container.StageConfig.CommonStageInfos[2].Get());
    ASSERT_EQ(rig.gc->CurrLevel().size(), 4u); // two commons, a final, the elevator
    EXPECT_EQ(rig.RoomNames()[0], "Room_c3(Clone)");
    EXPECT_EQ(rig.Stages().CurrStage[StageType::Common].size(), 2u);
    EXPECT_EQ(rig.Stages().CurrStage[StageType::Final].size(), 1u);
    EXPECT_EQ(trace, (Strings{"stage:0", "start:0"}));
    EXPECT_TRUE(rig.world.log.Has(eng::LogLevel::Info, "Start random level"));

    StageInfo empty;
    empty.IdLevel = "Broken";
    rig.gc->LoadCheatLevel(&empty);
    EXPECT_EQ(rig.gc->CurrLevel().size(), 4u);
    EXPECT_TRUE(rig.world.log.Has(eng::LogLevel::Error,
                                  "GameController: LoadCheatLevel needs a stage with its template; set the "
                                  "stage of 'Broken'"));
}

// A lost room: the stage's delayed restart kills the running tweens without completing them and shows
// the losing window.
TEST_F(FloorChange, LostRoomShowsTheLosingWindowAfterTheDelay) {
    rig.Start();
    int completed = 0;
    float value = 0.0f;
    eng::Tweens::Float(0.0f, 1.0f, 5.0f, [&](float v) { value = v; }).OnComplete([&] { ++completed; });
    rig.Room()->Restart(0.5f);
    rig.world.StepSeconds(0.4f);
    EXPECT_FALSE(rig.looseWindow->ActiveSelf());
    rig.world.StepSeconds(0.2f);
    EXPECT_TRUE(rig.looseWindow->ActiveSelf());
    const float killedAt = value;
    rig.world.StepSeconds(5.0f);
    EXPECT_EQ(completed, 0);
    EXPECT_FLOAT_EQ(value, killedAt);
    EXPECT_LT(value, 1.0f);
}

TEST(LosingAndSkipping, SceneWithoutALosingWindowNamesItAndRestartsALostRoom) {
    LevelRig bare;
    Fill(bare);
    bare.BuildScene();
    bare.gc->looseRewardWindow = nullptr;
    bare.world.StepFrames(2);
    int named = 0;
    for (const auto& e : bare.world.log.Entries())
        named += e.level == eng::LogLevel::Error &&
                 e.text.find("GameController.looseRewardWindow") != std::string::npos;
    EXPECT_EQ(named, 1);
    ASSERT_NE(bare.Room(), nullptr);
    bare.gc->LoseStage();
    ASSERT_TRUE(bare.Reloaded()) << "the level scene was not reloaded";
    EXPECT_EQ(bare.Room()->GetGameObject()->GetName(), "Room_c1(Clone)");
}

} // namespace
