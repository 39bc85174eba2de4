#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {

GameObject::GameObject(World* world, std::string name)
    : Object(std::move(name))
    , _world(world) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Current()->CreateGameObject(std::move(name), parent);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->_gameObject = this;
    _components.push_back(std::move(component));
    _world->RegisterComponent(c);
    _world->NotifyComponentAdded(c);
    _world->SyncComponent(c);
    return c;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    _world->RefreshActive(this);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("A layer must be between 0 and 31");
        layer = layer < 0 ? 0 : 31;
    }
    _layer = layer;
}

void GameObject::CollectInChildren(std::vector<const GameObject*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    out.push_back(this);
    for (Transform* ch : _transform->Children())
        ch->GetGameObject()->CollectInChildren(out, includeInactive);
}

} // namespace eng
