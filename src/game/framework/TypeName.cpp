/*
 * Demangles a type's name and cuts the namespaces in front of it; when demangling fails, the raw
 * name takes its place.
 */
#include "game/framework/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace game {

std::string SimpleTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so it is released with free.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && demangled ? demangled.get() : type.name();
    // Drop the namespace part in front of the outermost name only.
    size_t cut = 0;
    int depth = 0;
    // Only a "::" outside brackets moves the cut: "game::Box<eng::Item>" gives "Box<eng::Item>".
    for (size_t i = 0; i + 1 < full.size(); ++i) {
        char c = full[i];
        if (c == '<' || c == '(')
            ++depth;
        else if (c == '>' || c == ')')
            --depth;
        else if (depth == 0 && c == ':' && full[i + 1] == ':')
            cut = i + 2;
    }
    return full.substr(cut);
}

} // namespace game
