#pragma once
// GameObject: a named node of the scene with a Transform and an ordered list
// of components. Created by scenes, by Instantiate, or by code (Create).

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {

class Transform;
class World;

// Scene an object belongs to; objects kept across loads sit in DontDestroyScene.
using SceneId = int;
inline constexpr SceneId DontDestroyScene = -1;

class GameObject : public Object {
public:
    ~GameObject() override;

    // Creation
    // A new active object in the current world's active scene, optionally under a parent.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    // Components
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<A>(args)...)));
    }
    // Adds a component made elsewhere (reflection); runs its Awake/OnEnable when the object is active.
    Component* AddComponent(std::unique_ptr<Component> component);
    // The first component of type T (or derived, or implementing interface T) on this object.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Calls fn on every T on this object, without building a list (for what runs every frame).
    template <class T, class F>
    void ForEachComponent(F&& fn) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    // Every T on this object and its descendants, in hierarchy order.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Transform and activity
    Transform* GetTransform() const { return _transform; }
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // Activates or deactivates the object; children follow in the hierarchy.
    void SetActive(bool active);

    // Tag and layer
    const std::string& GetTag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return _tag == tag; }
    int GetLayer() const { return _layer; }
    // Layers are 0..31; other values are clamped with an error.
    void SetLayer(int layer);

    // Scene
    SceneId GetScene() const { return _scene; }
    World* GetWorld() const { return _world; }

private:
    friend class World;
    friend class Transform;
    GameObject(World* world, std::string name);
    void CollectInChildren(std::vector<const GameObject*>& out, bool includeInactive) const;

    World* _world;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    std::string _tag = "Untagged";
    int _layer = 0;
    SceneId _scene = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _pendingAwake = false; // created inside an open creation batch
};

} // namespace eng

#include "engine/core/GameObject_internal.h"
