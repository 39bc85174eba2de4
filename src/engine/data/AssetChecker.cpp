/*
 * Validates an assets folder by loading its JSON files through the world's AssetDatabase and
 * gathering the failures into one Report. Require fills a process-wide list, normally before main;
 * Run then points the database at the folder, reports type names registered twice and required
 * files it cannot read, and walks the .json files in sorted order. Path and top-level keys decide
 * how each file is checked, and load errors and data issues end up in the same list. Problems are
 * collected, not thrown, so one bad file does not hide the next.
 */
#include "engine/data/AssetChecker.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/data/AssetDatabase.h"
#include "engine/data/ConfigAsset.h"
#include "engine/data/DataCheck.h"
#include "engine/data/JsonParse.h"
#include "engine/data/Prefab.h"
#include "engine/data/SceneFile.h"
#include "engine/platform/ScriptedPlayer.h"

namespace eng {
namespace fs = std::filesystem;

namespace {
struct Required {
    std::string path;
    std::string message;
};
// The list is a function-local static, so it exists by the time a static initialiser in another
// source file calls Require, whatever order those initialisers run in.
std::vector<Required>& RequiredFiles() {
    static std::vector<Required> files;
    return files;
}
} // namespace

bool AssetChecker::Require(std::string path, std::string messageWhenMissing) {
    RequiredFiles().push_back({std::move(path), std::move(messageWhenMissing)});
    return true;
}

std::string AssetChecker::Report::Summary() const {
    // Only exactly 1 takes the singular, so zero reads "0 scenes".
    auto count = [](int n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    std::string s = "Checked " + count(scenes, "scene", "scenes") + ", " +
                    count(prefabs, "prefab", "prefabs") + " and " +
                    count(configs, "configuration asset", "configuration assets") + ": ";
    return s + (errors.empty() ? std::string("no errors") : count(int(errors.size()), "error", "errors"));
}

AssetChecker::Report AssetChecker::Run(World& world, const std::string& root) {
    Report report;
    AssetDatabase& assets = AssetDatabase::Of(world);
    // Changing the root also drops assets loaded earlier, so the check reads the files afresh
    // instead of answering from the cache.
    assets.SetRoot(root);
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        report.errors.push_back({root, "", "", "there is no assets folder here"});
        return report;
    }
    for (const std::string& name : TypeRegistry::Instance().DuplicateNames())
        report.errors.push_back(
            {"", "", "", "type name '" + name + "' is registered by more than one class"});

    for (const Required& required : RequiredFiles()) {
        // The text is thrown away: reading serves only as the presence test, and goes through
        // ReadFile so that a file added in memory counts as present.
        std::string text, error;
        if (!assets.ReadFile(required.path, text, error))
            report.errors.push_back({required.path, "", "", required.message});
    }

    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json")
            files.push_back(fs::relative(it->path(), root).generic_string());
    // Directory iteration has no specified order; sorting keeps the order of the errors the same
    // from run to run.
    std::sort(files.begin(), files.end());

    auto add = [&](const std::vector<LoadError>& errors) {
        report.errors.insert(report.errors.end(), errors.begin(), errors.end());
    };
    for (const std::string& path : files) {
        // The scripted player's steps that sit beside a scene or a room.
        if (path.ends_with(".solution.json")) {
            // This case comes before the scene test, so scenes/Game.solution.json is not counted
            // or parsed as a scene. Parse runs only when the read succeeded, and both write to the
            // same error string.
            std::string text, error;
            if (!assets.ReadFile(path, text, error) || !ScriptedPlayer::Parse(text, error))
                report.errors.push_back({path, "", "", error});
            continue;
        }
        if (path.starts_with("scenes/")) {
            ++report.scenes;
            // Cuts the 7 characters of "scenes/" and the 5 of ".json": "scenes/Game.json" has 16,
            // leaving the 4 of "Game", which LoadSceneFile wraps again.
            std::shared_ptr<const SceneFile> scene =
                assets.LoadSceneFile(path.substr(7, path.size() - 7 - 5));
            add(scene->Errors());
            add(CheckComponentData(world, *scene));
            continue;
        }
        std::string text, error;
        if (!assets.ReadFile(path, text, error)) {
            report.errors.push_back({path, "", "", error});
            continue;
        }
        Json json;
        try {
            json = ParseJson<Json>(text);
        } catch (const Json::parse_error&) {
            bool assetFolder =
                path.starts_with("prefabs/") || path.starts_with("config/") || path.starts_with("resources/");
            std::vector<LoadError> errors;
            // Asking for a plain Object makes the database parse the text again and produce its
            // own "unreadable JSON" message for the .json path.
            if (assetFolder) assets.Load(path, RefRequestOf<Object>(), &errors);
            add(errors);
            continue;
        }
        if (!json.is_object()) continue;
        std::vector<LoadError> errors;
        if (json.contains("objects")) {
            ++report.prefabs;
            // A failed load gives null, which the cast passes through, so component data is
            // checked only on a prefab that loaded; the load errors are added after the branches.
            if (auto* prefab = dynamic_cast<Prefab*>(assets.Load(path, RefRequestOf<Prefab>(), &errors)))
                add(CheckComponentData(world, prefab->File()));
        } else if (json.contains("type")) {
            ++report.configs;
            if (auto* config =
                    dynamic_cast<ConfigAsset*>(assets.Load(path, RefRequestOf<ConfigAsset>(), &errors)))
                for (const DataIssue& issue : config->CheckData(assets))
                    errors.push_back({path, "", issue.field, issue.message});
        }
        add(errors);
    }
    return report;
}

} // namespace eng
