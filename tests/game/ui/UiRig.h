#pragma once
// The level interface's test rig: the project's services over an in-memory
// store with the shipped assets (the skin catalogue gives gifts to blocks 0
// and 1: "Gift_Robot" and "Gift_Dragon"). One rig at a time: a rig's world is
// the current one while it lives.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/platform/SdkStandIns.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/framework/EventManager.h"
#include "game/framework/SaveManager.h"
#include "game/integrations/AppsFlyerWrapper.h"
#include "game/level/GameController.h"
#include "game/level/MetaGameManager.h"
#include "game/meta/MoneyService.h"
#include "game/meta/SkinsSaveData.h"
#include "game/meta/SkinsService.h"
#include "support/TestWorld.h"

namespace uitest {

class UiRig {
public:
    UiRig() {
        eng::PlayerPrefs::Store().ResetToMemory();
        eng::Log::SetStderrEnabled(false);
        world.Assets().SetRoot(std::string(TWOHANDS_SOURCE_DIR) + "/assets");
        auto& services = eng::Container::Of(world);
        services.InstallProjectContext();
        services.InitializeServices();
    }
    ~UiRig() {
        eng::PlayerPrefs::Store().ResetToMemory();
        eng::Log::SetStderrEnabled(true);
    }

    // Builds the scene (its first frame run); false, with the errors printed, when it does not load.
    bool Build(const std::string& json) {
        auto result = world.BuildScene(json);
        for (const auto& e : result.errors)
            ADD_FAILURE() << e.Text();
        world.StepFrames(1);
        return result.errors.empty();
    }
    template <class T>
    T* Find(const std::string& name) {
        for (T* c : world.FindObjectsOfType<T>(true))
            if (c->GetGameObject()->GetName() == name) return c;
        return nullptr;
    }

    // An ad manager whose stand-in loads its first video after `loadDelay` seconds (a negative delay: never).
    void AddAds(float loadDelay) {
        game::AppsFlyerWrapper::ResetForNewRun();
        std::string error;
        const std::string sdk = loadDelay < 0
                                    ? R"({"mediation": {"loads": [{"delay": 100000}]}})"
                                    : R"({"mediation": {"loads": [{"delay": )" + std::to_string(loadDelay) +
                                          R"(}], "shows": [{"interval": 0.2}]}})";
        ASSERT_TRUE(eng::SdkStandIns::Of(world).Configure(sdk, error)) << error;
        ASSERT_TRUE(Build(R"({"objects": [
          {"id": 1, "name": "AdManager", "components": [{"id": 2, "type": "AdManager", "fields": {"appsFlyerWrapper": {"ref": 4}}}]},
          {"id": 3, "name": "AppsFlyerWrapper", "parent": 1, "active": false, "components": [{"id": 4, "type": "AppsFlyerWrapper"}]}]})"));
    }

    // Counts levels of the current container as completed (CurStageNum).
    void CompleteLevels(int n) {
        auto& meta = Resolve<game::MetaGameManager>();
        if (meta.CurStageNum() == 0) meta.InitNextLevel(); // names the container played
        for (int i = 0; i < n; ++i)
            Resolve<game::MetaGameManager>().SetLevelCompleted();
    }

    template <class S>
    S& Resolve() {
        return *eng::Container::Of(world).Resolve<S>();
    }
    game::SkinsSaveData& Skins() { return *Resolve<game::SaveManager>().GetSaveData<game::SkinsSaveData>(); }
    int Coins() { return Resolve<game::MoneyService>().SoftMoney(); }

    eng::test::TestWorld world;
    eng::LogCapture log;
};

} // namespace uitest
