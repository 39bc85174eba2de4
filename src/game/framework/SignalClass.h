#pragma once
// SignalClass: the run-time description of one signal class, the key of the
// event bus (its subscriptions, aliases and Send by class).

#include <atomic>
#include <concepts>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "game/framework/Signal.h"
#include "game/framework/TypeName.h"

namespace game {

class SignalClass {
public:
    // The one description of class T.
    template <std::derived_from<Signal> T>
    static const SignalClass& Of();

    // Simple class name ("MoveNextRoomEvent").
    const std::string& Name() const { return _name; }
    std::type_index Type() const { return _type; }
    // Dense number of the class in this run, for table lookups.
    int Index() const { return _index; }
    // True when the signal is of this class or of a class derived from it.
    bool IsInstance(const Signal& signal) const { return _isInstance(signal); }
    // False for classes without a parameterless constructor.
    bool CanCreate() const { return _create != nullptr; }
    // A new object made with the parameterless constructor; throws std::invalid_argument when there is none.
    std::unique_ptr<Signal> Create() const;

    SignalClass(const SignalClass&) = delete;
    SignalClass& operator=(const SignalClass&) = delete;

private:
    using Factory = std::unique_ptr<Signal> (*)();
    using InstanceCheck = bool (*)(const Signal&);
    SignalClass(std::string name, std::type_index type, Factory create, InstanceCheck isInstance);
    static int NextIndex();

    std::string _name;
    std::type_index _type;
    int _index;
    Factory _create;
    InstanceCheck _isInstance;
};

template <std::derived_from<Signal> T>
const SignalClass& SignalClass::Of() {
    static const SignalClass info(
        SimpleTypeName<T>(), typeid(T),
        []() -> Factory {
            if constexpr (std::is_default_constructible_v<T>)
                return []() -> std::unique_ptr<Signal> { return std::make_unique<T>(); };
            else
                return nullptr;
        }(),
        [](const Signal& s) { return dynamic_cast<const T*>(&s) != nullptr; });
    return info;
}

} // namespace game
