/*
 * Starts the game's own project context in a test world and checks the composed services from
 * outside. Preferences are seeded first and the container is installed and initialised after that,
 * so the balance read later shows that the money service got the stored save. Expected level and
 * skin values come from the loaded settings asset, and a component added afterwards shows that
 * injection and Resolve give the same instances. One stepped frame then carries a changed balance
 * back into the preferences.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/di/Container.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/framework/EventManager.h"
#include "game/boot/GameEventsInstaller.h"
#include "game/boot/GameSettingsInstaller.h"
#include "game/boot/ProjectInstaller.h"
#include "game/framework/SaveManager.h"
#include "game/level/MetaGameManager.h"
#include "game/meta/MoneyService.h"
#include "game/meta/SkinsService.h"
#include "support/TestWorld.h"

using namespace game;
using eng::PlayerPrefs;

namespace {

struct Shout : Signal, IEventAlias {
    // Two aliases are given so that the test can send the second one, which fails if the lookup
    // knows only the first.
    std::vector<std::string> Aliases() const override { return {"shout", "yell"}; }
};
GAME_EVENT_ALIAS(Shout);

// A scene component that receives every project service.
class ServiceUser : public eng::Component {
    ENG_TYPE(ServiceUser)
public:
    EventManager* events = nullptr;
    SaveManager* saves = nullptr;
    MoneyService* money = nullptr;
    MetaGameManager* meta = nullptr;
    SkinsService* skins = nullptr;
};

ENG_REFLECT(ServiceUser, eng::Component) {
    ENG_INJECT(events);
    ENG_INJECT(saves);
    ENG_INJECT(money);
    ENG_INJECT(meta);
    ENG_INJECT(skins);
}

// The game's project context (its own assets folder) composes the services in binding order: each
// sees the loaded saves when it initialises, scene components share the one instance of each, and
// the registry writes at the container's tick.
TEST(ServiceComposition, ProjectContextStartsTheServicesOverLoadedSaves) {
    PlayerPrefs::Store().ResetToMemory();
    // The save data is JSON within JSON: the outer object maps a save's name to a string holding
    // its own object, hence the escaped quotes, which the search after the frame step has to match
    // as well.
    PlayerPrefs::SetString("SaveDatas", R"({"SaveDatas": {"MoneySaveData": "{\"_softMoney\": 777}"}})");
    eng::test::TestWorld world;
    world.Assets().SetRoot(std::string(TWOHANDS_SOURCE_DIR) + "/assets");

    eng::Container& container = eng::Container::Of(world);
    container.InstallProjectContext();
    container.InitializeServices();
    EXPECT_EQ(world.log.Count(eng::LogLevel::Error), 0);
    EXPECT_EQ(world.log.Count(eng::LogLevel::Warning), 0);
    EXPECT_TRUE(world.log.Has(eng::LogLevel::Info, "Event manager initialized"));
    EXPECT_TRUE(container.HasBinding<ProjectInstaller::Settings>());

    auto* settings = world.Assets().LoadConfig<GameSettingsInstaller>("GameSettingsInstaller");
    ASSERT_NE(settings, nullptr);
    auto* money = container.Resolve<MoneyService>();
    auto* meta = container.Resolve<MetaGameManager>();
    ASSERT_NE(money, nullptr);
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(money->SoftMoney(), 777);
    EXPECT_EQ(meta->CurrentLevelsconfig(), settings->MetaGameSettings.ContainerConfigs[0].Get());
    EXPECT_EQ(container.Resolve<SkinsService>()->GetIdActiveSkin(),
              meta->CurrentLevelsconfig()->SkinsConfig->DefaultSkinId);
    EXPECT_TRUE(container.Resolve<EventManager>()->Send("yell"));

    // Nothing in the test assigns the component's null pointers, so the comparisons below pass
    // only if adding the component injects them.
    auto* user = eng::GameObject::Create("User")->AddComponent<ServiceUser>();
    EXPECT_EQ(user->events, container.Resolve<EventManager>());
    EXPECT_EQ(user->saves, container.Resolve<SaveManager>());
    EXPECT_EQ(user->money, money);
    EXPECT_EQ(user->meta, meta);
    EXPECT_EQ(user->skins, container.Resolve<SkinsService>());

    // 777 loaded plus 3 gives the 780 searched for below; without the frame step the stored text
    // would still hold the old balance.
    money->AddSoftMoney(3);
    world.StepFrames(1);
    EXPECT_FALSE(container.Resolve<SaveManager>()->IsSavePending());
    EXPECT_NE(PlayerPrefs::GetString("SaveDatas").find(R"(\"_softMoney\": 780)"), std::string::npos);
    EXPECT_NE(PlayerPrefs::GetString("LocalSaveDatas").find("MainLevels"), std::string::npos);
    PlayerPrefs::Store().ResetToMemory();
}

} // namespace
