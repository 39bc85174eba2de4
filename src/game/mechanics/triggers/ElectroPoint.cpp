/*
 * Keeps the live or dead state of a contact and exchanges current with the hand attached to it.
 * OutElectricity, InElectricity and BreakConnection are the ways in: each deals with the hand,
 * then settles isElectrified, the effect and the events. BreakConnection also reads and writes the
 * linked points directly. Complete, hooked up in Start, puts the point out when the trigger
 * completes.
 */
#include "game/mechanics/triggers/ElectroPoint.h"

#include "engine/core/Transform.h"
#include "engine/core/WeakCallback.h"
#include "game/level/GameController.h"
#include "game/player/Hand.h"
#include "game/player/PlayerController.h"

namespace game {

namespace {
// The player is reached through the GameController above the component; without one the result is
// null, and callers then treat the hands as absent.
PlayerController* PlayerOf(const eng::Component& c) {
    GameController* gc = c.GetComponentInParent<GameController>(true);
    return gc ? gc->player.Get() : nullptr;
}
} // namespace

void ElectroPoint::Start() {
    OnTriggerComplete.AddListener(eng::WeakCallback(this, &ElectroPoint::Complete));
}

std::vector<eng::DataIssue> ElectroPoint::CheckData() const {
    std::vector<eng::DataIssue> issues = MechTrigger::CheckData();
    if (dependtBreakPoint.Get() == this)
        issues.push_back({"dependtBreakPoint", "a point is not its own partner; set it to the other point of "
                                               "the two-hand circuit, or leave it empty"});
    if (dependActivate.Get() == this)
        issues.push_back({"dependActivate", "a point cannot pass current to itself; set it to the point that "
                                            "gets current after a break, or leave it empty"});
    return issues;
}

void ElectroPoint::OutElectricity(bool activate) {
    // The hand gets the same call for either value of activate, which decides only the point's own
    // state.
    if (Hand* hand = ConnectedHand()) hand->Electricity(true, _speedElectric);
    isElectrified = activate;
    ShowFx(isElectrified);
    RaiseState();
}

void ElectroPoint::InElectricity() {
    Hand* hand = ConnectedHand();
    // Current in either hand is enough for this call, while lighting the point below takes current
    // in the attached hand itself, or isStayElectricified.
    if (hand && AnyHandElectrified()) hand->Electricity(false, 0.5f);
    // With isStayElectricified set, a point already lit raises OnElectricified again on each call;
    // otherwise only a dead point does.
    if (isStayElectricified || (hand && hand->isElectrified && !isElectrified)) {
        isElectrified = true;
        ShowFx(true);
        OnElectricified.Invoke();
    }
}

void ElectroPoint::BreakConnection(bool activate) {
    if (Hand* hand = ConnectedHand()) hand->StopElectricity();
    isStayElectricified = false;
    if (ElectroPoint* other = dependtBreakPoint.Get()) {
        // In a pair, activate is ignored and this point takes the opposite of its partner: a live
        // partner leaves it dead, a dead one makes it live.
        isElectrified = !other->isElectrified;
        Hand* otherHand = other->ConnectedHand();
        // If the partner's hand has no current, the partner loses its stay flag; if it has, the
        // flag is set, so the partner's next InElectricity lights it. With no hand there, the flag
        // is left alone.
        if (otherHand && !otherHand->isElectrified) {
            other->isStayElectricified = false;
            if (Hand* blue = BlueHand()) blue->StopElectricity();
        } else if (otherHand) {
            other->isStayElectricified = true;
        }
    } else {
        isElectrified = activate;
    }
    ReturnHand();
    ShowFx(isElectrified);
    // A deactivated point has its state and effect brought up to date, but passes no current on
    // and raises no event.
    if (IsDeactivated()) return;
    if (ElectroPoint* next = dependActivate.Get(); next && isElectrified) {
        // Set directly, without the next point's events or its own dependActivate, so current
        // moves on by one point only.
        next->isElectrified = true;
        next->ShowFx(true);
    }
    RaiseState();
}

void ElectroPoint::Complete() {
    if (ConnectedHand()) ReturnHand();
    // Going dead on completion raises no OnDiselectricified, unlike the other ways of losing
    // current.
    isElectrified = false;
    ShowFx(false);
}

void ElectroPoint::ShowFx(bool shown) {
    if (eng::GameObject* fx = electroFX.Get()) fx->SetActive(shown);
}

void ElectroPoint::RaiseState() {
    if (isElectrified)
        OnElectricified.Invoke();
    else
        OnDiselectricified.Invoke();
}

bool ElectroPoint::AnyHandElectrified() const {
    PlayerController* player = PlayerOf(*this);
    if (!player) return false;
    return (player->blueHand && player->blueHand->isElectrified) ||
           (player->redHand && player->redHand->isElectrified);
}

Hand* ElectroPoint::BlueHand() const {
    PlayerController* player = PlayerOf(*this);
    return player ? player->blueHand.Get() : nullptr;
}

ENG_REFLECT(ElectroPoint, MechTrigger) {
    ENG_FIELD(isElectrified);
    ENG_FIELD(electroFX);
    ENG_FIELD(isStayElectricified);
    ENG_FIELD(OnElectricified);
    ENG_FIELD(OnDiselectricified);
    ENG_FIELD(dependtBreakPoint);
    ENG_FIELD(dependActivate);
    ENG_METHOD(OutElectricity);
    ENG_METHOD(InElectricity);
    ENG_METHOD(BreakConnection);
}

} // namespace game
