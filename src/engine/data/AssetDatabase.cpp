/*
 * Finds, reads and caches the assets of one world. A typed request enters Load, which answers from
 * _entries or registers an empty entry and lets LoadNew fill it, through a registered loader or by
 * what the file's content says it is; configuration files continue in LoadConfigAsset. Reading a
 * file can load further assets through the same database, so entries are registered before their
 * content is parsed. _entries owns the assets and also remembers failures, while _paths maps the
 * same raw pointers back to their paths, so the two maps must change together. The default root
 * and the loaders are shared by the whole process.
 */
#include "engine/data/AssetDatabase.h"
#include "engine/platform/FileText.h"

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/ConfigAsset.h"
#include "engine/data/JsonParse.h"
#include "engine/data/Prefab.h"
#include "engine/data/SceneFile.h"
#include "engine/data/TextAsset.h"

namespace eng {
namespace fs = std::filesystem;

namespace {
std::string& DefaultRootSetting() {
    static std::string root;
    return root;
}

// Created on first call, so RegisterLoader works from static initialisers in any source file.
std::unordered_map<std::type_index, AssetDatabase::Loader>& Loaders() {
    static std::unordered_map<std::type_index, AssetDatabase::Loader> loaders;
    return loaders;
}

// The first "assets" folder beside the executable or up to four folders above it (build trees sit in the
// repo).
std::string FindNearExecutable() {
    std::error_code ec;
    fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
    // Tries at most five folders: for /repo/build/bin/app these are /repo/build/bin, /repo/build,
    // /repo and /. The explicit stop is needed because the parent of the root folder is the root
    // itself. If the link cannot be read, ec ends the loop before the first try.
    for (int up = 0; !ec && !dir.empty() && up <= 4; ++up, dir = dir.parent_path()) {
        // A folder without "assets" is no error: keep looking further up.
        std::error_code missing;
        if (fs::is_directory(dir / "assets", missing)) return (dir / "assets").string();
        if (dir == dir.root_path()) break;
    }
    return {};
}

// Accepts null, which a lookup of an unregistered type returns, and answers false for it.
bool IsConfigType(const TypeInfo* t) {
    if (!t || t->kind != TypeInfo::Kind::Object) return false;
    static const RefRequest config = RefRequestOf<ConfigAsset>();
    return t->Fits(config);
}

std::string Stem(const std::string& path) { return fs::path(path).stem().string(); }

std::string Describe(const Object& o) {
    const TypeInfo* t = TypeRegistry::Instance().Of(o);
    return t ? t->name : ReadableTypeName(typeid(o));
}
} // namespace

AssetDatabase::AssetDatabase(std::string root)
    : WorldModule(ModuleRank::Assets)
    , _root(std::move(root)) {}

AssetDatabase::~AssetDatabase() = default;

AssetDatabase& AssetDatabase::Of(World& world) {
    if (auto* db = world.GetModule<AssetDatabase>()) return *db;
    return *world.AddModule<AssetDatabase>();
}

AssetDatabase& AssetDatabase::Current() {
    World* w = World::Current();
    if (!w) throw std::logic_error("AssetDatabase::Current needs a current world");
    return Of(*w);
}

// An explicit setting beats the environment variable, and an empty variable counts as unset. The
// search near the executable runs at most once per process; if it finds nothing, the relative
// "assets" depends on the working directory.
std::string AssetDatabase::DefaultRoot() {
    if (!DefaultRootSetting().empty()) return DefaultRootSetting();
    if (const char* env = std::getenv("TWOHANDS_ASSETS_DIR"); env && *env) return env;
    static const std::string nearExe = FindNearExecutable();
    return nearExe.empty() ? std::string("assets") : nearExe;
}

// Reaches only databases constructed later, since the constructor's default argument copies
// DefaultRoot() at that moment.
void AssetDatabase::SetDefaultRoot(std::string root) { DefaultRootSetting() = std::move(root); }

// Destroys the cached assets, so pointers handed out before this call must not be used afterwards.
// Texts added with AddFileText stay and still take precedence under the new folder.
void AssetDatabase::SetRoot(std::string root) {
    _root = std::move(root);
    _entries.clear();
    _paths.clear();
}

void AssetDatabase::RegisterLoader(std::type_index type, Loader loader) {
    Loaders()[type] = std::move(loader);
}

void AssetDatabase::LogErrors(const std::vector<LoadError>& errors) {
    for (const LoadError& e : errors)
        Log::Error(e.Text());
}

bool AssetDatabase::IsSafePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    if (path.find('\0') != std::string::npos) return false;
    // Compares whole path parts, so "prefabs/a..b.json" passes while "prefabs/../x.json" is
    // refused.
    for (const auto& part : fs::path(path))
        if (part == "..") return false;
    return true;
}

bool AssetDatabase::ReadFile(const std::string& path, std::string& text, std::string& error) const {
    if (!IsSafePath(path)) {
        error = "asset paths stay inside the assets folder";
        return false;
    }
    // Memory is consulted before the disk but after the path check, so text added under a refused
    // path is never returned.
    if (auto it = _memoryFiles.find(path); it != _memoryFiles.end()) {
        text = it->second;
        return true;
    }
    const fs::path file = fs::path(_root) / path;
    if (FileText::Read(file, text)) return true;
    error = "cannot read the file (" + file.string() + ")";
    return false;
}

// Affects later reads only: an asset already loaded from this path stays as it is in the cache,
// whereas scenes are read again on each load.
void AssetDatabase::AddFileText(const std::string& path, std::string text) {
    _memoryFiles[path] = std::move(text);
}

// The pointer is only compared, never dereferenced.
std::string AssetDatabase::PathOf(const Object* asset) const {
    auto it = _paths.find(asset);
    return it == _paths.end() ? std::string() : it->second;
}

// Takes ownership; the asset must not be null, and it gets the file's stem as its name only if it
// has none.
Object* AssetDatabase::Add(const std::string& path, std::unique_ptr<Object> asset) {
    auto entry = std::make_unique<Entry>();
    Object* raw = asset.get();
    if (raw->GetName().empty()) raw->SetName(Stem(path));
    entry->asset = std::move(asset);
    // The old object dies when its entry is replaced below, so its address leaves _paths first;
    // otherwise a later object at the same address could be taken for it. An entry whose load
    // failed early holds no object, hence the second test.
    if (auto old = _entries.find(path); old != _entries.end() && old->second->asset)
        _paths.erase(old->second->asset.get());
    _paths[raw] = path;
    _entries[path] = std::move(entry);
    return raw;
}

Prefab* AssetDatabase::AddPrefabText(const std::string& path, std::string_view text,
                                     std::vector<LoadError>* errors) {
    auto prefab = std::make_unique<Prefab>(nullptr);
    Prefab* raw = prefab.get();
    // Stored before parsing, so a reference to this path inside the text resolves to this same
    // prefab.
    Add(path, std::move(prefab));
    raw->_file = SceneFile::Parse(text, path, this);
    std::vector<LoadError> found = raw->_file->Errors();
    if (found.empty() && raw->_file->Roots().size() != 1)
        found.push_back({path, "", "",
                         "a prefab has exactly one root object, this file has " +
                             std::to_string(raw->_file->Roots().size())});
    if (found.empty()) {
        // Replaces the stem given by Add with the root object's name. Indexing is valid because
        // exactly one root was established above.
        raw->SetName(raw->_file->Objects()[size_t(raw->_file->Roots()[0])].name);
        return raw;
    }
    // The prefab stays in its entry after a failure, so pointers taken to it during parsing remain
    // valid, but later loads of this path return null with the same errors.
    Entry& e = *_entries[path];
    e.failed = true;
    e.errors = found;
    if (errors) errors->insert(errors->end(), found.begin(), found.end());
    return nullptr;
}

// An entry is in one of three states: failed, which repeats its stored errors without rereading
// the file; still loading, with no object yet; or loaded. With a null errors argument the messages
// are dropped.
Object* AssetDatabase::Load(const std::string& path, const RefRequest& request,
                            std::vector<LoadError>* errors) {
    std::vector<LoadError> local;
    std::vector<LoadError>& out = errors ? *errors : local;
    if (!IsSafePath(path)) {
        out.push_back({path, "", "", "asset paths stay inside the assets folder"});
        return nullptr;
    }
    Object* asset = nullptr;
    if (auto it = _entries.find(path); it != _entries.end()) {
        Entry& e = *it->second;
        if (e.failed) {
            out.insert(out.end(), e.errors.begin(), e.errors.end());
            return nullptr;
        }
        asset = e.asset.get();
        // Neither failed nor filled means the load of this path is still running further up the
        // call stack. Prefabs and configuration assets avoid this by storing their object before
        // reading references; an asset from a registered loader is stored only once the loader
        // returns, so a cycle through it ends here.
        if (!asset) {
            out.push_back({path, "", "", "the asset refers back to itself while it loads"});
            return nullptr;
        }
    } else {
        auto owned = std::make_unique<Entry>();
        // The entry lives on the heap, so this reference stays good while nested loads insert into
        // _entries and make it rehash.
        Entry& e = *owned;
        _entries[path] = std::move(owned);
        asset = LoadNew(path, request, e);
        if (!asset) {
            e.failed = true;
            out.insert(out.end(), e.errors.begin(), e.errors.end());
            return nullptr;
        }
    }
    // Checked on cached assets too, since the first request decides what is stored. A mismatch
    // does not mark the entry failed, so a later request for the right type still succeeds.
    if (request.cast(asset)) return asset;
    std::string hint =
        request.kind == RefRequest::Kind::GameObject ? " (a prefab field is a Ref<Prefab>)" : "";
    out.push_back(
        {path, "", "", "the asset is a " + Describe(*asset) + ", not a " + request.typeName() + hint});
    return nullptr;
}

Object* AssetDatabase::LoadNew(const std::string& path, const RefRequest& request, Entry& entry) {
    std::string text, error;
    if (!ReadFile(path, text, error)) {
        entry.errors.push_back({path, "", "", error});
        return nullptr;
    }
    // Matches the exact requested type and comes before the content is looked at, so a registered
    // loader receives the raw text whatever the file holds.
    auto loader = Loaders().find(request.type);
    if (loader != Loaders().end()) {
        auto asset = loader->second(path, text, *this, entry.errors);
        // Any reported error rejects the result, even when the loader also returned an object.
        if (!asset || !entry.errors.empty()) return nullptr;
        Object* raw = asset.get();
        if (raw->GetName().empty()) raw->SetName(Stem(path));
        entry.asset = std::move(asset);
        _paths[raw] = path;
        return raw;
    }
    const TypeInfo* wanted = TypeRegistry::Instance().Find(request.type);
    bool wantsPrefab = request.type == std::type_index(typeid(Prefab));
    bool wantsText = request.type == std::type_index(typeid(TextAsset));
    bool wantsConfig = IsConfigType(wanted) || request.type == std::type_index(typeid(ConfigAsset));
    Json json;
    bool isJson = false;
    // A TextAsset request skips parsing, so a JSON file, even a malformed one, can be had as plain
    // text.
    if (!wantsText) {
        try {
            json = ParseJson<Json>(text);
            isJson = true;
        } catch (const Json::parse_error& e) {
            // Broken JSON is an error only where JSON was expected. A .txt file asked for as a
            // plain Object falls through and becomes a TextAsset.
            if (wantsPrefab || wantsConfig || path.ends_with(".json")) {
                entry.errors.push_back({path, "", "", "unreadable JSON: " + ParseErrorText(e)});
                return nullptr;
            }
        }
    }
    // What the file says it is wins; a wrong kind is then reported against the type asked for.
    if (isJson && json.is_object() && (json.contains("objects") || json.contains("type"))) {
        // "objects" wins when both keys are present. If a StageConfig is asked for and the file
        // has "objects", a Prefab is built and kept, and Load's cast then reports the mismatch.
        wantsPrefab = json.contains("objects");
        wantsConfig = !wantsPrefab;
    }
    std::unique_ptr<Object> asset;
    if (wantsPrefab) {
        // The prefab exists before its file is read, so files that refer to each other meet the same object.
        auto prefab = std::make_unique<Prefab>(nullptr);
        Prefab* raw = prefab.get();
        entry.asset = std::move(prefab);
        _paths[raw] = path;
        raw->SetName(Stem(path));
        // Prefabs a configuration lists (the stage lists' rooms) are built one at a time, most of them
        // long after loading or never in a run: they hold their text until built, not the document.
        raw->_file = _configsReading > 0 ? SceneFile::ParseTemplate(text, path, this)
                                         : SceneFile::Parse(text, path, this);
        entry.errors = raw->_file->Errors();
        if (entry.errors.empty() && raw->_file->Roots().size() != 1)
            entry.errors.push_back({path, "", "",
                                    "a prefab has exactly one root object, this file has " +
                                        std::to_string(raw->_file->Roots().size())});
        // The half-read prefab stays owned by the entry, because files loaded while parsing it may
        // already point to it.
        if (!entry.errors.empty()) return nullptr;
        raw->SetName(raw->_file->Objects()[size_t(raw->_file->Roots()[0])].name);
        return raw;
    }
    if (wantsConfig) return LoadConfigAsset(path, json, request, entry);
    asset = std::make_unique<TextAsset>(std::move(text));
    Object* raw = asset.get();
    raw->SetName(Stem(path));
    entry.asset = std::move(asset);
    _paths[raw] = path;
    return raw;
}

Object* AssetDatabase::LoadConfigAsset(const std::string& path, const Json& json, const RefRequest& request,
                                       Entry& entry) {
    std::vector<LoadError>& errors = entry.errors;
    auto fail = [&](std::string field, std::string message) -> Object* {
        errors.push_back({path, "", std::move(field), std::move(message)});
        return nullptr;
    };
    if (!json.is_object())
        return fail("", "expected {\"type\": \"Name\", \"fields\": {...}}, got " +
                            reflection_detail::KindOfValue(json));
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it.key() != "type" && it.key() != "fields")
            fail(it.key(), "unknown key of a configuration asset");
    auto type = json.find("type");
    if (type == json.end() || !type->is_string()) return fail("type", "a configuration asset names its type");
    const std::string& typeName = type->get_ref<const std::string&>();
    const TypeInfo* info = TypeRegistry::Instance().Find(typeName);
    if (!info) return fail("type", "unknown type '" + typeName + "'");
    if (!IsConfigType(info)) return fail("type", "'" + typeName + "' is not a configuration asset type");
    if (!info->create)
        return fail("type", "'" + typeName + "' cannot be created (abstract, or no default constructor)");
    if (!errors.empty()) return nullptr;
    // Stored before its fields are read, so configuration assets may refer to each other.
    entry.asset.reset(info->create());
    Object* raw = entry.asset.get();
    raw->SetName(Stem(path));
    _paths[raw] = path;
    if (!request.cast(raw)) return fail("type", "'" + typeName + "' is not a " + request.typeName());
    // Without "fields" the asset keeps the values its constructor gave it.
    if (auto fields = json.find("fields"); fields != json.end()) {
        ReadContext ctx(path, false);
        ctx.SetAssets(this);
        ctx.SetObject(typeName);
        // Counts down on every way out, including an error return or an exception. A counter
        // rather than a flag is needed for nesting: configuration A reading B goes 1, 2, 1, so
        // prefabs A lists after B are still parsed as templates.
        struct Reading {
            int& depth;
            ~Reading() { --depth; }
        } reading{++_configsReading};
        ReadFields(*info, raw, *fields, ctx);
        if (ctx.HasErrors()) {
            // Nothing is lost by overwriting, as the list was empty when the object was created.
            errors = ctx.TakeErrors();
            return nullptr;
        }
    }
    return raw;
}

std::shared_ptr<const SceneFile> AssetDatabase::LoadSceneFile(const std::string& name) {
    std::string path = "scenes/" + name + ".json";
    std::string text, error;
    // A read failure still yields a SceneFile built from the message, so callers look at Errors()
    // rather than test for null.
    if (!ReadFile(path, text, error)) return SceneFile::Unreadable(path, error);
    return SceneFile::Parse(text, path, this);
}

} // namespace eng
