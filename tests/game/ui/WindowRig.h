#pragma once
// The services the windows between floors stand on, bound for injection into
// scenes built from JSON: a container "Main" with a small skin catalogue
// (levels 1 to 3 on the board, prices per rarity), the popup rules, coins,
// and optionally an ad manager whose stand-in has a video ready or not.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/platform/SdkEventLog.h"
#include "engine/platform/SdkStandIns.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/boot/SaveClasses.h"
#include "game/framework/EventManager.h"
#include "game/framework/GameSignals.h"
#include "game/framework/SaveManager.h"
#include "game/integrations/AppsFlyerWrapper.h"
#include "game/level/MetaGameManager.h"
#include "game/level/MetaLevelsSettings.h"
#include "game/level/MetaSaveData.h"
#include "game/meta/MoneyService.h"
#include "game/meta/PopupManager.h"
#include "game/meta/PopupManagerSaveData.h"
#include "game/meta/ProductConfig.h"
#include "game/meta/RateUsService.h"
#include "game/meta/SkinsConfig.h"
#include "game/meta/SkinsService.h"
#include "game/ui/RateUsWindow.h"
#include "support/TestWorld.h"

namespace windowtest {

using R = game::SkinsConfig::TypeRaritySkin;

// A video ready at once, or none for the whole test.
constexpr const char* kVideoReady =
    R"({"mediation": {"loads": [{"delay": 0}], "shows": [{"interval": 0.2}]}})";
constexpr const char* kNoVideo = R"({"mediation": {"loads": [{"delay": 1000}]}})";

class WindowRig {
public:
    explicit WindowRig(int completedLevels = 0) {
        eng::PlayerPrefs::Store().ResetToMemory();
        eng::SdkEventLog::Clear();
        game::AppsFlyerWrapper::ResetForNewRun();
        game::RateUsWindow::s_isGameLoad = true;
        Skin("Default", R::Common, 1);
        Skin("Lime", R::Common, 1);
        Skin("Teal", R::Common, 1);
        Skin("Ruby", R::Rare, 2);
        Skin("Gift", R::Rare, 2);
        Skin("Gold", R::Legendary, 3);
        catalogue.DefaultSkinId = "Default";
        catalogue.SkinGiftsList = {"Gift"};
        prices.SkinPrices.SoftPrizes = {{R::Common, 100}, {R::Rare, 300}, {R::Legendary, 900}};
        container.SetName("Main");
        container.SkinsConfig = &catalogue;
        container.ProductConfig = &prices;
        metaSettings.ContainerConfigs.emplace_back(&container);
        rateUsSettings.packageId = "com.twohands.game";
        popupSettings.popups = {Rule("WindowWin", 0, 0), Rule("WindowMerge", 0, 1), Rule("RateUs", 2, 2)};

        // The world's container initialises and ticks them, the save registry first.
        eng::Container& c = eng::Container::Of(world);
        c.BindInstance(events);
        c.BindInstance(saves);
        c.InitializeServices();
        auto metaSave = saves.GetSaveData<game::MetaSaveData>();
        metaSave->LastPlayedConteiner = "Main";
        metaSave->LevelContainers.push_back({"Main", completedLevels});
        c.BindInstance(money);
        c.BindInstance(meta);
        c.BindInstance(skins);
        c.BindInstance(rateUs);
        c.BindInstance(popups).As<game::IPopupManager>();
        c.InitializeServices();
    }
    ~WindowRig() {
        eng::SdkEventLog::Clear();
        eng::PlayerPrefs::Store().ResetToMemory();
    }

    // An ad manager over a stand-in that has a video ready (kVideoReady) or not (kNoVideo).
    void Ads(const char* behaviour) {
        std::string error;
        ASSERT_TRUE(eng::SdkStandIns::Of(world).Configure(behaviour, error)) << error;
        Build(R"({"objects": [
          {"id": 1, "name": "AdManager", "components": [{"id": 2, "type": "AdManager", "fields": {"appsFlyerWrapper": {"ref": 4}}}]},
          {"id": 3, "name": "AppsFlyerWrapper", "parent": 1, "active": false, "components": [{"id": 4, "type": "AppsFlyerWrapper"}]}]})");
        world.StepFrames(3);
    }

    // Builds a scene and starts it (one frame).
    eng::SceneFile::BuildResult Build(std::string_view json) {
        auto built = world.BuildScene(json);
        EXPECT_TRUE(built.Ok()) << world.SceneErrors(json);
        world.StepFrames(1);
        return built;
    }
    // The first object of that name in the built scene.
    static eng::GameObject* Find(const eng::SceneFile::BuildResult& built, const std::string& name) {
        for (eng::GameObject* root : built.roots)
            if (eng::GameObject* go = FindIn(root, name)) return go;
        return nullptr;
    }
    template <class T>
    static T* Get(const eng::SceneFile::BuildResult& built, const std::string& name) {
        eng::GameObject* go = Find(built, name);
        return go ? go->GetComponent<T>() : nullptr;
    }

    game::PopupSaveData* Entry(const std::string& id) {
        return saves.GetSaveData<game::PopupManagerSaveData>()->PopupData.Find(id);
    }
    size_t Sounds(const std::string& group, const std::string& variation) {
        size_t n = 0;
        for (const auto& c : world.Audio().Calls("PlaySound"))
            n += c.group == group && c.variation == variation;
        return n;
    }
    // Rewarded-video requests made for a placement (given lower-cased, as analytics reports it).
    static size_t Videos(std::string_view placement) {
        size_t n = 0;
        for (const eng::SdkCall& c : eng::SdkEventLog::Calls())
            n += c.call == "ReportEvent" && c.args.value("message", "") == "video_ads_available" &&
                 c.args.dump().find(placement) != std::string::npos;
        return n;
    }

    game::SkinsConfig catalogue;
    game::ProductConfig prices;
    game::MetaLevelsSettings container;
    game::MetaGameManager::Settings metaSettings;
    game::PopupManager::Settings popupSettings;
    game::RateUsService::Settings rateUsSettings;
    // The services outlive the world: its components let go of them when it ends.
    game::SaveManager saves{game::GameSaveClasses()};
    game::EventManager events;
    game::MetaGameManager meta{&saves, &metaSettings};
    game::MoneyService money{&saves};
    game::SkinsService skins{&meta, &saves};
    game::RateUsService rateUs{&events, &saves, &rateUsSettings};
    game::PopupManager popups{&events, &saves, &popupSettings, &meta};
    eng::test::TestWorld world;

private:
    void Skin(const char* id, R rarity, int level) {
        game::SkinsConfig::HandSkinData row;
        row.IdSkin = id;
        row.RaritySkin = rarity;
        row.Level = level;
        catalogue.HandSkins.SkinDatas.push_back(row);
    }
    static game::PopupManager::PopupsSettings Rule(const char* id, int count, int priority) {
        game::PopupManager::PopupsSettings r;
        r.idName = id;
        r.countCompleteLevel = count;
        r.priority = priority;
        return r;
    }
    static eng::GameObject* FindIn(eng::GameObject* go, const std::string& name) {
        if (go->GetName() == name) return go;
        eng::Transform* t = go->GetTransform();
        for (int i = 0; i < t->GetChildCount(); ++i)
            if (eng::GameObject* found = FindIn(t->GetChild(i)->GetGameObject(), name)) return found;
        return nullptr;
    }
};

} // namespace windowtest
