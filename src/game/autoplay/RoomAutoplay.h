#pragma once
// RoomAutoplay (--autoplay): plays every room the level enters with the
// solution script stored beside the room's prefab (<room>.solution.json),
// then taps on through the room-complete panel. In the elevator no panel
// comes: it taps on through what the floor change shows (BetweenFloorsTaps:
// the windows, then, once the elevator panel has closed by itself, the
// tap-to-play control), so floor follows floor; a roulette opened by a coin
// bag is closed once its close control shows. The hand-reward offer of
// room 4 is left to run out; the skip button is never tapped. The
// engine's random generator is reseeded when the level controller switches a
// room on, before its components start and its start events run, so the
// room's draws are those its script was written for.
//
// Each frame (input phase, before components start) it looks at the level
// controller's rooms: a room switched on some other way is seeded; a room
// that became the current one gets its script, which first waits for
// "room_started".

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldModule.h"
#include "engine/platform/ScriptedPlayer.h"

namespace eng {
class Component;
class World;
} // namespace eng

namespace game {

class GameController;
class Stage;

class RoomAutoplay : public eng::WorldModule {
public:
    // The seed every room's draws start from.
    static constexpr uint32_t RoomSeed = 7;
    // Where the room-complete panel's "next" button sits in the "Game" scene.
    static constexpr const char* NextButtonPath = "Canvas/RoomComplete/Panel/Next";
    // Where the win window's continue button sits in a bonus stage.
    static constexpr const char* BonusContinuePath = "Canvas/WinWindow/Continue";
    // Where the losing window's retry button sits in the "Game" scene.
    static constexpr const char* TryAgainPath = "Canvas/LooseWindow/TryAgain";
    // Where the bonus window sits in the "Game" scene; its close button is not tapped while its video runs.
    static constexpr const char* BonusWindowPath = "Canvas/BonusWindow";
    // Where the tap-to-play control's button sits in the "Game" scene.
    static constexpr const char* TapToPlayPath = "Canvas/TapToPlay/Button";
    // Where the elevator panel sits in the "Game" scene: nothing between floors is tapped while it shows
    // (it closes by itself, then the tap-to-play control takes the tap).
    static constexpr const char* ElevatorPanelPath = "Canvas/SafeArea/ElevatorPanel";
    // The close controls of the windows between floors, and the roulette's close, in the "Game" scene.
    static constexpr const char* WinNoThanksPath = "WindowsCanvas/WindowWin/WinPanel/Card/NoThx";
    static constexpr const char* MergeNextPath = "WindowsCanvas/WindowMerge/MergePanel/Card/Next";
    static constexpr const char* RateUsLaterPath = "WindowsCanvas/RateUsWindow/RateUsPanel/Card/Later";
    static constexpr const char* RouletteClosePath = "WindowsCanvas/Roulette/RoulettePanel/Card/Close";
    // The buttons tapped, once each shows, while the elevator waits for the next floor; a window of the
    // between-floors sequence adds the button that closes it, before the tap-to-play control.
    static const std::vector<std::string>& BetweenFloorsTaps();
    // The windows that cover the tap-to-play control while they are up (it waits for them to close).
    static const std::vector<std::string>& WindowPanels();

    explicit RoomAutoplay(eng::World& world);

    // Scripts
    // The solution script of a room prefab: "a/b/Room.json" -> "a/b/Room.solution.json".
    static std::string SolutionPath(const std::string& prefabPath);
    // The steps played in a room: wait for its start, its solution, then on through the panel (not in
    // the elevator, which has none).
    static std::vector<eng::ScriptStep> RoomScript(std::vector<eng::ScriptStep> solution,
                                                   bool elevator = false);

    // The steps played in a bonus stage: wait for its start, its solution, then on through the win
    // window's continue button at `continuePath`.
    static std::vector<eng::ScriptStep> BonusScript(std::vector<eng::ScriptStep> solution,
                                                    const std::string& continuePath);

    // The prefab path of a built room: that of the stage template it was built from, else of the
    // level container's prefab whose instance has its name; empty when there is none.
    std::string PrefabPathOf(const GameController& level, const Stage& room) const;

    void OnComponentAdded(eng::Component* component) override;
    void OnInput() override;

private:
    // Rooms switched on some other way are seeded at the next input phase.
    void SeedNewRooms(const GameController& level);
    // Seeds the generator for a room switched on now, once per room.
    void Seed(const Stage& room);
    void PlayRoom(const GameController& level, const Stage& room);
    // In the elevator, once its script is played: taps the first between-floors button that shows.
    void TapOnBetweenFloors();
    // In any room: closes the roulette a coin bag opened, once its close control shows.
    void CloseRoulette();
    // On a bonus stage: a lost chase is tried again, as a player would, once per showing of the window.
    void TapOnLostBonus(const GameController& level);

    eng::World& _world;
    eng::Ref<GameController> _level;
    eng::Ref<Stage> _playing;
    std::vector<eng::Ref<Stage>> _seeded;
    std::string _tapped; // the between-floors button tapped last, until it is seen hidden
};

} // namespace game
