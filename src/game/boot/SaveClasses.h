#pragma once
// The game's save classes and the group each is stored in.

#include "game/framework/SaveClassList.h"

namespace game {

// Main group: money and skins; local group: stages, hub, rate-us, bonus level, popups, merging.
const SaveClassList& GameSaveClasses();

} // namespace game
