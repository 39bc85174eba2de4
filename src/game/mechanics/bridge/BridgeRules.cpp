/*
 * Holds the state of bridges and slots and decides what each control does. A step updates the
 * bridge's state, the slots and `_running` before it asks the Show for an animation, because the
 * Show may report the end from inside that very call. The matching end call lowers the count and
 * settles the bridge. A bridge that settles lowered after a turn or slide goes through TryDropBox,
 * which either gives it a box and sends it home or, when no bridge is up, raises them all.
 */
#include "game/mechanics/bridge/BridgeRules.h"

#include <algorithm>
#include <utility>

namespace game {

BridgeRules::BridgeRules(std::vector<Bridge> bridges, std::vector<Slot> slots, Show* show)
    : BridgeRules(std::move(bridges), std::move(slots), show, Mends{}) {}

BridgeRules::BridgeRules(std::vector<Bridge> bridges, std::vector<Slot> slots, Show* show, Mends mends)
    : _bridges(std::move(bridges))
    , _slots(std::move(slots))
    , _show(show)
    , _mends(mends) {
    // A state passed in by the caller is overwritten, so IsUp and `state` agree from the start.
    for (Bridge& b : _bridges)
        b.state = b.IsUp ? State::Raised : State::Lowered;
}

void BridgeRules::Begin() {
    if (!_bridges.empty() && _show) _show->Highlight(0, true);
}

void BridgeRules::SelectNext() {
    if (_bridges.empty()) return;
    // One pass over the list at most: with no selectable bridge the choice ends where it started.
    for (size_t pass = 0; pass < _bridges.size(); ++pass) {
        // After two boxes the second bridge may be used again.
        if (countBridgeComplite == 2 && _bridges.size() > 1) _bridges[1].CanSelect = true;
        // Leaving a bridge clears its home arrivals, so it has its full number of moves when it is
        // chosen again.
        Bridge& chosen = _bridges[size_t(_curBridgeSelected)];
        chosen.CicleCount = 0;
        _show->Highlight(_curBridgeSelected, false);
        if (countBridgeComplite >= BridgeCount) return; // solved: nothing is chosen any more
        _curBridgeSelected = (_curBridgeSelected + 1) % int(_bridges.size());
        Bridge& next = _bridges[size_t(_curBridgeSelected)];
        if (!next.CanSelect) {
            next.CicleCount = 0;
            // The next pass starts from the skipped bridge. With bridge 0 chosen and bridge 1 not
            // selectable, the first pass moves the index to 1 and the second highlights 2.
            continue;
        }
        _show->Highlight(_curBridgeSelected, true);
        next.CicleCount = 0;
        return;
    }
}

// A lowered bridge tries its own direction, then the opposite one, and is raised if both are
// blocked or it has come home twice. Take slots 0 to 2 without a drop slot, home 1, going forward:
// the uses move it to 2, back to 1 (count 1), to 0, to 1 (count 2), and the fifth raises it.
void BridgeRules::UseBridge() {
    if (LockUse() || Finished()) return; // an animation runs, or the puzzle is over
    if (_bridges.empty()) return;
    const int b = _curBridgeSelected;
    Bridge& bridge = _bridges[size_t(b)];
    if (bridge.state == State::Raised) {
        if (!Free(bridge.CurPos)) return; // a lowered bridge stands below
        UpDownBridge(b);
        return;
    }
    if (bridge.state != State::Lowered) return; // still animating (an unlocked drive home)
    if (bridge.CicleCount < 2) {
        if (bridge.DirectionForward) {
            if (MoveForward(b)) return;
            if (MoveBack(b)) {
                bridge.DirectionForward = false;
                return;
            }
        } else {
            if (MoveBack(b)) return;
            if (MoveForward(b)) {
                bridge.DirectionForward = true;
                return;
            }
        }
    }
    UpDownBridge(b);
}

void BridgeRules::UpDownBridge(int b) {
    Bridge& bridge = _bridges[size_t(b)];
    // Counted before Turn is called: if the end came first, AnimationEnded would find zero and the
    // later increment would leave UseBridge locked.
    AnimationStarted();
    const bool lower = bridge.IsUp;
    if (lower) {
        // The slot is taken when the turn starts, so no other bridge can enter it meanwhile.
        Occupy(bridge.CurPos, true);
        SetState(b, State::Lowering);
    } else {
        // The box falls off as the bridge rises.
        bridge.HasBox = false;
        _show->ReleaseBoxes(b);
        Occupy(bridge.CurPos, false);
        SetState(b, State::Raising);
    }
    bridge.CicleCount = 0;
    bridge.IsUp = !bridge.IsUp;
    _show->Turn(b, lower);
}

bool BridgeRules::MoveForward(int b) {
    const int to = _bridges[size_t(b)].CurPos + 1;
    if (!Free(to)) return false;
    Slide(b, +1);
    return true;
}

bool BridgeRules::MoveBack(int b) {
    const int to = _bridges[size_t(b)].CurPos - 1;
    if (!Free(to)) return false;
    Slide(b, -1);
    return true;
}

void BridgeRules::Slide(int b, int step) {
    Bridge& bridge = _bridges[size_t(b)];
    AnimationStarted();
    Occupy(bridge.CurPos, false);
    bridge.CurPos += step;
    Occupy(bridge.CurPos, true);
    SetState(b, State::Moving);
    // Only arrivals at the home slot count, and they are counted as the slide begins.
    if (bridge.CurPos == bridge.StartPos) ++bridge.CicleCount;
    _show->Slide(b, bridge.CurPos);
}

void BridgeRules::TurnEnded(int b) {
    if (b < 0 || b >= int(_bridges.size())) return;
    Bridge& bridge = _bridges[size_t(b)];
    AnimationEnded();
    if (bridge.state == State::Raising) {
        SetState(b, State::Raised);
        return;
    }
    if (bridge.state != State::Lowering) return;
    SetState(b, State::Lowered);
    TryDropBox(b);
}

// The lock is released before the state is tested, so an end that finds the bridge in another
// state still balances the count.
void BridgeRules::SlideEnded(int b) {
    if (b < 0 || b >= int(_bridges.size())) return;
    AnimationEnded();
    if (_bridges[size_t(b)].state != State::Moving) return;
    SetState(b, State::Lowered);
    TryDropBox(b);
}

void BridgeRules::TryDropBox(int b) {
    Bridge& bridge = _bridges[size_t(b)];
    if (InRange(bridge.CurPos) && _slots[size_t(bridge.CurPos)].DropBoxPos) {
        _show->DropBox(b);
        bridge.HasBox = true;
        // HasBox is lost when the bridge rises, but `counted` stays. A bridge served twice
        // therefore adds 1 with countEachBridgeOnce and 2 without it.
        if (!_mends.countEachBridgeOnce || !bridge.counted) ++countBridgeComplite;
        bridge.counted = true;
        if (_mends.countEachBridgeOnce ? countBridgeComplite == BridgeCount : AllHaveBoxes())
            AnnounceAllDropped();
        _show->Highlight(b, false);
        AutoMoveBridge(b);
        if (_mends.resetOnlyWithoutDrop) return; // the fresh box stays on its bridge
        if (_mends.countEachBridgeOnce ? Finished() : CheckBoxCompleted()) return;
    }
    if (!AllIsDown()) return;
    // Every bridge starts a turn here, so with three bridges UseBridge is locked until three ends
    // are reported.
    for (int i = 0; i < int(_bridges.size()); ++i)
        UpDownBridge(i);
}

void BridgeRules::AutoMoveBridge(int b) {
    Bridge& bridge = _bridges[size_t(b)];
    if (_mends.lockDriveHome) AnimationStarted();
    // Set before DriveHome is called, since HomeEnded ignores a bridge that is not homeBound.
    bridge.homeBound = true;
    SetState(b, State::DrivingHome);
    _show->DriveHome(b);
    bridge.CanSelect = false;
    // The bridge is already unselectable here, so the search passes over it, except for bridge 1
    // once two boxes are counted. After the last box no bridge is chosen.
    if (countBridgeComplite < int(_bridges.size())) SelectNext();
}

void BridgeRules::HomeEnded(int b) {
    if (b < 0 || b >= int(_bridges.size())) return;
    Bridge& bridge = _bridges[size_t(b)];
    if (!bridge.homeBound) return;
    bridge.homeBound = false;
    if (_mends.lockDriveHome) AnimationEnded();
    const bool lowered = bridge.state == State::DrivingHome;
    if (lowered || !_mends.onlyLoweredOccupies) {
        // Free the old slot first, then take the home slot: if the two are the same, the reverse
        // order would leave the slot marked empty under a lowered bridge.
        Occupy(bridge.CurPos, false);
        Occupy(bridge.StartPos, true);
    }
    bridge.CurPos = bridge.StartPos;
    if (lowered) SetState(b, State::Lowered);
}

bool BridgeRules::CheckBoxCompleted() {
    const bool all = AllHaveBoxes();
    if (all) AnnounceAllDropped();
    return all;
}

bool BridgeRules::AllHaveBoxes() const {
    return std::all_of(_bridges.begin(), _bridges.end(), [](const Bridge& bridge) { return bridge.HasBox; });
}

// IsUp flips when a turn starts, so a bridge that is still being lowered already counts as down.
bool BridgeRules::AllIsDown() const {
    return std::none_of(_bridges.begin(), _bridges.end(), [](const Bridge& bridge) { return bridge.IsUp; });
}

void BridgeRules::AnnounceAllDropped() {
    if (_mends.completeOnce && _announced) return;
    // Set before the call, so Solved() is already true for whatever reacts to it.
    _announced = true;
    _show->AllBoxesDropped();
}

void BridgeRules::Occupy(int slot, bool occupied) {
    if (InRange(slot)) _slots[size_t(slot)].IsEmpty = !occupied;
}

void BridgeRules::SetState(int b, State state) { _bridges[size_t(b)].state = state; }

} // namespace game
