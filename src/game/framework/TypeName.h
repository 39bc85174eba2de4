#pragma once
// Class names as the game shows and stores them: the simple name, without
// namespace ("MoneySaveData", not "game::MoneySaveData").

#include <string>
#include <typeinfo>

namespace game {

// The demangled name without namespaces; template arguments are kept as written.
std::string SimpleTypeName(const std::type_info& type);

template <class T>
const std::string& SimpleTypeName() {
    static const std::string name = SimpleTypeName(typeid(T));
    return name;
}

} // namespace game
