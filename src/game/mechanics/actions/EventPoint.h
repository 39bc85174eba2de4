#pragma once
// Which event of a hand target drives a prop or a counting target (stored in scene data as its number).

#include <cstdint>

#include "engine/event/EventList.h"

namespace game {

class MechTrigger;

enum class EventPoint : int32_t { OnConnect = 0, OnStay = 1, OnReturn = 2, OnComplete = 3 };

// The trigger's event list that a point names: OnHandConnect, OnHandStay, OnHandReturn or
// OnTriggerComplete; nullptr for a number outside the enumeration.
eng::EventList<>* EventOf(MechTrigger& trigger, EventPoint point);

} // namespace game
