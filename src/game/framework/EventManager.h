#pragma once
// EventManager: the game's typed publish/subscribe bus, one of the
// project-wide services. Subscribers register a callback for one signal class;
// every Send of that exact class calls them in three phases (Pre, Normal,
// Post). A predicate that returns false stops the phases after its own.
//
//   events.Subscribe<OnClosePopup>(this, &PopupManager::OnClose);
//   events.Send(MoveNextRoomEvent{...});
//   events.Unsubscribe<OnClosePopup>(this, &PopupManager::OnClose);
//
// The bus does not notice destroyed subscribers: each one unsubscribes when
// it is disabled or destroyed. Main thread only; callbacks may send,
// subscribe and unsubscribe while a signal is being dispatched (a dispatch
// works on the subscriptions present when it began).

#include <concepts>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/framework/Delegate.h"
#include "game/framework/Signal.h"
#include "game/framework/SignalClass.h"
#include "game/framework/SubscribeTypeEnum.h"

namespace game {

// A signal object of the wrong class reached a callback that takes a signal.
class InvalidCastError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EventManager {
public:
    using Action = Delegate<void()>;
    template <class T>
    using ActionOf = Delegate<void(const T&)>;
    using Func = Delegate<bool()>;
    template <class T>
    using FuncOf = Delegate<bool(const T&)>;

    // One subscription: the wrapped callback and its phase.
    class EventHandler {
    public:
        explicit EventHandler(SubscribeTypeEnum subscribeType)
            : _subscribeType(subscribeType) {}
        virtual ~EventHandler() = default;
        SubscribeTypeEnum SubscribeType() const { return _subscribeType; }
        // The wrapped callback's identity.
        virtual const DelegateKey& Handler() const = 0;
        virtual std::string HandlerText() const = 0;
        // Calls the callback; false only from a predicate that returned false.
        // argIsOfClass: the caller already knows arg is of the callback's signal class.
        virtual bool Invoke(const Signal* arg, bool argIsOfClass) const = 0;

    private:
        SubscribeTypeEnum _subscribeType;
    };

    // Callback without argument (void) or taking a signal of class T.
    template <class T = void>
    class ActionHandler;
    // Predicate without argument (void) or taking a signal of class T.
    template <class T = void>
    class FuncHandler;

    EventManager() = default;
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    // Lifecycle (container calls)
    void Initialize();
    void Dispose() {}

    // Subscribing; a callback equal to one already subscribed for T (in any phase) throws
    // std::invalid_argument "Already subscription " + its text.
    template <std::derived_from<Signal> T>
    void Subscribe(Action callback, SubscribeTypeEnum subscribeType = SubscribeTypeEnum::Normal);
    template <std::derived_from<Signal> T>
    void Subscribe(ActionOf<T> callback, SubscribeTypeEnum subscribeType = SubscribeTypeEnum::Normal);
    template <std::derived_from<Signal> T>
    void Subscribe(Func predicate, SubscribeTypeEnum subscribeType = SubscribeTypeEnum::Normal);
    template <std::derived_from<Signal> T>
    void Subscribe(FuncOf<T> predicate, SubscribeTypeEnum subscribeType = SubscribeTypeEnum::Normal);
    // A member function of obj: void() / void(const T&) / bool() / bool(const T&).
    template <std::derived_from<Signal> T, class O, class C, class R, class... A>
    requires std::derived_from<O, C>
    void Subscribe(O* obj, R (C::*method)(A...),
                   SubscribeTypeEnum subscribeType = SubscribeTypeEnum::Normal) {
        Subscribe<T>(Delegate<R(A...)>(static_cast<C*>(obj), method), subscribeType);
    }

    // Unsubscribing: removes every subscription of an equal callback, whatever its phase.
    // False when there was none.
    template <std::derived_from<Signal> T>
    bool Unsubscribe(const Action& callback) {
        return Unsubscribe(SignalClass::Of<T>(), callback.Key());
    }
    template <std::derived_from<Signal> T>
    bool Unsubscribe(const ActionOf<T>& callback) {
        return Unsubscribe(SignalClass::Of<T>(), callback.Key());
    }
    template <std::derived_from<Signal> T, class O, class C, class R, class... A>
    requires std::derived_from<O, C>
    bool Unsubscribe(O* obj, R (C::*method)(A...)) {
        return Unsubscribe(SignalClass::Of<T>(), Delegate<R(A...)>(static_cast<C*>(obj), method).Key());
    }
    bool Unsubscribe(const SignalClass& type, const DelegateKey& handler);

    // Sending
    // Dispatches arg to the subscribers of T (not those of T's base classes).
    template <std::derived_from<Signal> T>
    void Send(const T& arg) {
        Dispatch(SignalClass::Of<T>(), &arg, true);
    }
    // Dispatches a new T made with its parameterless constructor.
    template <std::derived_from<Signal> T>
    void Send() {
        Send(SignalClass::Of<T>());
    }
    // Dispatches a new object of type (std::invalid_argument when it has no parameterless constructor).
    void Send(const SignalClass& type);
    // Dispatches arg (which may be null) to the subscribers of type.
    void Send(const SignalClass& type, const Signal* arg) { Dispatch(type, arg, false); }

    // Aliases
    // Sends a new object of the aliased class; false when the alias is unknown.
    bool Send(const std::string& alias);
    // Sends arg under the aliased class; false when the alias is unknown, std::invalid_argument
    // "Bad argument type" when arg is not of the aliased class.
    template <std::derived_from<Signal> T>
    bool Send(const std::string& alias, const T& arg) {
        const SignalClass* type = FindAlias(alias);
        if (!type) return false;
        if (!type->IsInstance(arg)) throw std::invalid_argument("Bad argument type");
        Dispatch(*type, &arg, true);
        return true;
    }
    // Adds each alias for type; a duplicate is logged and skipped (the earlier one stays).
    void RegisterAlias(const SignalClass& type, const std::vector<std::string>& aliases);
    // Removes each alias whatever class it names; returns how many were removed.
    int UnregisterAlias(const SignalClass& type, const std::vector<std::string>& aliases);

    // Inspection (tests, tools)
    bool HasSubscriptions(const SignalClass& type) const { return ListOf(type) != nullptr; }
    int SubscriptionCount(const SignalClass& type) const;

private:
    using HandlerList = std::vector<std::shared_ptr<const EventHandler>>;

    void _subscribe(const SignalClass& type, std::shared_ptr<const EventHandler> record);
    void Dispatch(const SignalClass& type, const Signal* arg, bool argIsOfClass);
    const SignalClass* FindAlias(const std::string& alias) const;
    const std::shared_ptr<const HandlerList>& ListOf(const SignalClass& type) const;

    std::unordered_map<std::string, const SignalClass*> _aliases;
    // Indexed by SignalClass::Index; a list exists only while the class has a subscription. Lists are
    // never changed in place, so a dispatch keeps the one it started with.
    std::vector<std::shared_ptr<const HandlerList>> _events;
};

// ---- records ----

namespace detail {
[[noreturn]] void ThrowInvalidCast(const Signal* arg, const SignalClass& to);

template <class T>
const T& SignalArg(const Signal* arg, bool argIsOfClass) {
    if (argIsOfClass) return *static_cast<const T*>(arg);
    const T* typed = dynamic_cast<const T*>(arg);
    if (!typed) ThrowInvalidCast(arg, SignalClass::Of<T>());
    return *typed;
}
} // namespace detail

template <>
class EventManager::ActionHandler<void> : public EventHandler {
public:
    ActionHandler(Action callback, SubscribeTypeEnum type)
        : EventHandler(type)
        , _callback(std::move(callback)) {}
    const DelegateKey& Handler() const override { return _callback.Key(); }
    std::string HandlerText() const override { return _callback.ToString(); }
    bool Invoke(const Signal*, bool) const override {
        _callback();
        return true;
    }

private:
    Action _callback;
};

template <class T>
class EventManager::ActionHandler : public EventHandler {
public:
    ActionHandler(ActionOf<T> callback, SubscribeTypeEnum type)
        : EventHandler(type)
        , _callback(std::move(callback)) {}
    const DelegateKey& Handler() const override { return _callback.Key(); }
    std::string HandlerText() const override { return _callback.ToString(); }
    bool Invoke(const Signal* arg, bool argIsOfClass) const override {
        _callback(detail::SignalArg<T>(arg, argIsOfClass));
        return true;
    }

private:
    ActionOf<T> _callback;
};

template <>
class EventManager::FuncHandler<void> : public EventHandler {
public:
    FuncHandler(Func predicate, SubscribeTypeEnum type)
        : EventHandler(type)
        , _predicate(std::move(predicate)) {}
    const DelegateKey& Handler() const override { return _predicate.Key(); }
    std::string HandlerText() const override { return _predicate.ToString(); }
    bool Invoke(const Signal*, bool) const override { return _predicate(); }

private:
    Func _predicate;
};

template <class T>
class EventManager::FuncHandler : public EventHandler {
public:
    FuncHandler(FuncOf<T> predicate, SubscribeTypeEnum type)
        : EventHandler(type)
        , _predicate(std::move(predicate)) {}
    const DelegateKey& Handler() const override { return _predicate.Key(); }
    std::string HandlerText() const override { return _predicate.ToString(); }
    bool Invoke(const Signal* arg, bool argIsOfClass) const override {
        return _predicate(detail::SignalArg<T>(arg, argIsOfClass));
    }

private:
    FuncOf<T> _predicate;
};

template <std::derived_from<Signal> T>
void EventManager::Subscribe(Action callback, SubscribeTypeEnum subscribeType) {
    _subscribe(SignalClass::Of<T>(), std::make_shared<ActionHandler<>>(std::move(callback), subscribeType));
}
template <std::derived_from<Signal> T>
void EventManager::Subscribe(ActionOf<T> callback, SubscribeTypeEnum subscribeType) {
    _subscribe(SignalClass::Of<T>(), std::make_shared<ActionHandler<T>>(std::move(callback), subscribeType));
}
template <std::derived_from<Signal> T>
void EventManager::Subscribe(Func predicate, SubscribeTypeEnum subscribeType) {
    _subscribe(SignalClass::Of<T>(), std::make_shared<FuncHandler<>>(std::move(predicate), subscribeType));
}
template <std::derived_from<Signal> T>
void EventManager::Subscribe(FuncOf<T> predicate, SubscribeTypeEnum subscribeType) {
    _subscribe(SignalClass::Of<T>(), std::make_shared<FuncHandler<T>>(std::move(predicate), subscribeType));
}

} // namespace game
