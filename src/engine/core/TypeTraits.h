#pragma once
// Type traits the data readers and writers of engine and game share.

#include <optional>
#include <type_traits>
#include <vector>

namespace eng {

// std::vector<T>: value true, Element T.
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

// std::optional<T>: value true, Element T.
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {
    using Element = T;
};

// False for every type; for static_assert in the last branch of an `if constexpr` chain.
template <class>
inline constexpr bool AlwaysFalse = false;

} // namespace eng
