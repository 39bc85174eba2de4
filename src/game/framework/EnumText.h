#pragma once
// Names of enumeration values, for saved map keys ("Common"). Each enum that
// is used as a saved map key specialises EnumText next to its declaration:
//
//   template <> struct EnumText<StageType> {
//       static constexpr std::pair<StageType, std::string_view> values[] = {{StageType::Common, "Common"},
//       ...};
//   };

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace game {

template <class E>
struct EnumText;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumText<E>::values;
};

// The value's name, or its number as text when it has none.
template <NamedEnum E>
std::string EnumName(E value) {
    for (const auto& [v, name] : EnumText<E>::values)
        if (v == value) return std::string(name);
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

// A value from its name or from its number as text; none when neither.
template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view text) {
    for (const auto& [v, name] : EnumText<E>::values)
        if (name == text) return v;
    std::underlying_type_t<E> number{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) return static_cast<E>(number);
    return std::nullopt;
}

} // namespace game
