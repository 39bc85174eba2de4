/*
 * Turns JSON scene text into a checked table of object and component entries, builds live objects
 * in a World from that table, and writes live hierarchies back to JSON. Parsing creates no
 * objects: it gathers errors in one list, fills an id map shared by objects and components, links
 * parents by index, and then checks component fields against that map. Building refuses a file
 * that has errors, creates everything before reading any field, and undoes its work if a field
 * fails. A template drops its JSON after the check and rereads the file at its first build,
 * provided the text is still the same.
 */
#include "engine/data/SceneFile.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/LoadHooks.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonParse.h"
#include "engine/data/Reflection.h"

namespace eng {

// ---- contexts -------------------------------------------------------------------

namespace {
const TypeInfo* GameObjectType() {
    return TypeRegistry::Instance().Find(std::type_index(typeid(GameObject)));
}

std::string NoSuchId(int64_t id) { return "no object or component with id " + std::to_string(id); }
} // namespace

// Checks references against the file's ids and types, without objects.
class SceneCheckContext : public ReadContext {
public:
    SceneCheckContext(const SceneFile& file, AssetDatabase* assets)
        : ReadContext(file._fileName, true)
        , _file(file) {
        SetAssets(assets);
    }

    // No objects exist during the check, so out stays null even on success and only the type is
    // reported. The type can be null when the id belongs to a component whose type was rejected.
    bool ResolveTarget(int64_t id, Object** out, const TypeInfo** type) override {
        *out = nullptr;
        auto it = _file._ids.find(id);
        if (it == _file._ids.end()) {
            Error(NoSuchId(id));
            return false;
        }
        // The pair is the object's index and the component's index within it, with -1 as the
        // second part when the id names the object itself.
        auto [o, c] = it->second;
        *type = c < 0 ? GameObjectType() : _file._objects[size_t(o)].components[size_t(c)].type;
        return true;
    }

protected:
    // A true result means that the id exists and could satisfy the request; out is null either
    // way.
    bool ResolveId(int64_t id, const RefRequest& request, Object** out) override {
        *out = nullptr;
        auto it = _file._ids.find(id);
        if (it == _file._ids.end()) {
            Error(NoSuchId(id));
            return false;
        }
        // Requests of other kinds need only an id that exists in the file.
        if (request.kind != RefRequest::Kind::Typed) return true;
        auto [o, c] = it->second;
        const SceneFile::ObjectEntry& obj = _file._objects[size_t(o)];
        // An object's id may stand for one of its components, so one fitting component is enough.
        // A component with a rejected type counts as fitting, so that a single bad type does not
        // also produce errors at the references to its object.
        if (c < 0) {
            for (const auto& comp : obj.components)
                if (!comp.type || comp.type->Fits(request)) return true;
            Error("object '" + obj.name + "' has no " + request.typeName() + " component");
            return false;
        }
        const TypeInfo* t = obj.components[size_t(c)].type;
        if (!t || t->Fits(request)) return true; // an unknown type was reported already
        Error("reference to a " + t->name + " where a " + request.typeName() + " is needed");
        return false;
    }

private:
    const SceneFile& _file;
};

// Resolves references to the objects just built.
class SceneBuildContext : public ReadContext {
public:
    SceneBuildContext(const SceneFile& file, AssetDatabase* assets)
        : ReadContext(file._fileName, false) {
        SetAssets(assets);
    }
    // Build fills this with its objects and components before it reads the first field, so a
    // reference may point forward in the file.
    std::unordered_map<int64_t, Object*> ids;

    bool ResolveTarget(int64_t id, Object** out, const TypeInfo** type) override {
        auto it = ids.find(id);
        if (it == ids.end()) {
            Error(NoSuchId(id));
            return false;
        }
        *out = it->second;
        *type = TypeRegistry::Instance().Of(*it->second);
        return true;
    }

protected:
    bool ResolveId(int64_t id, const RefRequest& request, Object** out) override {
        auto it = ids.find(id);
        if (it == ids.end()) {
            Error(NoSuchId(id));
            return false;
        }
        return FitReference(it->second, request, out);
    }
};

// ---- parsing --------------------------------------------------------------------

namespace {
std::string Kind(const Json& v) { return reflection_detail::KindOfValue(v); }

} // namespace

// Defined here because deleting the owned Json needs its complete type, which this source
// includes.
SceneFile::~SceneFile() = default;

// Gives the caller an ordinary SceneFile that holds just this error, so a file that could not be
// read is handled like one that failed to parse.
std::shared_ptr<const SceneFile> SceneFile::Unreadable(std::string fileName, std::string message) {
    auto f = std::shared_ptr<SceneFile>(new SceneFile());
    f->_fileName = std::move(fileName);
    f->_json = std::make_unique<Json>();
    f->Error("", "", std::move(message));
    return f;
}

// The result is never null. Bad JSON becomes a single error without object or field, and
// ParseObjects adds its findings to the same list.
std::shared_ptr<const SceneFile> SceneFile::Parse(std::string_view text, std::string fileName,
                                                  AssetDatabase* assets) {
    auto f = std::shared_ptr<SceneFile>(new SceneFile());
    f->_fileName = std::move(fileName);
    f->_json = std::make_unique<Json>();
    try {
        *f->_json = ParseJson<Json>(text);
    } catch (const Json::parse_error& e) {
        f->Error("", "", "unreadable JSON: " + ParseErrorText(e));
        return f;
    }
    f->ParseObjects(assets);
    return f;
}

// Checks the text as Parse does, then frees the document and keeps only the entry table with the
// text's size and hash. Document uses those two to accept or refuse the text it rereads later.
std::shared_ptr<const SceneFile> SceneFile::ParseTemplate(std::string_view text, std::string fileName,
                                                          AssetDatabase* assets) {
    auto parsed = Parse(text, std::move(fileName), assets);
    if (!parsed->Ok()) return parsed; // kept whole: its errors point into it
    auto f = std::const_pointer_cast<SceneFile>(parsed);
    f->_shelvedSize = text.size();
    f->_shelvedHash = std::hash<std::string_view>{}(text);
    f->_json.reset();
    // These pointers led into the document that was just freed. Build does not need them, because
    // it looks the fields up in the reread document.
    for (ObjectEntry& o : f->_objects)
        for (ComponentEntry& c : o.components)
            c.fields = nullptr;
    return parsed;
}

// Returns the held document, or rereads it after ParseTemplate dropped it. A successful reread is
// kept in _json, so later builds skip the disk. On failure it returns null with error set, and
// _json stays empty, so the next call tries again.
const Json* SceneFile::Document(World& world, std::string& error) const {
    if (_json) return _json.get();
    std::string text;
    if (!AssetDatabase::Of(world).ReadFile(_fileName, text, error)) return nullptr;
    // What was checked is what is built: the ids and types found then must fit this text.
    if (text.size() != _shelvedSize || std::hash<std::string_view>{}(text) != _shelvedHash) {
        error = "the file changed on disk since it was checked; it is not built";
        return nullptr;
    }
    try {
        _json = std::make_unique<Json>(ParseJson<Json>(text));
    } catch (const Json::parse_error& e) {
        error = "unreadable JSON: " + ParseErrorText(e);
        return nullptr;
    }
    return _json.get();
}

// The component's list in the document, where ParseObject found it (the file checked out).
const Json& SceneFile::ComponentsOf(const Json& document, size_t object) {
    return document.at("objects").at(object).at("components");
}

void SceneFile::Error(std::string object, std::string field, std::string message) {
    _errors.push_back({_fileName, std::move(object), std::move(field), std::move(message)});
}

// Without an id the label gives the entry's place counted from 1, found from its address: the
// entry at index 2 becomes "entry 3". So o must be an element of _objects itself, not a copy.
std::string SceneFile::Label(const ObjectEntry& o) const {
    std::string where;
    if (o.hasId)
        where = "id " + std::to_string(o.id);
    else
        where = "entry " + std::to_string(&o - _objects.data() + 1);
    return "object '" + o.name + "' (" + where + ")";
}

// As for objects, c must be an element of o.components, since its place comes from its address.
std::string SceneFile::Label(const ObjectEntry& o, const ComponentEntry& c) const {
    std::string where;
    if (c.hasId)
        where = "id " + std::to_string(c.id);
    else
        where = "entry " + std::to_string(&c - o.components.data() + 1);
    return Label(o) + ", component " + (c.typeName.empty() ? std::string("?") : c.typeName) + " (" + where +
           ")";
}

// The label text is put together only when the returned function is called, which spares the
// string work for components without errors. It holds this and two indexes, so the SceneFile must
// outlive any context that keeps it.
std::function<std::string()> SceneFile::LabelLater(uint32_t object, uint32_t component) const {
    // Small enough to be held without an allocation.
    return
        [this, object, component] { return Label(_objects[object], _objects[object].components[component]); };
}

void SceneFile::ParseObjects(AssetDatabase* assets) {
    const Json& root = *_json;
    if (!root.is_object()) {
        Error("", "", "expected an object {\"objects\": [...]}, got " + Kind(root));
        return;
    }
    // An unknown key is an error, but parsing goes on so that one pass reports as much as it can.
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "objects") Error("", it.key(), "unknown key of a scene file");
    auto objects = root.find("objects");
    if (objects == root.end() || !objects->is_array()) {
        Error("", "objects",
              objects == root.end() ? "a scene file lists its objects under \"objects\""
                                    : "expected a list of objects, got " + Kind(*objects));
        return;
    }
    // Sized once, before any entry is parsed: ParseObject keeps references into the vector and the
    // labels work from element addresses, so it must not grow in the loop.
    _objects.resize(objects->size());
    _parentIds.assign(objects->size(), 0);
    _hasParent.assign(objects->size(), false);
    for (size_t i = 0; i < objects->size(); ++i)
        ParseObject((*objects)[i], i);
    // Parents and references can name entries further down the file, so both steps wait until _ids
    // holds the ids of all the objects and components.
    LinkParents();
    CheckFields(assets);
}

void SceneFile::ParseObject(const Json& o, size_t index) {
    ObjectEntry& e = _objects[index];
    // A bad entry keeps its default slot, so the indexes in _objects still match the positions in
    // the file.
    if (!o.is_object()) {
        Error("object (entry " + std::to_string(index + 1) + ")", "", "expected an object, got " + Kind(o));
        return;
    }
    // Name and id first: every later error names the object.
    if (auto n = o.find("name"); n != o.end() && n->is_string()) e.name = n->get<std::string>();
    if (auto id = o.find("id"); id != o.end() && id->is_number_integer()) {
        e.id = id->get<int64_t>();
        e.hasId = true;
    }
    // Named only in errors: most objects have none.
    auto label = [&] { return Label(e); };
    // Codecs report into this context, not into _errors. Its errors are appended at the end, after
    // the ones that the loop below records directly.
    ReadContext values(_fileName, false);
    values.SetObjectLabel(label);
    auto read = [&](const char* key, const Json& v, const FieldCodec& codec, void* dst) {
        values.PushField(key);
        codec.Read(dst, v, values);
        values.Pop();
    };
    for (auto it = o.begin(); it != o.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == "id") {
            if (!v.is_number_integer())
                Error(label(), key, "expected a whole-number id, got " + Kind(v));
            else if (!_ids.emplace(e.id, std::pair<int, int>(int(index), -1)).second)
                Error(label(), key, "id " + std::to_string(e.id) + " is used twice");
        } else if (key == "name") {
            if (!v.is_string()) Error(label(), key, "expected a string, got " + Kind(v));
        } else if (key == "parent") {
            // A null parent means the same as no parent key.
            if (v.is_null()) continue;
            if (!v.is_number_integer())
                Error(label(), key, "expected the parent's id, got " + Kind(v));
            else {
                // Only the number is kept here, because the parent may not have been parsed yet;
                // LinkParents turns it into an index.
                _parentIds[index] = v.get<int64_t>();
                _hasParent[index] = true;
            }
        } else if (key == "active") {
            read("active", v, CodecOf<bool>(), &e.active);
        } else if (key == "tag") {
            read("tag", v, CodecOf<std::string>(), &e.tag);
        } else if (key == "layer") {
            // Read into a local first, so that an out-of-range layer never reaches the entry: 0
            // and 31 are accepted, -1 and 32 are errors.
            int layer = 0;
            read("layer", v, CodecOf<int>(), &layer);
            if (layer < 0 || layer > 31)
                Error(label(), key, "layer " + std::to_string(layer) + " is not 0 to 31");
            else
                e.layer = layer;
        } else if (key == "transform") {
            if (!v.is_object()) {
                Error(label(), key, "expected an object of position, rotation and scale, got " + Kind(v));
                continue;
            }
            // The inner reads push their own key on top of this one, and the Pop after the loop
            // must match it. Errors made directly through Error know nothing of this stack, which
            // is why the unknown-key case spells out the "transform." prefix.
            values.PushField("transform");
            for (auto t = v.begin(); t != v.end(); ++t) {
                if (t.key() == "position")
                    read("position", t.value(), CodecOf<Vector3>(), &e.position);
                else if (t.key() == "rotation")
                    read("rotation", t.value(), CodecOf<Quaternion>(), &e.rotation);
                else if (t.key() == "scale")
                    read("scale", t.value(), CodecOf<Vector3>(), &e.scale);
                else
                    Error(label(), "transform." + t.key(), "unknown key of a transform");
            }
            values.Pop();
        } else if (key == "components") {
            if (!v.is_array()) {
                Error(label(), key, "expected a list of components, got " + Kind(v));
                continue;
            }
            // Sized before the loop for the same reason as _objects: component labels rely on
            // stable element addresses.
            e.components.resize(v.size());
            for (size_t c = 0; c < v.size(); ++c)
                ParseComponent(v[c], e, c);
        } else {
            Error(label(), key, "unknown key of an object");
        }
    }
    for (const LoadError& err : values.Errors())
        _errors.push_back(err);
}

// Fills one slot of owner.components, which must already have its final size. Owner must be an
// element of _objects, because its index is taken from its address. Id and type name are read
// before the key loop so that error labels can show them.
void SceneFile::ParseComponent(const Json& c, ObjectEntry& owner, size_t index) {
    ComponentEntry& e = owner.components[index];
    int objectIndex = int(&owner - _objects.data());
    if (!c.is_object()) {
        Error(Label(owner) + ", component (entry " + std::to_string(index + 1) + ")", "",
              "expected an object, got " + Kind(c));
        return;
    }
    if (auto id = c.find("id"); id != c.end() && id->is_number_integer()) {
        e.id = id->get<int64_t>();
        e.hasId = true;
    }
    auto type = c.find("type");
    if (type != c.end() && type->is_string()) e.typeName = type->get<std::string>();
    const std::string& typeName = e.typeName;
    if (!typeName.empty()) e.type = TypeRegistry::Instance().Find(typeName);
    auto label = [&] { return Label(owner, e); };
    // The order matters: each test relies on the earlier ones, and the later ones use e.type,
    // which must not be null by then. A rejected type is reset to null, which makes CheckFields
    // skip the component and lets references to it pass without a second error.
    if (type == c.end())
        Error(label(), "type", "a component names its type");
    else if (!type->is_string())
        Error(label(), "type", "expected a type name, got " + Kind(*type));
    else if (!e.type || !e.type->IsComponent()) {
        Error(label(), "type",
              e.type ? "'" + typeName + "' is not a component type" : "unknown type '" + typeName + "'");
        e.type = nullptr;
    } else if (e.type->IsA(TypeRegistry::Instance().Find(std::type_index(typeid(Transform))))) {
        Error(label(), "type", "the transform is given by the object's \"transform\"");
        e.type = nullptr;
    } else if (!e.type->create) {
        Error(label(), "type", "'" + typeName + "' cannot be created (abstract, or no default constructor)");
        e.type = nullptr;
    }
    for (auto it = c.begin(); it != c.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == "id") {
            if (!v.is_number_integer())
                Error(label(), key, "expected a whole-number id, got " + Kind(v));
            else if (!_ids.emplace(e.id, std::pair<int, int>(objectIndex, int(index))).second)
                Error(label(), key, "id " + std::to_string(e.id) + " is used twice");
        } else if (key == "enabled") {
            if (!v.is_boolean())
                Error(label(), key, "expected true or false, got " + Kind(v));
            else
                e.enabled = v.get<bool>();
        } else if (key == "fields") {
            if (!v.is_object())
                Error(label(), key, "expected an object of fields, got " + Kind(v));
            else
                e.fields = &v;
        } else if (key != "type") {
            Error(label(), key, "unknown key of a component");
        }
    }
}

// Turns parent ids into indexes, reports cycles, cuts them, and collects the roots in file order.
// An object whose parent id is missing or names a component gets an error and no parent link.
void SceneFile::LinkParents() {
    for (size_t i = 0; i < _objects.size(); ++i) {
        if (!_hasParent[i]) continue;
        auto it = _ids.find(_parentIds[i]);
        if (it == _ids.end())
            Error(Label(_objects[i]), "parent", "no object with id " + std::to_string(_parentIds[i]));
        else if (it->second.second >= 0)
            Error(Label(_objects[i]), "parent",
                  "id " + std::to_string(_parentIds[i]) + " is a component, not an object");
        else
            _objects[i].parent = it->second.first;
    }
    // An object that meets itself going up has a cyclic parent; its chain is cut so nothing loops later.
    for (size_t i = 0; i < _objects.size(); ++i) {
        int p = _objects[i].parent;
        // The step limit is for objects that lead into a cycle without being in it. If A and B are
        // each other's parent and C is under A, the walk from C goes A, B, A and so on and never
        // meets C. A and B are reported, C is not.
        for (size_t steps = 0; p >= 0 && steps <= _objects.size(); ++steps) {
            if (size_t(p) == i) {
                Error(Label(_objects[i]), "parent", "cyclic parent");
                break;
            }
            p = _objects[size_t(p)].parent;
        }
    }
    // A separate pass, because cutting a link while still reporting would hide the cycle from its
    // other members. A sound chain has fewer steps than there are objects, so exceeding that count
    // proves a cycle. With A (0) and B (1) as each other's parent, A is cut and becomes a root,
    // and B's walk then ends at A.
    for (size_t i = 0; i < _objects.size(); ++i) {
        int p = _objects[i].parent;
        for (size_t steps = 0; p >= 0; ++steps, p = _objects[size_t(p)].parent)
            if (steps > _objects.size()) {
                _objects[i].parent = -1;
                break;
            }
        if (_objects[i].parent < 0) _roots.push_back(int(i));
    }
}

// Runs the field readers with a null object, so values and references are checked while nothing is
// written. It needs the complete _ids.
void SceneFile::CheckFields(AssetDatabase* assets) {
    SceneCheckContext ctx(*this, assets);
    for (uint32_t i = 0; i < _objects.size(); ++i)
        for (uint32_t k = 0; k < _objects[i].components.size(); ++k) {
            const ComponentEntry& c = _objects[i].components[k];
            // A component with a rejected type or without a "fields" object has nothing to check.
            if (!c.type || !c.fields) continue;
            ctx.SetObjectLabel(LabelLater(i, k));
            ReadFields(*c.type, nullptr, *c.fields, ctx);
        }
    for (const LoadError& e : ctx.Errors())
        _errors.push_back(e);
}

// ---- building -------------------------------------------------------------------

SceneFile::BuildResult SceneFile::Build(World& world, const BeforeAwake& beforeAwake) const {
    BuildResult result;
    // A file with any error is not built in part; the caller gets the parse errors and no objects.
    if (!Ok()) {
        result.errors = _errors;
        return result;
    }
    std::string unreadable;
    const Json* document = Document(world, unreadable);
    if (!document) {
        result.errors.push_back({_fileName, "", "", unreadable});
        return result;
    }
    // Run only once the document is in hand, so a template that cannot be reread triggers no hooks
    // and leaves the world unchanged.
    LoadHooks::Run(world, LoadPhase::BeforeFirstScene);
    // The early returns all come before this line. Anything added between here and EndCreation
    // must not return early, or the creation stays open.
    world.BeginCreation();
    SceneBuildContext ctx(*this, &AssetDatabase::Of(world));
    std::vector<GameObject*>& objects = result.objects;
    objects.reserve(_objects.size());
    // Creation goes in passes: objects, components, parents, then fields. Each pass can therefore
    // refer to anything made by the earlier ones, whatever the order in the file.
    for (const ObjectEntry& o : _objects) {
        GameObject* go = world.CreateGameObject(o.name);
        if (o.tag != "Untagged") go->SetTag(o.tag);
        if (o.layer != 0) go->SetLayer(o.layer);
        Transform* t = go->GetTransform();
        t->SetLocalPosition(o.position);
        t->SetLocalRotation(o.rotation);
        t->SetLocalScale(o.scale);
        // An entry without an id is still built, but no reference can reach it.
        if (o.hasId) ctx.ids[o.id] = go;
        objects.push_back(go);
    }
    // One flat list in file order, which the field pass walks with next. With two components on
    // the first object, none on the second and one on the third, the third object's component is
    // at index 2. Both loops must visit the entries in the same order.
    std::vector<Component*> components;
    for (size_t i = 0; i < _objects.size(); ++i)
        for (const ComponentEntry& c : _objects[i].components) {
            // The cast relies on ParseComponent having kept only component types with a create
            // function. The unique_ptr then passes ownership to the game object.
            auto owned = std::unique_ptr<Component>(static_cast<Component*>(c.type->create()));
            Component* comp = objects[i]->AddComponent(std::move(owned));
            if (!c.enabled) comp->SetEnabled(false);
            if (c.hasId) ctx.ids[c.id] = comp;
            components.push_back(comp);
        }
    for (size_t i = 0; i < _objects.size(); ++i)
        if (int p = _objects[i].parent; p >= 0)
            objects[i]->GetTransform()->SetParent(objects[size_t(p)]->GetTransform(), false);
    size_t next = 0;
    for (uint32_t i = 0; i < _objects.size(); ++i) {
        if (_objects[i].components.empty()) continue;
        const Json& list = ComponentsOf(*document, i);
        for (uint32_t k = 0; k < _objects[i].components.size(); ++k) {
            const ComponentEntry& c = _objects[i].components[k];
            Component* comp = components[next++];
            // Looked up in the document instead of through ComponentEntry::fields, which is null
            // for a template.
            auto fields = list[k].find("fields");
            if (fields == list[k].end()) continue;
            ctx.SetObjectLabel(LabelLater(i, k));
            ReadFields(*c.type, static_cast<Object*>(comp), *fields, ctx);
        }
    }
    // Left until parents and fields are set, so that deactivation acts on the finished hierarchy.
    for (size_t i = 0; i < _objects.size(); ++i)
        if (!_objects[i].active) objects[i]->SetActive(false);
    for (int r : _roots)
        result.roots.push_back(objects[size_t(r)]);
    result.errors = ctx.TakeErrors();
    // Reading the fields can still fail although the check passed, for instance when a reference
    // does not fit the live object. The build is then taken back: only the roots are destroyed,
    // relying on children to go with them, and both lists are cleared so that the caller gets no
    // pointers to destroyed objects.
    if (!result.errors.empty()) {
        for (GameObject* root : result.roots)
            world.DestroyImmediate(root);
        result.roots.clear();
        result.objects.clear();
    } else if (beforeAwake) {
        // Called while creation is still open, with the fields already read, and only for a build
        // without errors.
        beforeAwake(result);
    }
    world.EndCreation();
    if (result.errors.empty()) LoadHooks::Run(world, LoadPhase::AfterFirstScene);
    return result;
}

// ---- writing --------------------------------------------------------------------

namespace {
class SceneWriteContext : public WriteContext {
public:
    std::unordered_map<const Object*, int64_t> ids;
    // A Transform has no id of its own in the file, so a reference to one is written as its game
    // object's id. Returns false for an object outside the set being written.
    bool IdOf(const Object* obj, int64_t* id) override {
        if (auto* t = dynamic_cast<const Transform*>(obj)) obj = t->GetGameObject();
        auto it = ids.find(obj);
        if (it == ids.end()) return false;
        *id = it->second;
        return true;
    }
    // Needs a current World to find the asset database. An empty path means that the object is not
    // a known asset.
    bool AssetPathOf(const Object* obj, std::string* path) override {
        World* w = World::Current();
        if (!w) return false;
        *path = AssetDatabase::Of(*w).PathOf(obj);
        return !path->empty();
    }
};

// Depth first with the parent ahead of its children, which sets the order of the objects in the
// written file.
void Collect(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* c : go->GetTransform()->Children())
        Collect(c->GetGameObject(), out);
}
} // namespace

Json SceneFile::Write(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> all;
    for (GameObject* r : roots)
        Collect(r, all);
    SceneWriteContext ctx;
    // Ids are numbered afresh from 1 and are all assigned before any field is written, so
    // references can point forward. An object with one component and then a child get 1, 2 and 3.
    int64_t next = 1;
    for (GameObject* go : all) {
        ctx.ids[go] = next++;
        // The transform is written under the object's "transform" key, and an unregistered type
        // has no name to write. Neither gets an id, and the writing loop skips components without
        // one.
        for (const auto& c : go->Components())
            if (!dynamic_cast<Transform*>(c.get()) && TypeRegistry::Instance().Of(*c))
                ctx.ids[c.get()] = next++;
    }
    Json objects = Json::array();
    for (GameObject* go : all) {
        Json o = Json::object();
        o["id"] = ctx.ids[go];
        o["name"] = go->GetName();
        Transform* t = go->GetTransform();
        // A parent outside the written set is left out, so a subtree taken from a larger hierarchy
        // loads with its top object as a root.
        if (Transform* p = t->GetParent(); p && ctx.ids.count(p->GetGameObject()))
            o["parent"] = ctx.ids[p->GetGameObject()];
        if (!go->ActiveSelf()) o["active"] = false;
        if (go->GetTag() != "Untagged") o["tag"] = go->GetTag();
        if (go->GetLayer() != 0) o["layer"] = go->GetLayer();
        Json tr = Json::object();
        Vector3 pos = t->GetLocalPosition(), scale = t->GetLocalScale();
        Quaternion rot = t->GetLocalRotation();
        // Indexing tr creates the key, so each default value is tested first. An untouched
        // transform stays empty and is left out altogether.
        if (pos != Vec3::zero) CodecOf<Vector3>().Write(&pos, tr["position"], ctx);
        if (rot != Quat::identity) CodecOf<Quaternion>().Write(&rot, tr["rotation"], ctx);
        if (scale != Vec3::one) CodecOf<Vector3>().Write(&scale, tr["scale"], ctx);
        if (!tr.empty()) o["transform"] = std::move(tr);
        Json comps = Json::array();
        for (const auto& c : go->Components()) {
            auto it = ctx.ids.find(c.get());
            if (it == ctx.ids.end()) continue;
            const TypeInfo* type = TypeRegistry::Instance().Of(*c);
            Json cj = Json::object();
            cj["id"] = it->second;
            cj["type"] = type->name;
            if (!c->IsEnabled()) cj["enabled"] = false;
            WriteFields(*type, static_cast<const Object*>(c.get()), cj["fields"], ctx);
            comps.push_back(std::move(cj));
        }
        if (!comps.empty()) o["components"] = std::move(comps);
        objects.push_back(std::move(o));
    }
    // A braced pair that starts with a string makes a JSON object here, not an array, which gives
    // the root the form that ParseObjects expects.
    return Json{{"objects", std::move(objects)}};
}

} // namespace eng
