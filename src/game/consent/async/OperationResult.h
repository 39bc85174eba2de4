#pragma once
// Immutable result records: OperationResult<> (outcome and message) and
// OperationResult<T> (plus a value). Equal when of the same concrete type with
// equal members; their text forms are read by people in the log.

#include <charconv>
#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/TypeTraits.h"
#include "game/consent/async/IOperationResult.h"

namespace game {

namespace detail {

template <class T>
concept HasToString = requires(const T& v) {
    { v.ToString() } -> std::convertible_to<std::string>;
};
template <class T>
concept Streamable = requires(std::ostream& os, const T& v) {
    os << v;
};
template <class T>
concept Hashable = requires(const T& v) {
    { std::hash<T>{}(v) } -> std::convertible_to<std::size_t>;
};

// The text form of a value as it appears in a result's text: absent values
// are empty, flags read True/False, numbers in their shortest exact form.
template <class T>
std::string ValueText(const T& v) {
    if constexpr (eng::IsOptional<T>::value) {
        return v ? ValueText(*v) : std::string();
    } else if constexpr (std::is_same_v<T, bool>) {
        return v ? "True" : "False";
    } else if constexpr (std::is_convertible_v<const T&, std::string>) {
        return std::string(v);
    } else if constexpr (std::is_arithmetic_v<T>) {
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        return std::string(buf, r.ptr);
    } else if constexpr (HasToString<T>) {
        return v.ToString();
    } else if constexpr (Streamable<T>) {
        std::ostringstream os;
        os << v;
        return os.str();
    } else {
        return typeid(T).name();
    }
}

inline std::size_t HashCombine(std::size_t seed, std::size_t h) {
    return seed ^ (h + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

template <class T>
std::size_t ValueHash(const T& v) {
    if constexpr (Hashable<T>)
        return std::hash<T>{}(v);
    else
        return 0; // still consistent with equality, just less spread
}

} // namespace detail

template <class T = void>
class OperationResult;

template <>
class OperationResult<void> : public virtual IOperationResult<void> {
public:
    OperationResult(bool success, std::optional<std::string> message)
        : _isSuccess(success)
        , _message(std::move(message)) {}
    virtual ~OperationResult() = default;

    // A successful result with the empty message (shared).
    static const OperationResult& Success() {
        static const OperationResult success(true, std::string());
        return success;
    }

    bool IsSuccess() const override { return _isSuccess; }
    const std::optional<std::string>& Message() const override { return _message; }

    // "IsSuccess: True, Message: text"
    virtual std::string ToString() const {
        return "IsSuccess: " + detail::ValueText(_isSuccess) + ", Message: " + _message.value_or("");
    }

    // Same concrete type and equal members.
    virtual bool Equals(const OperationResult& other) const {
        return typeid(*this) == typeid(other) && _isSuccess == other._isSuccess && _message == other._message;
    }
    bool Equals(const OperationResult* other) const { return other && Equals(*other); }

    virtual std::size_t GetHashCode() const {
        std::size_t h = std::hash<std::string_view>{}(typeid(*this).name());
        h = detail::HashCombine(h, std::hash<bool>{}(_isSuccess));
        h = detail::HashCombine(h, _message ? std::hash<std::string>{}(*_message) : 0x51ed27u);
        return h;
    }

    friend bool operator==(const OperationResult& a, const OperationResult& b) { return a.Equals(b); }

private:
    bool _isSuccess;
    std::optional<std::string> _message;
};

template <class T>
class OperationResult : public OperationResult<void>, public IOperationResult<T> {
public:
    OperationResult(T result, bool success, std::optional<std::string> message)
        : OperationResult<void>(success, std::move(message))
        , _result(std::move(result)) {}

    using OperationResult<void>::IsSuccess;
    using OperationResult<void>::Message;
    const T& Result() const override { return _result; }

    // "OperationResult { IsSuccess = True, Message = text, Result = value }"
    std::string ToString() const override {
        return "OperationResult { IsSuccess = " + detail::ValueText(IsSuccess()) +
               ", Message = " + Message().value_or("") + ", Result = " + detail::ValueText(_result) + " }";
    }

    bool Equals(const OperationResult<void>& other) const override {
        if (!OperationResult<void>::Equals(other)) return false;
        // Same concrete type was checked above, so the cast is safe.
        return _result == static_cast<const OperationResult&>(other)._result;
    }
    using OperationResult<void>::Equals;

    std::size_t GetHashCode() const override {
        return detail::HashCombine(OperationResult<void>::GetHashCode(), detail::ValueHash(_result));
    }

private:
    T _result;
};

} // namespace game

template <class T>
struct std::hash<game::OperationResult<T>> {
    std::size_t operator()(const game::OperationResult<T>& r) const { return r.GetHashCode(); }
};
