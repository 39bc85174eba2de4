/*
 * Carries out the parts of GameObject that need the World, plus the growth of the cast table
 * behind the typed look-ups. Added components and activity changes are stored on the object first
 * and then handed to its World to act on. Create goes through World::Current(), so a current world
 * must exist by then.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {

void component_detail::CastCache::Add(const std::type_info* type, std::ptrdiff_t offset) {
    // Kept at most half full, so a probe in Find reaches an empty slot and ends: 16 slots hold 8
    // classes, and the ninth doubles them. Sizes stay powers of two because the mask depends on
    // it.
    if ((_count + 1) * 2 > _slots.size()) {
        std::vector<Slot> old = std::move(_slots);
        _slots.assign(old.empty() ? 16 : old.size() * 2, Slot{});
        _count = 0;
        for (const Slot& s : old)
            if (s.type) Add(s.type, s.offset);
    }
    const size_t mask = _slots.size() - 1;
    size_t i = Hash(type) & mask;
    while (_slots[i].type && _slots[i].type != type)
        i = (i + 1) & mask;
    if (!_slots[i].type) ++_count;
    _slots[i] = {type, offset};
}

GameObject::GameObject(World* world, std::string name)
    : Object(std::move(name))
    , _world(world) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Current()->CreateGameObject(std::move(name), parent);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // Owner and list entry are set before the world is told, so code run by these calls can
    // already reach the object.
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
    // An inactive object cuts off its whole subtree.
    if (!includeInactive && !_activeInHierarchy) return;
    out.push_back(this);
    for (Transform* ch : _transform->Children())
        ch->GetGameObject()->CollectInChildren(out, includeInactive);
}

} // namespace eng
