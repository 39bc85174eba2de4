#pragma once
// Result of an asynchronous operation that can fail without throwing.
// IOperationResult<> carries the outcome; IOperationResult<T> adds a value.

#include <optional>
#include <string>

namespace game {

template <class T = void>
class IOperationResult;

template <>
class IOperationResult<void> {
public:
    virtual ~IOperationResult() = default;
    virtual bool IsSuccess() const = 0;
    // Absent when the operation gave no message at all.
    virtual const std::optional<std::string>& Message() const = 0;
};

template <class T>
class IOperationResult : public virtual IOperationResult<void> {
public:
    virtual const T& Result() const = 0;
};

} // namespace game
