/*
 * Seeds an in-memory preference store with one saved value, starts the game's services over it in
 * a single container, and follows that value through a change and back to the store. The steps
 * depend on their order: the save is in place before the services initialise, the settings and
 * event installers run before that too, and a frame must pass after the change before the store is
 * read again.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/di/Container.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/framework/EventManager.h"
#include "game/framework/GameEventsInstaller.h"
#include "game/framework/GameSettingsInstaller.h"
#include "game/framework/SaveManager.h"
#include "game/level/MetaGameManager.h"
#include "game/meta/MoneyService.h"
#include "game/meta/SkinsService.h"
#include "support/TestWorld.h"

using namespace game;

namespace {

// One signal with two names. The test sends "yell", the second, so a lookup that knew only the
// first name would fail it.
struct Shout : Signal, IEventAlias {
    std::vector<std::string> Aliases() const override { return {"shout", "yell"}; }
};
GAME_EVENT_ALIAS(Shout);

// The services of this area bound in their composition order: each sees the loaded saves when it
// initialises, and the registry writes at the container's tick.
TEST(ServiceComposition, ServicesStartInBindingOrderOverLoadedSaves) {
    eng::PlayerPrefs::Store().ResetToMemory();
    // The value of MoneySaveData is itself JSON held in a string, hence the escaped quotes. The
    // check at the end looks for the same escaped form.
    eng::PlayerPrefs::SetString("SaveDatas", R"({"SaveDatas": {"MoneySaveData": "{\"_softMoney\": 777}"}})");
    eng::test::TestWorld world;
    world.Assets().SetRoot(std::string(TWOHANDS_SOURCE_DIR) + "/assets");
    auto* settings = world.Assets().LoadConfig<GameSettingsInstaller>("GameSettingsInstaller");
    ASSERT_NE(settings, nullptr);

    eng::Container& container = eng::Container::Of(world);
    container.Bind<EventManager>();
    container.Bind<SaveManager>();
    container.Bind<MoneyService>();
    container.Bind<MetaGameManager>();
    container.Bind<SkinsService>();
    container.Install(*settings);
    GameEventsInstaller events;
    container.Install(events);
    container.InitializeServices();

    EXPECT_TRUE(world.log.Has(eng::LogLevel::Info, "Event manager initialized"));
    auto* money = container.Resolve<MoneyService>();
    EXPECT_EQ(money->SoftMoney(), 777);
    auto* meta = container.Resolve<MetaGameManager>();
    EXPECT_EQ(meta->CurrentLevelsconfig(), settings->MetaGameSettings.ContainerConfigs[0].Get());
    EXPECT_EQ(container.Resolve<SkinsService>()->GetIdActiveSkin(),
              meta->CurrentLevelsconfig()->SkinsConfig->DefaultSkinId);
    EXPECT_TRUE(container.Resolve<EventManager>()->Send("yell"));

    money->AddSoftMoney(3);
    // AddSoftMoney does not need an explicit save: one frame clears the pending flag and writes
    // 777 + 3 = 780.
    world.StepFrames(1);
    EXPECT_FALSE(container.Resolve<SaveManager>()->IsSavePending());
    EXPECT_NE(eng::PlayerPrefs::GetString("SaveDatas").find(R"(\"_softMoney\": 780)"), std::string::npos);
    EXPECT_NE(eng::PlayerPrefs::GetString("LocalSaveDatas").find("MainLevels"), std::string::npos);
    // The store outlives this world, so the changed save would otherwise reach tests that run
    // later in the same process.
    eng::PlayerPrefs::Store().ResetToMemory();
}

} // namespace
