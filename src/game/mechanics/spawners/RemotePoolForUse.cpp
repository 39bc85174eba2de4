/*
 * Both AddEventToPool overloads append to one list and UseFirst takes from its front, so actions
 * of either kind run in the order they were queued.
 */
#include "game/mechanics/spawners/RemotePoolForUse.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "game/mechanics/actions/ActionObject.h"

namespace game {

void RemotePoolForUse::AddEventToPool(std::function<void()> action) { events.push_back(std::move(action)); }

void RemotePoolForUse::AddEventToPool(ActionObject* action) {
    // A Ref is queued because the object may be destroyed before its turn; its entry still uses up
    // one UseFirst.
    eng::Ref<ActionObject> target = action;
    events.push_back([target] {
        if (target) target->ForceComplete();
    });
}

void RemotePoolForUse::UseFirst() {
    if (events.empty()) return;
    // The action leaves the list before it runs, so it may queue another one; the test below then
    // sees the new entry and holds OnEndedEvent back.
    std::function<void()> first = std::move(events.front());
    events.erase(events.begin());
    if (first) eng::Log::Guarded(first);
    if (events.empty()) OnEndedEvent.Invoke();
}

ENG_REFLECT(RemotePoolForUse, eng::Component) {
    ENG_FIELD(OnEndedEvent);
    // The name is overloaded, so the cast picks the ActionObject version.
    ENG_METHOD_AS("AddEventToPool",
                  static_cast<void (RemotePoolForUse::*)(ActionObject*)>(&RemotePoolForUse::AddEventToPool));
    ENG_METHOD(UseFirst);
}

} // namespace game
