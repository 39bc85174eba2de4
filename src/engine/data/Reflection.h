#pragma once
// Reflection: every component, configuration asset and record class registers
// its type name, its base class, its serialised fields and the methods and
// property setters that scene data may wire (at most one argument), in one
// block next to the class:
//
//   class Hand : public eng::Component {
//       ENG_TYPE(Hand)
//   public:
//       float handSpeed = 20.0f;
//       void Press();
//       void SetColor(int c);
//   private:
//       EventManager* _events = nullptr;
//   };
//
//   // Hand.cpp, inside the class's namespace
//   ENG_REFLECT(Hand, eng::Component) {
//       ENG_FIELD(handSpeed);
//       ENG_METHOD(Press);
//       ENG_METHOD(SetColor);
//       ENG_INJECT(_events);
//   }
//
// Records (plain structs stored inside components or configuration assets)
// use the same macros with eng::Record as their base. A class declared
// inside another class registers with ENG_REFLECT_NESTED(Outer, Inner, Base)
// under the name "Outer.Inner".
//
// Type names are the class name without namespace. Component and asset type
// names must be unique in the program (scene files name them); record names
// may repeat, records are found by their C++ type.
//
// Field types: bool, integers, float, double, std::string, enums (stored as
// integers), Vector2/3/4 (and integer glm vectors), Quaternion, Color,
// std::vector / std::array / std::optional of these, std::map and
// std::unordered_map with string, integer or enum keys, records, Ref<T> to
// objects, transforms, components, interfaces and assets, and EventList<>
// / EventList<T>. Wirable methods take nothing or one bool, integer, enum,
// float, string, or object/component/asset pointer or Ref.
//
// Derived classes inherit the fields and methods of their registered bases;
// a name resolves on the most-derived class first.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldCodec.h"

namespace eng {

// Base of reflected classes that are not objects (nested records in scene data).
struct Record {
    virtual ~Record() = default;
};

template <class T>
class TypeBuilder;
template <class T>
const FieldCodec& CodecOf();

// ---- references -------------------------------------------------------------

// What a reference field or argument may point at; built by RefRequestOf<T>().
struct RefRequest {
    enum class Kind { GameObject, Transform, AnyObject, Typed };
    Kind kind = Kind::Typed;
    std::type_index type = typeid(void);
    // Readable name of the target type, for errors.
    std::string (*typeName)() = nullptr;
    // The object if it is a T (after picking the right component), else nullptr.
    Object* (*cast)(Object*) = nullptr;
    // True when instances of the registered type are T (checked without an instance).
    bool (*accepts)(const TypeInfo&) = nullptr;
};

template <class T>
RefRequest RefRequestOf();

// ---- methods ----------------------------------------------------------------

enum class ArgKind { None, Bool, Int, Float, String, Object };

// A constant argument of a wired call.
using MethodArg = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;

// Readable name of an argument kind ("bool", "int", "float", "string", "object reference").
const char* ArgKindName(ArgKind kind);

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    RefRequest argRef;               // for ArgKind::Object
    const TypeInfo* owner = nullptr; // the registering class
    // Calls the method on target (an instance of owner or derived); the argument is converted leniently.
    std::function<void(Object* target, const MethodArg& arg)> invoke;

    void Invoke(Object* target, const MethodArg& arg = {}) const { invoke(target, arg); }
};

// ---- fields -----------------------------------------------------------------

struct FieldInfo {
    std::string name;
    const FieldCodec* codec = nullptr; // serialised fields
    bool injected = false;             // ENG_INJECT: filled by the container, not by scene data
    std::type_index serviceType = typeid(void);
    const TypeInfo* owner = nullptr;
    // The member inside an instance; `self` is the instance's Object or Record base.
    void* (*address)(void* self, const void* member) = nullptr;
    std::shared_ptr<const void> member; // the pointer to member, type-erased
    // For injected fields: stores a service (a pointer of serviceType) into the member.
    void (*assignService)(void* fieldAddress, void* service) = nullptr;

    void* Address(Object* self) const { return address(self, member.get()); }
    void* Address(Record* self) const { return address(self, member.get()); }
};

// ---- types ------------------------------------------------------------------

struct TypeInfo {
    enum class Kind { Record, Component, Object };

    std::string name;
    std::string baseName; // as written in the registration, namespace stripped
    std::type_index type = typeid(void);
    std::type_index baseType = typeid(void);
    Kind kind = Kind::Object;
    std::vector<FieldInfo> fields;   // own fields, in registration order
    std::vector<MethodInfo> methods; // own methods
    // Default instance (nullptr for abstract or not default-constructible types).
    Object* (*create)() = nullptr;
    // Throws a null pointer of the registered type (lets RefRequest::accepts test bases without an instance).
    void (*throwNull)() = nullptr;

    // The registered base class, or nullptr at the root.
    const TypeInfo* Base() const;
    bool IsComponent() const { return kind == Kind::Component; }
    // True when this type is `other` or derives from it through registered bases.
    bool IsA(const TypeInfo* other) const;
    // True when instances of this type fit the request's target type (bases and interfaces alike).
    bool Fits(const RefRequest& request) const;
    // Field or method by name, most-derived class first.
    const FieldInfo* FindField(std::string_view fieldName) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;
    // Every serialised field, base classes first; a field hidden by a derived one of the same name is left
    // out.
    const std::vector<const FieldInfo*>& SerialisedFields() const;
    // Every injected field, base classes first.
    const std::vector<const FieldInfo*>& InjectedFields() const;

private:
    friend class TypeRegistry;
    void Flatten() const;
    mutable bool _flattened = false;
    mutable const TypeInfo* _base = nullptr;
    mutable std::vector<const FieldInfo*> _serialised;
    mutable std::vector<const FieldInfo*> _injected;
    mutable std::vector<std::pair<std::type_index, bool>> _fits;
};

class TypeRegistry {
public:
    static TypeRegistry& Instance();

    // Registration (from ENG_REFLECT, during static initialisation)
    TypeInfo& Add(std::string name, std::string baseName, std::type_index type, std::type_index baseType);

    // Lookup
    // Component or asset type by name; records only when no object type has that name.
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    // The registration of an instance's most-derived registered class.
    const TypeInfo* Of(const Object& obj) const;
    const std::vector<const TypeInfo*>& All() const { return _allView; }
    // Object type names registered more than once ("Name"), for --check-assets.
    std::vector<std::string> DuplicateNames() const;

private:
    std::vector<std::unique_ptr<TypeInfo>> _all;
    std::vector<const TypeInfo*> _allView;
    std::unordered_map<std::type_index, TypeInfo*> _byType;
    std::unordered_map<std::string, std::vector<TypeInfo*>> _byName;
};

// Calls a wired method by name on target (most-derived class first). False, with an error logged,
// when the type has no such method or the argument does not fit.
bool InvokeMethod(Object* target, std::string_view method, const MethodArg& arg = {});

// Readable, namespace-free name of a C++ type (the registered name when there is one).
std::string ReadableTypeName(std::type_index type);

} // namespace eng

#include "engine/data/Reflection_internal.h"

namespace eng {

template <class T>
class TypeBuilder {
public:
    using Self = T;
    explicit TypeBuilder(TypeInfo& info)
        : _info(info) {}

    // A serialised field stored under `name`.
    template <class C, class M>
    TypeBuilder& Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "ENG_FIELD: the member belongs to another class");
        FieldInfo& f = AddField<M>(name, member);
        f.codec = &CodecOf<M>();
        return *this;
    }
    // A method or property setter that scene data may wire (at most one argument).
    template <class F>
    TypeBuilder& Method(const char* name, F method) {
        _info.methods.push_back(reflection_detail::MakeMethod<T>(name, method));
        _info.methods.back().owner = &_info;
        return *this;
    }
    // A field the dependency-injection container fills: a pointer to a bound service.
    template <class C, class S>
    TypeBuilder& Inject(const char* name, S* C::*member) {
        static_assert(std::is_base_of_v<C, T>, "ENG_INJECT: the member belongs to another class");
        FieldInfo& f = AddField<S*>(name, member);
        f.injected = true;
        f.serviceType = typeid(S);
        f.assignService = [](void* field, void* service) {
            *static_cast<S**>(field) = static_cast<S*>(service);
        };
        return *this;
    }

private:
    template <class M, class C>
    FieldInfo& AddField(const char* name, M C::*member) {
        using Root = reflection_detail::RootOf<T>;
        using Pointer = M T::*;
        Pointer own = member;
        FieldInfo& f = _info.fields.emplace_back();
        f.name = name;
        f.owner = &_info;
        f.member = std::make_shared<Pointer>(own);
        f.address = [](void* self, const void* m) -> void* {
            T* obj = static_cast<T*>(static_cast<Root*>(self));
            return &(obj->*(*static_cast<const Pointer*>(m)));
        };
        return f;
    }

    TypeInfo& _info;
};

template <class T, class Base>
bool RegisterType(const char* name, const char* baseName) {
    static_assert(std::is_base_of_v<Object, T> || std::is_base_of_v<Record, T>,
                  "Reflected classes derive from eng::Object (components, assets) or eng::Record (records)");
    static_assert(std::is_base_of_v<Base, T>, "ENG_REFLECT: the base is not a base of the class");
    TypeInfo& info = TypeRegistry::Instance().Add(name, baseName, typeid(T), typeid(Base));
    reflection_detail::FillTypeInfo<T>(info);
    TypeBuilder<T> b(info);
    T::Reflect(b);
    return true;
}

// For classes that cannot hold ENG_TYPE (the engine's own core classes): the block is a function.
template <class T, class Base, class F>
bool RegisterTypeWith(const char* name, const char* baseName, F&& reflect) {
    TypeInfo& info = TypeRegistry::Instance().Add(name, baseName, typeid(T), typeid(Base));
    reflection_detail::FillTypeInfo<T>(info);
    TypeBuilder<T> b(info);
    reflect(b);
    return true;
}

} // namespace eng

#define ENG_CAT_(a, b) a##b
#define ENG_CAT(a, b) ENG_CAT_(a, b)

// Inside the class body, first: grants reflection access (leaves the section private).
#define ENG_TYPE(T)                                                                                          \
public:                                                                                                      \
    static void Reflect(::eng::TypeBuilder<T>& type);                                                        \
                                                                                                             \
private:

// In the class's source file, inside its namespace: the registration block.
#define ENG_REFLECT(T, Base)                                                                                 \
    static const bool ENG_CAT(engRegistered_, T) = ::eng::RegisterType<T, Base>(#T, #Base);                  \
    void T::Reflect([[maybe_unused]] ::eng::TypeBuilder<T>& type)

// The registration block of a class declared inside another class; registered as "Outer.Inner".
#define ENG_REFLECT_NESTED(Outer, Inner, Base)                                                               \
    static const bool ENG_CAT(engRegistered_, ENG_CAT(Outer, Inner)) =                                       \
        ::eng::RegisterType<Outer::Inner, Base>(#Outer "." #Inner, #Base);                                   \
    void Outer::Inner::Reflect([[maybe_unused]] ::eng::TypeBuilder<Outer::Inner>& type)

// One serialised field, stored under its member name.
#define ENG_FIELD(member) type.Field(#member, &std::remove_reference_t<decltype(type)>::Self::member)
// One method (or property setter) that scene data may wire, at most one argument.
#define ENG_METHOD(method) type.Method(#method, &std::remove_reference_t<decltype(type)>::Self::method)
// A wirable method under another name, or one overload: ENG_METHOD_AS("Show", static_cast<void
// (X::*)()>(&X::Show)).
#define ENG_METHOD_AS(name, pointer) type.Method(name, pointer)
// A pointer field that the dependency-injection container fills with a bound service before Awake.
#define ENG_INJECT(member) type.Inject(#member, &std::remove_reference_t<decltype(type)>::Self::member)
