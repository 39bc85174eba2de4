#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "game/boot/GameSettingsInstaller.h"
#include "game/boot/SaveClasses.h"
#include "game/framework/SaveManager.h"
#include "game/level/MetaGameManager.h"
#include "game/level/StageInfo.h"
#include "game/meta/SkinsService.h"
#include "support/TestWorld.h"

using namespace game;
using eng::LogLevel;

// The settings the game ships with load, pass their checks and start a new game.
TEST(ShippedSettings, LoadCheckAndStartANewGame) {
    eng::PlayerPrefs::Store().ResetToMemory();
    eng::test::TestWorld world;
    world.Assets().SetRoot(std::string(TWOHANDS_SOURCE_DIR) + "/assets");
    auto* installer = world.Assets().LoadConfig<GameSettingsInstaller>("GameSettingsInstaller");
    ASSERT_NE(installer, nullptr);
    const auto& containers = installer->MetaGameSettings.ContainerConfigs;
    ASSERT_FALSE(containers.empty());

    SaveManager saves{GameSaveClasses()};
    saves.Initialize();
    MetaGameManager meta(&saves, &installer->MetaGameSettings);
    meta.Initialize();
    SkinsService skins(&meta, &saves);
    skins.Initialize();
    meta.InitNextLevel();
    EXPECT_EQ(world.log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(world.log.Count(LogLevel::Error), 0);

    MetaLevelsSettings* first = containers[0].Get();
    EXPECT_EQ(meta.CurrentLevelsconfig(), first);
    const auto& level = saves.GetSaveData<StageSaveData>()->CurrStage;
    EXPECT_EQ(level.Find(StageType::Common)->size(), size_t(first->StageConfig.CountCommonStageInLevel));
    EXPECT_EQ(level.Find(StageType::Final)->size(), 1u);
    EXPECT_EQ(*level.Find(StageType::Loading), std::vector<std::string>{first->ElevatorLoading->IdLevel});

    EXPECT_EQ(skins.GetIdActiveSkin(), first->SkinsConfig->DefaultSkinId);
    for (auto rarity : {SkinsConfig::TypeRaritySkin::Common, SkinsConfig::TypeRaritySkin::Rare,
                        SkinsConfig::TypeRaritySkin::Legendary}) {
        EXPECT_GT(skins.GetPriceRarity(rarity), 0);
        EXPECT_TRUE(skins.GetAllSkinForBuy(rarity).has_value()) << "nothing for sale in a rarity";
    }
    eng::PlayerPrefs::Store().ResetToMemory();
}

// A stage template names its room by prefab file; the pool and the level controller take it from there.
TEST(ShippedSettings, StageTemplateLoadsItsRoomPrefab) {
    eng::test::TestWorld world;
    world.Assets().AddFileText("prefabs/rooms/Room_A.json", R"({"objects": [{"name": "Room_A"}]})");
    world.Assets().AddFileText(
        "config/stages/Room_A.json",
        R"({"type": "StageInfo", "fields": {"IdLevel": "Room_A", "stage": {"asset": "prefabs/rooms/Room_A.json"}}})");
    auto* info = world.Assets().Load<StageInfo>("config/stages/Room_A.json");
    ASSERT_NE(info, nullptr);
    auto* prefab = dynamic_cast<eng::Prefab*>(info->stage.Get());
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(prefab->GetName(), "Room_A");
    EXPECT_EQ(world.log.Count(LogLevel::Error), 0);
}
