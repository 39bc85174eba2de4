#pragma once
// Scene and prefab files: JSON under assets/ listing objects and their
// components. Parse() reads and checks the whole file (types, fields, values,
// references, wiring) without creating anything; Build() then creates the
// objects inside one creation batch, so every object of the file exists with
// its references resolved (and its services injected) before the first Awake.
//
//   {"objects": [
//     {"id": 1, "name": "Room", "active": true, "tag": "Untagged", "layer": 0,
//      "transform": {"position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1]},
//      "components": [
//        {"id": 2, "type": "Lever", "enabled": true,
//         "fields": {"speed": 2.5, "door": {"ref": 4}, "sound": {"asset": "config/LeverSound.json"},
//                    "onPull": [{"target": 4, "method": "Open"},
//                               {"target": 3, "method": "SetActive", "arg": false}]}}]},
//     {"id": 3, "name": "Door", "parent": 1, "components": [{"id": 4, "type": "Door"}]}
//   ]}
//
// - Every key but "objects" (and, per component, "type") may be left out; a
//   missing field keeps the class default. "rotation" is Euler degrees [x, y, z]
//   or a quaternion [x, y, z, w].
// - Ids are whole numbers, unique across the objects and components of a file.
//   {"ref": id} names an object, its transform or one of its components,
//   whichever the field holds (an object id for a component field means the
//   object's first component of that type).
// - Children follow their parent in the order they are listed.
// - Wired calls: target id, a method registered on the target's class (for an
//   object id: GameObject's own, such as SetActive), and "arg" when the method
//   takes one; leaving "arg" out passes the event's own argument on.
// - Every problem is a LoadError naming the file, the object and the field.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/FieldCodec.h"

namespace eng {

class AssetDatabase;
class GameObject;
class World;

class SceneFile {
public:
    struct ComponentEntry {
        int64_t id = 0;
        bool hasId = false;
        const TypeInfo* type = nullptr; // null when unknown
        std::string typeName;           // as written
        bool enabled = true;
        const Json* fields = nullptr; // null when the file gives none, or once a template is shelved
    };
    struct ObjectEntry {
        int64_t id = 0;
        bool hasId = false;
        std::string name = "GameObject";
        int parent = -1; // index into Objects(), -1 for a root
        bool active = true;
        std::string tag = "Untagged";
        int layer = 0;
        Vector3 position{0, 0, 0};
        Quaternion rotation{1, 0, 0, 0};
        Vector3 scale{1, 1, 1};
        std::vector<ComponentEntry> components;
    };
    struct BuildResult {
        std::vector<GameObject*> roots;   // in file order
        std::vector<GameObject*> objects; // every object, in file order
        std::vector<LoadError> errors;
        bool Ok() const { return errors.empty(); }
    };
    // Runs after the objects exist and before their first Awake (placing an instantiated root).
    using BeforeAwake = std::function<void(BuildResult&)>;

    ~SceneFile();

    // Reading
    // Parses and checks a file's text; referenced assets load through `assets` (the current world's when
    // null).
    static std::shared_ptr<const SceneFile> Parse(std::string_view text, std::string fileName,
                                                  AssetDatabase* assets = nullptr);
    // As Parse, for a file built now and then (a prefab): once it checks out, the parsed document is let
    // go and the first Build reads the file again (through the world's assets) and keeps it. A file that
    // changed since it was checked is not built.
    static std::shared_ptr<const SceneFile> ParseTemplate(std::string_view text, std::string fileName,
                                                          AssetDatabase* assets = nullptr);
    // A file that could not be read at all.
    static std::shared_ptr<const SceneFile> Unreadable(std::string fileName, std::string message);
    bool Ok() const { return _errors.empty(); }
    const std::vector<LoadError>& Errors() const { return _errors; }
    const std::string& FileName() const { return _fileName; }
    const std::vector<ObjectEntry>& Objects() const { return _objects; }
    // Indices of the root objects, in file order.
    const std::vector<int>& Roots() const { return _roots; }

    // Building
    // Creates the file's objects in `world` (its active scene) inside one creation batch. A file with
    // errors builds nothing; errors met while building destroy what was built. The world's first build
    // runs the load-time hooks around it (LoadHooks.h).
    BuildResult Build(World& world, const BeforeAwake& beforeAwake = {}) const;

    // Writing
    // The file text of live object trees (ids numbered in hierarchy order; references outside the trees
    // are written as null).
    static Json Write(const std::vector<GameObject*>& roots);

private:
    SceneFile() = default;
    void ParseObjects(AssetDatabase* assets);
    void ParseObject(const Json& o, size_t index);
    void ParseComponent(const Json& c, ObjectEntry& owner, size_t index);
    void LinkParents();
    void CheckFields(AssetDatabase* assets);
    std::string Label(const ObjectEntry& o) const;
    std::string Label(const ObjectEntry& o, const ComponentEntry& c) const;
    // The component's label, made when called (for errors only).
    std::function<std::string()> LabelLater(uint32_t object, uint32_t component) const;
    void Error(std::string object, std::string field, std::string message);
    // The parsed document, read again the first time a shelved template is built.
    const Json* Document(World& world, std::string& error) const;
    static const Json& ComponentsOf(const Json& document, size_t object);

    friend class SceneCheckContext;
    friend class SceneBuildContext;
    std::string _fileName;
    mutable std::unique_ptr<Json> _json;
    // The text a shelved template was checked from, to know it again.
    size_t _shelvedSize = 0;
    size_t _shelvedHash = 0;
    std::vector<ObjectEntry> _objects;
    std::vector<int> _roots;
    std::vector<LoadError> _errors;
    std::vector<int64_t> _parentIds; // as written, per object (parse only)
    std::vector<bool> _hasParent;
    // id -> (object index, component index or -1)
    std::unordered_map<int64_t, std::pair<int, int>> _ids;
};

} // namespace eng
