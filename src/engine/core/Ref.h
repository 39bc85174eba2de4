#pragma once
// Ref<T>: the only way game code keeps an object or component across frames.
// It reads as empty (== nullptr) once its target is destroyed. T may be an
// interface implemented by a component.

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace eng {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    // The target, or nullptr when none or destroyed.
    T* Get() const { return (_anchor && _anchor->object) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Reset(T* target = nullptr) {
        _ptr = target;
        _anchor.reset();
        if (!target) return;
        if constexpr (std::is_base_of_v<Object, T>) {
            _anchor = static_cast<const Object*>(target)->Anchor();
        } else {
            // An interface: the implementing object holds the anchor.
            if (auto* obj = dynamic_cast<const Object*>(target))
                _anchor = obj->Anchor();
            else
                _ptr = nullptr;
        }
    }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    std::shared_ptr<ObjectAnchor> _anchor;
    T* _ptr = nullptr;
};

} // namespace eng
