/*
 * Builds a level as a row of rooms along z, moves the player through it and keeps saved progress
 * and analytics in step. StartRoutine restores or composes a level through LoadLevel;
 * StageComplete, the popup's closing, Next and OnArrived then lead from room to room up to the
 * elevator, where Finish builds the next floor and ReturnToMeta leaves for the hub. Losing and
 * skipping reload the scene instead, and the save decides what comes back. _currLevel, _currStage
 * and _totalLevelLength describe the same row and must stay in agreement.
 */
#include "game/level/GameController.h"

#include <algorithm>
#include <optional>

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/WeakCallback.h"
#include "engine/core/World.h"
#include "engine/data/DataCheck.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Prefab.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/ScriptedPlayer.h"
#include "engine/routine/Waits.h"
#include "engine/tween/Tweens.h"
#include "game/bonus/BonusLevel.h"
#include "game/framework/EventManager.h"
#include "game/framework/GameSignals.h"
#include "game/framework/SaveManager.h"
#include "game/framework/SceneLoader.h"
#include "game/integrations/AdManager.h"
#include "game/integrations/AppMetricaWrapper.h"
#include "game/integrations/ConsentState.h"
#include "game/level/MechTrigger.h"
#include "game/level/MetaGameManager.h"
#include "game/level/Stage.h"
#include "game/level/WeightedStageDraw.h"
#include "game/meta/IPopupManager.h"
#include "game/meta/SkinsService.h"
#include "game/player/Hand.h"
#include "game/player/PlayerController.h"
#include "game/ui/RoomCompletePopup.h"

namespace game {

namespace {
constexpr StageType kLevelKinds[] = {StageType::Common, StageType::Final, StageType::Loading};
constexpr const char* kElevatorName = "ElevatorLoading";
constexpr const char* kLevelScene = "Game";
constexpr const char* kHubScene = "MetaGame";
constexpr const char* kSkipPlacement = "SkipLevel";
// The old elevator stays behind the player this long after a floor change.
constexpr float kOldElevatorLife = 4.0f;
constexpr float kRestartWait = 0.1f;

// The map can hold a key for a kind whose list is empty, so a non-empty map alone does not mean
// that there is a room to restore.
bool HasAnyId(const StageIdMap& map) {
    for (const auto& entry : map)
        if (!entry.second.empty()) return true;
    return false;
}
} // namespace

// ---- lifecycle ----

void GameController::Awake() {
    eng::Application::targetFrameRate = 60;
    eng::Application::sleepTimeout = eng::SleepTimeout::NeverSleep;
    RegisterScriptConditions();
}

void GameController::Start() {
    eng::ReportDataIssues(*this);
    if (!player) return; // no player rig: stay idle
    if (!CheckDesignerData()) return;
    StartCoroutine(StartRoutine());
}

void GameController::RegisterScriptConditions() {
    auto* script = GetGameObject()->GetWorld()->GetModule<eng::ScriptedPlayer>();
    if (!script) return;
    // A room waits for the player's hands: built, arrived, not yet solved.
    auto roomStarted = [](GameController& self) {
        return self.GetCurrStage() && !self._isRoomSolved && !(self.player && self.player->isMoving);
    };
    // The room-complete panel waits for its tap.
    auto roomComplete = [](GameController& self) {
        return self._isRoomSolved && self.roomCompletePopup && self.roomCompletePopup->mainObj &&
               self.roomCompletePopup->mainObj->ActiveInHierarchy() &&
               !(self.player && self.player->isMoving);
    };
    // The losing window waits for its tap.
    auto roomLost = [](GameController& self) {
        return self.looseRewardWindow && self.looseRewardWindow->ActiveInHierarchy();
    };
    // The bonus stage's win window waits for its tap.
    auto bonusWon = [](GameController& self) {
        Stage* room = self.GetCurrStage();
        const BonusLevel* bonus = room ? room->GetComponent<BonusLevel>() : nullptr;
        return bonus && bonus->IsWinWindowShown();
    };
    // The script keeps these callbacks, so they are bound weakly and do not reach a controller
    // that has been destroyed.
    script->RegisterCondition("room_started", eng::WeakCallback(this, roomStarted));
    script->RegisterCondition("bonus_won", eng::WeakCallback(this, bonusWon));
    script->RegisterCondition("room_complete", eng::WeakCallback(this, roomComplete));
    script->RegisterCondition("room_lost", eng::WeakCallback(this, roomLost));
}

// Of these fields only a missing player stops Start. Without the losing window LoseStage restarts
// directly, and elevatorLoading is used by the debug level alone.
std::vector<eng::DataIssue> GameController::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!player) issues.push_back({"player", "set it to the player rig (its PlayerController)"});
    if (!looseRewardWindow)
        issues.push_back(
            {"looseRewardWindow", "set it to the scene's losing window (its root object, hidden)"});
    if (!elevatorLoading)
        issues.push_back({"elevatorLoading", "set it to the elevator stage prefab the debug stage loading "
                                             "appends (prefabs/rooms/ElevatorLoading.json)"});
    return issues;
}

// Missing services refuse the start, because later code calls them without a test. A missing panel
// or level config costs one feature, so it brings a warning and the start goes on.
bool GameController::CheckDesignerData() {
    const std::string& name = GetGameObject()->GetName();
    if (!_saveManager || !_metaGameManager || !_eventManager || !_popupManager) {
        eng::Log::Error("GameController '" + name +
                        "': the project services were not injected; start the scene through the game's "
                        "service container");
        return false;
    }
    if (!roomCompletePopup)
        eng::Log::Warning("GameController '" + name +
                          "': roomCompletePopup is not set; solved rooms go on without the panel");
    if (!currentLevelsconfig)
        eng::Log::Warning("GameController '" + name +
                          "': currentLevelsconfig is not set; the used stage lists are never reset");
    return true;
}

// Runs at scene start and again after a won bonus level. It holds back the first analytics event
// until the consent flow is finished, then restores the saved level or composes a new one, and
// places the player last, when the rooms exist.
eng::Routine GameController::StartRoutine() {
    eng::Time::SetTimeScale(1.0f);
    _stageConfig = currentLevelsconfig ? &currentLevelsconfig->StageConfig : nullptr;
    _saveData = _saveManager->GetSaveData<StageSaveData>();
    if (!_saveData) co_return;
    // Comes before any level is composed, so that stages from a used-up pool can be drawn again.
    CheckStageComplite();

    while (!ConsentState::IsFlowFinished())
        co_await eng::NextFrame{};

    // Must precede the building of a level: StartFirstRoom overwrites LastLevel, and with it the
    // name of the room that was left unfinished.
    ReportGameClosed();
    if (!Save().CurrStage.empty() && HasAnyId(Save().CurrStage)) {
        // LoadLevel answers false when it had to replace the saved level. SpawnStage handles the
        // events of the replacement, so raising them here too would announce that level twice.
        if (LoadLevel()) {
            OnStartStage.Raise(_metaGameManager->CurStageNum());
            // completedRoomNum starts at -1, so adding 1 gives the zero-based number of the room
            // that begins: 0 in a fresh level, 1 after one finished room.
            OnRoomStart.Raise(Save().completedRoomNum + 1);
        }
    } else {
        // Nothing saved, or only the empty lists a solved elevator leaves: a fresh level.
        if (!Save().CurrStage.empty()) Save().completedRoomNum = -1;
        SpawnStage();
    }
    PlacePlayerAtCurrentRoom();
}

// Empties a used-stage list once it is as long as its pool. With 5 common stages configured, a
// list of 5 ids is cleared and one of 4 is kept. On a first run it only creates the three empty
// lists.
void GameController::CheckStageComplite() {
    StageIdMap& used = Save().StageComplite;
    if (used.empty()) {
        for (StageType kind : kLevelKinds)
            used[kind];
        return;
    }
    if (_stageConfig) {
        if (auto* common = used.Find(StageType::Common);
            common && common->size() == _stageConfig->CommonStageInfos.size())
            common->clear();
        if (auto* final = used.Find(StageType::Final);
            final && final->size() == _stageConfig->FinalStageInfos.size())
            final->clear();
    }
    // The elevator is a single template rather than a pool, so one used id already fills its list,
    // and no stage config is needed to tell.
    if (auto* loading = used.Find(StageType::Loading); loading && loading->size() == 1) loading->clear();
}

// LastLevel is written when a room starts and cleared or overwritten once its end is reported. A
// name still present at start therefore belongs to a room that was left midway, and its time is
// sent as 0.
void GameController::ReportGameClosed() {
    const StageSaveData& s = Save();
    if (s.LastLevel.empty()) return;
    AppMetricaWrapper::LevelFinish(s.CurLevelNum, s.LastLevel, s.LevelsCount, s.IsRandomLevels ? 1 : 0,
                                   "game_closed", 0);
}

// ---- building ----

void GameController::SpawnStage() {
    // Indexing a missing kind creates its empty list, so all three exist before InitNextLevel runs
    // and LoadLevel reads the ids.
    for (StageType kind : kLevelKinds)
        Save().CurrStage[kind];
    _metaGameManager->InitNextLevel();
    if (!LoadLevel()) return;
    OnStartStage.Raise(_metaGameManager->CurStageNum());
    OnRoomStart.Raise(Save().completedRoomNum + 1);
    RequestSave();
}

// Appends the saved common rooms, the saved final rooms and the container's elevator to the row,
// in that order, and starts the first room. If a room fails, it undoes its part and has a new
// level composed. True means that the saved level was built; false may also mean that a
// replacement is already standing.
bool GameController::LoadLevel() {
    // The marks for undoing a partial build. If rooms of length 10 and 12 were added from an empty
    // row and the third fails, the row shrinks back to 0 rooms and the length from 22 to 0.
    const size_t firstRoom = _currLevel.size();
    const float startLength = _totalLevelLength;
    MetaLevelsSettings* container = _metaGameManager->CurrentLevelsconfig();

    auto buildKind = [&](StageType kind, const std::vector<eng::Ref<StageInfo>>& pool) -> bool {
        const auto* ids = Save().CurrStage.Find(kind);
        // A kind without a list means no rooms of that kind, not a failure.
        if (!ids) return true;
        for (const std::string& id : *ids)
            if (!BuildRoom(StageConfig::Find(pool, id))) return false;
        return true;
    };
    std::optional<StageType> failed;
    if (!container)
        failed = StageType::Common;
    else if (!buildKind(StageType::Common, container->StageConfig.CommonStageInfos))
        failed = StageType::Common;
    else if (!buildKind(StageType::Final, container->StageConfig.FinalStageInfos))
        failed = StageType::Final;
    else if (!BuildRoom(container->ElevatorLoading.Get()))
        failed = StageType::Loading;

    if (failed) {
        const auto* ids = Save().CurrStage.Find(*failed);
        const std::string id = ids && !ids->empty() ? ids->front() : std::string();
        eng::Log::Error("GameController: stage '" + id +
                        "' of the saved level cannot be built from level container '" +
                        (container ? container->GetName() : std::string("(none)")) +
                        "'; the saved level is dropped and a new one composed");
        // The new level is laid out as if it were built alone.
        DiscardRooms(firstRoom);
        _totalLevelLength = startLength;
        Save().CurrStage.Clear();
        Save().completedRoomNum = -1;
        // SpawnStage calls LoadLevel again, so this flag limits the recursion to one retry: the
        // nested call finds it set and gives up instead of composing once more.
        if (_recomposingLevel) {
            eng::Log::Error(
                "GameController: the newly composed level cannot be built either; check the stage "
                "templates and ElevatorLoading of the level container");
            return false;
        }
        _recomposingLevel = true;
        SpawnStage();
        _recomposingLevel = false;
        return false;
    }
    StartFirstRoom();
    return true;
}

Stage* GameController::BuildRoom(const StageInfo* info) {
    // The null result is what LoadLevel takes as a failed build, so an incomplete template leads
    // to a recomposed level.
    if (!info || !info->stage) return nullptr;
    Stage* stage = BuildRoomFrom(info->stage.Get(), info->IdLevel);
    if (stage) stage->SetTemplate(info);
    return stage;
}

Stage* GameController::BuildRoomFrom(const eng::Object* templ, const std::string& id) {
    // A room stands where the rooms before it end: after lengths of 10 and 12 the next one is
    // placed at z = 22.
    const eng::Vector3 at(0.0f, 0.0f, _totalLevelLength);
    eng::GameObject* room = eng::InstantiateTemplate(templ, at, eng::Quat::identity, GetTransform());
    if (!room) return nullptr;
    Stage* stage = room->GetComponent<Stage>();
    if (!stage) {
        eng::Log::Error("GameController: stage template '" + id + "' has no Stage component");
        // This object has not joined _currLevel, so DiscardRooms would not find it later.
        eng::DestroyImmediate(room);
        return nullptr;
    }
    _currLevel.emplace_back(stage);
    // The room stays hidden until it is switched on, but its length counts at once, because the
    // next room is placed behind it.
    room->SetActive(false);
    _totalLevelLength += stage->stageLength;
    return stage;
}

// Removes the rooms from the given index to the end and passes over empty references. It leaves
// _currStage and _totalLevelLength as they are, so the caller has to reset them to match.
void GameController::DiscardRooms(size_t from) {
    for (size_t i = from; i < _currLevel.size(); ++i)
        if (Stage* room = _currLevel[i].Get()) {
            room->GetGameObject()->SetActive(false);
            eng::Destroy(room->GetGameObject());
        }
    // The minimum keeps resize from growing the list: from = 4 with 3 rooms leaves 3.
    _currLevel.resize(std::min(from, _currLevel.size()));
}

// Does for the first room what OnArrived and StartStage do for later ones, since the player does
// not walk into it from another room of the row.
void GameController::StartFirstRoom() {
    if (_currLevel.empty() || !_currLevel.front()) return;
    Stage* room = _currLevel.front().Get();
    StageSaveData& s = Save();
    // Raised before the event is sent, so start and finish of one attempt carry the same count.
    s.LevelsCount += 1;
    const std::string name = RoomName(room->type);
    AppMetricaWrapper::LevelStart(s.CurLevelNum, name, s.LevelsCount, s.IsRandomLevels ? 1 : 0);
    s.LastLevel = name;
    SwitchOn(*room);
    room->OnStageStart.Invoke();
    s.StartLevelTime = eng::Time::time();
    RequestSave();
}

void GameController::PlacePlayerAtCurrentRoom() {
    Stage* room = GetCurrStage();
    if (!player || !room) return;
    player->GetTransform()->SetPosition(room->GetPlayerPoint()->GetPosition());
}

// ---- rooms ----

Stage* GameController::GetCurrStage() const {
    // An index outside the row and an empty reference both give null, so callers have a single
    // case to test.
    if (_currStage < 0 || _currStage >= int(_currLevel.size())) return nullptr;
    return _currLevel[size_t(_currStage)].Get();
}

eng::Transform* GameController::GetNextStagePoint() const {
    const int next = _currStage + 1;
    if (next < 0 || next >= int(_currLevel.size()) || !_currLevel[size_t(next)]) return nullptr;
    return _currLevel[size_t(next)]->GetPlayerPoint();
}

void GameController::ActivateNextStage() {
    const int next = _currStage + 1;
    if (next < 0 || next >= int(_currLevel.size()) || !_currLevel[size_t(next)]) return;
    SwitchOn(*_currLevel[size_t(next)]);
}

// The event is raised only for a room that was still hidden. A room opened early by
// ActivateNextStage is therefore not announced again when the player arrives in it.
void GameController::SwitchOn(Stage& room) {
    if (!room.GetGameObject()->ActiveSelf()) OnRoomSwitchOn.Raise(&room);
    room.GetGameObject()->SetActive(true);
}

int GameController::CompletedRoomNum() const { return _saveData ? _saveData->completedRoomNum : -1; }

std::string GameController::GetAnalitycsStageName() const {
    Stage* room = GetCurrStage();
    return room ? RoomName(room->type) : kElevatorName;
}

// The first id of the kind stands for the room in play, because RemoveSaveRoom erases it when the
// room is left. With common ids [a, b] this names a, and after the erase b, so a finished room's
// name must be read before that. An empty list gives the elevator's name.
std::string GameController::RoomName(StageType type) const {
    const auto* ids = _saveData ? _saveData->CurrStage.Find(type) : nullptr;
    if (!ids || ids->empty()) return kElevatorName;
    return _metaGameManager->GetAnalitycsStageName(ids->front());
}

// ---- hands ----

MechTrigger* GameController::GetNextTrigger(MechColor color) const {
    Stage* room = GetCurrStage();
    if (!room) return nullptr;
    for (const auto& ref : room->mechTriggers) {
        MechTrigger* trigger = ref.Get();
        if (!trigger || trigger->triggerColor != color) continue;
        // The first trigger of the colour decides alone: later ones wait behind it.
        if (trigger->forcedBlock || !trigger->BlockersFinished()) return nullptr;
        return trigger;
    }
    return nullptr;
}

void GameController::RemoveTrigger(MechTrigger* trigger) {
    Stage* room = GetCurrStage();
    if (!room) return;
    // Taking a trigger off the list is what lets GetNextTrigger reach the next one of the same
    // colour.
    std::erase_if(room->mechTriggers,
                  [trigger](const eng::Ref<MechTrigger>& t) { return t.Get() == trigger; });
}

// ---- progress ----

void GameController::StageComplete(float moveDelay) {
    // A room solved twice (two finishing triggers, a wired action and a trigger) moves on once.
    if (_isRoomSolved) return;
    if (Stage* room = GetCurrStage())
        eng::Log::Info("GameController: room '" +
                       (room->Template() ? room->Template()->IdLevel : room->GetGameObject()->GetName()) +
                       "' is complete");
    eng::Ref<eng::Transform> nextPoint = GetNextStagePoint();
    if (!nextPoint) {
        // The elevator room: its own actions carry the player on.
        if (_saveData)
            for (StageType kind : kLevelKinds)
                if (auto* ids = Save().CurrStage.Find(kind)) ids->clear();
        RequestSave();
        return;
    }
    // Stays set through the panel and the walk until StartStage clears it in the next room, so a
    // second solution reported in between is ignored.
    _isRoomSolved = true;
    RoomCompletePopup* popup = roomCompletePopup.Get();
    // The point is held as a reference and tested again at closing, because the rooms can be
    // discarded while the panel is open, as StartBonusLevel does.
    auto onClosed = eng::WeakCallback(this, [nextPoint, moveDelay](GameController& self) {
        if (nextPoint) self.OnRoomPopupClosed(moveDelay);
    });
    // Without a panel that can be tapped on, the room goes on at once.
    if (!popup || !popup->IsUsable()) {
        onClosed();
        return;
    }
    popup->Open();
    popup->OnClose.Subscribe(onClosed);
}

// Books the win and sends the player on. The event goes out before the counters move: with
// CurLevelNum at 7 the finish carries 7, and only then does the number become 8 for the next room.
void GameController::OnRoomPopupClosed(float moveDelay) {
    Stage* room = GetCurrStage();
    eng::Transform* nextPoint = GetNextStagePoint();
    if (!room || !nextPoint) return;
    StageSaveData& s = Save();
    const std::string name = RoomName(room->type);
    s.LastLevel.clear();
    AppMetricaWrapper::LevelFinish(s.CurLevelNum, name, s.LevelsCount, s.IsRandomLevels ? 1 : 0, "win",
                                   ElapsedRoomSeconds());
    s.completedRoomNum += 1;
    s.CurLevelNum += 1;
    OnRoomFinish.Raise(s.completedRoomNum);
    // The type is read from the room at the next index, since nextPoint is just a transform. An
    // elevator ahead restarts the playlist.
    const int next = _currStage + 1;
    if (next < int(_currLevel.size()) && _currLevel[size_t(next)] &&
        _currLevel[size_t(next)]->type == StageType::Loading) {
        eng::AudioManager& audio = eng::AudioManager::Current();
        audio.StopPlaylist();
        audio.StartPlaylist(eng::Playlist<"new playlist">);
    }
    Next(nextPoint, moveDelay);
}

// The order matters: RemoveSaveRoom and the event in GoNext need the room being left, and GoNext
// then advances _currStage. OnArrived works with the advanced index, so the walk may end only
// after that.
void GameController::Next(eng::Transform* nextPoint, float moveDelay) {
    Stage* room = GetCurrStage();
    if (player)
        player->MoveToNextPoint(nextPoint->GetPosition(), moveDelay,
                                eng::WeakCallback(this, &GameController::OnArrived));
    RemoveSaveRoom(*room);
    GoNext(nextPoint, moveDelay);
    if (RoomCompletePopup* popup = roomCompletePopup.Get()) popup->Close();
}

void GameController::RemoveSaveRoom(const Stage& room) {
    StageIdMap& level = Save().CurrStage;
    switch (room.type) {
    case StageType::Common:
    case StageType::Final:
        if (auto* ids = level.Find(room.type); ids && !ids->empty()) ids->erase(ids->begin());
        break;
    // Leaving a Loading room ends the whole level: it is counted as completed, the saved ids go,
    // and the room count returns to -1 so that the next level begins with room 0.
    case StageType::Loading:
        if (auto* ids = level.Find(room.type); ids && !ids->empty()) ids->erase(ids->begin());
        _metaGameManager->SetLevelCompleted();
        level.Clear();
        Save().completedRoomNum = -1;
        break;
    // The bonus room has no id in the saved lists, so the interrupted level's ids are left alone.
    case StageType::Bonus:
        break;
    }
}

void GameController::GoNext(eng::Transform* nextPoint, float moveDelay) {
    Stage* room = GetCurrStage();
    if (player)
        eng::AudioManager::Current().PlaySoundAt(eng::Sound<"footstepsPlayer", "footstepsNormal">,
                                                 player->GetTransform(), 1.0f, 1.0f, moveDelay);
    // Filled and sent before _currStage moves, so the event names the room being left.
    MoveNextRoomEvent moved;
    moved.CurrentRoomName = room ? room->GetGameObject()->GetName() : std::string();
    moved.MovedPlayer = player ? player->GetTransform() : nullptr;
    moved.FinishTransform = nextPoint;
    _eventManager->Send(moved);
    _currStage += 1;
    RequestSave();
}

// Hides the old room only at the end of the walk, so it stays in view while the player leaves it.
// GoNext has already moved the index: after leaving room 0 it is 1, and the room to hide is 1 - 1
// = 0.
void GameController::OnArrived() {
    OnRoomStart.Raise(Save().completedRoomNum + 1);
    const int previous = _currStage - 1;
    if (previous >= 0 && previous < int(_currLevel.size()) && _currLevel[size_t(previous)])
        _currLevel[size_t(previous)]->GetGameObject()->SetActive(false);
    if (Stage* room = GetCurrStage()) {
        SwitchOn(*room);
        room->OnStageStart.Invoke();
    }
    StartStage();
}

void GameController::StartStage() {
    StageSaveData& s = Save();
    s.LevelsCount += 1;
    Stage* room = GetCurrStage();
    const std::string name = room ? RoomName(room->type) : kElevatorName;
    AppMetricaWrapper::LevelStart(s.CurLevelNum, name, s.LevelsCount, s.IsRandomLevels ? 1 : 0);
    s.LastLevel = name;
    s.StartLevelTime = eng::Time::time();
    s.IsFirstLevelFinish = true;
    RequestSave();
    // From here on StageComplete accepts a solution again, now for the new room.
    _isRoomSolved = false;
}

int GameController::ElapsedRoomSeconds() const {
    // Both times come from the same game clock: a start at 12.4 s and an end at 45.1 s give 32.7,
    // reported as 33.
    return eng::Mathf::RoundToInt(eng::Time::time() - Save().StartLevelTime);
}

void GameController::RequestSave() {
    if (_saveManager) _saveManager->Save();
}

void GameController::ReportFinish(const std::string& name, const std::string& result) {
    const StageSaveData& s = Save();
    AppMetricaWrapper::LevelFinish(s.CurLevelNum, name, s.LevelsCount, s.IsRandomLevels ? 1 : 0, result,
                                   ElapsedRoomSeconds());
}

// ---- between floors ----

void GameController::StartAdTimer(float /*delay*/) {
    if (_popupManager) _popupManager->GetNextPopup();
}

// Announces the click and closes the panel but builds nothing; the change of floor itself is the
// work of Finish.
void GameController::NextFloor() {
    if (_eventManager) _eventManager->Send<OnFloorBtnClick>();
    OnNextFloor.Raise();
    if (RoomCompletePopup* popup = roomCompletePopup.Get()) popup->Close();
}

// Changes floors without loading a scene. The elevator moves to the origin with the player in it,
// the old level is booked as won, its other rooms are removed, and a new level is composed behind
// the elevator.
void GameController::Finish(float moveDelay) {
    // One floor change per elevator: a second one would take the new level's elevator for the old one.
    if (IsFloorChanging()) {
        eng::Log::Info("GameController: a floor change is already under way; Finish is ignored");
        return;
    }
    if (!_saveData || _currLevel.empty() || !_currLevel.back()) {
        eng::Log::Error("GameController: Finish without a built level; nothing to leave");
        return;
    }
    Stage* elevator = _currLevel.back().Get();
    _oldElevator = elevator;
    // The new row begins where the elevator ends once it stands at z = 0: with a stageLength of 8
    // the first new room is placed at z = 8.
    _totalLevelLength = elevator->stageLength;
    eng::Transform* elevatorT = elevator->GetTransform();
    // Taken while the elevator is still in its old place. When it stands unrotated at the origin,
    // this local point is also the player's place in the world.
    const eng::Vector3 stand = elevatorT->InverseTransformPoint(elevator->GetPlayerPoint()->GetPosition());
    elevatorT->SetPosition({0.0f, 0.0f, 0.0f});
    if (player) player->GetTransform()->SetPosition(stand);

    StageSaveData& s = Save();
    if (!s.CurrStage.empty()) {
        if (auto* ids = s.CurrStage.Find(StageType::Loading); ids && !ids->empty()) ids->erase(ids->begin());
        for (StageType kind : kLevelKinds)
            if (auto* ids = s.CurrStage.Find(kind)) ids->clear();
    }
    _metaGameManager->SetLevelCompleted();
    s.CurrStage.Clear();
    s.completedRoomNum = -1;
    // Sent before CurLevelNum is raised, so the elevator is reported under its own number and the
    // new level's first room under the next.
    ReportFinish(kElevatorName, "win");
    s.CurLevelNum += 1;

    // The old rooms go now; the elevator stays behind the player a while.
    _currLevel.pop_back();
    // The elevator was taken off the list first, so this sweep spares it.
    DiscardRooms(0);
    // Reset before SpawnStage, which fills the emptied list from index 0; GetCurrStage must then
    // find the first new room.
    _currStage = 0;
    _isRoomSolved = false;
    CheckStageComplite();
    SpawnStage();
    eng::Destroy(elevator->GetGameObject(), kOldElevatorLife);
    RequestSave();

    Stage* first = GetCurrStage();
    eng::Transform* point = first ? first->GetPlayerPoint() : nullptr;
    if (player && point) {
        eng::AudioManager::Current().PlaySoundAt("footstepsPlayer", player->GetTransform(), 1.0f, 1.0f,
                                                 moveDelay, "footstepsFast");
        // No arrival callback is passed: SpawnStage has already started and reported this room
        // through StartFirstRoom, and OnArrived would do so again and hide a room by the wrong
        // index.
        player->MoveToNextPoint(point->GetPosition(), moveDelay, nullptr);
    }
    MoveNextRoomEvent moved;
    // The elevator's object can still be read here, because its destruction was requested with a
    // delay.
    moved.CurrentRoomName = elevator->GetGameObject()->GetName();
    moved.MovedPlayer = player ? player->GetTransform() : nullptr;
    moved.FinishTransform = point;
    _eventManager->Send(moved);
    RequestSave();
}

void GameController::ReturnToMeta(float delay) {
    // One floor change per elevator: the level is counted once.
    if (IsFloorChanging()) {
        eng::Log::Info("GameController: a floor change is already under way; ReturnToMeta is ignored");
        return;
    }
    if (!_saveData) return;
    _leavingForHub = true;
    StageSaveData& s = Save();
    // The level is booked here rather than in the hub, and before the delay, so progress does not
    // depend on the scene change that follows.
    _metaGameManager->SetLevelCompleted();
    s.completedRoomNum = -1;
    ReportFinish(kElevatorName, "win");
    // The elevator is over: the level scene started after the hub must not report it as left midway.
    s.LastLevel.clear();
    s.CurLevelNum += 1;
    StartCoroutine(LoadMetaAfter(delay));
    // The saved level keeps the elevator id: a level scene started again without a new composition
    // rebuilds the elevator alone.
    RequestSave();
}

// Runs beside ReturnToMeta, which requests its save while this waits. If no loader exists, the
// player stays in the elevator and the error names the way out.
eng::Routine GameController::LoadMetaAfter(float delay) {
    co_await eng::WaitForSeconds(delay);
    SceneLoader* loader = SceneLoader::instance();
    if (!loader) {
        eng::Log::Error(std::string("GameController: no SceneLoader to load \"") + kHubScene +
                        "\"; start the game from the bootstrap scene");
        co_return;
    }
    loader->LoadScene(kHubScene, true);
}

// ---- losing and skipping ----

void GameController::LoseStage() {
    if (eng::GameObject* window = looseRewardWindow.Get()) {
        window->SetActive(true);
        return;
    }
    // Named at start; without a window the player would be stuck in the lost room.
    Restart();
}

void GameController::Restart() {
    // A second tap while the scene is on its way out would report the loss twice.
    if (!_saveData || !BeginReload()) return;
    // RestartRoutine reports this room as lost. A name left in the save would make the reloaded
    // scene report it again as closed.
    Save().LastLevel.clear();
    RequestSave();
    StartCoroutine(RestartRoutine());
}

// Reports the loss, waits briefly and reloads. A room with a saved id keeps both the id and the
// level number, so the same room comes back; without an id the elevator is reported and the number
// moves on.
eng::Routine GameController::RestartRoutine() {
    StageSaveData& s = Save();
    Stage* room = GetCurrStage();
    const auto* ids = room ? s.CurrStage.Find(room->type) : nullptr;
    if (room && room->type == StageType::Bonus) {
        // A lost bonus: the interrupted level comes back with the reload and its room count is kept.
        AppMetricaWrapper::LevelFinish(s.CurLevelNum, _bonusName, s.LevelsCount, 0, "lose", BonusSeconds());
    } else if (ids && !ids->empty()) {
        ReportFinish(_metaGameManager->GetAnalitycsStageName(ids->front()), "lose");
    } else {
        ReportFinish(kElevatorName, "lose");
        s.CurLevelNum += 1;
        RequestSave();
    }
    co_await eng::WaitForSeconds(kRestartWait);
    eng::Time::SetTimeScale(1.0f);
    ReloadLevelScene();
}

// Gives the reload to the first caller and refuses later ones. Restart and OnSkipRewarded both ask
// here, so a loss and a skip are not both booked for one room. The flag is not cleared afterwards,
// as the reload brings a new controller.
bool GameController::BeginReload() {
    if (_reloading) return false;
    _reloading = true;
    return true;
}

void GameController::ReloadLevelScene() {
    eng::SceneManager::Of(*GetGameObject()->GetWorld()).LoadSceneAsync(kLevelScene);
}

void GameController::SkipStage() {
    Stage* room = GetCurrStage();
    // Nothing to skip in the elevator or the bonus stage, nor while the scene is already on its way out.
    if (!room || room->type == StageType::Loading || room->type == StageType::Bonus || _reloading ||
        !_saveData)
        return;
    // The game stands still while the video is offered, so a path that ends the offer has to set
    // the scale back to 1, as fell does.
    eng::Time::SetTimeScale(0.0f);
    const StageSaveData& s = Save();
    const std::string levelName = RoomName(room->type);
    // Bound weakly, because the video may end after this controller is gone; fell captures nothing
    // and needs no such binding.
    auto rewarded =
        eng::WeakCallback(this, [](GameController& self, const std::string&) { self.OnSkipRewarded(); });
    auto fell = [](const std::string&) { eng::Time::SetTimeScale(1.0f); };
    AdManager* ads = AdManager::Instance();
    // Without an ad manager no video is ever ready.
    if (!ads) {
        fell(kSkipPlacement);
        return;
    }
    ads->TryShowReward(kSkipPlacement, s.CurLevelNum, levelName, s.LevelsCount, s.IsRandomLevels ? 1 : 0,
                       rewarded, fell);
}

void GameController::SkipStageCheat() { OnSkipRewarded(); }

// Serves both the rewarded video and the cheat. It reports the room as skipped, moves the save
// past it and reloads the scene, which builds the level from the ids that remain.
void GameController::OnSkipRewarded() {
    if (!_saveData || _reloading) return;
    StageSaveData& s = Save();
    Stage* room = GetCurrStage();
    auto* ids = room ? s.CurrStage.Find(room->type) : nullptr;
    // A room without a saved id cannot be stepped over, so it is restarted. This comes before
    // BeginReload, because Restart claims the reload itself and would be refused. The scale is
    // restored first, since the restart waits in scaled time.
    if (!ids || ids->empty()) {
        eng::Time::SetTimeScale(1.0f);
        Restart();
        return;
    }
    if (!BeginReload()) return;
    // Read now, because the erase further down changes the first id.
    const std::string nameLevel = _metaGameManager->GetAnalitycsStageName(ids->front());
    OnRoomFinish.Raise(s.completedRoomNum + 1);
    ReportFinish(nameLevel, "skip");
    // Reported as skipped: the reloaded scene must not report it closed as well.
    s.LastLevel.clear();
    if (GetNextStagePoint()) {
        s.completedRoomNum += 1;
        s.CurLevelNum += 1;
        // Dropping the first id is what skips the room: saved common ids [a, b] become [b], and
        // the reloaded scene starts with b.
        if (room->type == StageType::Common || room->type == StageType::Final) ids->erase(ids->begin());
        s.IsFirstLevelFinish = true;
    } else {
        // Past the last room nothing is left to restore. The empty lists make StartRoutine compose
        // a fresh level after the reload.
        for (StageType kind : kLevelKinds)
            if (auto* list = s.CurrStage.Find(kind)) list->clear();
    }
    RequestSave();
    eng::Time::SetTimeScale(1.0f);
    ReloadLevelScene();
}

// ---- bonus level ----

const StageInfo* GameController::BonusStage() const {
    MetaLevelsSettings* container = _metaGameManager ? _metaGameManager->CurrentLevelsconfig() : nullptr;
    const StageInfo* bonus = container ? container->BonusLevelConfig.BonusLevel.Get() : nullptr;
    // A bonus without a stage template counts as none, so StartBonusLevel can use the template
    // without testing it again.
    return bonus && bonus->stage ? bonus : nullptr;
}

bool GameController::IsBonusLevel() const {
    Stage* room = GetCurrStage();
    return room && room->type == StageType::Bonus;
}

void GameController::StartBonusLevel() {
    // Checked before anything goes: without a template the level in play would be lost.
    const StageInfo* bonus = BonusStage();
    if (!bonus || !_saveData) {
        eng::Log::Error("GameController: the level container has no bonus stage; set "
                        "BonusLevelConfig.BonusLevel (with its stage template) to start a bonus level");
        return;
    }
    if (RoomCompletePopup* popup = roomCompletePopup.Get()) popup->Close();
    if (player) {
        if (player->redHand) player->redHand->DropAllItem();
        if (player->blueHand) player->blueHand->DropAllItem();
        // The walk has to stop before the rooms go: a later arrival would call OnArrived, which
        // would act on the new row holding just the bonus room.
        player->StopMove();
    }
    OnStartBonusLevel.Raise();
    // Only the built rooms are removed. The saved ids in CurrStage are not touched, and this is
    // what lets the interrupted level return after the bonus.
    DiscardRooms(0);
    _currStage = 0;
    _totalLevelLength = 0.0f;
    _isRoomSolved = false;
    Stage* stage = BuildRoomFrom(bonus->stage.Get(), bonus->IdLevel);
    if (!stage) return; // named by BuildRoomFrom; the saved level is untouched and comes back on reload
    stage->SetTemplate(bonus);
    if (player) player->GetTransform()->SetPosition(stage->GetPlayerPoint()->GetPosition());
    SwitchOn(*stage);

    StageSaveData& s = Save();
    s.LevelsCount += 1;
    _bonusName = bonus->AnalitycsName;
    AppMetricaWrapper::LevelStart(s.CurLevelNum, _bonusName, s.LevelsCount, 0);
    s.LastLevel = _bonusName;
    // Kept apart from StartLevelTime, which this method leaves unchanged; BonusSeconds measures
    // from here.
    _bonusStartTime = eng::Time::time();
    RequestSave();
}

void GameController::FinishBonusLevel(const std::string& skinId) {
    if (!_saveData) return;
    OnFinishBonusLevel.Raise();
    // An empty id means that no skin was chosen, and the current one stays.
    if (!skinId.empty() && _skinsService) _skinsService->SetSkin(skinId);
    StageSaveData& s = Save();
    AppMetricaWrapper::LevelFinish(s.CurLevelNum, _bonusName, s.LevelsCount, 0, "win", BonusSeconds());
    // Reported as won: the rebuilt level must not report it closed as well.
    s.LastLevel.clear();
    _currLevel.clear();
    _currStage = 0;
    _totalLevelLength = 0.0f;
    _isRoomSolved = false;
    RequestSave();
    // Rebuilds without a scene load: the saved ids that StartBonusLevel left alone are found
    // again, and with index and length back at 0 the level is laid out from the origin.
    StartCoroutine(StartRoutine());
}

int GameController::BonusSeconds() const {
    return eng::Mathf::RoundToInt(eng::Time::time() - _bonusStartTime);
}

void GameController::StartBonusLevelMommy() { OnStartBonusLevel.Raise(); }

// ---- debug ----

void GameController::LoadCheatLevel(StageInfo* stageInfo) {
    if (!stageInfo || !stageInfo->stage) {
        eng::Log::Error("GameController: LoadCheatLevel needs a stage with its template; set the stage of " +
                        (stageInfo ? "'" + stageInfo->IdLevel + "'" : std::string("the picked StageInfo")));
        return;
    }
    if (!_saveData) return;
    DiscardRooms(0);
    _totalLevelLength = 0.0f;
    _currStage = 0;
    _isRoomSolved = false;
    StageSaveData& s = Save();
    // The debug level takes the place of the saved one. The lists are emptied here, and the picked
    // stage's id is added once it is built, so RoomName can find it.
    s.CurrStage.Clear();
    for (StageType kind : kLevelKinds)
        s.CurrStage[kind];
    CheckStageComplite();

    Stage* stage = BuildRoomFrom(stageInfo->stage.Get(), stageInfo->IdLevel);
    if (!stage) return;
    stage->SetTemplate(stageInfo);
    stage->GetGameObject()->SetActive(true);
    if (player) player->GetTransform()->SetPosition(stage->GetPlayerPoint()->GetPosition());
    s.CurrStage[stage->type].push_back(stageInfo->IdLevel);

    // A stage of another kind gets just the elevator behind it, while a common one becomes the
    // first room of a drawn level.
    if (stage->type != StageType::Common) {
        OnRoomStart.Raise(_stageConfig ? _stageConfig->CountCommonStageInLevel : 0);
        AppendCheatElevator();
        // Set as if rooms 0 to 2 were finished, in line with the 3 raised next, which is
        // completedRoomNum + 1.
        s.completedRoomNum = 2;
        OnRoomStart.Raise(3);
        stage->OnStageStart.Invoke();
    } else {
        FillCheatLevel();
        s.completedRoomNum = -1;
        OnRoomStart.Raise(0);
    }
    RequestSave();
}

void GameController::AppendCheatElevator() {
    if (!elevatorLoading) {
        eng::Log::Error("GameController: the debug level has no elevator; set elevatorLoading");
        return;
    }
    if (!BuildRoomFrom(elevatorLoading.Get(), kElevatorName)) return;
    // The room comes from this component's own prefab, but the saved id comes from the level
    // container. Without a container the elevator still stands, only no id is recorded for it.
    MetaLevelsSettings* container = currentLevelsconfig.Get();
    if (container && container->ElevatorLoading)
        Save().CurrStage[StageType::Loading].push_back(container->ElevatorLoading->IdLevel);
}

// Extends the picked room to a whole debug level: more common rooms, a final one and the elevator.
// It expects that room to be in _currLevel already, because the draws count the rooms in the row.
void GameController::FillCheatLevel() {
    StageSaveData& s = Save();
    eng::Log::Info("Start random level");
    _isRandomLevels = true;
    if (!_stageConfig) {
        eng::Log::Error("GameController: the debug level draws from currentLevelsconfig; set it");
        return;
    }
    // The lower bound of 0 matters for the cast, since a negative count would become a huge
    // size_t.
    const size_t commons = size_t(std::max(0, _stageConfig->CountCommonStageInLevel));
    std::vector<std::string>& usedCommons = s.StageComplite[StageType::Common];
    std::vector<StageInfo*> left = WeightedStageDraw::Candidates(_stageConfig->CommonStageInfos, usedCommons);
    eng::Log::Info("Left behind unused commons levels " + std::to_string(left.size()));
    // With fewer unused stages than the level needs, say 2 for 3, the used list is cleared so that
    // the whole pool is open again. The leftovers were collected before that, so they alone get a
    // chance of 100, and the change is made on the stage infos themselves.
    if (left.size() < commons) {
        for (StageInfo* info : left)
            info->chance = 100;
        usedCommons.clear();
    }
    // The debug draw records no used ids, so a stage can come twice.
    auto draw = [&](const std::vector<eng::Ref<StageInfo>>& pool, StageType kind, size_t until) {
        while (_currLevel.size() < until) {
            std::vector<StageInfo*> candidates = WeightedStageDraw::Candidates(pool, s.StageComplite[kind]);
            // When all stages of the pool are marked as used, the draw takes the whole pool
            // instead and leaves the used list as it is.
            if (candidates.empty()) candidates = WeightedStageDraw::Candidates(pool, {});
            WeightedStageDraw::SortByChance(candidates);
            StageInfo* pick = WeightedStageDraw::Draw(candidates);
            if (!pick || !BuildRoom(pick)) return; // nothing drawable: the level stays shorter
            s.CurrStage[kind].push_back(pick->IdLevel);
        }
    };
    // The third argument is the row length to reach, not a number of draws. With 3 commons and the
    // picked room in place, two more commons are drawn, and the next call raises the row from 3 to
    // 4 with one final room.
    draw(_stageConfig->CommonStageInfos, StageType::Common, commons);
    draw(_stageConfig->FinalStageInfos, StageType::Final, commons + 1);
    AppendCheatElevator();
    Stage* first = _currLevel.empty() ? nullptr : _currLevel.front().Get();
    if (first) first->OnStageStart.Invoke();
    s.LevelsCount += 1;
    const std::string name = first ? RoomName(first->type) : kElevatorName;
    AppMetricaWrapper::LevelStart(s.CurLevelNum, name, s.LevelsCount, _isRandomLevels ? 1 : 0);
    s.LastLevel = name;
    OnStartStage.Raise(_metaGameManager->CurStageNum());
    RequestSave();
}

// Null means that there is no skins service or no skin to give. Otherwise opening the skin is
// tried before it is returned, so the caller need not do it.
const SkinsConfig::HandSkinData* GameController::GetGiftSkin() {
    if (!_skinsService) return nullptr;
    const SkinsConfig::HandSkinData* skin = _skinsService->GetRandomSkinForBuy();
    if (skin) _skinsService->TryOpenSkin(skin->IdSkin);
    return skin;
}

ENG_REFLECT(GameController, eng::Component) {
    ENG_FIELD(player);
    ENG_FIELD(currentLevelsconfig);
    ENG_FIELD(roomCompletePopup);
    ENG_FIELD(cheatStageConfig);
    ENG_FIELD(looseRewardWindow);
    ENG_FIELD(elevatorLoading);
    ENG_INJECT(_saveManager);
    ENG_INJECT(_metaGameManager);
    ENG_INJECT(_eventManager);
    // The one injected service that CheckDesignerData does not require; it may be null, so
    // FinishBonusLevel and GetGiftSkin test it before use.
    ENG_INJECT(_skinsService);
    ENG_INJECT(_popupManager);
    ENG_METHOD(StageComplete);
    ENG_METHOD(ActivateNextStage);
    ENG_METHOD(StartAdTimer);
    ENG_METHOD(NextFloor);
    ENG_METHOD(Finish);
    ENG_METHOD(ReturnToMeta);
    ENG_METHOD(LoseStage);
    ENG_METHOD(Restart);
    ENG_METHOD(SkipStage);
    ENG_METHOD(SkipStageCheat);
    ENG_METHOD(LoadCheatLevel);
    ENG_METHOD(GetGiftSkin);
    ENG_METHOD(StartBonusLevel);
    ENG_METHOD(FinishBonusLevel);
    ENG_METHOD(StartBonusLevelMommy);
}

} // namespace game
