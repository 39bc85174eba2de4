#pragma once
// GetObjOnTrigger: a collector. Objects of its tag that enter its trigger
// zone are listed (once each) and leave the list when they leave the zone;
// DestroyObj returns the last one listed to the object pool, with an effect,
// at most once per 0.05 s, and tells the dispenser whether anything is left.
// A BeamTrigger drives it.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "engine/routine/Routine.h"

namespace eng {
class GameObject;
}

namespace game {

class SpawnObjPool;

class GetObjOnTrigger : public eng::Component {
    ENG_TYPE(GetObjOnTrigger)
public:
    // Designer data
    eng::EventList<> OnTrashIsOver;                   // DestroyObj found nothing to remove
    std::string tag;                                  // the tag of collected objects
    std::vector<eng::Ref<eng::GameObject>> bridgeObj; // kept for level data; nothing reads it
    eng::Ref<SpawnObjPool> _spawnObjPool;             // told after each removal (optional)
    eng::Ref<eng::Object> _destroyParticle;           // the removal effect (optional)
    float waitTime1 = 1.0f;                           // kept for level data; nothing reads it

    static constexpr float WaitTime = 0.05f; // between two removals

    // Lifecycle
    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;

    // Operations
    // Removes the last collected object (or raises OnTrashIsOver when there is none).
    void DestroyObj();
    // Does nothing; level data may call it.
    void DestroyBridge() {}

    // Queries
    // The collected objects still in play, in the order they came.
    const std::vector<eng::Ref<eng::GameObject>>& Collected();
    bool Waiting() const { return _waiting; }

private:
    // Forgets objects destroyed or switched off elsewhere (their colliders send no exit).
    void Prune();
    eng::Routine Cooldown();

    std::vector<eng::Ref<eng::GameObject>> obj;
    bool _waiting = false;
};

} // namespace game
