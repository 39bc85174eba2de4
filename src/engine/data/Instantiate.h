#pragma once
// Instantiate: a fresh copy of a prefab asset or of a live object tree.
//
// The copy is built whole first (objects, components, fields; references to
// objects inside the copied tree point at the copies, others stay), services
// are injected, and only then Awake/OnEnable run, in hierarchy order, before
// Instantiate returns. The root is named "<name>(Clone)".
//
// Placement: without a parent the root keeps its own pose as a world pose;
// with a parent its local pose is kept under that parent; a position and
// rotation given are the root's world pose. Copies are created in the
// current world's active scene (under a parent: in the parent's scene).
// Only registered component types can be copied from live objects.

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

class Prefab;
class Transform;

GameObject* Instantiate(const Prefab* prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab* prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// A copy of a template that is a prefab asset or a live object (designer fields hold either); for
// anything else nullptr, with an error logged.
GameObject* InstantiateTemplate(const Object* templ, Transform* parent = nullptr);
GameObject* InstantiateTemplate(const Object* templ, const Vector3& position, const Quaternion& rotation,
                                Transform* parent = nullptr);

// A copy of a component's object; returns the copy's matching component.
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original, Transform* parent = nullptr);
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original, const Vector3& position,
                                                        const Quaternion& rotation,
                                                        Transform* parent = nullptr);

// Through a Ref (empty: nullptr, error logged).
template <class T, class... A>
auto Instantiate(const Ref<T>& original, A&&... args) {
    return Instantiate(static_cast<const T*>(original.Get()), std::forward<A>(args)...);
}

namespace instantiate_detail {
// The copy of `original` inside the copy of its object (same index among the object's components).
Component* MatchingComponent(const Component* original, GameObject* copy);
} // namespace instantiate_detail

template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original, Transform* parent) {
    if (!original) return static_cast<T*>(nullptr);
    GameObject* copy = Instantiate(original->GetGameObject(), parent);
    return copy ? dynamic_cast<T*>(instantiate_detail::MatchingComponent(original, copy)) : nullptr;
}

template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original, const Vector3& position,
                                                        const Quaternion& rotation, Transform* parent) {
    if (!original) return static_cast<T*>(nullptr);
    GameObject* copy = Instantiate(original->GetGameObject(), position, rotation, parent);
    return copy ? dynamic_cast<T*>(instantiate_detail::MatchingComponent(original, copy)) : nullptr;
}

} // namespace eng
