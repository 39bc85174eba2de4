#pragma once
// What the save texts are made of. A saved record lists its stored members,
// in stored order, in one template member:
//
//   template <class V>
//   void Members(V& v) {
//       v.Field("_softMoney", _softMoney);
//       v.Field("_hardMoney", _hardMoney);
//   }
//
// Member values: bool, integers, float, double, enums (stored as numbers),
// std::string, std::optional<std::string> (none is null), std::vector (a list:
// loading appends to what the constructor made; v.Array(...) marks a fixed
// array that loading replaces), OrderedMap with string or enum keys (enum keys
// stored by value name; loading sets key by key), std::shared_ptr (none is
// null) and nested records.

#include <concepts>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "engine/core/TypeTraits.h"
#include "game/framework/OrderedMap.h"

namespace game {

class SaveWriter;

template <class T>
concept SaveRecord = requires(T& t, SaveWriter& w) {
    t.Members(w);
};

// A stored text that does not fit the record it is read into.
class SaveFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsOrderedMap : std::false_type {};
template <class K, class V>
struct IsOrderedMap<OrderedMap<K, V>> : std::true_type {};
} // namespace detail

} // namespace game
