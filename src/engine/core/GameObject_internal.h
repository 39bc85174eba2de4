#pragma once
// Template parts of GameObject and Component; included by GameObject.h.

#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Transform.h"

namespace eng {

namespace component_detail {
// What dynamic_cast to one type gives for each most-derived component class met so far: the offset of
// the result from the Component, or NotA. An open-addressing table keyed by the type_info's address.
class CastCache {
public:
    static constexpr std::ptrdiff_t Unknown = PTRDIFF_MIN;
    static constexpr std::ptrdiff_t NotA = PTRDIFF_MIN + 1;
    std::ptrdiff_t Find(const std::type_info* type) const {
        if (_slots.empty()) return Unknown;
        const size_t mask = _slots.size() - 1;
        for (size_t i = Hash(type) & mask;; i = (i + 1) & mask) {
            if (_slots[i].type == type) return _slots[i].offset;
            if (!_slots[i].type) return Unknown;
        }
    }
    void Add(const std::type_info* type, std::ptrdiff_t offset);

private:
    static size_t Hash(const std::type_info* type) {
        return size_t((uintptr_t(type) >> 4) * 0x9E3779B97F4A7C15ull >> 20);
    }
    struct Slot {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };
    std::vector<Slot> _slots;
    size_t _count = 0;
};

// dynamic_cast<T*>(c), remembered per most-derived class: components are found by type many times a
// frame, and a failed dynamic_cast walks the class tree comparing type names as strings (the engine and
// the game are separate libraries). Sound while no component class inherits virtually. Main thread
// only, like every object.
template <class T>
T* Cast(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        static CastCache cache;
        const std::type_info* type = &typeid(*c);
        std::ptrdiff_t offset = cache.Find(type);
        if (offset == CastCache::Unknown) {
            T* cast = dynamic_cast<T*>(c);
            cache.Add(type,
                      cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(c) : CastCache::NotA);
            return cast;
        }
        return offset == CastCache::NotA ? nullptr
                                         : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
    }
}

template <class T, size_t N>
T* AtOffset(Component* c, const std::array<std::ptrdiff_t, N>& row, size_t i) {
    return row[i] == CastCache::NotA ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + row[i]);
}

template <class... Ts, size_t... I>
std::tuple<Ts*...> CastAll(Component* c, std::index_sequence<I...>) {
    using Row = std::array<std::ptrdiff_t, sizeof...(Ts)>;
    static CastCache rowOf; // most-derived class -> index into rows
    static std::vector<Row> rows;
    const std::type_info* type = &typeid(*c);
    std::ptrdiff_t row = rowOf.Find(type);
    if (row == CastCache::Unknown) {
        auto offset = [c](auto* cast) {
            return cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(c) : CastCache::NotA;
        };
        rows.push_back(Row{offset(dynamic_cast<Ts*>(c))...});
        row = std::ptrdiff_t(rows.size()) - 1;
        rowOf.Add(type, row);
    }
    return {AtOffset<Ts>(c, rows[size_t(row)], I)...};
}

// Cast<T> for several types at once, with one look-up: for walks that ask every component of many
// objects what it is, each frame.
template <class... Ts>
std::tuple<Ts*...> CastAll(Component* c) {
    return CastAll<Ts...>(c, std::index_sequence_for<Ts...>{});
}
} // namespace component_detail

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : _components)
        if (auto* t = component_detail::Cast<T>(c.get())) return t;
    return nullptr;
}

template <class T, class F>
void GameObject::ForEachComponent(F&& fn) const {
    for (const auto& c : _components)
        if (auto* t = component_detail::Cast<T>(c.get())) fn(t);
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components)
        if (auto* t = component_detail::Cast<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = _transform; t; t = t->GetParent()) {
        const GameObject* go = t->GetGameObject();
        if (!includeInactive && !go->ActiveInHierarchy()) continue;
        if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<const GameObject*> objs;
    CollectInChildren(objs, includeInactive);
    for (const GameObject* go : objs)
        if (T* c = go->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<const GameObject*> objs;
    CollectInChildren(objs, includeInactive);
    std::vector<T*> out;
    for (const GameObject* go : objs)
        for (const auto& c : go->_components)
            if (auto* t = component_detail::Cast<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return _gameObject->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}

} // namespace eng
