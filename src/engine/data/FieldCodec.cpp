/*
 * Moves reflected fields between JSON and live instances, or from one instance to another, by
 * running each field's codec at the address the field has in the instance. ReadContext keeps the
 * current path during a read, so a problem deep inside a value is recorded with its file, object
 * and field while reading goes on. Wired calls build on this: the target's type gives the method,
 * and the method gives the kind of argument. Writing turns references into ids or asset paths, and
 * copying points them at the copies.
 */
#include "engine/data/FieldCodec.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Reflection.h"

namespace eng {

// ---- errors -------------------------------------------------------------------

std::string LoadError::Location() const {
    // Separators appear only between parts that are present. File "a.json" with field "speed" and
    // no object gives "a.json: field 'speed'"; with an object the field follows it after a comma.
    std::string where = object;
    if (!field.empty()) where += (where.empty() ? "" : ", ") + std::string("field '") + field + "'";
    std::string t = file;
    if (!where.empty()) t += (t.empty() ? "" : ": ") + where;
    return t;
}

std::string LoadError::Line() const {
    std::string t = Location();
    return Log::Quote(t + (t.empty() ? "" : ": ") + message, MaxLineChars - 3); // "..." when cut
}

// The length limit holds for each line by itself, so the whole text grows with the number of steps
// in reachedFrom.
std::string LoadError::Text() const {
    std::string t = Line();
    for (const std::string& from : reachedFrom)
        t += "\n  reached from " + Log::Quote(from, MaxLineChars - 3);
    return t;
}

namespace reflection_detail {
// Booleans are named by their value, while numbers, strings and containers are named by kind
// alone, which keeps long content out of messages.
std::string KindOfValue(const Json& v) {
    switch (v.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return v.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return "a number";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::array:
        return "a list";
    case Json::value_t::object:
        return "an object";
    default:
        return "something else";
    }
}
} // namespace reflection_detail

using reflection_detail::KindOfValue;

// ---- JSON access --------------------------------------------------------------

namespace jsonio {
namespace {
// The result is false in each case, so a reader can report the problem and fail in a single return
// statement.
bool Mismatch(const Json& v, ReadContext& ctx, const std::string& expected) {
    ctx.Error("expected " + expected + ", got " + KindOfValue(v));
    return false;
}
} // namespace

bool IsNull(const Json& v) { return v.is_null(); }

bool ReadBool(const Json& v, ReadContext& ctx, bool& out) {
    if (!v.is_boolean()) return Mismatch(v, ctx, "true or false");
    out = v.get<bool>();
    return true;
}

// Serves signed and unsigned targets alike: lo is signed and hi unsigned so that both ranges fit,
// and the value comes back in two forms. Above the int64_t maximum uout holds the true value, and
// for negative numbers out does. Neither is written on failure.
bool ReadInteger(const Json& v, ReadContext& ctx, int64_t lo, uint64_t hi, int64_t& out, uint64_t& uout) {
    auto outOfRange = [&] {
        ctx.Error("number " + v.dump() + " is out of range (" + std::to_string(lo) + " to " +
                  std::to_string(hi) + ")");
        return false;
    };
    // Must come before the is_number_integer test, which is also true for unsigned numbers. Read
    // as int64_t, a value such as 18446744073709551615 would turn into -1.
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        if (u > hi) return outOfRange();
        uout = u;
        out = int64_t(u);
        return true;
    }
    if (v.is_number_integer()) {
        int64_t s = v.get<int64_t>();
        // The sign is tested before the cast because a negative number cast to uint64_t becomes
        // huge: -5 with a range of -10 to 100 would otherwise fail against hi.
        if (s < lo || (s > 0 && uint64_t(s) > hi)) return outOfRange();
        out = s;
        uout = uint64_t(s);
        return true;
    }
    if (v.is_number_float()) {
        // Tools may write whole numbers as 3.0.
        double d = v.get<double>();
        // 3.0 passes and is stored as 3, while 3.5 is reported as not being a whole number.
        if (std::floor(d) != d) return Mismatch(v, ctx, "a whole number");
        // The 9.2e18 limits lie just inside the int64_t range of about 9.22e18, so the cast below
        // stays defined. They also apply when hi is larger, so a float of 1e19 is refused even for
        // a 64-bit unsigned target.
        if (d < double(lo) || d > double(hi) || d >= 9.2e18 || d <= -9.2e18) return outOfRange();
        out = int64_t(d);
        // Converting a negative double such as -2.0 to an unsigned type is undefined, so uout
        // becomes 0 and out carries the value.
        uout = d < 0 ? 0 : uint64_t(d);
        return true;
    }
    return Mismatch(v, ctx, "a whole number");
}

bool ReadNumber(const Json& v, ReadContext& ctx, double& out) {
    if (!v.is_number()) return Mismatch(v, ctx, "a number");
    out = v.get<double>();
    return true;
}

bool ReadString(const Json& v, ReadContext& ctx, std::string& out) {
    if (!v.is_string()) return Mismatch(v, ctx, "a string");
    out = v.get_ref<const std::string&>();
    return true;
}

bool ReadArray(const Json& v, ReadContext& ctx, const std::string& expected, size_t& count) {
    if (!v.is_array()) return Mismatch(v, ctx, expected);
    count = v.size();
    return true;
}

bool ReadObject(const Json& v, ReadContext& ctx, const std::string& expected) {
    if (!v.is_object()) return Mismatch(v, ctx, expected);
    return true;
}

// The caller's buffer needs room for maxCount doubles. On failure count is untouched, but leading
// entries of out may already be overwritten: [1, 2, "x"] with a minimum of 3 stores 1 and 2, then
// reports a string at position 2.
bool ReadNumbers(const Json& v, ReadContext& ctx, const std::string& expected, size_t minCount,
                 size_t maxCount, double* out, size_t& count) {
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) {
        // A list of the wrong length is told apart from a value that is no list, so the message
        // can give the length found.
        if (v.is_array()) {
            ctx.Error("expected " + expected + ", got a list of " + std::to_string(v.size()));
            return false;
        }
        return Mismatch(v, ctx, expected);
    }
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) {
            ctx.Error("expected " + expected + ", got " + KindOfValue(v[i]) + " at position " +
                      std::to_string(i));
            return false;
        }
        out[i] = v[i].get<double>();
    }
    count = v.size();
    return true;
}

const Json& At(const Json& array, size_t index) { return array[index]; }
void ForEachMember(const Json& object, const std::function<void(const std::string&, const Json&)>& fn) {
    for (auto it = object.begin(); it != object.end(); ++it)
        fn(it.key(), it.value());
}

void SetNull(Json& out) { out = nullptr; }
void SetBool(Json& out, bool v) { out = v; }
void SetInteger(Json& out, int64_t v) { out = v; }
void SetUnsigned(Json& out, uint64_t v) { out = v; }
void SetFloat(Json& out, float v) {
    // JSON has no way to write infinity or NaN, so such values become null.
    if (!std::isfinite(v)) {
        out = nullptr;
        return;
    }
    // The shortest text of the float, held as the double it reads as, prints back the same short text.
    char buf[32];
    // For 0.1f the shortest text is "0.1", and the double read from it prints as 0.1. Widening the
    // float directly would print 0.10000000149011612. to_chars adds no terminator, so the text
    // goes through a std::string before strtod.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out = std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
}
void SetDouble(Json& out, double v) {
    if (!std::isfinite(v))
        out = nullptr;
    else
        out = v;
}
void SetString(Json& out, const std::string& v) { out = v; }
void SetArray(Json& out) { out = Json::array(); }
// The returned slot starts as null and is to be filled before the next Append, since growing the
// array can move its elements and leave the reference dangling.
Json& Append(Json& array) {
    array.push_back(nullptr);
    return array.back();
}
void SetObject(Json& out) { out = Json::object(); }
// Adds a null member when the key is absent. An ordered object keeps its members in a vector, so
// adding another key can invalidate the returned reference.
Json& Member(Json& object, const std::string& key) { return object[key]; }
} // namespace jsonio

// ---- reading ------------------------------------------------------------------

ReadContext::ReadContext(std::string file, bool checkOnly)
    : _file(std::move(file))
    , _checkOnly(checkOnly) {}

void ReadContext::PushField(std::string_view name) { _path.push_back({name, 0, false, false}); }
void ReadContext::PushIndex(size_t index) { _path.push_back({{}, index, true, false}); }
void ReadContext::PushKey(std::string_view key) { _path.push_back({key, 0, false, true}); }
void ReadContext::Pop() {
    if (!_path.empty()) _path.pop_back();
}

// Field levels, index 0, field rooms, index 1 gives levels[0].rooms[1]. A map key is shown quoted
// in brackets, and the dot is left out before the first field.
std::string ReadContext::FieldPath() const {
    std::string p;
    for (const Segment& s : _path) {
        if (s.isIndex)
            p += "[" + std::to_string(s.index) + "]";
        else if (s.isKey)
            p += "[\"" + std::string(s.name) + "\"]";
        else
            p += (p.empty() ? "" : ".") + std::string(s.name);
    }
    return p;
}

void ReadContext::Error(std::string message) {
    // Object and path are turned into text right away, because both change as reading moves on and
    // the pushed names are only views.
    _errors.push_back({_file, ObjectText(), FieldPath(), std::move(message)});
}

void ReadContext::AddErrors(const std::vector<LoadError>& errors) {
    _errors.insert(_errors.end(), errors.begin(), errors.end());
}

bool ReadContext::ReadReference(const Json& value, const RefRequest& request, Object** out) {
    *out = nullptr;
    // Null is a valid reference to nothing, so it succeeds without a look at the request.
    if (value.is_null()) return true;
    // Exactly one member is accepted. An object with both "ref" and "asset", or with an extra key,
    // falls through to the general error at the end.
    if (value.is_object() && value.size() == 1) {
        auto ref = value.find("ref");
        if (ref != value.end()) {
            if (!ref->is_number_integer()) {
                Error("expected a whole-number id in {\"ref\": id}, got " + KindOfValue(*ref));
                return false;
            }
            return ResolveId(ref->get<int64_t>(), request, out);
        }
        auto asset = value.find("asset");
        if (asset != value.end()) {
            if (!asset->is_string()) {
                Error("expected a path in {\"asset\": \"path\"}, got " + KindOfValue(*asset));
                return false;
            }
            return ResolveAsset(asset->get_ref<const std::string&>(), request, out);
        }
    }
    Error("expected a reference {\"ref\": id}, {\"asset\": \"path\"} or null, got " + KindOfValue(value));
    return false;
}

bool ReadContext::ResolveId(int64_t id, const RefRequest&, Object**) {
    Error("reference to id " + std::to_string(id) + " outside a scene or prefab file");
    return false;
}

bool ReadContext::ResolveAsset(const std::string& path, const RefRequest& request, Object** out) {
    // A database set with SetAssets wins. Otherwise the current one is asked for only when a world
    // exists, and with neither the reference is reported as an error.
    AssetDatabase* assets = _assets ? _assets : (World::Current() ? &AssetDatabase::Current() : nullptr);
    if (!assets) {
        Error("asset '" + path + "' cannot be loaded without a world");
        return false;
    }
    std::vector<LoadError> errors;
    *out = assets->Load(path, request, &errors);
    if (*out) return true;
    if (errors.empty()) {
        Error("asset '" + path + "' does not load");
        return false;
    }
    // The root cause stays first; this reference is one more step of where it was reached from.
    LoadError root = std::move(errors.front());
    // With three errors from the asset, the first is kept and its message gains " (and 2 more)".
    if (errors.size() > 1) root.message += " (and " + std::to_string(errors.size() - 1) + " more)";
    // Appending at the back keeps the nearest referrer first: a fault in a room file collects the
    // level list that names the room, then the scene that names the list. The temporary LoadError
    // exists only to format this place.
    root.reachedFrom.push_back(LoadError{_file, ObjectText(), FieldPath(), ""}.Location());
    _errors.push_back(std::move(root));
    return false;
}

bool ReadContext::ResolveTarget(int64_t id, Object**, const TypeInfo**) {
    Error("wired call to id " + std::to_string(id) + " outside a scene or prefab file");
    return false;
}

// Callers pass a real object: the error at the end dereferences obj to name its type. The two
// casts let a component stand for its object, and an object for its transform or one of its
// components.
bool ReadContext::FitReference(Object* obj, const RefRequest& request, Object** out) {
    auto* go = dynamic_cast<GameObject*>(obj);
    auto* comp = dynamic_cast<Component*>(obj);
    switch (request.kind) {
    case RefRequest::Kind::AnyObject:
        *out = obj;
        return true;
    case RefRequest::Kind::GameObject:
        if (go || comp) {
            *out = go ? go : comp->GetGameObject();
            return true;
        }
        break;
    case RefRequest::Kind::Transform:
        if (go || comp) {
            *out = go ? go->GetTransform() : comp->GetTransform();
            return true;
        }
        break;
    case RefRequest::Kind::Typed:
        // The object itself is tried first, and its components are searched only when it does not
        // fit.
        if (request.cast(obj)) {
            *out = obj;
            return true;
        }
        if (go) {
            // An object stands for its first component of the wanted type.
            for (const auto& c : go->Components())
                if (request.cast(c.get())) {
                    *out = c.get();
                    return true;
                }
            Error("object '" + go->GetName() + "' has no " + request.typeName() + " component");
            return false;
        }
        // A component of another type ends here with the general error. Its sibling components are
        // not searched, as that is done only for a reference to the object.
        break;
    }
    const TypeInfo* info = TypeRegistry::Instance().Of(*obj);
    Error("reference to a " + (info ? info->name : ReadableTypeName(typeid(*obj))) + " where a " +
          request.typeName() + " is needed");
    return false;
}

// ---- writing ------------------------------------------------------------------

bool WriteContext::IdOf(const Object*, int64_t*) { return false; }
bool WriteContext::AssetPathOf(const Object*, std::string*) { return false; }

// The id is tried before the asset path, so an object the context can number is written as {"ref":
// id}. A target with neither becomes null. Both lookups fail in the base class, so a plain
// WriteContext writes null for any target.
void WriteContext::WriteReference(const Object* target, Json& out) {
    int64_t id = 0;
    std::string path;
    if (!target)
        out = nullptr;
    else if (IdOf(target, &id))
        out = Json{{"ref", id}};
    else if (AssetPathOf(target, &path))
        out = Json{{"asset", path}};
    else
        out = nullptr;
}

// ---- fields -------------------------------------------------------------------

void ReadFields(const TypeInfo& type, void* self, const Json& value, ReadContext& ctx) {
    if (!value.is_object()) {
        ctx.Error("expected an object of fields, got " + KindOfValue(value));
        return;
    }
    // Walks the JSON members rather than the type's fields, which is why fields missing from the
    // data keep their values. A bad member is recorded and the loop goes on, so one pass can
    // report several problems.
    for (auto it = value.begin(); it != value.end(); ++it) {
        ctx.PushField(it.key());
        const FieldInfo* f = type.FindField(it.key());
        // An injected field counts as unknown, so data cannot set it.
        if (!f || f->injected)
            ctx.Error("unknown field of " + type.name);
        else
            f->codec->Read(self ? f->address(self, f->member.get()) : nullptr, it.value(), ctx);
        ctx.Pop();
    }
}

void WriteFields(const TypeInfo& type, const void* self, Json& out, WriteContext& ctx) {
    out = Json::object();
    // The address functions take a mutable pointer, and the instance is only read through it here.
    void* s = const_cast<void*>(self);
    for (const FieldInfo* f : type.SerialisedFields())
        f->codec->Write(f->address(s, f->member.get()), out[f->name], ctx);
}

// Both pointers must refer to instances of the given type, since the same field list yields the
// addresses on either side. References are remapped through ctx, whose map therefore has to be
// filled before this call.
void CopyFields(const TypeInfo& type, void* dst, const void* src, CopyContext& ctx) {
    void* s = const_cast<void*>(src);
    for (const FieldInfo* f : type.SerialisedFields())
        f->codec->Copy(f->address(dst, f->member.get()), f->address(s, f->member.get()), ctx);
}

// ---- wired calls --------------------------------------------------------------

namespace {
// The method's declared kind decides how the value is read, and its JSON type is checked first so
// that a mismatch names the method. In check-only mode an object argument leaves an empty
// reference.
bool ReadConstantArg(const MethodInfo& m, const Json& v, ReadContext& ctx, MethodArg& out) {
    auto wrong = [&] {
        ctx.Error(std::string("wrong argument type: ") + m.name + " takes " + ArgKindName(m.arg) + ", got " +
                  KindOfValue(v));
        return false;
    };
    switch (m.arg) {
    case ArgKind::None:
        return true;
    case ArgKind::Bool:
        if (!v.is_boolean()) return wrong();
        out = v.get<bool>();
        return true;
    case ArgKind::Int: {
        if (!v.is_number()) return wrong();
        int64_t s = 0;
        uint64_t u = 0;
        // The limits make the narrowing to int below exact: 3.0 becomes 3, while 2.5 and
        // 2147483648 are reported here.
        if (!jsonio::ReadInteger(v, ctx, std::numeric_limits<int>::min(),
                                 uint64_t(std::numeric_limits<int>::max()), s, u))
            return false;
        out = int(s);
        return true;
    }
    case ArgKind::Float:
        if (!v.is_number()) return wrong();
        out = v.get<float>();
        return true;
    case ArgKind::String:
        if (!v.is_string()) return wrong();
        out = v.get<std::string>();
        return true;
    case ArgKind::Object: {
        if (!v.is_null() && !v.is_object()) return wrong();
        Object* o = nullptr;
        if (!ctx.ReadReference(v, m.argRef, &o)) return false;
        out = Ref<Object>(o);
        return true;
    }
    }
    return false;
}
} // namespace

// Checks depend on each other in the order target, method, argument, so a missing or unresolved
// step ends the read. With out null the call is only checked.
bool ReadWiredCall(const Json& value, ArgKind dynamicKind, ReadContext& ctx, WiredCall* out) {
    if (!value.is_object()) {
        ctx.Error("expected a wired call {\"target\": id, \"method\": \"Name\", \"arg\": value}, got " +
                  KindOfValue(value));
        return false;
    }
    // Unknown keys and bad arguments clear this flag instead of returning, so the remaining checks
    // can still add their errors.
    bool ok = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (it.key() == "target" || it.key() == "method" || it.key() == "arg") continue;
        ctx.PushField(it.key());
        ctx.Error("unknown key of a wired call");
        ctx.Pop();
        ok = false;
    }
    auto target = value.find("target");
    auto method = value.find("method");
    if (target == value.end() || !target->is_number_integer()) {
        ctx.PushField("target");
        ctx.Error(target == value.end() ? "a wired call needs a target id"
                                        : "expected a whole-number id, got " + KindOfValue(*target));
        ctx.Pop();
        return false;
    }
    if (method == value.end() || !method->is_string()) {
        ctx.PushField("method");
        ctx.Error(method == value.end() ? "a wired call needs a method name"
                                        : "expected a method name, got " + KindOfValue(*method));
        ctx.Pop();
        return false;
    }
    Object* obj = nullptr;
    const TypeInfo* type = nullptr;
    ctx.PushField("target");
    bool found = ctx.ResolveTarget(target->get<int64_t>(), &obj, &type);
    ctx.Pop();
    if (!found) return false;
    const std::string& name = method->get_ref<const std::string&>();
    // The lookup goes through the type and not the object, because obj stays null in check-only
    // mode.
    const MethodInfo* m = type ? type->FindMethod(name) : nullptr;
    if (!m) {
        ctx.PushField("method");
        ctx.Error("unknown method '" + name + "' on " +
                  (type ? type->name : std::string("an unregistered type")));
        ctx.Pop();
        return false;
    }
    MethodArg arg;
    bool dynamic = false;
    auto argIt = value.find("arg");
    ctx.PushField("arg");
    if (argIt != value.end()) {
        // An explicit null is accepted for a method without parameters; any other value is an
        // error.
        if (m->arg == ArgKind::None && !argIt->is_null()) {
            ctx.Error("wrong argument type: " + name + " takes no argument");
            ok = false;
        } else if (!ReadConstantArg(*m, *argIt, ctx, arg)) {
            ok = false;
        }
    } else if (m->arg != ArgKind::None) {
        // Without a constant the event's own argument is passed on, when it has one of the same kind.
        if (dynamicKind == m->arg)
            dynamic = true;
        else {
            ctx.Error("wrong argument type: " + name + " needs an argument (" + ArgKindName(m->arg) + ")");
            ok = false;
        }
    }
    ctx.Pop();
    if (!ok) return false;
    // Reached only when the whole call is valid, so a failed read leaves the caller's WiredCall as
    // it was.
    if (out) {
        out->method = m;
        out->target = Ref<Object>(obj);
        out->arg = std::move(arg);
        out->dynamic = dynamic;
    }
    return true;
}

void WriteWiredCall(const WiredCall& call, Json& out, WriteContext& ctx) {
    out = Json::object();
    int64_t id = 0;
    Object* target = call.target.Get();
    if (target && ctx.IdOf(target, &id))
        out["target"] = id;
    else
        out["target"] = nullptr;
    out["method"] = call.method->name;
    // Leaving "arg" out is what marks a dynamic call when it is read back: the method needs an
    // argument, none is given, and the event's own is passed on.
    if (call.dynamic || call.method->arg == ArgKind::None) return;
    Json& arg = out["arg"];
    if (auto* b = std::get_if<bool>(&call.arg))
        arg = *b;
    else if (auto* i = std::get_if<int>(&call.arg))
        arg = *i;
    else if (auto* f = std::get_if<float>(&call.arg))
        jsonio::SetFloat(arg, *f);
    else if (auto* s = std::get_if<std::string>(&call.arg))
        arg = *s;
    else if (auto* r = std::get_if<Ref<Object>>(&call.arg))
        ctx.WriteReference(r->Get(), arg);
}

// The method pointer is shared with the original, and only the object references change. A target
// or object argument outside the copied tree stays as it is, and null stays null.
WiredCall CopyWiredCall(const WiredCall& call, CopyContext& ctx) {
    WiredCall c = call;
    c.target = Ref<Object>(ctx.Remap(call.target.Get()));
    if (auto* r = std::get_if<Ref<Object>>(&call.arg)) c.arg = Ref<Object>(ctx.Remap(r->Get()));
    return c;
}

} // namespace eng
