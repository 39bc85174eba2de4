#pragma once
// The asset database of a world: loads files under the assets folder once
// and keeps them for the world's life.
//
// Folder layout (paths in data are relative to the assets folder, with '/'):
//   scenes/<Name>.json      scenes, loaded by name: LoadSceneAsync("Game") reads scenes/Game.json
//   prefabs/...             prefabs, referenced by path: {"asset": "prefabs/Hand.json"}
//   config/<Name>.json      configuration assets: LoadConfig<T>("StageConfig") or {"asset":
//   "config/StageConfig.json"} resources/<Name>.json   prefabs and configuration assets loaded by name at run
//   time: LoadResource<Prefab>("Fader") anything else           other files by path (sounds/, fonts/,
//   textures/, localisation, ...)
//
// What a file is follows from the type asked for: Prefab, a ConfigAsset class,
// TextAsset, or a type with a registered loader (materials, sprites, ...).
// Asked as a plain Object, a JSON file with "objects" is a prefab, one with
// "type" a configuration asset, anything else a TextAsset.
//
// Paths are checked: absolute paths and ".." never leave the assets folder.
// The folder is the process default (SetDefaultRoot, else $TWOHANDS_ASSETS_DIR,
// else the first "assets" folder next to or above the executable).

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/WorldModule.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Reflection.h"

namespace eng {

class World;
class Prefab;
class SceneFile;

class AssetDatabase : public WorldModule {
public:
    // Makes an asset of a registered type from its file (text as read); problems go to `errors`.
    using Loader =
        std::function<std::unique_ptr<Object>(const std::string& path, const std::string& text,
                                              AssetDatabase& assets, std::vector<LoadError>& errors)>;

    explicit AssetDatabase(std::string root = DefaultRoot());
    ~AssetDatabase() override;

    // The database of a world (added on first use) and of the current world.
    static AssetDatabase& Of(World& world);
    static AssetDatabase& Current();

    // The assets folder
    static std::string DefaultRoot();
    static void SetDefaultRoot(std::string root);
    const std::string& Root() const { return _root; }
    // Changes the folder; forgets everything loaded.
    void SetRoot(std::string root);

    // Loading (each load logs its errors once and returns nullptr on failure)
    template <class T>
    T* Load(const std::string& path) {
        std::vector<LoadError> errors;
        Object* o = Load(path, RefRequestOf<T>(), &errors);
        LogErrors(errors);
        return o ? dynamic_cast<T*>(o) : nullptr;
    }
    // A configuration asset by name: config/<name>.json.
    template <class T>
    T* LoadConfig(const std::string& name) {
        return Load<T>("config/" + name + ".json");
    }
    // A resource by name: resources/<name>.json.
    template <class T>
    T* LoadResource(const std::string& name) {
        return Load<T>("resources/" + name + ".json");
    }
    // Loads (or finds) the asset at `path` as the request's type; errors are appended, not logged.
    Object* Load(const std::string& path, const RefRequest& request, std::vector<LoadError>* errors);
    // The checked scene file scenes/<name>.json (not cached: a scene is read when it is loaded).
    std::shared_ptr<const SceneFile> LoadSceneFile(const std::string& name);

    // A file kept in memory under `path`, read instead of the folder's own (tests, generated content).
    void AddFileText(const std::string& path, std::string text);
    // True when the path's text was added in memory rather than read from the folder.
    bool HasFileText(const std::string& path) const { return _memoryFiles.count(path) != 0; }
    // Adding assets made in code or from text (tests, tools); replaces what was at the path.
    Object* Add(const std::string& path, std::unique_ptr<Object> asset);
    // A prefab from JSON text, stored under `path`; nullptr (errors in `errors`) when it does not check.
    Prefab* AddPrefabText(const std::string& path, std::string_view text,
                          std::vector<LoadError>* errors = nullptr);

    // Lookup
    // The path an asset was loaded from, or empty.
    std::string PathOf(const Object* asset) const;
    // True when the path stays inside the assets folder (relative, no "..", no backslash).
    static bool IsSafePath(const std::string& path);
    // Reads a file under the folder; false with a message when it cannot.
    bool ReadFile(const std::string& path, std::string& text, std::string& error) const;

    // Loaders of other asset types (process-wide, usually from a static initialiser).
    static void RegisterLoader(std::type_index type, Loader loader);
    template <class T>
    static void RegisterLoader(Loader loader) {
        RegisterLoader(std::type_index(typeid(T)), std::move(loader));
    }

    static void LogErrors(const std::vector<LoadError>& errors);

private:
    struct Entry {
        std::unique_ptr<Object> asset;
        std::vector<LoadError> errors;
        bool failed = false;
    };

    Object* LoadNew(const std::string& path, const RefRequest& request, Entry& entry);
    Object* LoadConfigAsset(const std::string& path, const Json& json, const RefRequest& request,
                            Entry& entry);

    std::string _root;
    std::unordered_map<std::string, std::unique_ptr<Entry>> _entries;
    std::unordered_map<const Object*, std::string> _paths;
    std::unordered_map<std::string, std::string> _memoryFiles;
    int _configsReading = 0; // configuration assets whose fields are being read, nested
};

} // namespace eng
