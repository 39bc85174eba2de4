#pragma once
// ReliableOnTriggerExit: delivers the trigger exits the physics never sends.
// A collider that is switched off or destroyed, or whose object is switched
// off, ends its contacts without exits; an object that entered it would then
// think itself inside for ever. Whoever enters a trigger tells the watcher of
// that collider (added on first use, one per collider) with its exit step;
// the watcher runs that step for everything still inside when the collider
// goes away, and a second enter without an exit runs the pending exit first.
//
// The watcher is enabled only while something is inside; it is destroyed
// only with a destroyed collider.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {
class Collider;
}

namespace game {

class ReliableOnTriggerExit : public eng::Component {
    ENG_TYPE(ReliableOnTriggerExit)
public:
    // An exit step: told the collider that was left (none once it is destroyed).
    using _OnTriggerExit = std::function<void(eng::Collider* left)>;

    // Called by whoever enters and leaves triggers, from its own trigger callbacks
    // `caller` entered `collider`; onExit runs if the collider goes away while it is inside.
    static void NotifyTriggerEnter(eng::Collider* collider, eng::GameObject* caller, _OnTriggerExit onExit);
    // `caller` left `collider` by a real exit.
    static void NotifyTriggerExit(eng::Collider* collider, eng::GameObject* caller);

    // Lifecycle
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Queries
    // Objects waiting for their exit.
    int WaitingCount() const { return int(waitingForOnTriggerExit.size()); }

    // State
    eng::Ref<eng::Collider> thisCollider;
    bool ignoreNotifyTriggerExit = false; // set while the watcher delivers exits itself
    struct Waiting {
        eng::Ref<eng::GameObject> inside;
        _OnTriggerExit onExit;
    };
    std::vector<Waiting> waitingForOnTriggerExit;

private:
    static ReliableOnTriggerExit* WatcherOf(const eng::Collider* collider);
    Waiting* Find(const eng::GameObject* obj);
    void CallCallbacks();
};

} // namespace game
