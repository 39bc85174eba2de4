/*
 * Plays a level room by room through the world's ScriptedPlayer. OnComponentAdded takes hold of
 * the level controller and seeds rooms from its switch-on event; OnInput seeds active rooms that
 * event did not bring, closes a roulette, and, when the current room has changed, has PlayRoom
 * find the room's prefab, read the solution beside it and start the script. While the room stays
 * the same, a loading room gets its between-floors taps and a bonus room its retry tap. Both share
 * _tapped, which keeps a button from being tapped twice in one showing.
 */
#include "game/autoplay/RoomAutoplay.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Prefab.h"
#include "engine/data/SceneFile.h"
#include "engine/di/Container.h"
#include "engine/ui/ScriptedTap.h"
#include "game/bonus/BonusLevelWindow.h"
#include "game/level/GameController.h"
#include "game/level/MetaGameManager.h"
#include "game/level/MetaLevelsSettings.h"
#include "game/level/Stage.h"
#include "game/level/StageInfo.h"

namespace game {

namespace {

constexpr double TapDelaySeconds = 0.3;

// The name a prefab's instance gets: its root's name and "(Clone)".
std::string InstanceName(const eng::Prefab& prefab) {
    const eng::SceneFile& file = prefab.File();
    if (file.Roots().empty()) return {};
    return file.Objects()[size_t(file.Roots().front())].name + "(Clone)";
}

// A tap on the control at `path`, after the delay a player takes to react.
eng::ScriptStep TapStep(const std::string& path) {
    eng::ScriptStep tap;
    tap.kind = eng::ScriptStep::Kind::Tap;
    tap.at = TapDelaySeconds;
    tap.target = path;
    return tap;
}

} // namespace

RoomAutoplay::RoomAutoplay(eng::World& world)
    : WorldModule(eng::ModuleRank::Autoplay)
    , _world(world) {}

std::string RoomAutoplay::SolutionPath(const std::string& prefabPath) {
    const std::string ext = ".json";
    // A path without the extension keeps its full name: "a/Room" gives "a/Room.solution.json".
    if (prefabPath.size() >= ext.size() && prefabPath.ends_with(ext))
        return prefabPath.substr(0, prefabPath.size() - ext.size()) + ".solution.json";
    return prefabPath + ".solution.json";
}

// The order is the priority: TapOnBetweenFloors taps the first entry that shows and is not the one
// tapped last. Tap-to-play stands at the end, so a window's button goes before it.
const std::vector<std::string>& RoomAutoplay::BetweenFloorsTaps() {
    // The bonus window's offer is taken (free, else for a video); when no video comes it is closed.
    static const std::vector<std::string> taps{WinNoThanksPath,
                                               MergeNextPath,
                                               RateUsLaterPath,
                                               "Canvas/BonusWindow/Root/Play",
                                               "Canvas/BonusWindow/Root/Get",
                                               "Canvas/BonusWindow/Root/Close",
                                               TapToPlayPath};
    return taps;
}

const std::vector<std::string>& RoomAutoplay::WindowPanels() {
    static const std::vector<std::string> panels{"WindowsCanvas/WindowWin/WinPanel",
                                                 "WindowsCanvas/WindowMerge/MergePanel",
                                                 "WindowsCanvas/RateUsWindow/RateUsPanel",
                                                 "WindowsCanvas/Roulette/RoulettePanel",
                                                 "WindowsCanvas/ShopWindow",
                                                 "Canvas/BonusWindow/Root"};
    return panels;
}

// The solution is framed by waits: four solution steps become seven in an ordinary room
// (room_started, the four, room_complete, the tap on next) and five with elevator set, which stops
// after the solution.
std::vector<eng::ScriptStep> RoomAutoplay::RoomScript(std::vector<eng::ScriptStep> solution, bool elevator) {
    std::vector<eng::ScriptStep> steps;
    eng::ScriptStep started;
    started.kind = eng::ScriptStep::Kind::WaitUntil;
    started.target = "room_started";
    steps.push_back(started);
    steps.insert(steps.end(), solution.begin(), solution.end());
    if (elevator) return steps;
    eng::ScriptStep complete = started;
    complete.target = "room_complete";
    steps.push_back(complete);
    steps.push_back(TapStep(NextButtonPath));
    return steps;
}

std::vector<eng::ScriptStep> RoomAutoplay::BonusScript(std::vector<eng::ScriptStep> solution,
                                                       const std::string& continuePath) {
    // Passing true leaves off the wait for room_complete and the tap on next; a bonus stage ends
    // with its own wait and button instead.
    std::vector<eng::ScriptStep> steps = RoomScript(std::move(solution), true);
    eng::ScriptStep won;
    won.kind = eng::ScriptStep::Kind::WaitUntil;
    won.target = "bonus_won";
    steps.push_back(won);
    steps.push_back(TapStep(continuePath));
    return steps;
}

std::string RoomAutoplay::PrefabPathOf(const GameController& level, const Stage& room) const {
    // The controller tells the room its template when it builds it; rooms placed otherwise are matched
    // by the name their prefab gives them.
    if (const StageInfo* info = room.Template())
        if (const auto* prefab = dynamic_cast<const eng::Prefab*>(info->stage.Get()))
            return prefab->File().FileName();
    // The level is built from the progression service's container; the controller names one too.
    std::vector<const MetaLevelsSettings*> containers{level.currentLevelsconfig.Get()};
    auto& services = eng::Container::Of(_world);
    if (services.HasBinding<MetaGameManager>())
        if (auto* meta = services.Resolve<MetaGameManager>())
            containers.push_back(meta->CurrentLevelsconfig());
    std::vector<const StageInfo*> infos;
    // Candidates are gathered in order of preference: the controller's container before the
    // service's, and in each the common rooms, the final rooms, then the elevator. The first match
    // wins, so of two prefabs with the same root name the earlier gives the path. A room listed
    // twice does no harm.
    for (const MetaLevelsSettings* container : containers) {
        if (!container) continue;
        for (const auto& info : container->StageConfig.CommonStageInfos)
            infos.push_back(info.Get());
        for (const auto& info : container->StageConfig.FinalStageInfos)
            infos.push_back(info.Get());
        infos.push_back(container->ElevatorLoading.Get());
    }
    const std::string& name = room.GetGameObject()->GetName();
    for (const StageInfo* info : infos) {
        const auto* prefab = info ? dynamic_cast<const eng::Prefab*>(info->stage.Get()) : nullptr;
        // A prefab whose root is "Room" matches an object named "Room(Clone)"; an instance renamed
        // since finds nothing here.
        if (prefab && InstanceName(*prefab) == name) return prefab->File().FileName();
    }
    return {};
}

void RoomAutoplay::OnComponentAdded(eng::Component* component) {
    auto* level = dynamic_cast<GameController*>(component);
    if (!level) return;
    _level = level;
    // The level's first room is switched on inside the controller's Start, and a room's start events
    // run at once: seeding at the next input phase would come after their draws.
    level->OnRoomSwitchOn.Subscribe([this](Stage* room) {
        if (room) Seed(*room);
    });
}

void RoomAutoplay::OnInput() {
    GameController* level = _level.Get();
    if (!level) return;
    // Comes before the check for a current room, so rooms already active are seeded even while the
    // controller has none.
    SeedNewRooms(*level);
    Stage* room = level->GetCurrStage();
    if (!room) return;
    CloseRoulette();
    // The room is recorded before it is played, so its script starts once per change of room. The
    // return leaves the taps below to later input phases.
    if (room != _playing.Get()) {
        _playing = room;
        PlayRoom(*level, *room);
        return;
    }
    if (room->type == StageType::Loading) TapOnBetweenFloors();
    if (room->type == StageType::Bonus) TapOnLostBonus(*level);
}

// Does not wait for the player to be idle, as TapOnBetweenFloors does: a bonus script waits for
// bonus_won near its end, and may still be waiting when the losing window comes up.
void RoomAutoplay::TapOnLostBonus(const GameController& level) {
    auto* player = _world.GetModule<eng::ScriptedPlayer>();
    const eng::GameObject* window = level.looseRewardWindow.Get();
    if (!player || !window) return;
    if (!window->ActiveInHierarchy()) {
        if (_tapped == TryAgainPath) _tapped.clear();
        return;
    }
    if (_tapped == TryAgainPath) return; // tapped already for this showing
    _tapped = TryAgainPath;
    player->Play({TapStep(TryAgainPath)}, "lost bonus");
}

void RoomAutoplay::TapOnBetweenFloors() {
    auto* player = _world.GetModule<eng::ScriptedPlayer>();
    if (!player || player->IsPlaying()) return;
    auto shown = [this](const std::string& path) {
        const eng::GameObject* button = eng::ScriptedTap::Find(_world, path);
        return button && button->ActiveInHierarchy();
    };
    if (shown(ElevatorPanelPath)) return; // it takes the taps until it closes
    // A video asked for in the bonus window covers the screen until it ends.
    if (const eng::GameObject* bonus = eng::ScriptedTap::Find(_world, BonusWindowPath))
        if (const auto* window = bonus->GetComponent<BonusLevelWindow>(); window && window->IsStarting())
            return;
    // A button is tapped once per showing.
    if (!_tapped.empty() && !shown(_tapped)) _tapped.clear();
    // The panels are tested, not the buttons: a window can be up while its button is still hidden,
    // and ShopWindow has no button in the tap list. Tap-to-play is held back in both cases.
    const bool windowUp = std::any_of(WindowPanels().begin(), WindowPanels().end(), shown);
    for (const std::string& path : BetweenFloorsTaps()) {
        // The button tapped last is passed over while it still shows, for instance while its
        // window closes, but another entry may be tapped meanwhile.
        if (path == _tapped || !shown(path)) continue;
        if (path == TapToPlayPath && windowUp) continue; // under a window: its own button comes first
        _tapped = path;
        player->Play({TapStep(path)}, "between floors");
        return;
    }
}

void RoomAutoplay::CloseRoulette() {
    const eng::GameObject* close = eng::ScriptedTap::Find(_world, RouletteClosePath);
    if (!close || !close->ActiveInHierarchy()) return;
    // Beside the room's own script, which may still be playing.
    eng::ScriptedTap::TapPath(_world, RouletteClosePath);
}

void RoomAutoplay::SeedNewRooms(const GameController& level) {
    // References that have become null are dropped first, so the list does not grow with rooms
    // that are gone.
    std::erase_if(_seeded, [](const eng::Ref<Stage>& r) { return !r; });
    for (const auto& ref : level.CurrLevel()) {
        Stage* room = ref.Get();
        if (room && room->GetGameObject()->ActiveInHierarchy()) Seed(*room);
    }
}

// Both the switch-on event and SeedNewRooms end here, and whichever comes first for a room counts.
// A second seeding would restart the sequence in the middle of the room's draws.
void RoomAutoplay::Seed(const Stage& room) {
    eng::Ref<Stage> ref(const_cast<Stage*>(&room));
    if (std::find(_seeded.begin(), _seeded.end(), ref) != _seeded.end()) return; // seeded already
    _seeded.push_back(ref);
    // Restarting the generator makes a room's draws independent of how many the rooms before it
    // took.
    eng::Random::InitState(RoomSeed);
}

void RoomAutoplay::PlayRoom(const GameController& level, const Stage& room) {
    auto* player = _world.GetModule<eng::ScriptedPlayer>();
    if (!player) return;
    const std::string prefab = PrefabPathOf(level, room);
    const std::string& name = room.GetGameObject()->GetName();
    std::vector<eng::ScriptStep> solution;
    // A missing or unreadable solution does not stop the run: the room is still played with an
    // empty one, which in an ordinary room leaves room_started, room_complete and the tap on next.
    if (prefab.empty()) {
        eng::Log::Warning("Autoplay: room '" + name +
                          "' was not built from a prefab of the level container; it " +
                          "is played without a solution");
    } else {
        std::string text, error;
        const std::string path = SolutionPath(prefab);
        auto steps = eng::AssetDatabase::Of(_world).ReadFile(path, text, error)
                         ? eng::ScriptedPlayer::Parse(text, error)
                         : std::nullopt;
        if (steps) {
            solution = std::move(*steps);
            eng::Log::Info("Autoplay: room '" + name + "' is played with " + path);
        } else {
            eng::Log::Warning("Autoplay: room '" + name + "' has no usable solution script " + path + ": " +
                              error);
        }
    }
    if (room.type == StageType::Bonus) {
        // The button is looked up below the room itself, so the path is built from the objects'
        // current names: a controller object "Level" and a room "Bonus(Clone)" give
        // "Level/Bonus(Clone)/Canvas/WinWindow/Continue".
        const std::string continuePath =
            level.GetGameObject()->GetName() + "/" + name + "/" + BonusContinuePath;
        player->Play(BonusScript(std::move(solution), continuePath), name);
        return;
    }
    player->Play(RoomScript(std::move(solution), room.type == StageType::Loading), name);
}

} // namespace game
