// Fuzzes the scene and prefab reader and Instantiate over arbitrary file
// texts, in a world set up as the game's: the project services installed and
// the shipped assets at hand for {"asset": ...} references. A file that reads
// without errors is built (its objects wake), loaded as a prefab and
// instantiated from both, then everything it made is destroyed.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Prefab.h"
#include "engine/data/SceneFile.h"
#include "engine/di/Container.h"

namespace {

struct GameWorld {
    eng::World world;
    std::set<eng::GameObject*> services; // the roots the project context made, kept for every input

    GameWorld() {
        eng::Log::SetStderrEnabled(false);
        world.MakeCurrent();
        eng::AssetDatabase::Of(world).SetRoot(TWOHANDS_SOURCE_DIR "/assets");
        eng::Container& container = eng::Container::Of(world);
        container.InstallProjectContext();
        container.InitializeServices();
        services.insert(world.RootObjects().begin(), world.RootObjects().end());
    }

    // Destroys every object an input made and runs one frame for what was destroyed late.
    void Clear() {
        for (eng::GameObject* root : std::vector<eng::GameObject*>(world.RootObjects()))
            if (!services.count(root) && !root->IsDestroyed()) world.DestroyImmediate(root);
        world.Step(1.0f / 60.0f);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GameWorld* game = new GameWorld();
    eng::World& world = game->world;
    eng::AssetDatabase& assets = eng::AssetDatabase::Of(world);
    std::string_view text(reinterpret_cast<const char*>(data), size);

    auto file = eng::SceneFile::Parse(text, "scenes/fuzz.json", &assets);
    if (file->Ok()) {
        eng::SceneFile::BuildResult built = file->Build(world);
        if (built.Ok() && built.roots.size() == 1) eng::Instantiate(built.roots[0]);
        game->Clear();
    }
    if (eng::Prefab* prefab = assets.AddPrefabText("prefabs/fuzz.json", text)) {
        eng::Instantiate(prefab);
        game->Clear();
    }
    return 0;
}
