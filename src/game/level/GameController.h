#pragma once
// GameController: the level controller of the "Game" scene. It waits for the
// consent flow, rebuilds the level in progress from the saved stage ids (or
// composes a new one), lays the rooms one behind the other along the forward
// axis with only the current one active, tells the hands which target to fly
// to, and walks the player on when a room is solved. Each room is reported
// to analytics as a level.
//
// Room road: started (level_start, LastLevel set) -> solved (StageComplete)
// -> popup open -> popup closed (win reported, LastLevel empty) -> walking
// -> next room started. The save after each step lets a restart resume at
// the first unsolved room.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/event/Event.h"
#include "engine/routine/Routine.h"
#include "game/level/MechColor.h"
#include "game/level/MetaLevelsSettings.h"
#include "game/level/StageSaveData.h"

namespace game {

class EventManager;
class MechTrigger;
class MetaGameManager;
class PlayerController;
class RoomCompletePopup;
class SaveManager;
class Stage;

class GameController : public eng::Component {
    ENG_TYPE(GameController)
public:
    // Designer data
    eng::Ref<PlayerController> player;
    eng::Ref<MetaLevelsSettings> currentLevelsconfig; // its stage pools drive the used-list reset
    eng::Ref<RoomCompletePopup> roomCompletePopup;

    // Events for the interface (raised synchronously)
    eng::Event<int> OnRoomStart;  // index of the room that starts (0 = first room of the level)
    eng::Event<int> OnRoomFinish; // index of the room just finished
    eng::Event<int> OnStartStage; // levels completed in the current container
    eng::Event<> OnStartBonusLevel;
    eng::Event<> OnFinishBonusLevel;
    eng::Event<> OnNextFloor;
    // A room is about to be switched on (raised before it is active, so before its components start).
    eng::Event<Stage*> OnRoomSwitchOn;

    // Lifecycle
    void Awake() override;
    void Start() override;
    // The player rig is set.
    std::vector<eng::DataIssue> CheckData() const override;

    // Rooms
    // The current room, or nullptr.
    Stage* GetCurrStage() const;
    // The standpoint of the room after the current one, or nullptr when the current one is the last.
    eng::Transform* GetNextStagePoint() const;
    // Shows the next room early so it is visible during the walk.
    void ActivateNextStage();
    int CurrStageIndex() const { return _currStage; }
    const std::vector<eng::Ref<Stage>>& CurrLevel() const { return _currLevel; }
    float TotalLevelLength() const { return _totalLevelLength; }
    int CompletedRoomNum() const;

    // Hands
    // The first trigger of that colour in the current room, or nullptr while it is blocked.
    MechTrigger* GetNextTrigger(MechColor color) const;
    // Takes a completed trigger out of the current room's list.
    void RemoveTrigger(MechTrigger* trigger);

    // Progress
    // The current room is solved: the room-complete popup opens and its close walks the player on.
    void StageComplete(float moveDelay);
    // Analytics name of the current room (from the first saved id of its kind).
    std::string GetAnalitycsStageName() const;

private:
    // Conditions a scripted player can wait for: "room_started", "room_complete".
    void RegisterScriptConditions();
    eng::Routine StartRoutine();
    bool CheckDesignerData();
    void CheckStageComplite();
    void SpawnStage();
    // Builds the rooms of CurrStage; false when a saved id could not be built (the level was then
    // composed anew).
    bool LoadLevel();
    Stage* BuildRoom(const StageInfo* info);
    void DiscardRooms(size_t from);
    void StartFirstRoom();
    // Switches a room on, telling OnRoomSwitchOn first when it was off.
    void SwitchOn(Stage& room);
    void OnRoomPopupClosed(float moveDelay);
    void Next(eng::Transform* nextPoint, float moveDelay);
    void RemoveSaveRoom(const Stage& room);
    void GoNext(eng::Transform* nextPoint, float moveDelay);
    void OnArrived();
    void StartStage();
    void ReportGameClosed();
    void PlacePlayerAtCurrentRoom();
    // Analytics name of the first saved id of a room kind; "ElevatorLoading" when there is none.
    std::string RoomName(StageType type) const;
    int ElapsedRoomSeconds() const;
    StageSaveData& Save() const { return *_saveData; }
    void RequestSave();

    SaveManager* _saveManager = nullptr;
    MetaGameManager* _metaGameManager = nullptr;
    EventManager* _eventManager = nullptr;

    int _currStage = 0;
    std::vector<eng::Ref<Stage>> _currLevel;
    float _totalLevelLength = 0.0f;
    std::shared_ptr<StageSaveData> _saveData;
    const StageConfig* _stageConfig = nullptr;
    bool _isRoomSolved = false;     // from StageComplete until the next room starts
    bool _recomposingLevel = false; // LoadLevel dropped a saved level and builds a new one
};

} // namespace game
