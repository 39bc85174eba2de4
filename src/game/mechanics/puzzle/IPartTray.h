#pragma once
// What the parts puzzles ask of their part tray (DetailsForPuzzle, or
// DetailsForBridge for the bridge puzzle).

namespace game {

class Pickup;

class IPartTray {
public:
    virtual ~IPartTray() = default;

    // Lays an item on a side (1 blue, 0 red) and puts it back in play.
    virtual void SetDetails(Pickup* pickupObj, int randTrasform, bool isTnt) = 0;
    // Slides into reach; the two items' forced blocks are lifted when it arrives.
    virtual void MoveMidl(Pickup* obj1, Pickup* obj2) = 0;
    // Slides out, hides what is left on it and goes back to rest.
    virtual void MoveEnd() = 0;
    // True from the start of the slide-out until the tray is back; the puzzles wait meanwhile.
    virtual bool IsMoving() const = 0;
};

} // namespace game
