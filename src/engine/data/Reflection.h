#pragma once
// Reflection: every component and record class registers its type name, its
// base class, its serialised fields and the methods and property setters that
// scene data may wire (at most one argument), in one block next to the class:
//
//   class Hand : public eng::Component {
//       ENG_TYPE(Hand)
//   public:
//       float handSpeed = 20.0f;
//       void Press();
//       void SetColor(int c);
//   };
//
//   // Hand.cpp
//   ENG_REFLECT(Hand, eng::Component) {
//       ENG_FIELD(handSpeed);
//       ENG_METHOD(Press);
//       ENG_METHOD(SetColor);
//   }
//
// Records (plain structs stored inside components or configuration assets)
// use the same macros with eng::Record as their base.

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace eng {

// Base of reflected classes that are not objects (nested records in scene data).
struct Record {
    virtual ~Record() = default;
};

template <class T>
class TypeBuilder;

struct TypeInfo {
    std::string name;
    std::string baseName;
    std::type_index type = typeid(void);
    std::vector<std::string> fieldNames;
    std::vector<std::string> methodNames;
};

class TypeRegistry {
public:
    static TypeRegistry& Instance();
    TypeInfo& Add(const std::string& name, const std::string& baseName, std::type_index type);
    const TypeInfo* Find(const std::string& name) const;
    const TypeInfo* Find(std::type_index type) const;
    const std::vector<TypeInfo*>& All() const { return _all; }

private:
    std::vector<TypeInfo*> _all;
    std::vector<std::unique_ptr<TypeInfo>> _owned;
};

template <class T>
class TypeBuilder {
public:
    using Self = T;
    explicit TypeBuilder(TypeInfo& info)
        : _info(info) {}
    template <class M>
    TypeBuilder& Field(const char* name, M T::*) {
        _info.fieldNames.emplace_back(name);
        return *this;
    }
    template <class F>
    TypeBuilder& Method(const char* name, F) {
        _info.methodNames.emplace_back(name);
        return *this;
    }

private:
    TypeInfo& _info;
};

template <class T, class Base>
bool RegisterType(const char* name, const char* baseName) {
    TypeInfo& info = TypeRegistry::Instance().Add(name, baseName, typeid(T));
    TypeBuilder<T> b(info);
    T::Reflect(b);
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

// One serialised field, stored under its member name.
#define ENG_FIELD(member) type.Field(#member, &std::remove_reference_t<decltype(type)>::Self::member)
// One method (or property setter) that scene data may wire, at most one argument.
#define ENG_METHOD(method) type.Method(#method, &std::remove_reference_t<decltype(type)>::Self::method)
