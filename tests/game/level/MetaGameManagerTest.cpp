/*
 * Composes levels from containers made in code and checks which stage ids end up in the saved
 * current level and in the saved used lists. A test registers its containers, calls Initialize,
 * which checks the data and settles the container to play, and then InitNextLevel, which composes
 * a level from a preset or by random draw. SetLevelCompleted moves the level count on, so repeated
 * pairs of the two walk through the presets into random levels. Tests also write straight into the
 * save data to start from a chosen history.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/boot/SaveClasses.h"
#include "game/framework/SaveManager.h"
#include "game/level/MetaGameManager.h"

using namespace game;
using eng::LogLevel;
using eng::PlayerPrefs;
using Ids = std::vector<std::string>;

namespace {

// Designer data made in code: stages, containers and a registry over an in-memory store.
class LevelFixture : public testing::Test {
protected:
    // The store is emptied before the saves are initialized, so they start without old data. The
    // fixed seed makes the random draws repeat from run to run, and stderr is silenced because
    // many tests provoke errors that they read from the log capture.
    void SetUp() override {
        PlayerPrefs::Store().ResetToMemory();
        eng::Log::SetStderrEnabled(false);
        eng::Random::InitState(1234);
        saves.Initialize();
    }
    // The stderr switch and the preferences are shared by the whole process, so both are put back
    // for the tests that follow. This also clears the cheat preference one test sets.
    void TearDown() override {
        eng::Log::SetStderrEnabled(true);
        PlayerPrefs::Store().ResetToMemory();
    }

    // The fixture owns the stage through a unique_ptr, so the returned pointer stays valid while
    // the vector grows. The analytics name is left unset, and Initialize fills it with the id.
    StageInfo* Stage(const std::string& id, int chance = 25) {
        auto s = std::make_unique<StageInfo>();
        s->IdLevel = id;
        s->chance = chance;
        stages.push_back(std::move(s));
        return stages.back().get();
    }
    // Makes new stages on each call, so the same id in two pools means two separate objects with
    // their own chance.
    std::vector<eng::Ref<StageInfo>> Pool(const Ids& ids, int chance = 25) {
        std::vector<eng::Ref<StageInfo>> pool;
        for (const auto& id : ids)
            pool.emplace_back(Stage(id, chance));
        return pool;
    }
    // Registers the container in call order, and the first one registered is the default on a
    // fresh save. The count is how many common stages a random level draws. The elevator gets an
    // id derived from the container name, which lets a test tell whose elevator was used.
    MetaLevelsSettings* Container(const std::string& name, const Ids& commons, const Ids& finals, int count,
                                  std::vector<MetaLevelsSettings::PresetLevel> presets = {}) {
        auto c = std::make_unique<MetaLevelsSettings>();
        c->SetName(name);
        c->StageConfig.CommonStageInfos = Pool(commons);
        c->StageConfig.FinalStageInfos = Pool(finals);
        c->StageConfig.CountCommonStageInLevel = count;
        c->ElevatorLoading = Stage("Elevator_" + name);
        c->Levels = std::move(presets);
        settings.ContainerConfigs.emplace_back(c.get());
        containers.push_back(std::move(c));
        return containers.back().get();
    }
    // These return references into the live save data: a write here is what the manager reads
    // next, and a reference from Curr or Used changes with the next composition.
    StageSaveData& Stages() { return *saves.GetSaveData<StageSaveData>(); }
    MetaSaveData& Meta() { return *saves.GetSaveData<MetaSaveData>(); }
    const Ids& Curr(StageType t) { return Stages().CurrStage[t]; }
    const Ids& Used(StageType t) { return Stages().StageComplite[t]; }

    // The order of these members matters. The manager keeps pointers to the saves and settings,
    // and the settings refer to the containers and stages, so each is declared before its users
    // and destroyed after them.
    std::vector<std::unique_ptr<StageInfo>> stages;
    std::vector<std::unique_ptr<MetaLevelsSettings>> containers;
    MetaGameManager::Settings settings;
    SaveManager saves{GameSaveClasses()};
    MetaGameManager meta{&saves, &settings};
    eng::LogCapture log;
};

// c1 stands in both presets, which lets NamesAndNumbers check that the first match wins.
const std::vector<MetaLevelsSettings::PresetLevel> kTwoPresets = {{{"c1", "c2"}, "f1"}, {{"c3", "c1"}, "f2"}};

TEST_F(LevelFixture, FirstStartComposesPresetZeroOfTheFirstContainer) {
    Container("Castle", {"c1", "c2", "c3", "c4"}, {"f1", "f2"}, 2, kTwoPresets);
    Container("Forest", {"x"}, {"y"}, 1);
    // A value other than 60, so that the check below proves Initialize sets it.
    eng::Application::targetFrameRate = 30;
    meta.Initialize();
    EXPECT_EQ(eng::Application::targetFrameRate, 60);
    EXPECT_EQ(Meta().LastPlayedConteiner, "Castle");
    // Choosing the first container changed the save data, so a save is requested.
    // OldSavesWithoutLoadingListsGetTheElevator shows the opposite, with the container already
    // stored.
    EXPECT_TRUE(saves.IsSavePending());
    EXPECT_EQ(meta.CurStageNum(), 0);

    meta.InitNextLevel();
    ASSERT_EQ(Meta().LevelContainers.size(), 1u);
    EXPECT_EQ(Meta().LevelContainers[0].Name, "Castle");
    EXPECT_EQ(Meta().LevelContainers[0].NumLevel, 0);
    StageIdMap level{{StageType::Common, {"c1", "c2"}},
                     {StageType::Final, {"f1"}},
                     {StageType::Loading, {"Elevator_Castle"}}};
    EXPECT_EQ(Stages().CurrStage, level);
    // On a fresh save the used lists hold just what this first level added.
    EXPECT_EQ(Stages().StageComplite, level); // keys made in Common, Final, Loading order
    EXPECT_EQ(Stages().StagesToReload(), level);
    EXPECT_FALSE(Stages().IsRandomLevels);
    EXPECT_EQ(meta.CurrentLevelsconfig(), containers[0].get());
}

TEST_F(LevelFixture, PresetsRunOutIntoRandomLevelsAndTheCountKeepsGrowing) {
    Container("Castle", {"c1", "c2", "c3", "c4"}, {"f1", "f2"}, 2, kTwoPresets);
    meta.Initialize();
    meta.InitNextLevel();
    meta.SetLevelCompleted();
    meta.InitNextLevel();
    EXPECT_EQ(Curr(StageType::Common), (Ids{"c3", "c1"}));
    EXPECT_EQ(Curr(StageType::Final), Ids{"f2"});
    // The preset final goes to the used list even when it is there already.
    meta.SetLevelCompleted();
    // Cleared so that the message can only come from the third composition. Levels 0 and 1 use the
    // two presets; level 2 has none left and is drawn.
    log.Clear();
    meta.InitNextLevel();
    EXPECT_TRUE(log.Has(LogLevel::Info, "Start random level"));
    EXPECT_TRUE(Stages().IsRandomLevels);
    EXPECT_EQ(Curr(StageType::Common).size(), 2u);
    EXPECT_EQ(Curr(StageType::Final).size(), 1u);
    EXPECT_EQ(Curr(StageType::Loading), Ids{"Elevator_Castle"});
    meta.SetLevelCompleted();
    meta.InitNextLevel();
    EXPECT_TRUE(Stages().IsRandomLevels);
    // Three levels were completed, the third of them a random one, and it counts like the others.
    EXPECT_EQ(meta.CurStageNum(), 3);
}

TEST_F(LevelFixture, RandomLevelCheatMakesEveryLevelRandomAndStopsCounting) {
    Container("Castle", {"c1", "c2", "c3", "c4"}, {"f1", "f2"}, 2, kTwoPresets);
    // Two presets are available, so without the cheat the first level would be preset zero.
    PlayerPrefs::SetInt("RandomLevelCheat", 1);
    meta.Initialize();
    meta.InitNextLevel();
    EXPECT_TRUE(Stages().IsRandomLevels);
    // Writes out the save requested so far, so that the pending save seen at the end comes from
    // SetLevelCompleted, which asks for one although the count stays at 0.
    saves.Tick();
    meta.SetLevelCompleted();
    EXPECT_EQ(meta.CurStageNum(), 0);
    EXPECT_TRUE(saves.IsSavePending());
}

TEST_F(LevelFixture, FewerUnusedCommonsThanALevelNeedsAreTakenFirstWithWeight100) {
    MetaLevelsSettings* c = Container("Castle", {"a", "b", "c", "d", "e", "f"}, {"f1"}, 4);
    meta.Initialize();
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        // Composing writes the weight 100 into the stage data itself, so the weights are put back
        // for each seed; otherwise later passes would start with d, e and f already raised.
        for (const auto& s : c->StageConfig.CommonStageInfos)
            s->chance = 25;
        eng::Random::InitState(seed);
        // Three of six stages are used, which leaves d, e and f for a level that needs four. The
        // fourth has to come from the stages used before.
        Stages().StageComplite.Set(StageType::Common, {"a", "b", "c"});
        meta.InitNextLevel("Castle");
        const Ids& level = Curr(StageType::Common);
        ASSERT_EQ(level.size(), 4u);
        EXPECT_TRUE(level[0] == "d" || level[0] == "e" || level[0] == "f") << level[0];
        EXPECT_EQ(std::set<std::string>(level.begin(), level.end()).size(), 4u)
            << "a stage twice in one level";
        // The old used list was forgotten: it now holds exactly this level's commons.
        EXPECT_EQ(Used(StageType::Common), level);
    }
    for (const char* id : {"d", "e", "f"})
        EXPECT_EQ(StageConfig::Find(c->StageConfig.CommonStageInfos, id)->chance, 100);
    // A stage that was already used keeps its own weight.
    EXPECT_EQ(StageConfig::Find(c->StageConfig.CommonStageInfos, "a")->chance, 25);
}

TEST_F(LevelFixture, RandomLevelsAvoidUsedStagesAndRepeatForTheSameSeed) {
    Container("Castle", {"a", "b", "c", "d", "e", "f", "g", "h"}, {"f1", "f2", "f3"}, 3);
    meta.Initialize();
    std::vector<StageIdMap> runs;
    for (int run = 0; run < 2; ++run) {
        eng::Random::InitState(99);
        // Composing adds the drawn stages to the used list, so the list is set anew for each run.
        // Without that the second run would start from another history and could differ despite
        // the same seed.
        Stages().StageComplite = {};
        // Six of eight stages stay unused, more than the three needed, so a and b can be avoided
        // altogether.
        Stages().StageComplite[StageType::Common] = {"a", "b"};
        meta.InitNextLevel("Castle");
        for (const auto& id : Curr(StageType::Common))
            EXPECT_TRUE(id != "a" && id != "b") << id;
        runs.push_back(Stages().CurrStage);
    }
    EXPECT_EQ(runs[0], runs[1]);
    std::set<Ids> levels;
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        eng::Random::InitState(seed);
        Stages().StageComplite = {};
        meta.InitNextLevel("Castle");
        levels.insert(Curr(StageType::Common));
    }
    EXPECT_GT(levels.size(), 1u) << "the draw does not depend on the generator";
}

TEST_F(LevelFixture, AcceptanceFollowsTheRollFromZeroTo99) {
    MetaLevelsSettings* c = Container("Castle", {"sure", "rare", "never"}, {"f1"}, 1);
    // A stage is taken when the roll is not above its chance: 99 accepts every roll from 0 to 99,
    // and -1 accepts none.
    StageConfig::Find(c->StageConfig.CommonStageInfos, "sure")->chance = 99;
    StageConfig::Find(c->StageConfig.CommonStageInfos, "rare")->chance = 0; // only a roll of 0 takes it
    StageConfig::Find(c->StageConfig.CommonStageInfos, "never")->chance = -1;
    meta.Initialize();
    int rare = 0;
    for (int i = 0; i < 3000; ++i) {
        // Without this the stage just played would count as used and be avoided in the next draw,
        // which would distort the share of "rare".
        Stages().StageComplite = {};
        meta.InitNextLevel("Castle");
        ASSERT_EQ(Curr(StageType::Common).size(), 1u);
        const std::string& id = Curr(StageType::Common)[0];
        ASSERT_NE(id, "never");
        rare += id == "rare";
    }
    // P(rare) = (1/3 * 1/100) / (1/3 * 1/100 + 1/3) ≈ 1%.
    EXPECT_GT(rare, 10);
    // About 1% of 3000 draws is 30, so the limits of 10 and 70 leave wide room for chance while
    // still catching a roll that starts at 1 or a chance that is off by several percent.
    EXPECT_LT(rare, 70);
}

TEST_F(LevelFixture, RandomFinalNeverRepeatsThePreviousRandomFinal) {
    Container("Castle", {"a", "b", "c", "d"}, {"f1", "f2", "f3"}, 2);
    meta.Initialize();
    std::string previous;
    for (int i = 0; i < 40; ++i) {
        meta.InitNextLevel();
        const Ids& used = Used(StageType::Final);
        // The used finals shrink to the one just drawn, so only the previous final is barred from
        // the next draw; one from two levels back may return.
        ASSERT_EQ(used.size(), 1u);
        EXPECT_EQ(used, Curr(StageType::Final));
        EXPECT_NE(used[0], previous);
        // A copy is needed, because the next composition rewrites the list that used refers to.
        previous = used[0];
        meta.SetLevelCompleted();
    }
}

// The three sizes are what must still be composed in spite of the bad data: a failing pool does
// not stop the other parts of the level.
struct BadDataCase {
    const char* name;
    std::function<void(LevelFixture&)> build; // designer data; then Initialize and InitNextLevel
    size_t commons, finals, loadings;
    const char* error; // start of the error logged by the composition
};

// The using declarations make the protected helpers public here, so the lambdas in the case table
// can call them. Their cast from LevelFixture holds because only this fixture's test passes itself
// to build.
class BadDesignerData : public LevelFixture, public testing::WithParamInterface<BadDataCase> {
public:
    using LevelFixture::Container;
    using LevelFixture::Stages;
};

void PrintTo(const BadDataCase& c, std::ostream* os) { *os << c.name; }

const BadDataCase kBadData[] = {
    {"AllWeightsNegative",
     [](LevelFixture& f) {
         // A weight of -10 is below every roll, so no stage can be accepted and the draw has to
         // give up instead of trying forever. The elevator is not drawn by weight and still gets
         // in.
         auto* c = static_cast<BadDesignerData&>(f).Container("Castle", {"a", "b"}, {"f1"}, 2);
         for (auto* pool : {&c->StageConfig.CommonStageInfos, &c->StageConfig.FinalStageInfos})
             for (auto& s : *pool)
                 s->chance = -10;
     },
     0, 0, 1, "Level container 'Castle': only 0 of 2 common stages could be drawn"},
    {"FewerStagesThanALevelNeeds",
     [](LevelFixture& f) {
         // A level of four from a pool of two gets both stages once; they are not repeated to fill
         // it up.
         static_cast<BadDesignerData&>(f).Container("Castle", {"a", "b"}, {"f1"}, 4);
     },
     2, 1, 1, "Level container 'Castle': only 2 of 4"},
    {"EmptyCommonPool",
     [](LevelFixture& f) { static_cast<BadDesignerData&>(f).Container("Castle", {}, {"f1"}, 2); }, 0, 1, 1,
     "Level container 'Castle': only 0 of 2"},
    {"EmptyFinalPool",
     [](LevelFixture& f) { static_cast<BadDesignerData&>(f).Container("Castle", {"a"}, {}, 1); }, 1, 0, 1,
     "Level container 'Castle': no final stage could be drawn"},
    {"PresetIdsNotInThePools",
     [](LevelFixture& f) {
         // "a" is in the pool and stays, while "ghost" and "nofinal" are dropped, which leaves one
         // common stage and no final. The preset is not replaced by a random level.
         static_cast<BadDesignerData&>(f).Container("Castle", {"a", "b"}, {"f1"}, 2,
                                                    {{{"a", "ghost"}, "nofinal"}});
     },
     1, 0, 1, "Level container 'Castle': preset level 0 names common stage 'ghost'"},
    {"NoElevator",
     [](LevelFixture& f) {
         static_cast<BadDesignerData&>(f).Container("Castle", {"a"}, {"f1"}, 1)->ElevatorLoading = nullptr;
     },
     1, 1, 0, "Level container 'Castle' has no ElevatorLoading stage"},
    {"NoContainerAtAll", [](LevelFixture&) {}, 0, 0, 0, "MetaGameManager: no level container is set"},
};

TEST_P(BadDesignerData, ComposesWhatItCanAndLogs) {
    const BadDataCase& c = GetParam();
    // The data must be in place before Initialize, which already reads it.
    c.build(*this);
    meta.Initialize();
    meta.InitNextLevel();
    EXPECT_EQ(Curr(StageType::Common).size(), c.commons);
    EXPECT_EQ(Curr(StageType::Final).size(), c.finals);
    EXPECT_EQ(Curr(StageType::Loading).size(), c.loadings);
    // Other errors may be logged as well, so one entry of level Error that begins with the
    // expected text is enough; rfind from position 0 compares just the start.
    bool found = std::any_of(log.Entries().begin(), log.Entries().end(), [&](const eng::LogEntry& e) {
        return e.level == LogLevel::Error && e.text.rfind(c.error, 0) == 0;
    });
    EXPECT_TRUE(found) << "expected an error starting with: " << c.error;
}

INSTANTIATE_TEST_SUITE_P(MetaGameManager, BadDesignerData, testing::ValuesIn(kBadData),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelFixture, UnknownContainerNameFallsBackToTheDefaultContainer) {
    Container("Castle", {"c1", "c2", "c3", "c4"}, {"f1", "f2"}, 2, kTwoPresets);
    meta.Initialize();
    meta.InitNextLevel("Removed");
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "MetaGameManager: level container 'Removed' doesn't exist; playing 'Castle'"));
    // The unknown name is not written into the save, so the next start does not look for it again.
    EXPECT_EQ(Meta().LastPlayedConteiner, "Castle");
    EXPECT_EQ(Curr(StageType::Common), (Ids{"c1", "c2"}));
}

TEST_F(LevelFixture, UsedListsAreForgottenByTheDefaultContainersPools) {
    Container("Castle", {"c1", "c2", "c3"}, {"f1", "f2"}, 2, kTwoPresets);
    Container("Forest", {"x", "y"}, {"z"}, 1, {{{"x"}, "z"}});
    meta.Initialize();
    // A full used list of Castle's size is emptied, and a single Loading id too, even when playing Forest.
    Stages().StageComplite = {
        {StageType::Common, {"q1", "q2", "q3"}}, {StageType::Final, {"f1"}}, {StageType::Loading, {"old"}}};
    // Castle, the default, has three commons and two finals. Three used commons reach its pool
    // size and are dropped, although their ids are not in the pool: the number decides. One used
    // final of two is kept, so Forest's "z" is added behind "f1".
    meta.InitNextLevel("Forest");
    EXPECT_EQ(Used(StageType::Common), Ids{"x"});
    EXPECT_EQ(Used(StageType::Final), (Ids{"f1", "z"}));
    EXPECT_EQ(Used(StageType::Loading), Ids{"Elevator_Forest"});
    EXPECT_EQ(meta.CurStageNum(), 0);
    EXPECT_EQ(meta.GetCompletedLevelNum("Forest"), 0);
    // Only Forest has been played, so Castle has no saved entry; its count reads as 0 and a
    // warning is logged.
    EXPECT_EQ(meta.GetCompletedLevelNum("Castle"), 0);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Cant find save to container Castle"));
}

TEST_F(LevelFixture, OldSavesWithoutLoadingListsGetTheElevator) {
    Container("Castle", {"c1", "c2", "c3", "c4"}, {"f1", "f2"}, 2, kTwoPresets);
    // With the last played container already stored, Initialize has no choice to save, and it
    // knows whose elevator to fill in.
    Meta().LastPlayedConteiner = "Castle";
    Stages().StageComplite = {{StageType::Common, {"c1"}}};
    Stages().CurrStage = {{StageType::Common, {"c2"}}, {StageType::Final, {"f1"}}};
    meta.Initialize();
    EXPECT_EQ(Used(StageType::Loading), Ids{"Elevator_Castle"});
    EXPECT_EQ(Curr(StageType::Loading), Ids{"Elevator_Castle"});
    // Filling in the elevator does not request a save by itself.
    EXPECT_FALSE(saves.IsSavePending());
}

TEST_F(LevelFixture, NamesAndNumbers) {
    MetaLevelsSettings* c =
        Container("Castle", {"c1", "c2", "c3", "c4", "spare"}, {"f1", "f2", "f9"}, 2, kTwoPresets);
    StageConfig::Find(c->StageConfig.CommonStageInfos, "c2")->AnalitycsName = "Second room";
    meta.Initialize();
    EXPECT_EQ(meta.GetAnalitycsStageName("c2"), "Second room");
    EXPECT_EQ(meta.GetAnalitycsStageName("f1"), "f1"); // empty names were set to the id at load
    EXPECT_EQ(meta.GetAnalitycsStageName("Elevator_Castle"), "Elevator_Castle");
    // Stage numbers count from 1 in preset order: c1, c2 and f1 of the first preset are 1, 2 and
    // 3. "spare" is in the pool but in no preset, which gives -1.
    EXPECT_EQ(meta.GetStageNumber("c2"), 2);
    EXPECT_EQ(meta.GetStageNumber("f1"), 3);
    EXPECT_EQ(meta.GetStageNumber("c1"), 1); // the first preset naming it
    EXPECT_EQ(meta.GetStageNumber("f2"), 8);
    EXPECT_EQ(meta.GetStageNumber("spare"), -1);
    // No preset lists the elevator, so a level count of 3 is stored for Castle before its number
    // is asked for.
    Meta().LevelContainers = {{"Castle", 3}};
    EXPECT_EQ(meta.GetStageNumber("ElevatorLoading"), 15);

    // Four rooms per preset: two commons, the final, the elevator.
    EXPECT_EQ(c->GetStageFromNum(1)->IdLevel, "c2");
    // These numbers count from 0, unlike those of GetStageNumber. With four rooms per preset, 2 is
    // the final of preset 0, 3 its elevator, 4 the first room of preset 1, and 8 lies past both
    // presets and gives null.
    EXPECT_EQ(c->GetStageFromNum(2)->IdLevel, "f1");
    EXPECT_EQ(c->GetStageFromNum(3), c->ElevatorLoading.Get());
    EXPECT_EQ(c->GetStageFromNum(4)->IdLevel, "c3");
    EXPECT_EQ(c->GetStageFromNum(8), nullptr);
    // Stages that no preset names leave the pools: c4 and spare from the commons, f9 from the
    // finals.
    c->RemoveUnused();
    EXPECT_EQ(c->StageConfig.CommonStageInfos.size(), 3u);
    EXPECT_EQ(c->StageConfig.FinalStageInfos.size(), 2u);
}

TEST_F(LevelFixture, DesignerDataIsCheckedAtInitialize) {
    MetaLevelsSettings* c = Container("Castle", {"a"}, {"f1"}, 3, {{{"a", "ghost"}, "f1"}});
    // The third thing to complain about, next to the id "ghost" and a level of three commons from
    // a pool of one. No level is composed here, so the three warnings come from Initialize.
    c->StageConfig.CommonStageInfos[0]->chance = -4;
    meta.Initialize();
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_TRUE(
        log.Has(LogLevel::Warning,
                "Level container 'Castle': preset level 0 names common stage 'ghost', which is not in "
                "CommonStageInfos; add it to the pool or fix the id"));
}

} // namespace
