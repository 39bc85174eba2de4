#pragma once
// The steps the parts puzzles share (ButtonPuzzle, BridgePuzzle,
// BridgePazzleMec, CogwhellPuzzle). Each puzzle keeps its own lists of
// holders and parts and its own deal routine; these are the pieces those
// routines are made of: collecting the holders, the draw of the second
// item's holder, the handler plumbing of a deal, aiming a carried item,
// delivering a part, preparing and setting off the TNT, and emptying filled
// holders.
//
// Handlers are replaced as the puzzles need: every handler code attached to
// a list is dropped (the scene's wiring stays) and the new ones attached in
// order. A list being raised runs the handlers it had when the raise began.

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/EventList.h"
#include "game/level/MechColor.h"
#include "game/mechanics/puzzle/MechState.h"

namespace eng {
class Material;
class MeshRenderer;
class ParticleSystem;
class Transform;
} // namespace eng

namespace game {

class IPartTray;
class MechHeader;
class Pickup;
class VariableButton;

namespace parts_puzzle {

// A puzzle's four lists: every holder, the holders still empty, each holder's part (meches order) and
// the missing parts (entry i belongs to mechesCurr[i]).
struct Lists {
    std::vector<eng::Ref<MechHeader>>& meches;
    std::vector<eng::Ref<MechHeader>>& mechesCurr;
    std::vector<eng::Ref<Pickup>>& objIsNeed;
    std::vector<eng::Ref<Pickup>>& objIsNeedCurr;
};

// Start
// The active holders on the puzzle's object and below, in hierarchy order, each empty with its part
// missing; every part is hidden.
void Collect(const eng::Component& puzzle, Lists lists);
// A holder's part: the Pickup of its putedObject, or nullptr.
Pickup* PartOf(const MechHeader* holder);

// Designer data (checked once, when the puzzle starts)
// The state entries of a puzzle with a turning element: the element's name in messages ("podium") and
// its number of states.
struct StateCheck {
    const std::vector<MechState>& entries;
    const char* element;
    int count;
};
// Every holder's putedObject carries a Pickup; with `states`, every entry names a holder and lists
// states of the element, and every holder (and `extraHolder`, when set) has an entry.
void CheckHolders(const eng::Component& puzzle, const StateCheck* states, std::vector<eng::DataIssue>& issues,
                  const MechHeader* extraHolder = nullptr);
// One issue naming the fix when a reference the puzzle needs is unset.
void CheckSet(bool set, std::string field, std::string fix, std::vector<eng::DataIssue>& issues);
// The first entry naming the holder, or nullptr.
const MechState* EntryOf(const std::vector<MechState>& states, const MechHeader* holder);
// The holder's entry lists the state.
bool Accepts(const std::vector<MechState>& states, const MechHeader* holder, int state);

// A deal
// The second item's holder: uniform over the empty holders, drawn again while it is the part's own,
// unless that is the only one left.
int DrawOtherHolder(int partIndex, int emptyCount);
void Replace(eng::EventList<>& list, std::initializer_list<std::function<void()>> handlers);
std::function<void()> PutToHandOf(Pickup* item);
// A hand on its way to one item keeps the other hand off the other one; called back, it frees it.
void ExcludeEachOther(Pickup* a, Pickup* b);
// Once a hand takes `taken`, the tray leaves and `other` goes out of play.
void LeaveWith(Pickup* taken, Pickup* other, IPartTray* tray);
// The button of the hand that did not take the item is the red one.
bool OtherHandIsRed(bool partTaken, int partSide);
// A one-button puzzle's button comes back into play for that hand: its colour and the hand's material.
void ArmButton(VariableButton* button, eng::MeshRenderer* mesh, eng::Material* material, MechColor color);

// The podium
// Turns the podium a quarter (clockwise: y - 90) in 1 s, the shortest way, from its local angles to
// those angles as its world rotation; `done` runs at the end.
void TurnPodium(eng::Transform* podium, bool clockwise, std::function<void()> done);
// The podium state after a turn: 0 to 3, wrapping both ways.
int TurnedState(int state, bool clockwise);

// Lays a deal out and slides the tray in: the part on `side`, its connect handlers PutToHand and then
// `onPartTaken`, and no target yet; the second item on the other side (`secondIsTnt` keeps its
// material), its connect handlers PutToHand and then `onSecondTaken`; the two exclude each other, and
// taking one sends the tray off and the other out of play.
void HandOver(IPartTray* tray, Pickup* part, int side, std::function<void()> onPartTaken, Pickup* second,
              bool secondIsTnt, std::function<void()> onSecondTaken);

// Aiming and delivering
// SetMech of the turning puzzles: the turn callbacks drop the item's target while a turn runs and run
// `again` after it; the item is aimed now when the holder accepts `state` or the check is off, else it
// has no target (a hand holding it only shakes).
void AimForState(const std::vector<MechState>& states, int state, MechHeader* holder, Pickup* item,
                 bool needCheckState, std::function<void()>& onStartStateChange,
                 std::function<void()>& onStateChanged, std::function<void()> again);
// Makes the holder the carried item's destination: the item's connect handlers become PutToHand, the
// holder takes the item and its colour and is no longer force-blocked.
void Aim(MechHeader* holder, Pickup* item);
// The part's connect handlers become PutToHand; the holder's become `deliver`, then PutIn.
void PrepareDelivery(MechHeader* holder, Pickup* part, std::function<void()> deliver);
// The part arrived: part and holder out of play, the part blocked, entry `id` no longer missing (with
// `logCount`, "Count N id I" is logged first). False, with an error naming the puzzle, for a stale id.
bool Deliver(const eng::Component& puzzle, Lists lists, MechHeader* holder, Pickup* part, int id,
             bool logCount);

// The TNT
// The holder goes out of play (the carried TNT still goes there); the code-attached move handlers of
// both and the TNT's connect handlers go; the TNT's connect becomes PutToHand, the holder's `explode`,
// then PutIn.
void PrepareExplosion(MechHeader* holder, Pickup* tnt, std::function<void()> explode);
// The TNT is blocked and the effect plays at it; with `soundAt`, "Effect"/"explosion" plays there.
void Blast(Pickup* tnt, eng::ParticleSystem* effect, eng::Component* soundAt);
// The holders whose part is shown and that are not empty, in meches order.
std::vector<MechHeader*> FilledHolders(Lists lists);
// The holder is thrown open: back in play, empty and force-blocked; its part is missing again and hidden.
void Empty(Lists lists, MechHeader* holder);
// Every holder starts over: the lists are emptied, then each holder of meches, in order, is put back in
// play, empty and force-blocked, its part missing and hidden; `each` runs after each one.
void EmptyAll(Lists lists, const std::function<void(MechHeader*)>& each = {});

} // namespace parts_puzzle
} // namespace game
