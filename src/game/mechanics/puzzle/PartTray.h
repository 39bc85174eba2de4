#pragma once
// The steps both part trays share: an item is laid on the blue (1) or the
// red (0) side and takes that hand's colour; the tray slides in and frees
// the items; it slides out, hides what is left and goes back to rest.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class Transform;
}

namespace game {

class Pickup;

namespace part_tray {

// Side numbers: the side an item lies on is the hand that may take it.
constexpr int RedSide = 0;
constexpr int BlueSide = 1;

// Both side anchors are set, and they differ (the fields named as the trays name them).
std::vector<eng::DataIssue> CheckAnchors(const eng::Transform* redAnchor, const eng::Transform* blueAnchor);
// Puts the item back in play on a side's anchor (any other side number only shows it where it is).
void Place(Pickup* item, int side, eng::Transform* redAnchor, eng::Transform* blueAnchor);
// Slides the tray to midPos in 0.5 s, then clears both items' forced block.
void SlideIn(eng::Transform* tray, const eng::Vector3& midPos, Pickup* a, Pickup* b);
// Slides the tray to endPos in 0.5 s; then it is at startPos at once, the anchors' children are hidden
// and `done` runs.
void SlideOut(eng::Transform* tray, const eng::Vector3& endPos, const eng::Vector3& startPos,
              eng::Transform* redAnchor, eng::Transform* blueAnchor, std::function<void()> done);

} // namespace part_tray
} // namespace game
