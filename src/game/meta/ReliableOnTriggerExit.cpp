#include "game/meta/ReliableOnTriggerExit.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace game {

ReliableOnTriggerExit* ReliableOnTriggerExit::WatcherOf(const eng::Collider* collider) {
    for (auto* watcher : collider->GetGameObject()->GetComponents<ReliableOnTriggerExit>())
        if (watcher->thisCollider.Get() == collider) return watcher;
    return nullptr;
}

ReliableOnTriggerExit::Waiting* ReliableOnTriggerExit::Find(const eng::GameObject* obj) {
    for (Waiting& w : waitingForOnTriggerExit)
        if (w.inside.Get() == obj) return &w;
    return nullptr;
}

void ReliableOnTriggerExit::NotifyTriggerEnter(eng::Collider* collider, eng::GameObject* caller,
                                               _OnTriggerExit onExit) {
    if (!collider || !caller) return;
    ReliableOnTriggerExit* watcher = WatcherOf(collider);
    if (!watcher) {
        watcher = collider->GetGameObject()->AddComponent<ReliableOnTriggerExit>();
        watcher->thisCollider = collider;
    }
    if (Waiting* pending = watcher->Find(caller)) {
        // Entered again without leaving: the missed exit comes first; the entry stays as it was.
        const _OnTriggerExit exit = pending->onExit;
        watcher->ignoreNotifyTriggerExit = true;
        if (exit) exit(collider);
        watcher->ignoreNotifyTriggerExit = false;
        return;
    }
    watcher->waitingForOnTriggerExit.push_back({caller, std::move(onExit)});
    watcher->SetEnabled(true);
}

void ReliableOnTriggerExit::NotifyTriggerExit(eng::Collider* collider, eng::GameObject* caller) {
    if (!collider) return; // destroyed: its watcher delivers the exit
    ReliableOnTriggerExit* watcher = WatcherOf(collider);
    if (!watcher || watcher->ignoreNotifyTriggerExit) return;
    std::erase_if(watcher->waitingForOnTriggerExit,
                  [caller](const Waiting& w) { return w.inside.Get() == caller; });
    if (watcher->waitingForOnTriggerExit.empty()) watcher->SetEnabled(false);
}

void ReliableOnTriggerExit::Update() {
    if (!thisCollider) {
        CallCallbacks();
        eng::Destroy(this);
        return;
    }
    if (!thisCollider->IsEnabled()) CallCallbacks();
}

void ReliableOnTriggerExit::OnDisable() {
    // The zone's object was switched off with the watcher on it.
    if (!GetGameObject()->ActiveInHierarchy()) CallCallbacks();
}

void ReliableOnTriggerExit::OnDestroy() {
    // The zone's object was destroyed, collider and all.
    if (!waitingForOnTriggerExit.empty()) CallCallbacks();
}

void ReliableOnTriggerExit::CallCallbacks() {
    // Exit steps may enter or leave triggers themselves: they see the list as it was.
    std::vector<Waiting> waiting;
    waiting.swap(waitingForOnTriggerExit);
    ignoreNotifyTriggerExit = true;
    for (const Waiting& w : waiting)
        if (w.inside && w.onExit) w.onExit(thisCollider.Get());
    ignoreNotifyTriggerExit = false;
    SetEnabled(false);
}

ENG_REFLECT(ReliableOnTriggerExit, eng::Component) {}

} // namespace game
