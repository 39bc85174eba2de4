#pragma once
// WeakCallback: a callback bound to a component or object that does nothing
// once its target is destroyed. Use it for tween completions, routines and
// event listeners that may outlive the object they call back into.
//
//   Tweens::Move(t, to, 1.0f).OnComplete(eng::WeakCallback(this, &Hand::OnHome));
//   list.AddListener(eng::WeakCallback(this, [fromHand](Hand& self) { self.Electricity(fromHand); }));
//
// A callback with a result returns the result type's default (false, 0, empty) once the target is gone.

#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Ref.h"

namespace eng {

// Binds a member function; extra call arguments are passed on.
template <class T, class R, class C, class... Args>
requires std::is_base_of_v<C, T>
auto WeakCallback(T* target, R (C::*method)(Args...)) {
    return [ref = Ref<T>(target), method](Args... args) -> R {
        if (T* self = ref.Get()) return (self->*method)(std::forward<Args>(args)...);
        if constexpr (!std::is_void_v<R>) return R{};
    };
}

template <class T, class R, class C, class... Args>
requires std::is_base_of_v<C, T>
auto WeakCallback(T* target, R (C::*method)(Args...) const) {
    return [ref = Ref<T>(target), method](Args... args) -> R {
        if (T* self = ref.Get()) return (self->*method)(std::forward<Args>(args)...);
        if constexpr (!std::is_void_v<R>) return R{};
    };
}

// Binds a callable taking the target first (T&), then the call's own arguments.
template <class T, class F>
requires(!std::is_member_function_pointer_v<F>) auto WeakCallback(T* target, F fn) {
    return [ref = Ref<T>(target), fn = std::move(fn)](auto&&... args) {
        using R = std::invoke_result_t<const F&, T&, decltype(args)...>;
        if (T* self = ref.Get()) return std::invoke(fn, *self, std::forward<decltype(args)>(args)...);
        if constexpr (!std::is_void_v<R>) return R{};
    };
}

} // namespace eng
