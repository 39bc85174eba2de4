#include "engine/data/Reflection.h"

namespace eng {

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(const std::string& name, const std::string& baseName, std::type_index type) {
    _owned.push_back(std::make_unique<TypeInfo>(TypeInfo{name, baseName, type, {}, {}}));
    _all.push_back(_owned.back().get());
    return *_all.back();
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
    for (const TypeInfo* t : _all)
        if (t->name == name) return t;
    return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    for (const TypeInfo* t : _all)
        if (t->type == type) return t;
    return nullptr;
}

} // namespace eng
