/*
 * Describes registered types at run time: what they derive from, which fields and methods they
 * have, and how to call a method by name. Add stores a base only as a type_index, and the pointer
 * to it is looked up on first use, so a derived type may be registered before its base. Field and
 * method searches then climb that chain. Serialised and injected field lists are built once per
 * type, so registration has to be finished before they are asked for.
 */
#include "engine/data/Reflection.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {

// ---- types --------------------------------------------------------------------

const TypeInfo* TypeInfo::Base() const {
    // A failed lookup leaves _base null and is retried, so a base registered later is still found.
    // The self check keeps climbs from looping.
    if (!_base && baseType != std::type_index(typeid(void)) && baseType != type)
        _base = TypeRegistry::Instance().Find(baseType);
    return _base;
}

bool TypeInfo::IsA(const TypeInfo* other) const {
    for (const TypeInfo* t = this; t; t = t->Base())
        if (t == other) return true;
    return false;
}

bool TypeInfo::Fits(const RefRequest& request) const {
    // Each answer costs a throw the first time; types are asked about the same few targets over and over.
    for (const auto& [t, fits] : _fits)
        if (t == request.type) return fits;
    // The answer is kept under request.type alone, so requests sharing a type must accept the same
    // types.
    bool fits = request.accepts(*this);
    _fits.emplace_back(request.type, fits);
    return fits;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    // Derived fields are searched first and hide base fields of the same name.
    for (const TypeInfo* t = this; t; t = t->Base())
        for (const FieldInfo& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (const TypeInfo* t = this; t; t = t->Base())
        for (const MethodInfo& m : t->methods)
            if (m.name == methodName) return &m;
    return nullptr;
}

void TypeInfo::Flatten() const {
    if (_flattened) return;
    std::vector<const TypeInfo*> chain; // most-derived first
    for (const TypeInfo* t = this; t && chain.size() < 64; t = t->Base())
        chain.push_back(t);
    // Root type first, so base fields lead. A base with a and b under a derived type with b and c
    // gives a, b, c, with b taken from the derived type. The name alone decides, even between an
    // injected and a serialised field.
    for (size_t level = chain.size(); level-- > 0;) {
        for (const FieldInfo& f : chain[level]->fields) {
            bool hidden = false;
            for (size_t d = 0; d < level && !hidden; ++d)
                for (const FieldInfo& g : chain[d]->fields)
                    if (g.name == f.name) hidden = true;
            if (hidden) continue;
            (f.injected ? _injected : _serialised).push_back(&f);
        }
    }
    _flattened = true;
}

const std::vector<const FieldInfo*>& TypeInfo::SerialisedFields() const {
    Flatten();
    return _serialised;
}

const std::vector<const FieldInfo*>& TypeInfo::InjectedFields() const {
    Flatten();
    return _injected;
}

// ---- registry -------------------------------------------------------------------

TypeRegistry& TypeRegistry::Instance() {
    // Built on the first call, so static initialisers can register types whatever order they run
    // in.
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(std::string name, std::string baseName, std::type_index type,
                            std::type_index baseType) {
    // "eng::Component" is registered as "Component".
    auto strip = [](std::string& s) {
        size_t p = s.rfind("::");
        if (p != std::string::npos) s.erase(0, p + 2);
    };
    strip(name);
    strip(baseName);
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->baseName = std::move(baseName);
    info->type = type;
    info->baseType = baseType;
    TypeInfo* raw = info.get();
    _all.push_back(std::move(info));
    _allView.push_back(raw);
    _byType.emplace(type, raw);
    _byName[raw->name].push_back(raw);
    return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = _byName.find(std::string(name));
    if (it == _byName.end()) return nullptr;
    // A Record yields the name to any other kind and is returned only when the name has nothing
    // else.
    for (TypeInfo* t : it->second)
        if (t->kind != TypeInfo::Kind::Record) return t;
    return it->second.front();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

// Looks up the dynamic type; an unregistered class gives nullptr even when its base is registered.
const TypeInfo* TypeRegistry::Of(const Object& obj) const { return Find(std::type_index(typeid(obj))); }

std::vector<std::string> TypeRegistry::DuplicateNames() const {
    std::vector<std::string> out;
    for (const auto& [name, list] : _byName) {
        // Records are not counted, as the lookup by name passes over them: one record and one
        // other type are no clash.
        size_t objects = std::count_if(list.begin(), list.end(),
                                       [](const TypeInfo* t) { return t->kind != TypeInfo::Kind::Record; });
        if (objects > 1) out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// ---- methods --------------------------------------------------------------------

const char* ArgKindName(ArgKind kind) {
    switch (kind) {
    case ArgKind::None:
        return "no argument";
    case ArgKind::Bool:
        return "bool";
    case ArgKind::Int:
        return "int";
    case ArgKind::Float:
        return "float";
    case ArgKind::String:
        return "string";
    case ArgKind::Object:
        return "object reference";
    }
    return "?";
}

bool InvokeMethod(Object* target, std::string_view method, const MethodArg& arg) {
    // A null target fails without a log entry; the failures below log an error.
    if (!target) return false;
    const TypeInfo* info = TypeRegistry::Instance().Of(*target);
    const MethodInfo* m = info ? info->FindMethod(method) : nullptr;
    if (!m) {
        auto* c = dynamic_cast<Component*>(target);
        const std::string& name = c && c->GetGameObject() ? c->GetGameObject()->GetName() : target->GetName();
        Log::Error("No method '" + std::string(method) + "' on " +
                   (info ? info->name : ReadableTypeName(typeid(*target))) + " '" + name + "'");
        return false;
    }
    // Int and Float methods take an int, float or bool alike, and an Object method also takes an
    // empty argument. A method without a parameter ignores what it is given.
    bool fits = true;
    switch (m->arg) {
    case ArgKind::None:
        break;
    case ArgKind::Bool:
        fits = std::holds_alternative<bool>(arg) || std::holds_alternative<int>(arg);
        break;
    case ArgKind::Int:
    case ArgKind::Float:
        fits = std::holds_alternative<int>(arg) || std::holds_alternative<float>(arg) ||
               std::holds_alternative<bool>(arg);
        break;
    case ArgKind::String:
        fits = std::holds_alternative<std::string>(arg);
        break;
    case ArgKind::Object:
        fits = std::holds_alternative<Ref<Object>>(arg) || std::holds_alternative<std::monostate>(arg);
        break;
    }
    if (!fits) {
        Log::Error("Bad argument type for " + info->name + "." + m->name + ": it takes " +
                   ArgKindName(m->arg));
        return false;
    }
    m->Invoke(target, arg);
    return true;
}

// ---- names ------------------------------------------------------------------------

std::string ReadableTypeName(std::type_index type) {
    if (const TypeInfo* t = TypeRegistry::Instance().Find(type)) return t->name;
    int status = 0;
    // The text is malloc'ed, hence the free below; on failure the raw name stands in.
    char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string s = (status == 0 && d) ? d : type.name();
    std::free(d);
    // Drop namespaces: "eng::(anonymous namespace)::Foo" -> "Foo".
    static const std::string anonymous = "(anonymous namespace)";
    std::string out;
    // At each "::" the name just copied is taken back off. In the example, eng goes at the first
    // and the anonymous part at the second, leaving Foo. Stopping at other characters keeps
    // template text: Box<eng::Foo> becomes Box<Foo>.
    for (size_t i = 0; i < s.size();) {
        if (s.compare(i, 2, "::") != 0) {
            out += s[i++];
            continue;
        }
        if (out.ends_with(anonymous))
            out.resize(out.size() - anonymous.size());
        else
            while (!out.empty() &&
                   (std::isalnum(static_cast<unsigned char>(out.back())) || out.back() == '_'))
                out.pop_back();
        i += 2;
    }
    return out;
}

} // namespace eng
