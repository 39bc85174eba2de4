/*
 * Maps an event point to the address of an event list inside the trigger, so the pointer is valid
 * only while the trigger lives.
 */
#include "game/mechanics/actions/EventPoint.h"

#include "game/level/MechTrigger.h"

namespace game {

eng::EventList<>* EventOf(MechTrigger& trigger, EventPoint point) {
    switch (point) {
    case EventPoint::OnConnect:
        return &trigger.OnHandConnect;
    case EventPoint::OnStay:
        return &trigger.OnHandStay;
    case EventPoint::OnReturn:
        return &trigger.OnHandReturn;
    case EventPoint::OnComplete:
        return &trigger.OnTriggerComplete;
    }
    // ActionObject adds no listener when it gets this.
    return nullptr;
}

} // namespace game
