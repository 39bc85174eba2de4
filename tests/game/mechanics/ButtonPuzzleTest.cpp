// The podium parts puzzle played by the hands: deals with a seeded
// generator, podium turns, the TNT and the completion order.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "MechanicsRig.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/Pickup.h"
#include "game/mechanics/actions/ActionObject.h"
#include "game/mechanics/puzzle/ButtonPuzzle.h"
#include "game/mechanics/puzzle/DetailsForPuzzle.h"
#include "game/mechanics/triggers/MechHeader.h"
#include "game/mechanics/triggers/VariableButton.h"

namespace {

using namespace mechtest;
using game::ButtonPuzzle;
using game::MechHeader;
using game::Pickup;

// The expected list sizes and the trace length in the tests are derived from this count.
constexpr int Holders = 3;

// The constructor furnishes the room, and Start brings it to life and looks its objects up again
// by path. Changes to the set-up therefore go through `room` before Start, while running tests use
// `puzzle` and the helpers, which work in hand movements followed by enough stepped time for each
// to finish.
class PodiumRig : public RoomRig {
public:
    // `accepted`: the podium states every holder accepts.
    explicit PodiumRig(std::vector<int> accepted = {0, 1, 2, 3}) {
        GameObject* puzzleObj = Object("Puzzle");
        // This local hides the member of the same name, which stays null until Start finds the
        // live puzzle.
        auto* puzzle = puzzleObj->AddComponent<ButtonPuzzle>();
        GameObject* podium = Object("Podium", puzzleObj);
        podium->GetTransform()->SetLocalPosition({0, 1, 3});
        puzzle->podium = podium->GetTransform();
        GameObject* parts = Object("Parts", puzzleObj);
        for (int i = 0; i < Holders; ++i) {
            auto* part = Add<Pickup>("Part" + std::to_string(i), MechColor::blue, 0, parts);
            // Parts, holders and the TNT do not initialise themselves, so what is in play is left
            // to the puzzle's deals.
            part->initializeOnStart = false;
            part->type = Pickup::PickupType::Cassette;
            auto* holder = Add<MechHeader>("Holder" + std::to_string(i), MechColor::blue, 10, podium);
            // Centres the row on the podium: i = 0, 1, 2 gives x = -0.4, 0, 0.4.
            holder->GetTransform()->SetLocalPosition({0.4f * float(i - 1), 0.2f, 0});
            holder->initializeOnStart = false;
            // Pairs the holder with its own part; the TNT test follows this link to learn which
            // part must come back.
            holder->putedObject = part->GetGameObject();
            ButtonPuzzle::MechState state;
            // All holders share one list, so a test need not know which part the generator drew.
            state.States = accepted;
            state.Mech = holder;
            puzzle->mechStates.push_back(state);
        }
        puzzle->tnt = Add<Pickup>("TNT", MechColor::red, 0, puzzleObj);
        puzzle->tnt->initializeOnStart = false;
        puzzle->tnt->type = Pickup::PickupType::Cassette;

        GameObject* trayObj = Object("Tray", puzzleObj);
        auto* tray = trayObj->AddComponent<game::DetailsForPuzzle>();
        tray->detailsRedHand = Object("RedSide", trayObj)->GetTransform();
        tray->detailsBlueHand = Object("BlueSide", trayObj)->GetTransform();
        tray->detailsRedHand->SetLocalPosition({0.4f, 0, 0});
        tray->detailsBlueHand->SetLocalPosition({-0.4f, 0, 0});
        tray->startPos = {-3, 1.2f, 1.8f};
        tray->midPos = {0, 1.2f, 1.8f};
        tray->endPos = {3, 1.2f, 1.8f};
        // The tray waits at startPos; a deal brings it to midPos, so a tray still at startPos
        // means that nothing was dealt.
        trayObj->GetTransform()->SetLocalPosition(tray->startPos);
        puzzle->details = tray;

        for (MechColor color : {MechColor::blue, MechColor::red}) {
            const bool blue = color == MechColor::blue;
            auto* button = Add<game::VariableButton>(blue ? "BlueBtn" : "RedBtn", color, 1, puzzleObj);
            button->useCounter = -1;
            // Both buttons pass true, so a turn made by either hand is clockwise;
            // counter-clockwise turns are tested by calling Rotate directly.
            WireCall(button->OnHandConnect, puzzle, "Rotate", true);
            auto* mesh = button->GetGameObject()->AddComponent<eng::MeshRenderer>();
            (blue ? puzzle->blueBtn : puzzle->redBtn) = button;
            (blue ? puzzle->blueBtnMesh : puzzle->redBtnMesh) = mesh;
        }
        puzzle->blueHandMaterial = blueMaterial.get();
        puzzle->redHandMaterial = redMaterial.get();
        GameObject* fx = Object("Explosion", puzzleObj);
        puzzle->explosive = fx->AddComponent<eng::ParticleSystem>();
        // With playing on awake off and the object inactive, an explosion seen later can only have
        // been started by the puzzle.
        puzzle->explosive->playOnAwake = false;
        fx->SetActive(false);
        puzzle->action = Object("Finish", puzzleObj)->AddComponent<game::ActionObject>();
        puzzle->action->type = game::ActionType::completeEvent;
    }

    void Start(uint32_t seed) {
        // The seed must be set before the room starts, because the first deal follows from the
        // start and draws from this shared generator.
        eng::Random::InitState(seed);
        RoomRig::Start();
        puzzle = Live<ButtonPuzzle>("Puzzle");
        // Completion and put-in events go into one list, so that their order relative to each
        // other can be checked.
        puzzle->action->OnComplete.AddListener([this] { trace.push_back("complete"); });
        for (int i = 0; i < Holders; ++i) {
            MechHeader* holder = Holder(i);
            holder->OnPutIn.AddListener([this, i] { trace.push_back("put-in " + std::to_string(i)); });
        }
        Step(0.7f); // the first deal slides in
    }

    MechHeader* Holder(int i) const { return Live<MechHeader>("Puzzle/Podium/Holder" + std::to_string(i)); }
    Pickup* Tnt() const { return puzzle->tnt.Get(); }
    eng::Transform* Side(MechColor color) const {
        return color == MechColor::blue ? puzzle->details->detailsBlueHand.Get()
                                        : puzzle->details->detailsRedHand.Get();
    }
    // The dealt part: the item on the tray that is not the TNT.
    Pickup* DealtPart() const {
        // Looks on both sides, since the part may lie on either, and skips inactive items, because
        // one left on the tray is hidden and not removed. Null means that no part is on offer,
        // which some tests expect.
        for (MechColor color : {MechColor::blue, MechColor::red})
            for (eng::Transform* child : Side(color)->Children())
                if (auto* item = child->GetGameObject()->GetComponent<Pickup>();
                    item && item != Tnt() && item->GetGameObject()->ActiveSelf())
                    return item;
        return nullptr;
    }
    static MechColor Other(MechColor c) { return c == MechColor::blue ? MechColor::red : MechColor::blue; }
    game::VariableButton* Button(MechColor c) const {
        return c == MechColor::blue ? puzzle->blueBtn.Get() : puzzle->redBtn.Get();
    }

    // Takes an item with the hand of its colour and lets go.
    void Take(Pickup* item) {
        Hand* hand = HandOf(item->triggerColor);
        // A failed ASSERT leaves only this helper, not the test that called it, so the test runs
        // on to its own checks.
        ASSERT_TRUE(Reach(hand, item));
        hand->UpHand();
        Step(0.6f);
    }
    // Turns the podium with a hand's button.
    void Turn(MechColor color) {
        Hand* hand = HandOf(color);
        ASSERT_TRUE(Reach(hand, Button(color)));
        hand->UpHand();
        // Outlasts a podium turn, which is still running after 0.5 s and over by 1.1 s in the
        // wrapping test.
        Step(1.2f);
    }
    // Sends the hand carrying an item on to its destination.
    void Carry(MechColor color) {
        // An item without a target is not delivered: the hand shakes and keeps it, so callers that
        // expect a delivery need an accepted podium state first.
        HandOf(color)->DownHand();
        Step(0.8f);
    }
    // Deals' part taken and delivered (all states accepted).
    void DeliverDealtPart() {
        Pickup* part = DealtPart();
        ASSERT_NE(part, nullptr);
        // The colour of the part also names the hand that takes it, so the same value serves for
        // sending that hand on.
        const MechColor color = part->triggerColor;
        Take(part);
        Carry(color);
    }

    // The rig owns both materials and the puzzle is given plain pointers; tests compare the same
    // pointers with what a button shows.
    std::unique_ptr<eng::Material> blueMaterial = std::make_unique<eng::Material>("Standard", "BlueHand");
    std::unique_ptr<eng::Material> redMaterial = std::make_unique<eng::Material>("Standard", "RedHand");
    ButtonPuzzle* puzzle = nullptr;
    std::vector<std::string> trace;
};

TEST(ButtonPuzzle, EachDealPutsThePartOnOneSideAndTheTntOnTheOther) {
    // The seeds vary the draw, and each check is phrased through partColor, so it holds whichever
    // side the part lands on.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        PodiumRig r;
        r.Start(seed);
        Pickup* part = r.DealtPart();
        ASSERT_NE(part, nullptr);
        const MechColor partColor = part->triggerColor;
        EXPECT_EQ(part->GetTransform()->GetParent(), r.Side(partColor));
        EXPECT_EQ(r.Tnt()->GetTransform()->GetParent(), r.Side(PodiumRig::Other(partColor)));
        EXPECT_EQ(r.Tnt()->triggerColor, PodiumRig::Other(partColor));
        EXPECT_TRUE(r.InPlay(part) && r.InPlay(r.Tnt()));
        // While a deal is on offer neither button can be used; one comes back only after the part
        // has been taken.
        EXPECT_FALSE(r.InPlay(r.Button(MechColor::blue)) || r.InPlay(r.Button(MechColor::red)));
        EXPECT_EQ(r.puzzle->details->GetTransform()->GetLocalPosition(), r.puzzle->details->midPos);

        r.Take(part);
        EXPECT_FALSE(r.InPlay(r.Tnt()));
        // Exactly the other hand's button is back, showing its hand's material.
        game::VariableButton* armed = r.Button(PodiumRig::Other(partColor));
        EXPECT_TRUE(r.InPlay(armed));
        EXPECT_FALSE(r.InPlay(r.Button(partColor)));
        EXPECT_EQ(armed->GetComponent<eng::MeshRenderer>()->GetSharedMaterial(),
                  partColor == MechColor::blue ? r.redMaterial.get() : r.blueMaterial.get());
        EXPECT_FALSE(r.Tnt()->GetGameObject()->ActiveSelf()); // left on the tray, hidden as it left
    }
}

TEST(ButtonPuzzle, HolderWithoutStatesIsReportedAndThePuzzleDealsNothing) {
    PodiumRig r;
    // Dropping the last entry leaves Holder2 on the podium without states. It has to happen before
    // Start, when the puzzle takes stock of its holders.
    r.room->GetTransform()
        ->Find("Puzzle")
        ->GetGameObject()
        ->GetComponent<ButtonPuzzle>()
        ->mechStates.pop_back();
    r.Start(1);
    EXPECT_EQ(r.DealtPart(), nullptr);
    EXPECT_EQ(r.puzzle->details->GetTransform()->GetLocalPosition(), r.puzzle->details->startPos);
    const std::string report =
        "Level/Room_Room(Clone)/Puzzle/ButtonPuzzle.mechStates: holder 'Holder2' has no "
        "entry: add one with the podium states in which it takes its part";
    const auto& log = r.rig.world.log.Entries();
    // The count is exact, so a report repeated by later frames would fail the test as well.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [&](const auto& e) { return e.text == report; }), 1);
}

struct TurnCase {
    const char* name;
    std::vector<bool> turns; // true: clockwise
    int state;
};

// States run from 0 to 3. Clockwise adds one and counter-clockwise takes one away, so 0 goes back
// to 3, and one clockwise turn from there returns to 0.
TEST(ButtonPuzzle, PodiumStatesWrapInBothDirections) {
    const TurnCase cases[] = {
        {"clockwise from 0", {true}, 1},
        {"counter-clockwise from 0", {false}, 3},
        {"clockwise from 3", {false, true}, 0},
        {"four clockwise", {true, true, true, true}, 0},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        PodiumRig r;
        r.Start(1);
        eng::Transform* podium = r.puzzle->podium.Get();
        for (bool clockwise : c.turns) {
            // The angle is taken before each turn because the check below measures one quarter
            // turn, not the sum of them.
            const float y = podium->GetEulerAngles().y;
            r.puzzle->Rotate(clockwise);
            r.Step(0.5f);
            // The opposite direction is asked for on purpose: if it were accepted, the angle and
            // the final state would both come out wrong.
            r.puzzle->Rotate(!clockwise); // ignored: a turn is running
            r.Step(0.6f);
            // Clockwise lowers y by 90 degrees, which reads as 270 once wrapped: from 270 to 180
            // is -90, plus 360 is 270. Both expected values lie far from the wrap at 0, so
            // rounding cannot flip them.
            EXPECT_NEAR(std::fmod(podium->GetEulerAngles().y - y + 360.0f, 360.0f),
                        clockwise ? 270.0f : 90.0f, 1e-2f);
        }
        EXPECT_EQ(r.puzzle->State(), c.state);
    }
}

TEST(ButtonPuzzle, PartWaitsForAnAcceptedStateWhileThePodiumTurns) {
    // Only state 1 is accepted and the podium starts in 0, so exactly one clockwise turn is needed
    // before any holder takes the part.
    PodiumRig r({1});
    r.Start(3);
    Pickup* part = r.DealtPart();
    ASSERT_NE(part, nullptr);
    const MechColor color = part->triggerColor;
    r.Take(part);
    EXPECT_EQ(part->targetTrigger.Get(), nullptr); // state 0 is refused
    r.Carry(color);
    EXPECT_EQ(r.HandOf(color)->CarriedItem(), part); // the hand only shook

    Hand* other = r.HandOf(PodiumRig::Other(color));
    // The hand with the part is busy, so the podium is turned with the free hand, whose button
    // came into play when the part was taken.
    ASSERT_TRUE(r.Reach(other, r.Button(PodiumRig::Other(color))));
    other->UpHand();
    r.Step(0.5f);
    EXPECT_EQ(part->targetTrigger.Get(), nullptr); // no target during the turn
    // Brings the time since the press to 1.2 s, past the end of the turn, when the puzzle picks a
    // target again.
    r.Step(0.7f);
    EXPECT_EQ(r.puzzle->State(), 1);
    ASSERT_NE(part->targetTrigger.Get(), nullptr);
    MechHeader* holder = static_cast<MechHeader*>(part->targetTrigger.Get());
    r.Carry(color);
    EXPECT_EQ(part->GetTransform()->GetParent(), holder->GetTransform());
    // A delivery takes the holder off the waiting list: 3 - 1 = 2.
    EXPECT_EQ(r.puzzle->mechesCurr.size(), size_t(Holders - 1));
}

TEST(ButtonPuzzle, TntWithNothingFittedOnlyExplodes) {
    PodiumRig r;
    r.Start(2);
    const MechColor tntColor = r.Tnt()->triggerColor;
    r.Take(r.Tnt());
    MechHeader* target = static_cast<MechHeader*>(r.Tnt()->targetTrigger.Get());
    ASSERT_NE(target, nullptr);
    // Cleared after the take, so that only sounds of the delivery are counted.
    r.rig.world.Audio().Clear();
    r.Carry(tntColor);
    EXPECT_TRUE(r.puzzle->explosive->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(r.puzzle->explosive->IsPlaying());
    const auto sounds = r.rig.world.Audio().Calls("PlaySoundAt");
    // The holder's own "put" went with the handlers the puzzle replaced.
    ASSERT_EQ(sounds.size(), size_t(1));
    EXPECT_EQ(sounds[0].group + "/" + sounds[0].variation + "@" + sounds[0].transform,
              "Effect/explosion@Puzzle");
    // No part was fitted, so there is none to throw out and both lists keep their full 3 entries.
    EXPECT_EQ(r.puzzle->objIsNeedCurr.size(), size_t(Holders));
    EXPECT_EQ(r.puzzle->mechesCurr.size(), size_t(Holders));
    EXPECT_TRUE(target->forcedBlock == false && target->IsDeactivated());
    // The tray was back already: the next deal takes the TNT to it again at once.
    r.Step(0.6f);
    Pickup* part = r.DealtPart();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(r.Tnt()->GetTransform()->GetParent(), r.Side(PodiumRig::Other(part->triggerColor)));
    EXPECT_TRUE(r.Tnt()->GetGameObject()->ActiveSelf());
}

TEST(ButtonPuzzle, TntThrowsOutTheFirstFittedPart) {
    PodiumRig r;
    r.Start(4);
    r.DeliverDealtPart();
    r.DeliverDealtPart();
    // Two of three holders are filled, which leaves one waiting and two that the TNT could empty.
    ASSERT_EQ(r.puzzle->mechesCurr.size(), size_t(1));
    // One holder left: the TNT was aimed at the part's own holder.
    EXPECT_TRUE(r.rig.world.log.Has(eng::LogLevel::Info, "randMechdontOccupied = 0"));
    MechHeader* first = nullptr;
    // With a single holder waiting, any other one is filled. The first in the order of meches is
    // the one expected to lose its part, whichever was delivered first.
    for (const auto& holder : r.puzzle->meches)
        if (holder != r.puzzle->mechesCurr[0]) {
            first = holder.Get();
            break;
        }
    Pickup* firstPart = first->putedObject->GetComponent<Pickup>();
    r.Take(r.Tnt());
    r.Carry(r.Tnt()->triggerColor);
    // The emptied holder and its part return to the ends of their lists, 1 + 1 = 2, so both can be
    // dealt again.
    ASSERT_EQ(r.puzzle->mechesCurr.size(), size_t(2));
    EXPECT_EQ(r.puzzle->mechesCurr.back().Get(), first);
    EXPECT_EQ(r.puzzle->objIsNeedCurr.back().Get(), firstPart);
    EXPECT_TRUE(first->forcedBlock);
    EXPECT_TRUE(r.InPlay(first));
}

TEST(ButtonPuzzle, LastDeliveryCompletesBeforeTheHolderSeatsThePart) {
    PodiumRig r;
    r.Start(5);
    for (int i = 0; i < Holders; ++i)
        r.DeliverDealtPart();
    // Three deliveries and one completion make 4 entries: put-in, put-in, complete, put-in. The
    // completion at index 2 thus precedes the put-in of the delivery that caused it.
    ASSERT_EQ(r.trace.size(), size_t(Holders + 1));
    EXPECT_EQ(r.trace[size_t(Holders - 1)], "complete");
    EXPECT_TRUE(r.trace.back().starts_with("put-in"));
    EXPECT_TRUE(r.puzzle->objIsNeedCurr.empty());
    // Much longer than the 0.7 s allowed for a deal to slide in, so a further deal would have
    // shown itself.
    r.Step(2.0f);
    EXPECT_EQ(r.trace.size(), size_t(Holders + 1)); // no more deals
    EXPECT_EQ(r.DealtPart(), nullptr);
}

} // namespace
