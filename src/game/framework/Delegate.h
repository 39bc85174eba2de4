#pragma once
// Delegate<R(A...)>: a callback that knows what it calls, so that a callback
// rebuilt from the same member function of the same object is equal to the
// first one (the event bus refuses it as a duplicate and removes the first
// when it is unsubscribed). Free functions are equal by address; a lambda
// gets a fresh token when it is wrapped, shared by every copy of the
// Delegate made from it.
//
//   Delegate<void(const OnClosePopup&)> d(this, &PopupManager::OnClose);
//   Delegate<void()> l([this] { Refresh(); });

#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "game/framework/TypeName.h"

namespace game {

// The identity of a callback: what it calls and on which object.
class DelegateKey {
public:
    using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;

    DelegateKey() = default;
    DelegateKey(std::type_index kind, const void* target, const MethodBytes& method, uint64_t token)
        : _kind(kind)
        , _target(target)
        , _method(method)
        , _token(token) {}

    bool IsEmpty() const { return _kind == typeid(void); }
    friend bool operator==(const DelegateKey&, const DelegateKey&) = default;

private:
    std::type_index _kind = typeid(void); // type of the member or function pointer, or of the lambda
    const void* _target = nullptr;        // bound object, nullptr for free functions and lambdas
    MethodBytes _method{};                // the member or function pointer's bytes
    uint64_t _token = 0;                  // lambdas only
};

namespace detail {
uint64_t NextDelegateToken();
}

template <class Sig>
class Delegate;

template <class R, class... A>
class Delegate<R(A...)> {
public:
    Delegate() = default;

    // Bound member function; obj must outlive every call.
    template <class C>
    Delegate(C* obj, R (C::*method)(A...)) {
        BindMember<C, R (C::*)(A...)>(obj, method);
    }
    template <class C>
    Delegate(const C* obj, R (C::*method)(A...) const) {
        BindMember<const C, R (C::*)(A...) const>(obj, method);
    }

    // Free function.
    Delegate(R (*fn)(A...)) {
        DelegateKey::MethodBytes bytes{};
        std::memcpy(bytes.data(), &fn, sizeof fn);
        _key = DelegateKey(typeid(fn), nullptr, bytes, 0);
        _form = " (function)";
        _callable = std::make_shared<std::function<R(A...)>>(fn);
        _invoke = &CallStored;
    }

    // Any other callable (a lambda); gets a token of its own.
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Delegate> &&
             !std::is_pointer_v<std::remove_cvref_t<F>> && std::is_invocable_v<F&, A...> &&
             (std::is_void_v<R> ? std::is_void_v<std::invoke_result_t<F&, A...>>
                                : std::is_convertible_v<std::invoke_result_t<F&, A...>, R> &&
                                      !std::is_void_v<std::invoke_result_t<F&, A...>>)) Delegate(F&& fn) {
        _key = DelegateKey(typeid(std::remove_cvref_t<F>), nullptr, {}, detail::NextDelegateToken());
        _form = " (lambda)";
        _callable = std::make_shared<std::function<R(A...)>>(std::forward<F>(fn));
        _invoke = &CallStored;
    }

    R operator()(A... args) const { return _invoke(*this, std::forward<A>(args)...); }
    explicit operator bool() const { return _invoke != nullptr; }

    const DelegateKey& Key() const { return _key; }
    // Readable form for error messages ("Delegate<void ()> on WindowWin").
    std::string ToString() const {
        std::string text = SimpleTypeName(typeid(Delegate));
        return _targetType ? text + " on " + SimpleTypeName(*_targetType) : text + _form;
    }

    friend bool operator==(const Delegate& a, const Delegate& b) { return a._key == b._key; }

private:
    using Invoker = R (*)(const Delegate&, A...);

    template <class C, class M>
    void BindMember(C* obj, M method) {
        static_assert(sizeof(M) <= sizeof(DelegateKey::MethodBytes));
        DelegateKey::MethodBytes bytes{};
        std::memcpy(bytes.data(), &method, sizeof method);
        _target = const_cast<void*>(static_cast<const void*>(obj));
        _method = bytes;
        _key = DelegateKey(typeid(M), obj, bytes, 0);
        _targetType = &typeid(std::remove_const_t<C>);
        _invoke = [](const Delegate& self, A... args) -> R {
            M m;
            std::memcpy(&m, self._method.data(), sizeof m);
            return (static_cast<C*>(self._target)->*m)(std::forward<A>(args)...);
        };
    }

    static R CallStored(const Delegate& self, A... args) {
        return (*self._callable)(std::forward<A>(args)...);
    }

    Invoker _invoke = nullptr;
    void* _target = nullptr;
    DelegateKey::MethodBytes _method{};
    std::shared_ptr<std::function<R(A...)>> _callable;
    DelegateKey _key;
    const std::type_info* _targetType = nullptr; // bound object's class, for ToString
    const char* _form = "";
};

} // namespace game
