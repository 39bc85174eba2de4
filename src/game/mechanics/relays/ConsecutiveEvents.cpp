/*
 * A cursor into eventLists moves on by one list per permitted call and rests at the list count
 * once the sequence is done.
 */
#include "game/mechanics/relays/ConsecutiveEvents.h"

namespace game {

void ConsecutiveEvents::CompliteEvent() {
    if (_curIdEvent < 0 || _curIdEvent >= int(eventLists.size())) return; // every list was raised
    if (!_canComplite) return;
    // The index advances before the raise, so a handler that calls CompliteEvent goes on to the
    // next list instead of raising this one again.
    const int current = _curIdEvent;
    _curIdEvent += 1;
    eventLists[size_t(current)].Invoke();
}

ENG_REFLECT(ConsecutiveEvents, eng::Component) {
    ENG_FIELD(eventLists);
    ENG_FIELD(_curIdEvent);
    ENG_FIELD(_canComplite);
    ENG_METHOD(SetCanComplite);
    ENG_METHOD(CompliteEvent);
}

} // namespace game
