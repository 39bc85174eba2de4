#pragma once
// A hub scene built from JSON text for the hub tests: the project's services
// over an in-memory store, with the shipped assets (the avatar's animator,
// the level containers) at hand.

#include <string>

#include "engine/core/World.h"
#include "engine/di/Container.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/meta/MoneyService.h"
#include "support/TestWorld.h"

namespace hubtest {

class HubRig {
public:
    explicit HubRig(float frameDt = 1.0f / 60.0f)
        : world(frameDt) {
        eng::PlayerPrefs::Store().ResetToMemory();
        world.Assets().SetRoot(std::string(TWOHANDS_SOURCE_DIR) + "/assets");
        auto& services = eng::Container::Of(world);
        services.InstallProjectContext();
        services.InitializeServices();
    }
    ~HubRig() { eng::PlayerPrefs::Store().ResetToMemory(); }

    // Builds the scene and runs its first frame; false (with the errors printed) when it does not load.
    bool Build(const std::string& json) {
        auto result = world.BuildScene(json);
        if (!result.errors.empty()) {
            for (const auto& e : result.errors)
                ADD_FAILURE() << e.Text();
            return false;
        }
        world.StepFrames(1);
        return true;
    }

    template <class T>
    T* Find(const std::string& name) {
        for (T* c : world.FindObjectsOfType<T>(true))
            if (c->GetGameObject()->GetName() == name) return c;
        return nullptr;
    }

    game::MoneyService& Money() { return *eng::Container::Of(world).Resolve<game::MoneyService>(); }

    eng::test::TestWorld world;
};

} // namespace hubtest
