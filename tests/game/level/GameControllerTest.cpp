/*
 * Plays levels through the game controller in a test rig: building, solving, walking on, resuming
 * a saved level and coping with missing references or stages. LevelFlow fills the level container;
 * a test then adjusts the saved state or the scene before the first frames, because the controller
 * builds its level during them. Solving a room opens a panel, and pressing its button reports the
 * win and starts the walk to the next room. Results are read from the controller's signals
 * collected in trace, from the recorded analytics events and from the saved Stages. Tests that
 * trace the first signals must subscribe between BuildScene and the first step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Log.h"
#include "game/framework/GameSignals.h"
#include "game/level/LevelTestRig.h"
#include "game/level/ReversedGameControllerEvents.h"

using namespace leveltest;
using Strings = std::vector<std::string>;

namespace {

// The numbers of the "level_start" / "level_finish" events sent so far, as "start 1 1 0" (level_number,
// level_count, level_random) and "finish 1 1 0 3" (then time), and forgets them.
Strings TakeLevelNumbers() {
    Strings out;
    for (const auto& c : eng::SdkEventLog::Calls()) {
        if (c.call != "ReportEvent") continue;
        const auto& p = c.args["parameters"];
        const std::string message = c.args["message"];
        if (message != "level_start" && message != "level_finish") continue;
        std::string line = message == "level_start" ? "start" : "finish";
        // The order of this list fixes the order of the numbers. A start event carries no time, so
        // its line is one number shorter than that of a finish.
        for (const char* key : {"level_number", "level_count", "level_random", "time"})
            if (p.contains(key)) line += " " + std::to_string(p[key].get<int>());
        out.push_back(line);
    }
    // Clearing drops every recorded SDK call, not only the level events, so the next call returns
    // only what was sent after this one.
    eng::SdkEventLog::Clear();
    return out;
}

// A container of five-room levels: three commons, a final and the elevator.
class LevelFlow : public testing::Test {
protected:
    void SetUp() override {
        for (const char* id : {"c1", "c2", "c3", "c4"})
            rig.CommonRoom(id);
        rig.FinalRoom("f1");
        // The first preset is the level a fresh start builds: c1, c2, c3, f1 and then the
        // elevator, which is not listed here. c4 occurs only in the second preset.
        rig.Presets({{{"c1", "c2", "c3"}, "f1"}, {{"c4", "c1", "c2"}, "f1"}});
    }
    // Records the controller's room events as "stage:N", "start:N", "finish:N".
    void TraceEvents() {
        // The subscriptions belong to the current controller, so a test that rebuilds the scene
        // has to call this again.
        rig.gc->OnStartStage.Subscribe([this](int n) { trace.push_back("stage:" + std::to_string(n)); });
        rig.gc->OnRoomStart.Subscribe([this](int n) { trace.push_back("start:" + std::to_string(n)); });
        rig.gc->OnRoomFinish.Subscribe([this](int n) { trace.push_back("finish:" + std::to_string(n)); });
    }
    // Subscribes after the scene exists but before its first frames; any later and "stage:0" and
    // "start:0" would already have been raised.
    void StartTraced() {
        rig.BuildScene();
        TraceEvents();
        rig.world.StepFrames(2);
    }

    LevelRig rig;
    Strings trace;
};

TEST_F(LevelFlow, FreshLevelBuildsTheRoomsInARowAndStartsTheFirst) {
    // Room c1's OnStageStart is wired to count down a target's uses.
    auto* c1 = dynamic_cast<GameObject*>(rig.container.StageConfig.CommonStageInfos[0]->stage.Get());
    // The change is made on the room's template before the scene is built, so the room cloned from
    // it starts with the counter at 5 and the wired call.
    MechTrigger* counter = c1->GetTransform()->Find("Blue")->GetGameObject()->GetComponent<MechTrigger>();
    counter->useCounter = 5;
    WireCall(c1->GetComponent<Stage>()->OnStageStart, counter, "CounterReducer");
    StartTraced();

    EXPECT_EQ(rig.RoomNames(), (Strings{"Room_c1(Clone)", "Room_c2(Clone)", "Room_c3(Clone)",
                                        "Room_f1(Clone)", "Room_Elevator(Clone)"}));
    const auto& rooms = rig.gc->CurrLevel();
    const Strings ids{"c1", "c2", "c3", "f1", "Elevator"};
    // Rooms of 10 m stand end to end, at z 0, 10, 20, 30 and 40, and only the first is active.
    // Their lengths add up to the 50 checked below.
    for (size_t i = 0; i < rooms.size(); ++i) {
        EXPECT_FLOAT_EQ(rooms[i]->GetTransform()->GetPosition().z, 10.0f * float(i));
        EXPECT_EQ(rooms[i]->GetGameObject()->ActiveSelf(), i == 0) << i;
        // Autoplay finds a room's solution script through the template it was built from.
        ASSERT_TRUE(rooms[i]->Template()) << i;
        EXPECT_EQ(rooms[i]->Template()->IdLevel, ids[i]);
    }
    EXPECT_FLOAT_EQ(rig.gc->TotalLevelLength(), 50.0f);
    EXPECT_EQ(rig.Target("Blue")->useCounter, 4); // invoked exactly once
    EXPECT_EQ(trace, (Strings{"stage:0", "start:0"}));
    EXPECT_EQ(rig.Stages().LevelsCount, 1);
    // LastLevel holds the name of the room in progress; a level start that finds it set reports
    // that room as closed.
    EXPECT_EQ(rig.Stages().LastLevel, "Name_c1");
    EXPECT_EQ(TakeLevelEvents(), (Strings{"start:name_c1"}));
    EXPECT_EQ(rig.player->GetTransform()->GetPosition(), eng::Vec3::zero);
}

TEST_F(LevelFlow, SolvedRoomReportsTheWinWalksOnAndStartsTheNext) {
    StartTraced();
    TakeLevelEvents();
    trace.clear();
    std::vector<MoveNextRoomEvent> moves;
    rig.events.Subscribe<MoveNextRoomEvent>(
        EventManager::ActionOf<MoveNextRoomEvent>([&](const MoveNextRoomEvent& e) { moves.push_back(e); }));

    // The 3.4 s spent here become the 3 in "finish:name_c1:win:3", since times are reported in
    // whole seconds.
    rig.world.StepSeconds(3.4f);
    rig.gc->StageComplete(0.5f);
    EXPECT_TRUE(rig.popup->mainObj->ActiveSelf());
    EXPECT_TRUE(TakeLevelEvents().empty()); // the win is reported when the panel is closed
    // No frame is stepped between the press and the checks below, so the report, the signal, the
    // move event and the saved state must all be updated within the press itself.
    rig.next->Press();

    EXPECT_EQ(TakeLevelEvents(), (Strings{"finish:name_c1:win:3"}));
    EXPECT_EQ(trace, (Strings{"finish:0"}));
    EXPECT_FALSE(rig.popup->mainObj->ActiveSelf());
    ASSERT_EQ(moves.size(), 1u);
    // The event names the room being left, while its finish transform is the player point of the
    // room ahead.
    EXPECT_EQ(moves[0].CurrentRoomName, "Room_c1(Clone)");
    EXPECT_EQ(moves[0].FinishTransform.Get(), rig.gc->CurrLevel()[1]->GetPlayerPoint());
    EXPECT_EQ(rig.gc->CurrStageIndex(), 1);
    // The solved room leaves the saved list at once, so a restart from here would resume with c2.
    EXPECT_EQ(rig.Stages().CurrStage[StageType::Common], (Strings{"c2", "c3"}));
    // Empty while the player is between rooms, so leaving during the walk does not report a room
    // as closed.
    EXPECT_EQ(rig.Stages().LastLevel, "");

    // The delay before the walk, then 10 m at the player's speed, plus 0.1 s of margin. The next
    // room starts and the old one is switched off only when the walk ends.
    rig.world.StepSeconds(0.5f + 10.0f / rig.player->moveSpeed + 0.1f);
    EXPECT_EQ(trace, (Strings{"finish:0", "start:1"}));
    EXPECT_EQ(TakeLevelEvents(), (Strings{"start:name_c2"}));
    EXPECT_FALSE(rig.gc->CurrLevel()[0]->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(rig.gc->CurrLevel()[1]->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(rig.player->GetTransform()->GetPosition().z, 10.0f);
    EXPECT_EQ(rig.Stages().completedRoomNum, 0);
    EXPECT_EQ(rig.Stages().CurLevelNum, 2);
    EXPECT_EQ(rig.Stages().LevelsCount, 2);
}

TEST_F(LevelFlow, RoomsAreNumberedCountedAndTimedInWholeSecondsHalfToEven) {
    rig.Start();
    rig.world.StepSeconds(3.4f);
    EXPECT_EQ(TakeLevelNumbers(), (Strings{"start 1 1 0"}));
    // Seconds spent in each of the four rooms before the elevator; ties go to the even number.
    Strings expected;
    int room = 1;
    // The first two are ties: 2.5 gives 2 and 3.5 gives 4, where rounding halves up would give 3
    // and 4 and truncation 2 and 3. The last two, 2.4 and 2.6, check ordinary rounding to the
    // nearest second.
    for (auto [seconds, reported] : {std::pair{2.5f, 2}, {3.5f, 4}, {2.4f, 2}, {2.6f, 3}}) {
        rig.gc->StageComplete(0.0f);
        // Moving the start time back makes the room exactly this old, whatever time the walk took.
        // It must come before the press, which reports the time.
        rig.Stages().StartLevelTime = eng::Time::time() - seconds;
        rig.next->Press();
        rig.world.StepSeconds(rig.WalkSeconds());
        const std::string n = std::to_string(room), next = std::to_string(room + 1);
        // For the first room this expects "finish 1 1 0 2" followed by "start 2 2 0".
        expected.push_back("finish " + n + " " + n + " 0 " + std::to_string(reported));
        expected.push_back("start " + next + " " + next + " 0");
        ++room;
    }
    EXPECT_EQ(TakeLevelNumbers(), expected);
}

TEST_F(LevelFlow, LevelDrawnAtRandomIsReportedAsRandom) {
    // Without presets the controller has to draw the rooms itself, here two commons for the level.
    // The third number of each line, level_random, then becomes 1.
    rig.container.Levels.clear();
    rig.container.StageConfig.CountCommonStageInLevel = 2;
    rig.Start();
    EXPECT_TRUE(rig.Stages().IsRandomLevels);
    rig.SolveRoom();
    EXPECT_EQ(TakeLevelNumbers(), (Strings{"start 1 1 1", "finish 1 1 1 0", "start 2 2 1"}));
}

TEST_F(LevelFlow, EveryWalkPlaysFootstepsAndTheWayToTheElevatorSwitchesTheMusic) {
    rig.Start();
    auto& audio = rig.world.Audio();
    // Turns the recorded sound and playlist calls into text in the order they were made and then
    // empties the record, so each use covers only what happened since the last one. The delay is
    // cut to four characters: 0.5 becomes "0.500000" and then "0.50".
    auto walkCalls = [&] {
        Strings calls;
        for (const auto& c : audio.Calls()) {
            if (c.call == "PlaySoundAt")
                calls.push_back(c.group + "/" + c.variation + " at " + c.transform + " after " +
                                std::to_string(c.delay).substr(0, 4));
            else if (c.call == "StartPlaylist" || c.call == "StopPlaylist")
                calls.push_back(c.call + (c.name.empty() ? "" : " " + c.name));
        }
        audio.Clear();
        return calls;
    };
    // The three common rooms. The third walk leads to the final room and must still play footsteps
    // only, without touching the playlist.
    for (int room = 0; room < 3; ++room) {
        audio.Clear();
        rig.gc->StageComplete(0.5f);
        rig.next->Press();
        EXPECT_EQ(walkCalls(), (Strings{"footstepsPlayer/footstepsNormal at Player after 0.50"})) << room;
        // The footsteps begin after their 0.5 s delay, so they start within this step, after
        // walkCalls emptied the record. That leaves exactly one started sound to inspect.
        rig.world.StepSeconds(0.5f + rig.WalkSeconds());
        // The steps loop from the sound list's file until the walk's end stops them.
        ASSERT_EQ(audio.Started().size(), 1u) << room;
        EXPECT_EQ(audio.Started()[0].start.file, "sounds/footstepsPlayer/footstepsNormal.ogg");
        EXPECT_TRUE(audio.Started()[0].start.loop);
        EXPECT_EQ(audio.PlayingVoiceCount(), 0) << room;
    }
    // The final room is solved: the elevator comes next.
    ASSERT_EQ(rig.Room()->type, StageType::Final);
    rig.gc->StageComplete(0.0f);
    rig.next->Press();
    // Copied before walkCalls runs, because that clears the audio record.
    const std::vector<eng::MusicStart> music = audio.MusicStarted();
    EXPECT_EQ(walkCalls(), (Strings{"StopPlaylist", "StartPlaylist new playlist",
                                    "footstepsPlayer/footstepsNormal at Player after 0.00"}));
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].file, "sounds/music/elevator.ogg");
    EXPECT_TRUE(music[0].loop);
}

TEST_F(LevelFlow, RelayRepeatsTheControllerEventsUntilItIsDestroyed) {
    rig.BuildScene();
    // The relay is made as a child of the controller before the first frames, so it is already
    // listening when the first level raises its events.
    GameObject* relayObject = GameObject::Create("Relay", rig.gc->GetTransform());
    auto* relay = relayObject->AddComponent<ReversedGameControllerEvents>();
    relay->OnStartStage.AddListener([this](int n) { trace.push_back("stage:" + std::to_string(n)); });
    relay->OnRoomStart.AddListener([this](int n) { trace.push_back("start:" + std::to_string(n)); });
    relay->OnRoomFinish.AddListener([this](int n) { trace.push_back("finish:" + std::to_string(n)); });
    relay->OnNextFloor.AddListener([this] { trace.push_back("floor"); });
    rig.world.StepFrames(2);
    rig.SolveRoom();
    // Raised by hand, as this test does not play as far as the elevator.
    rig.gc->OnNextFloor.Raise();
    EXPECT_EQ(trace, (Strings{"stage:0", "start:0", "finish:0", "start:1", "floor"}));

    eng::DestroyImmediate(relayObject);
    // This test adds no subscriptions of its own to the controller, so zero on all four signals
    // means the relay removed each of its own.
    for (int subscribers : {rig.gc->OnRoomStart.SubscriberCount(), rig.gc->OnRoomFinish.SubscriberCount(),
                            rig.gc->OnStartStage.SubscriberCount(), rig.gc->OnNextFloor.SubscriberCount()})
        EXPECT_EQ(subscribers, 0);
    rig.SolveRoom();
    rig.gc->OnNextFloor.Raise();
    // Still the five entries from before: solving a room and raising the floor signal again no
    // longer reach the trace.
    EXPECT_EQ(trace.size(), 5u);
}

TEST_F(LevelFlow, ControllerWithoutThePlayerRigReportsItOnceAndBuildsNothing) {
    rig.BuildScene();
    // Cleared before the first frame, when the controller would otherwise build the level. Three
    // frames are stepped so that an error repeated each frame would show in the count.
    rig.gc->player = nullptr;
    rig.world.StepFrames(3);
    EXPECT_TRUE(rig.gc->CurrLevel().empty());
    EXPECT_TRUE(LevelEvents().empty());
    EXPECT_TRUE(
        rig.world.log.Has(eng::LogLevel::Error,
                          "Level/GameController.player: set it to the player rig (its PlayerController)"));
    EXPECT_EQ(rig.world.log.Count(eng::LogLevel::Error), 1);
}

TEST_F(LevelFlow, PanelWithoutAButtonIsReportedOnceAndTheRoomsGoOnWithoutIt) {
    rig.BuildScene();
    // Either button can close the panel, so both are removed to leave it without one.
    rig.popup->close = nullptr;
    rig.popup->closeDelay = nullptr;
    rig.world.StepFrames(2);
    TakeLevelEvents();
    // Two rooms are completed so that an error logged at each completion would raise the count
    // above one. Each win is reported at once, since there is no panel to wait for.
    for (int room = 1; room <= 2; ++room) {
        rig.gc->StageComplete(0.0f);
        EXPECT_FALSE(rig.popup->mainObj->ActiveSelf());
        EXPECT_EQ(rig.gc->CurrStageIndex(), room); // walking on at once
        rig.world.StepSeconds(rig.WalkSeconds());
    }
    EXPECT_EQ(TakeLevelEvents(),
              (Strings{"finish:name_c1:win:0", "start:name_c2", "finish:name_c2:win:0", "start:name_c3"}));
    EXPECT_TRUE(
        rig.world.log.Has(eng::LogLevel::Error,
                          "RoomComplete/RoomCompletePopup.close: set it (or closeDelay) to the button that "
                          "taps on; without one the panel never closes"));
    EXPECT_EQ(rig.world.log.Count(eng::LogLevel::Error), 1);
}

TEST_F(LevelFlow, SecondCompletionWhileThePanelIsOpenIsRefused) {
    StartTraced();
    rig.gc->StageComplete(0.0f);
    // The panel is still open from the first call. If this completion or the one during the walk
    // were accepted, the index below would pass 1.
    rig.gc->StageComplete(0.0f);
    rig.next->Press();
    rig.gc->StageComplete(0.0f); // during the walk
    rig.world.StepSeconds(rig.WalkSeconds());
    EXPECT_EQ(rig.gc->CurrStageIndex(), 1);
    EXPECT_EQ(rig.Stages().completedRoomNum, 0);
    rig.SolveRoom(); // the next room can be solved as usual
    EXPECT_EQ(rig.gc->CurrStageIndex(), 2);
}

TEST_F(LevelFlow, RestartAfterTwoSolvedRoomsResumesInTheThird) {
    rig.Start();
    rig.SolveRoom();
    rig.SolveRoom();
    ASSERT_EQ(rig.Stages().LastLevel, "Name_c3");
    rig.Stages().LastLevel.clear(); // left between rooms, not during one
    eng::SdkEventLog::Clear();

    // The rebuilt scene has a new controller, so the signals are traced again before its first
    // frames.
    rig.Restart();
    TraceEvents();
    rig.world.StepFrames(2);

    EXPECT_EQ(rig.RoomNames(), (Strings{"Room_c3(Clone)", "Room_f1(Clone)", "Room_Elevator(Clone)"}));
    // Room numbers go on from the saved progress: two rooms are solved, so the first room of the
    // shortened level starts as 2, although it stands at index 0 of CurrLevel.
    EXPECT_EQ(trace, (Strings{"stage:0", "start:2"}));
    EXPECT_EQ(LevelEvents(), (Strings{"start:name_c3"}));
    EXPECT_EQ(rig.player->GetTransform()->GetPosition(),
              rig.gc->CurrLevel()[0]->GetPlayerPoint()->GetPosition());
    EXPECT_TRUE(rig.gc->CurrLevel()[0]->GetGameObject()->ActiveSelf());
}

TEST_F(LevelFlow, LevelLeftDuringARoomIsReportedClosedBeforeTheRebuild) {
    // The state left by a player who solved c1, so completedRoomNum is 0, and quit inside c2, so
    // LastLevel is still set. The closing report must precede the new start of the same room, and
    // the four remaining stages are built.
    rig.Stages().CurrStage = {
        {StageType::Common, {"c2", "c3"}}, {StageType::Final, {"f1"}}, {StageType::Loading, {"Elevator"}}};
    rig.Stages().LastLevel = "Name_c2";
    rig.Stages().completedRoomNum = 0;
    rig.Start();
    EXPECT_EQ(LevelEvents(), (Strings{"finish:name_c2:game_closed:0", "start:name_c2"}));
    EXPECT_EQ(rig.gc->CurrLevel().size(), 4u);
}

TEST_F(LevelFlow, LevelWaitsForTheConsentFlow) {
    // Puts the consent flow back to undecided, so ten frames build and report nothing. Once the
    // flow is skipped, two frames are enough for the whole level.
    ConsentState::ResetForTests();
    rig.Start();
    rig.world.StepFrames(10);
    EXPECT_TRUE(rig.gc->CurrLevel().empty());
    EXPECT_TRUE(LevelEvents().empty());
    ConsentState::SkipFlow();
    rig.world.StepFrames(2);
    EXPECT_EQ(rig.gc->CurrLevel().size(), 5u);
}

TEST_F(LevelFlow, SavedLevelWithoutIdsComposesANewLevel) {
    // The elevator room was solved and the game left before the floor change.
    rig.Stages().CurrStage = {{StageType::Common, {}}, {StageType::Final, {}}, {StageType::Loading, {}}};
    // 4 is the index of the elevator in a five-room level. Since no ids are left, it must not
    // carry over: the new level starts at room 0, not 5.
    rig.Stages().completedRoomNum = 4;
    StartTraced();
    EXPECT_EQ(rig.RoomNames().size(), 5u);
    EXPECT_EQ(trace, (Strings{"stage:0", "start:0"}));
    EXPECT_EQ(LevelEvents(), (Strings{"start:name_c1"}));
}

TEST_F(LevelFlow, UnbuildableSavedLevelIsDroppedAndTheNewOneLaidOutAlone) {
    // "gone" has no stage in the container, so this level cannot be rebuilt in full.
    rig.Stages().CurrStage = {
        {StageType::Common, {"c2", "gone"}}, {StageType::Final, {"f1"}}, {StageType::Loading, {"Elevator"}}};
    StartTraced();
    EXPECT_TRUE(rig.world.log.Has(
        eng::LogLevel::Error,
        "GameController: stage 'c2' of the saved level cannot be built from level container "
        "'TestContainer'; the saved level is dropped and a new one composed"));
    EXPECT_EQ(rig.RoomNames(), (Strings{"Room_c1(Clone)", "Room_c2(Clone)", "Room_c3(Clone)",
                                        "Room_f1(Clone)", "Room_Elevator(Clone)"}));
    // The new first room stands at the origin and the total is 50, so nothing of the dropped
    // level's length is counted.
    EXPECT_FLOAT_EQ(rig.gc->CurrLevel()[0]->GetTransform()->GetPosition().z, 0.0f);
    EXPECT_FLOAT_EQ(rig.gc->TotalLevelLength(), 50.0f);
    EXPECT_EQ(trace, (Strings{"stage:0", "start:0"}));
    EXPECT_EQ(LevelEvents(), (Strings{"start:name_c1"}));
    rig.world.StepFrames(1); // the dropped rooms are gone at the end of the frame
    // The argument true includes inactive objects, which matters because only the first room is
    // active. The templates are c1 to c4, f1 and the elevator, so 11 stages are expected.
    EXPECT_EQ(rig.world.FindObjectsOfType<Stage>(true).size(), 5u + 6u); // five rooms and the six templates
}

TEST_F(LevelFlow, SolvingTheElevatorOnlyEmptiesTheSavedLists) {
    // Only the final room and the elevator are left, so a single SolveRoom brings the player to
    // the elevator.
    rig.Stages().CurrStage = {
        {StageType::Common, {}}, {StageType::Final, {"f1"}}, {StageType::Loading, {"Elevator"}}};
    rig.Start();
    rig.SolveRoom();
    ASSERT_EQ(rig.Room()->type, StageType::Loading);
    eng::SdkEventLog::Clear();
    // Completing the elevator opens no panel and sends no level event; its win is reported later,
    // when the floor changes.
    rig.gc->StageComplete(0.0f);
    rig.world.StepFrames(2);
    EXPECT_FALSE(rig.popup->mainObj->ActiveSelf());
    EXPECT_TRUE(LevelEvents().empty());
    // The three stage kinds keep their entries and only the lists become empty, which is the saved
    // state that SavedLevelWithoutIdsComposesANewLevel starts from.
    EXPECT_EQ(rig.Stages().CurrStage.size(), 3u);
    for (const auto& entry : rig.Stages().CurrStage)
        EXPECT_TRUE(entry.second.empty());
}

} // namespace
