#pragma once
// Telerorter: a hand target's crossing of a portal pair, out to the far side
// and back. MechTriggerTelerort is the one implementation.

namespace game {

class Telerorter {
public:
    virtual ~Telerorter() = default;
    // The hand arrived at the near portal: it comes out of the far one and flies on.
    virtual void TranslateHand() = 0;
    // The hand is home on the far side: it comes back through the portals and goes home.
    virtual void Return() = 0;
};

} // namespace game
