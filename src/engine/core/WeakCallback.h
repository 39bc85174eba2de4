#pragma once
// WeakCallback: a callback bound to a component or object that does nothing
// once its target is destroyed. Use it for tween completions, routines and
// event listeners that may outlive the object they call back into.
//
//   Tweens::Move(t, to, 1.0f).OnComplete(eng::WeakCallback(this, &Hand::OnHome));
//   list.AddListener(eng::WeakCallback(this, [fromHand](Hand& self) { self.Electricity(fromHand); }));

#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Ref.h"

namespace eng {

// Binds a member function; extra call arguments are passed on.
template <class T, class R, class C, class... Args>
requires std::is_base_of_v<C, T>
auto WeakCallback(T* target, R (C::*method)(Args...)) {
    return [ref = Ref<T>(target), method](Args... args) {
        if (T* self = ref.Get()) (self->*method)(std::forward<Args>(args)...);
    };
}

template <class T, class R, class C, class... Args>
requires std::is_base_of_v<C, T>
auto WeakCallback(T* target, R (C::*method)(Args...) const) {
    return [ref = Ref<T>(target), method](Args... args) {
        if (T* self = ref.Get()) (self->*method)(std::forward<Args>(args)...);
    };
}

// Binds a callable taking the target first (T&), then the call's own arguments.
template <class T, class F>
requires(!std::is_member_function_pointer_v<F>) auto WeakCallback(T* target, F fn) {
    return [ref = Ref<T>(target), fn = std::move(fn)](auto&&... args) {
        if (T* self = ref.Get()) std::invoke(fn, *self, std::forward<decltype(args)>(args)...);
    };
}

} // namespace eng
