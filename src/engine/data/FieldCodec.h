#pragma once
// Reading, writing and copying reflected fields. Every field type has one
// FieldCodec (CodecOf<T>()); scene files, prefabs, configuration assets and
// Instantiate drive the codecs through three contexts:
//
// - ReadContext: JSON into a field. With a null destination it only checks
//   the value (scene files are checked when loaded, built when activated).
//   Problems become LoadErrors naming the file, the object and the field.
// - WriteContext: a field into JSON; references become {"ref": id} or
//   {"asset": path}.
// - CopyContext: a field into the same field of a copy; references to
//   objects inside the copied tree are remapped to their copies.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Object.h"

namespace eng {

using Json = nlohmann::ordered_json;
class AssetDatabase;
struct RefRequest;
struct TypeInfo;

// One problem found in data: "scenes/Game.json: object 'Hand' (id 3), component Hand (id 7), field
// 'handSpeed': expected a number, got a string". A problem in a referenced asset names that asset's own
// file, object and field, and lists where the asset was reached from:
//
//   prefabs/rooms/Room_2.json: object 'Door' (id 5), component Door (id 6), field 'speed': expected ...
//     reached from config/levels/MainLevels.json: field 'levels[0].rooms[1]'
//     reached from scenes/Game.json: object 'GameController' (id 1), ..., field 'currentLevelsconfig'
struct LoadError {
    static constexpr size_t MaxLineChars = 300;

    std::string file;   // asset path or file name
    std::string object; // object and component, or empty
    std::string field;  // field path ("stages[2].chance"), or empty
    std::string message;
    std::vector<std::string> reachedFrom{}; // where the file was referenced from, nearest first

    // The root cause on one line of at most MaxLineChars characters.
    std::string Line() const;
    // Line(), then a "  reached from ..." line per step of reachedFrom.
    std::string Text() const;
    // File, object and field, without the message.
    std::string Location() const;
};

// ---- reading ----------------------------------------------------------------

class ReadContext {
public:
    ReadContext(std::string file, bool checkOnly);
    virtual ~ReadContext() = default;

    // True while values are only checked (destinations are null).
    bool CheckOnly() const { return _checkOnly; }
    // Where {"asset": path} references load from (default: the current world's database).
    void SetAssets(AssetDatabase* assets) { _assets = assets; }

    // Location of the values being read, for errors
    void SetObject(std::string object) {
        _object = std::move(object);
        _objectLabel = nullptr;
    }
    // The same, its text made only when an error needs it (most reads find none).
    void SetObjectLabel(std::function<std::string()> label) {
        _object.clear();
        _objectLabel = std::move(label);
    }
    const std::string& File() const { return _file; }
    // Names pushed must outlive the read (JSON keys, field names, literals).
    void PushField(std::string_view name);
    void PushIndex(size_t index);
    void PushKey(std::string_view key);
    void Pop();
    std::string FieldPath() const;

    // Errors
    void Error(std::string message);
    bool HasErrors() const { return !_errors.empty(); }
    const std::vector<LoadError>& Errors() const { return _errors; }
    std::vector<LoadError> TakeErrors() { return std::move(_errors); }
    // Adds errors found elsewhere (a referenced asset) as they are.
    void AddErrors(const std::vector<LoadError>& errors);

    // References: {"ref": id}, {"asset": "path"} or null. False (error reported) when it does not
    // resolve; `out` gets the target, or nullptr for null and in check-only mode.
    bool ReadReference(const Json& value, const RefRequest& request, Object** out);

    // Target of a wired call by id: the object (nullptr in check-only mode) and its registered type.
    virtual bool ResolveTarget(int64_t id, Object** out, const TypeInfo** type);

protected:
    // {"ref": id}; the default has no objects to point at.
    virtual bool ResolveId(int64_t id, const RefRequest& request, Object** out);
    // {"asset": path}; the default loads through the asset database.
    virtual bool ResolveAsset(const std::string& path, const RefRequest& request, Object** out);
    // Picks what a reference to `obj` means for the request (its transform, a component of the type, ...).
    bool FitReference(Object* obj, const RefRequest& request, Object** out);

private:
    struct Segment {
        std::string_view name; // field or key (names outlive the read); empty for an index
        size_t index = 0;
        bool isIndex = false;
        bool isKey = false;
    };
    std::string _file;
    std::string ObjectText() const { return _objectLabel ? _objectLabel() : _object; }

    std::string _object;
    std::function<std::string()> _objectLabel;
    std::vector<Segment> _path;
    std::vector<LoadError> _errors;
    AssetDatabase* _assets = nullptr;
    bool _checkOnly;
};

// ---- writing ----------------------------------------------------------------

class WriteContext {
public:
    virtual ~WriteContext() = default;
    // Writes a reference: {"ref": id} for objects the context knows, {"asset": path} for assets, else null.
    void WriteReference(const Object* target, Json& out);
    // The id of an object (or its transform's object) written alongside; false when outside.
    virtual bool IdOf(const Object* obj, int64_t* id);
    // The path of a loaded asset; false when obj is not an asset.
    virtual bool AssetPathOf(const Object* obj, std::string* path);
};

// ---- copying ----------------------------------------------------------------

class CopyContext {
public:
    // Records that `to` is the copy of `from`.
    void Map(const Object* from, Object* to) { _map[from] = to; }
    // The copy of obj when it is inside the copied tree, else obj itself.
    Object* Remap(Object* obj) const {
        if (!obj) return nullptr;
        auto it = _map.find(obj);
        return it == _map.end() ? obj : it->second;
    }

private:
    std::unordered_map<const Object*, Object*> _map;
};

// ---- codecs -----------------------------------------------------------------

class FieldCodec {
public:
    virtual ~FieldCodec() = default;
    // What a value must look like, for errors ("a number", "a list").
    virtual std::string Expected() const = 0;
    // Reads a value into dst (a T); with dst null only checks it.
    virtual void Read(void* dst, const Json& value, ReadContext& ctx) const = 0;
    virtual void Write(const void* src, Json& out, WriteContext& ctx) const = 0;
    virtual void Copy(void* dst, const void* src, CopyContext& ctx) const = 0;
};

// Fields of a reflected instance as a JSON object (`self`: the instance's Object or Record base,
// null to only check). Unknown names are errors; missing ones keep their values.
void ReadFields(const TypeInfo& type, void* self, const Json& value, ReadContext& ctx);
void WriteFields(const TypeInfo& type, const void* self, Json& out, WriteContext& ctx);
void CopyFields(const TypeInfo& type, void* dst, const void* src, CopyContext& ctx);

} // namespace eng
