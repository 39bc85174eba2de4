/*
 * Checks the configuration stored under the source tree's assets folder by loading it through a
 * TestWorld and comparing what the managers hand out with the loaded objects. The first test boots
 * in a fixed order: saves, then the meta manager built on them, then the skins service built on
 * both. The second compares two configs id by id. The third registers its own text files, so it
 * reads nothing from the assets folder.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "game/boot/GameSettingsInstaller.h"
#include "game/boot/SaveClasses.h"
#include "game/framework/SaveManager.h"
#include "game/level/GameSettings.h"
#include "game/level/MetaGameManager.h"
#include "game/level/MetaLevelsSettings.h"
#include "game/level/StageInfo.h"
#include "game/meta/SkinsService.h"
#include "support/TestWorld.h"

using namespace game;
using eng::LogLevel;

// The settings the game ships with load, pass their checks and start a new game.
TEST(ShippedSettings, LoadCheckAndStartANewGame) {
    // The store is shared by the whole process, so progress left by an earlier test would
    // otherwise decide which level comes next. It is emptied before any manager can read it.
    eng::PlayerPrefs::Store().ResetToMemory();
    eng::test::TestWorld world;
    world.Assets().SetRoot(std::string(TWOHANDS_SOURCE_DIR) + "/assets");
    auto* installer = world.Assets().LoadConfig<GameSettingsInstaller>("GameSettingsInstaller");
    ASSERT_NE(installer, nullptr);
    const auto& containers = installer->MetaGameSettings.ContainerConfigs;
    // Fatal, because containers[0] is read further down.
    ASSERT_FALSE(containers.empty());

    // Locals are destroyed in reverse order, so skins and meta go before the saves they were given
    // a pointer to.
    SaveManager saves{GameSaveClasses()};
    saves.Initialize();
    MetaGameManager meta(&saves, &installer->MetaGameSettings);
    meta.Initialize();
    SkinsService skins(&meta, &saves);
    skins.Initialize();
    meta.InitNextLevel();
    // Counted after the whole boot chain, so a warning from loading, from any Initialize or from
    // picking the level fails the test.
    EXPECT_EQ(world.log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(world.log.Count(LogLevel::Error), 0);

    MetaLevelsSettings* first = containers[0].Get();
    EXPECT_EQ(meta.CurrentLevelsconfig(), first);
    const auto& level = saves.GetSaveData<StageSaveData>()->CurrStage;
    // A new player starts on the first preset floor: the tutorial.
    ASSERT_FALSE(first->Levels.empty());
    // Common holds a whole list of ids, while Final and Loading hold a single id, hence the
    // one-element vectors below.
    EXPECT_EQ(*level.Find(StageType::Common), first->Levels[0].stagesCommonId);
    EXPECT_EQ(*level.Find(StageType::Final), std::vector<std::string>{first->Levels[0].stagesFinalId});
    // A literal on purpose: the lines around it compare config with config, and this one pins the
    // shipped content.
    EXPECT_EQ(level.Find(StageType::Final)->front(), "Level_Tutor_4_Boss");
    EXPECT_EQ(*level.Find(StageType::Loading), std::vector<std::string>{first->ElevatorLoading->IdLevel});

    EXPECT_EQ(skins.GetIdActiveSkin(), first->SkinsConfig->DefaultSkinId);
    for (auto rarity : {SkinsConfig::TypeRaritySkin::Common, SkinsConfig::TypeRaritySkin::Rare,
                        SkinsConfig::TypeRaritySkin::Legendary}) {
        EXPECT_GT(skins.GetPriceRarity(rarity), 0);
        EXPECT_TRUE(skins.GetAllSkinForBuy(rarity).has_value()) << "nothing for sale in a rarity";
    }
    eng::PlayerPrefs::Store().ResetToMemory();
}

// The debug stage picker offers exactly the stages of the main container, in its order.
TEST(ShippedSettings, DebugSettingsListTheMainContainersStages) {
    eng::test::TestWorld world;
    world.Assets().SetRoot(std::string(TWOHANDS_SOURCE_DIR) + "/assets");
    auto* debug = world.Assets().Load<GameSettings>("config/GameSettings.json");
    auto* main = world.Assets().Load<MetaLevelsSettings>("config/levels/MainLevels.json");
    ASSERT_NE(debug, nullptr);
    ASSERT_NE(main, nullptr);
    // Comparing ids keeps the order significant and makes a mismatch readable. A null entry
    // becomes a marker instead of being dereferenced, so later positions stay aligned.
    auto ids = [](const std::vector<eng::Ref<StageInfo>>& pool) {
        std::vector<std::string> out;
        for (const auto& info : pool)
            out.push_back(info ? info->IdLevel : "<none>");
        return out;
    };
    EXPECT_EQ(ids(debug->stageConfig.CommonStageInfos), ids(main->StageConfig.CommonStageInfos));
    EXPECT_EQ(ids(debug->stageConfig.FinalStageInfos), ids(main->StageConfig.FinalStageInfos));
}

// A stage template names its room by prefab file; the pool and the level controller take it from there.
TEST(ShippedSettings, StageTemplateLoadsItsRoomPrefab) {
    eng::test::TestWorld world;
    // This path must match the "asset" value in the stage text below, which is how the stage finds
    // its room.
    world.Assets().AddFileText("prefabs/rooms/Room_A.json", R"({"objects": [{"name": "Room_A"}]})");
    world.Assets().AddFileText(
        "config/stages/Room_A.json",
        R"({"type": "StageInfo", "fields": {"IdLevel": "Room_A", "stage": {"asset": "prefabs/rooms/Room_A.json"}}})");
    auto* info = world.Assets().Load<StageInfo>("config/stages/Room_A.json");
    ASSERT_NE(info, nullptr);
    // The cast gives null both for an empty reference and for an asset of another type, so one
    // assertion covers both.
    auto* prefab = dynamic_cast<eng::Prefab*>(info->stage.Get());
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(prefab->GetName(), "Room_A");
    EXPECT_EQ(world.log.Count(LogLevel::Error), 0);
}
