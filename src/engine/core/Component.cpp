#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {

Component::Component() = default;

Component::~Component() {
    // Frames still held here belong to a component torn down with its world.
    for (auto& r : _routines)
        r->_owner = nullptr;
}

Transform* Component::GetTransform() const { return _gameObject ? _gameObject->GetTransform() : nullptr; }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (_gameObject) _gameObject->GetWorld()->SyncComponent(this);
}

Coroutine Component::StartCoroutine(Routine routine) {
    if (!routine.Valid()) return {};
    if (!_gameObject || !_gameObject->ActiveInHierarchy() || IsDestroyed()) {
        Log::Error("Coroutine couldn't be started because the game object '" +
                   (_gameObject ? _gameObject->GetName() : std::string()) + "' is inactive!");
        return {};
    }
    return Coroutine(RoutineState::Start(routine.Release(), this));
}

void Component::StopCoroutine(const Coroutine& routine) {
    if (!routine.State() || routine.State()->Owner() != this) return;
    routine.State()->Stop();
}

void Component::StopAllCoroutines() {
    // Stopping edits _routines; work on a copy.
    auto running = _routines;
    for (auto& r : running)
        r->Stop();
}

void Component::AdoptRoutine(const std::shared_ptr<RoutineState>& r) {
    r->_ownerIndex = _routines.size();
    _routines.push_back(r);
}

void Component::ReleaseRoutine(RoutineState* r) {
    size_t i = r->_ownerIndex;
    if (i >= _routines.size() || _routines[i].get() != r) return;
    r->_ownerIndex = size_t(-1);
    // The last shared_ptr may be this one; keep the state alive until we are done.
    auto keep = std::move(_routines[i]);
    if (i + 1 != _routines.size()) {
        _routines[i] = std::move(_routines.back());
        _routines[i]->_ownerIndex = i;
    }
    _routines.pop_back();
}

} // namespace eng
