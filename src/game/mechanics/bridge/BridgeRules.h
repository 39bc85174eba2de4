#pragma once
// BridgeRules: the rules of the rail-bridge puzzle, without the scene. Three
// bridges stand on one rail of slots; the chosen bridge is lowered into the
// rail, slides slot by slot (bouncing off occupied slots and the rail's
// ends) and is raised again. A lowered bridge that comes to rest on a drop
// slot gets a box and drives home; the room is solved once every bridge has
// taken its box.
//
// The rules ask a Show to animate (turns, slides, drives home) and are told
// when each animation ends; tests step them that way without physics or
// tweens. While any animation runs, UseBridge does nothing; SelectNext is
// never locked.
//
// Per bridge: raised -> lowering -> lowered -> (moving -> lowered)* ->
// raising -> raised; lowered -> driving home -> lowered, after a box.
//
// Where these rules go beyond the room's first design (kept switchable in
// Mends so a test can show what each one prevents):
//   countEachBridgeOnce   the box count counts bridges that took their box,
//                         each once; a box falling off later is not counted
//                         off, and the third counted bridge completes
//   resetOnlyWithoutDrop  the all-lowered reset never raises a bridge that
//                         has just taken its box
//   onlyLoweredOccupies   the drive home occupies the home slot only when the
//                         bridge is still lowered
//   lockDriveHome         UseBridge is locked during the drive home too
//   completeOnce          OnAllBoxDroped is raised once

#include <cstddef>
#include <vector>

namespace game {

class BridgeRules {
public:
    enum class State { Raised, Lowering, Lowered, Moving, Raising, DrivingHome };

    struct Bridge {
        int StartPos = 0; // home slot
        int CurPos = 0;
        bool IsUp = true; // raised: occupies no slot
        bool DirectionForward = true;
        bool HasBox = false;
        bool CanSelect = true;
        int CicleCount = 0; // arrivals at the home slot since the last reset
        State state = State::Raised;
        bool counted = false;   // took its box once (counted in the box count)
        bool homeBound = false; // its drive home is running
    };
    struct Slot {
        bool IsEmpty = true; // no lowered bridge occupies it
        bool DropBoxPos = false;
    };
    struct Mends {
        bool countEachBridgeOnce = true;
        bool resetOnlyWithoutDrop = true;
        bool onlyLoweredOccupies = true;
        bool lockDriveHome = true;
        bool completeOnce = true;
        static Mends None() { return {false, false, false, false, false}; }
    };

    // What the scene shows; each animation reports its end back to the rules.
    class Show {
    public:
        virtual ~Show() = default;
        // Lowers (+TurnDegrees) or raises (-TurnDegrees) in TurnSeconds; then TurnEnded.
        virtual void Turn(int bridge, bool lower) = 0;
        // To the slot's position in SlideSeconds; then SlideEnded.
        virtual void Slide(int bridge, int slot) = 0;
        // To the home slot in HomeSeconds after HomeDelay; then HomeEnded.
        virtual void DriveHome(int bridge) = 0;
        // The box spawner drops a box onto the bridge.
        virtual void DropBox(int bridge) = 0;
        // The bridge's box zone lets its boxes go.
        virtual void ReleaseBoxes(int bridge) = 0;
        virtual void Highlight(int bridge, bool chosen) = 0;
        virtual void AllBoxesDropped() = 0;
    };

    // The puzzle is built for three bridges.
    static constexpr int BridgeCount = 3;
    static constexpr float TurnDegrees = 100.0f;
    static constexpr float TurnSeconds = 1.0f;
    static constexpr float SlideSeconds = 1.0f;
    static constexpr float HomeDelay = 0.5f;
    static constexpr float HomeSeconds = 1.0f;

    BridgeRules() = default;
    // `bridges` and `slots` as the level data sets them (CurPos and IsEmpty matching); states follow IsUp.
    // The show must be set before the controls are used.
    BridgeRules(std::vector<Bridge> bridges, std::vector<Slot> slots, Show* show);
    BridgeRules(std::vector<Bridge> bridges, std::vector<Slot> slots, Show* show, Mends mends);

    // Set-up
    // Another show for the same rules (copies of the rules in a search).
    void SetShow(Show* show) { _show = show; }
    // Bridge 0 shows that it is chosen.
    void Begin();

    // Controls
    void SelectNext();
    void UseBridge();

    // Animation ends
    void TurnEnded(int bridge);
    void SlideEnded(int bridge);
    void HomeEnded(int bridge);

    // Queries
    const std::vector<Bridge>& Bridges() const { return _bridges; }
    const std::vector<Slot>& Slots() const { return _slots; }
    int Chosen() const { return _curBridgeSelected; }
    int BoxCount() const { return countBridgeComplite; }
    bool LockUse() const { return _running > 0; }
    // OnAllBoxDroped has been raised: the room is solved.
    bool Solved() const { return _announced; }
    // The controls do nothing any more.
    bool Finished() const { return countBridgeComplite >= BridgeCount; }

private:
    // Steps
    void UpDownBridge(int b);
    bool MoveForward(int b);
    bool MoveBack(int b);
    void Slide(int b, int step);
    void TryDropBox(int b);
    void AutoMoveBridge(int b);
    bool CheckBoxCompleted();
    bool AllHaveBoxes() const;
    bool AllIsDown() const;
    void AnnounceAllDropped();
    void SetState(int b, State state);

    bool InRange(int slot) const { return slot >= 0 && slot < int(_slots.size()); }
    bool Free(int slot) const { return InRange(slot) && _slots[size_t(slot)].IsEmpty; }
    void Occupy(int slot, bool occupied);
    void AnimationStarted() { ++_running; }
    void AnimationEnded() {
        if (_running > 0) --_running;
    }

    std::vector<Bridge> _bridges;
    std::vector<Slot> _slots;
    Show* _show = nullptr;
    Mends _mends;
    int _curBridgeSelected = 0;
    int countBridgeComplite = 0;
    int _running = 0; // animations that lock UseBridge
    bool _announced = false;
};

} // namespace game
