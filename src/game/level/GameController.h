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
//
// Between floors the elevator's wired actions drive it: StartAdTimer, then
// NextFloor 3 s later (the popup manager shows its windows, then the
// tap-to-play control), then Finish (the next level is built in place behind
// the elevator, which goes 4 s later) or ReturnToMeta. One floor change per
// elevator: a second Finish or ReturnToMeta while one runs is refused. A lost
// room shows the losing window; Restart and a skip reload the level scene.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/event/Event.h"
#include "engine/routine/Routine.h"
#include "game/level/GameSettings.h"
#include "game/level/MechColor.h"
#include "game/level/MetaLevelsSettings.h"
#include "game/level/StageSaveData.h"
#include "game/meta/SkinsConfig.h"

namespace game {

class EventManager;
class IPopupManager;
class MechTrigger;
class MetaGameManager;
class PlayerController;
class RoomCompletePopup;
class SaveManager;
class SkinsService;
class Stage;

class GameController : public eng::Component {
    ENG_TYPE(GameController)
public:
    // Designer data
    eng::Ref<PlayerController> player;
    eng::Ref<MetaLevelsSettings> currentLevelsconfig; // its stage pools drive the used-list reset
    eng::Ref<RoomCompletePopup> roomCompletePopup;
    eng::Ref<GameSettings> cheatStageConfig;     // the debug stage picker's lists (not read here)
    eng::Ref<eng::GameObject> looseRewardWindow; // the losing window, shown when a room is lost
    eng::Ref<eng::Object> elevatorLoading;       // elevator stage template of the debug stage loading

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
    // The player rig is set (without it the level stays idle); the losing window and the debug
    // elevator template are set (named once; play goes on without them).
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

    // Between floors (the elevator's wired actions)
    // Asks the popup manager for its next window (it plays the win sound); `delay` is not used.
    void StartAdTimer(float delay);
    // Sends OnFloorBtnClick (the popup manager opens its next window), raises OnNextFloor and closes
    // the room-complete panel.
    void NextFloor();
    // The elevator reached the next floor: the next level is built in place behind it, the old rooms go
    // at once and the elevator 4 s later; the player walks into room 0 after moveDelay.
    void Finish(float moveDelay);
    // The level is complete and the player goes to the hub ("MetaGame") after `delay`.
    void ReturnToMeta(float delay);
    // True from a Finish until its old elevator is gone, and from a ReturnToMeta on.
    bool IsFloorChanging() const { return _oldElevator || _leavingForHub; }

    // Losing and skipping
    // Shows the losing window (without one, restarts at once).
    void LoseStage();
    // Reports the loss and reloads the level scene, which resumes the lost room.
    void Restart();
    // Skips the current room for a rewarded video ("SkipLevel"); the game stands still while it runs.
    void SkipStage();
    // The same skip without a video and without touching the time scale (debug).
    void SkipStageCheat();

    // Bonus level
    // The current container's bonus stage, or nullptr when it has none (or no template).
    const StageInfo* BonusStage() const;
    // Replaces the level's rooms by the bonus stage; the saved stage ids stay as they are. Without a
    // bonus stage it logs an error and changes nothing.
    void StartBonusLevel();
    // A won bonus: reported, the skin (if any) worn, and the interrupted level rebuilt from its ids.
    void FinishBonusLevel(const std::string& skinId);
    // Raises OnStartBonusLevel only (scene wiring).
    void StartBonusLevelMommy();
    // The current room is a bonus stage.
    bool IsBonusLevel() const;

    // Debug
    // Replaces the level by one stage (a final one gets the elevator after it; a common one random rooms).
    void LoadCheatLevel(StageInfo* stageInfo);
    // Grants a random skin that is neither owned nor a floor gift; nullptr when there is none.
    const SkinsConfig::HandSkinData* GetGiftSkin();

private:
    // Conditions a scripted player can wait for: "room_started", "room_complete", "room_lost", "bonus_won".
    void RegisterScriptConditions();
    eng::Routine StartRoutine();
    bool CheckDesignerData();
    void CheckStageComplite();
    void SpawnStage();
    // Builds the rooms of CurrStage; false when a saved id could not be built (the level was then
    // composed anew).
    bool LoadLevel();
    Stage* BuildRoom(const StageInfo* info);
    // A room from a stage template at totalLevelLength, appended inactive; nullptr when it has no Stage.
    Stage* BuildRoomFrom(const eng::Object* templ, const std::string& id);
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
    // Whole seconds since the bonus stage started, halves to even.
    int BonusSeconds() const;
    void ReportFinish(const std::string& name, const std::string& result);
    eng::Routine RestartRoutine();
    eng::Routine LoadMetaAfter(float delay);
    void OnSkipRewarded();
    // Marks the level scene as on its way out; false when it already is.
    bool BeginReload();
    // Reloads "Game" at once, without the fader.
    void ReloadLevelScene();
    void AppendCheatElevator();
    void FillCheatLevel();
    StageSaveData& Save() const { return *_saveData; }
    void RequestSave();

    SaveManager* _saveManager = nullptr;
    MetaGameManager* _metaGameManager = nullptr;
    EventManager* _eventManager = nullptr;
    SkinsService* _skinsService = nullptr;
    IPopupManager* _popupManager = nullptr;

    int _currStage = 0;
    std::vector<eng::Ref<Stage>> _currLevel;
    float _totalLevelLength = 0.0f;
    std::shared_ptr<StageSaveData> _saveData;
    const StageConfig* _stageConfig = nullptr;
    bool _isRoomSolved = false;     // from StageComplete until the next room starts
    bool _recomposingLevel = false; // LoadLevel dropped a saved level and builds a new one
    eng::Ref<Stage> _oldElevator;   // the elevator a Finish left, until it is gone
    bool _leavingForHub = false;    // ReturnToMeta ran
    bool _reloading = false;        // the level scene is being reloaded
    bool _isRandomLevels = false;   // the debug loading drew random rooms
    std::string _bonusName;         // analytics name of the bonus stage in play
    float _bonusStartTime = 0.0f;   // game time the bonus stage started (not saved)
};

} // namespace game
