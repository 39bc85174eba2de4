// The four parts puzzles side by side (podium, bridge, mechanism, cogwheel):
// what each logs, sounds, takes away for the TNT and does once solved; the
// bridge's decoys; the mechanism's door and its lone TNT after completion;
// and the designer-data errors that keep a puzzle idle.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MechanicsRig.h"
#include "engine/anim/Animator.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/Pickup.h"
#include "game/mechanics/actions/ActionObject.h"
#include "game/mechanics/puzzle/BridgePazzleMec.h"
#include "game/mechanics/puzzle/BridgePuzzle.h"
#include "game/mechanics/puzzle/ButtonPuzzle.h"
#include "game/mechanics/puzzle/CogwhellPuzzle.h"
#include "game/mechanics/puzzle/DetailsForBridge.h"
#include "game/mechanics/puzzle/DetailsForPuzzle.h"
#include "game/mechanics/triggers/MechHeader.h"
#include "game/mechanics/triggers/VariableButton.h"

namespace {

using namespace mechtest;
using game::ActionObject;
using game::MechHeader;
using game::MechState;
using game::Pickup;
using game::VariableButton;

// One value per puzzle class: ButtonPuzzle, BridgePuzzle, BridgePazzleMec and CogwhellPuzzle in
// this order. The constructor and Start each switch over it, so a new kind needs a case in both
// and in NameOf.
enum class Kind { Podium, Bridge, Mechanism, Cogwheel };

const char* NameOf(Kind k) {
    switch (k) {
    case Kind::Podium:
        return "podium";
    case Kind::Bridge:
        return "bridge";
    case Kind::Mechanism:
        return "mechanism";
    case Kind::Cogwheel:
        return "cogwheel";
    }
    return "?";
}

// Declared outside PartsRig so that its default values are complete where the constructor uses
// Options() as a default argument.
struct RigOptions {
    int holders = 3;
    int decoys = 0;
    std::function<void(class PartsRig&)> spoil; // breaks the designer data before the room starts
};

// A puzzle of one kind with its holders, parts, TNT, tray, effect, finish object and (by kind) buttons,
// mechanism, TNT holder and decoy templates, played by the rig's hands.
class PartsRig : public RoomRig {
public:
    using Options = RigOptions;

    // Fill puts the template objects together and `spoil` runs last, so it can damage any field
    // that Fill has set. The room has not started yet, so the live copy is made from the damaged
    // data.
    explicit PartsRig(Kind kind, Options options = Options())
        : kind(kind) {
        puzzleObj = Object("Puzzle");
        switch (kind) {
        case Kind::Podium:
            Fill(puzzleObj->AddComponent<game::ButtonPuzzle>(), options);
            break;
        case Kind::Bridge:
            Fill(puzzleObj->AddComponent<game::BridgePuzzle>(), options);
            break;
        case Kind::Mechanism:
            Fill(puzzleObj->AddComponent<game::BridgePazzleMec>(), options);
            break;
        case Kind::Cogwheel:
            Fill(puzzleObj->AddComponent<game::CogwhellPuzzle>(), options);
            break;
        }
        if (options.spoil) options.spoil(*this);
    }

    // The seed must be set before the room starts, because the first deal already draws random
    // numbers. Bind follows the start because it looks up the live copies, which are other objects
    // than the templates Fill worked on.
    void Start(uint32_t seed) {
        eng::Random::InitState(seed);
        RoomRig::Start();
        switch (kind) {
        case Kind::Podium:
            Bind(Live<game::ButtonPuzzle>("Puzzle"));
            break;
        case Kind::Bridge:
            Bind(Live<game::BridgePuzzle>("Puzzle"));
            break;
        case Kind::Mechanism:
            Bind(Live<game::BridgePazzleMec>("Puzzle"));
            break;
        case Kind::Cogwheel:
            Bind(Live<game::CogwhellPuzzle>("Puzzle"));
            break;
        }
        action->OnComplete.AddListener([this] { ++completions; });
        Step(0.7f); // the first deal slides in
    }

    // The items on the tray: the part (one of the holders' parts) and the other one.
    Pickup* DealtPart() const { return OnTray(true); }
    // Whatever lies on the tray and is not a part: the TNT or, on the bridge, a decoy. Null when
    // nothing of that sort is shown.
    Pickup* Second() const { return OnTray(false); }
    // Takes an item with the hand of its colour and lets go.
    void Take(Pickup* item) {
        // Items can be taken only by the hand of their own colour, so the hand is looked up from
        // the item. The helpers return void because the ASSERT macros need that.
        Hand* hand = HandOf(item->triggerColor);
        ASSERT_TRUE(Reach(hand, item));
        hand->UpHand();
        Step(0.6f);
    }
    // Sends the hand carrying an item on to its destination.
    void Carry(MechColor color) {
        // A hand that already carries something takes the next press as the order to deliver it.
        HandOf(color)->DownHand();
        Step(0.8f);
    }
    void DeliverDealtPart() {
        Pickup* part = DealtPart();
        ASSERT_NE(part, nullptr);
        // The colour is kept from before the take, so Carry presses the hand that holds the item
        // even if the puzzle has recoloured it by then. One delivery lasts at least 0.6 + 0.8 +
        // 0.2 = 1.6 s of game time.
        const MechColor color = part->triggerColor;
        Take(part);
        Carry(color);
        Step(0.2f);
    }
    void DeliverSecond() {
        Pickup* item = Second();
        ASSERT_NE(item, nullptr);
        const MechColor color = item->triggerColor;
        Take(item);
        Carry(color);
        Step(0.2f);
    }
    // Parts still to be fitted. With three holders and two parts delivered it is 1; the TNT raises
    // it again by each holder it empties.
    size_t Missing() const { return objIsNeedCurr->size(); }
    int Count(const std::string& prefix) const {
        int n = 0;
        // rfind with position 0 can match only at the very start, so this counts entries that
        // begin with the prefix.
        for (const auto& e : rig.world.log.Entries())
            n += e.text.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    // Counts the calls recorded since the audio log was last cleared, so clear it first to measure
    // a single blast.
    int Explosions() {
        int n = 0;
        for (const auto& c : rig.world.Audio().Calls("PlaySoundAt"))
            n += c.group == "Effect" && c.variation == "explosion" ? 1 : 0;
        return n;
    }

    Kind kind;
    GameObject* puzzleObj = nullptr;
    std::unique_ptr<eng::Material> blue = std::make_unique<eng::Material>("Standard", "BlueHand");
    std::unique_ptr<eng::Material> red = std::make_unique<eng::Material>("Standard", "RedHand");
    std::unique_ptr<eng::Material> off = std::make_unique<eng::Material>("Standard", "Off");
    // The live puzzle's lists and parts
    std::vector<eng::Ref<MechHeader>>* meches = nullptr;
    // Like its neighbours, this points into the live puzzle. It is null until Bind has run and
    // usable only while the room exists.
    std::vector<eng::Ref<MechHeader>>* mechesCurr = nullptr;
    std::vector<eng::Ref<Pickup>>* objIsNeedCurr = nullptr;
    Pickup* tnt = nullptr;
    eng::Transform* tray = nullptr;
    ActionObject* action = nullptr;
    VariableButton* button = nullptr; // the one button of the mechanism and the cogwheel
    int completions = 0;

    // Designer-data parts kept for spoiling
    std::vector<MechState>* mechStates = nullptr;
    // The template holders in building order, for `spoil` to change before the start. After the
    // start use `meches` for the live ones.
    std::vector<MechHeader*> holders;

private:
    // One body furnishes all four puzzles. What differs is chosen with if constexpr, because
    // fields such as mechStates, podium or btn do not exist in every puzzle class and a plain if
    // would not compile.
    template <class P>
    void Fill(P* p, const Options& options) {
        GameObject* podium = Object("Podium", puzzleObj);
        podium->GetTransform()->SetLocalPosition({0, 1, 3});
        GameObject* parts = Object("Parts", puzzleObj);
        for (int i = 0; i < options.holders; ++i) {
            auto* part = Add<Pickup>("Part" + std::to_string(i), MechColor::blue, 0, parts);
            part->initializeOnStart = false;
            part->type = Pickup::PickupType::Cassette;
            auto* holder = Add<MechHeader>("Holder" + std::to_string(i), MechColor::blue, 10, podium);
            // Spaces the holders 0.3 apart: three of them stand at -0.3, 0 and 0.3, and a fourth
            // at 0.6.
            holder->GetTransform()->SetLocalPosition({0.3f * float(i - 1), 0.2f, 0});
            holder->initializeOnStart = false;
            // Links holder i with part i. The puzzle learns its parts through this field, so there
            // is no separate list of parts to fill in.
            holder->putedObject = part->GetGameObject();
            holders.push_back(holder);
        }
        p->tnt = Add<Pickup>("TNT", MechColor::red, 0, puzzleObj);
        p->tnt->initializeOnStart = false;
        p->tnt->type = Pickup::PickupType::Cassette;
        GameObject* fx = Object("Explosion", puzzleObj);
        p->explosive = fx->AddComponent<eng::ParticleSystem>();
        p->explosive->playOnAwake = false;
        fx->SetActive(false);
        p->action = Object("Finish", puzzleObj)->AddComponent<ActionObject>();
        p->action->type = game::ActionType::completeEvent;

        GameObject* trayObj = Object("Tray", puzzleObj);
        using Tray = std::conditional_t<std::is_same_v<P, game::BridgePuzzle>, game::DetailsForBridge,
                                        game::DetailsForPuzzle>;
        // The bridge gets its own tray type and the others share the plain one. The aliases must
        // match, because the tray is assigned to the puzzle's `details` below.
        auto* t = trayObj->AddComponent<Tray>();
        t->detailsRedHand = Object("RedSide", trayObj)->GetTransform();
        t->detailsBlueHand = Object("BlueSide", trayObj)->GetTransform();
        t->detailsRedHand->SetLocalPosition({0.4f, 0, 0});
        t->detailsBlueHand->SetLocalPosition({-0.4f, 0, 0});
        t->startPos = {-3, 1.2f, 1.8f};
        t->midPos = {0, 1.2f, 1.8f};
        t->endPos = {3, 1.2f, 1.8f};
        // The tray rests at startPos. The bad-data test compares with these same numbers to tell
        // that the tray has not moved, so change them together.
        trayObj->GetTransform()->SetLocalPosition(t->startPos);
        p->details = t;

        // The bridge has no state list. For the others each holder needs an entry with at least
        // one state, since a missing or empty entry is reported as an error and keeps the puzzle
        // idle.
        if constexpr (!std::is_same_v<P, game::BridgePuzzle>) {
            for (MechHeader* holder : holders) {
                MechState state;
                // The mechanism switches between two states, while the podium and the cogwheel get
                // four.
                state.States = std::is_same_v<P, game::BridgePazzleMec> ? std::vector<int>{0, 1}
                                                                        : std::vector<int>{0, 1, 2, 3};
                state.Mech = holder;
                p->mechStates.push_back(state);
            }
            mechStates = &p->mechStates;
        } else {
            GameObject* decoys = Object("Decoys", puzzleObj);
            for (int i = 0; i < options.decoys; ++i) {
                auto* decoy = Add<Pickup>("Decoy" + std::to_string(i), MechColor::blue, 0, decoys);
                decoy->initializeOnStart = false;
                decoy->type = Pickup::PickupType::Cassette;
                decoy->GetGameObject()->AddComponent<eng::BoxCollider>()->size = {0.1f, 0.1f, 0.1f};
                // Kinematic keeps the decoy from falling while it is dealt and carried. The puzzle
                // turns this off when it rejects the decoy, which the decoy test checks.
                decoy->GetGameObject()->AddComponent<eng::Rigidbody>()->isKinematic = true;
                decoy->GetGameObject()->SetActive(false);
                p->objDontNeed.emplace_back(decoy);
            }
        }
        if constexpr (std::is_same_v<P, game::ButtonPuzzle>) {
            p->podium = podium->GetTransform();
            for (MechColor color : {MechColor::blue, MechColor::red}) {
                const bool isBlue = color == MechColor::blue;
                auto* b = Add<VariableButton>(isBlue ? "BlueBtn" : "RedBtn", color, 1, puzzleObj);
                b->useCounter = -1;
                (isBlue ? p->blueBtn : p->redBtn) = b;
            }
        }
        // These two puzzles have one button that changes colour with the hand, so they need its
        // renderer and both hand materials. The materials are owned by this rig; the puzzle only
        // gets plain pointers.
        if constexpr (std::is_same_v<P, game::BridgePazzleMec> || std::is_same_v<P, game::CogwhellPuzzle>) {
            auto* b = Add<VariableButton>("Btn", MechColor::blue, 1, puzzleObj);
            b->useCounter = -1;
            p->btn = b;
            p->btnMesh = b->GetGameObject()->template AddComponent<eng::MeshRenderer>();
            p->blueHandMaterial = blue.get();
            p->redHandMaterial = red.get();
        }
        if constexpr (std::is_same_v<P, game::CogwhellPuzzle>) {
            p->podium = podium->GetTransform();
            p->actionOnTnt = Object("OnTnt", puzzleObj)->AddComponent<ActionObject>();
            p->actionOnTnt->type = game::ActionType::completeEvent;
            p->actionOnRotate = Object("OnRotate", puzzleObj)->AddComponent<ActionObject>();
            p->actionOnRotate->type = game::ActionType::completeEvent;
        }
        if constexpr (std::is_same_v<P, game::BridgePazzleMec>) {
            p->disableBtnMaterial = off.get();
            p->anim = Object("Mechanism", puzzleObj)->AddComponent<eng::Animator>();
            // The TNT holder stands apart: it is no holder of a part.
            auto* tntHolder = Add<MechHeader>("TntHolder", MechColor::red, 10);
            // Placed away from the podium and left out of `holders`. Its state entry is added
            // after those of the part holders, so mechStates->back() is the TNT's entry and the
            // indices of the others still match `holders`.
            tntHolder->GetTransform()->SetLocalPosition({0.8f, 1.2f, 3.2f});
            tntHolder->initializeOnStart = false;
            p->tntMesh = tntHolder;
            MechState state;
            state.States = {0};
            state.Mech = tntHolder;
            p->mechStates.push_back(state);
        }
    }

    // Copies addresses out of the live puzzle so that tests can read its lists without knowing its
    // class. `button` stays null for the podium and the bridge. All references must be set, so
    // rooms with spoiled data do not come through here.
    template <class P>
    void Bind(P* p) {
        ASSERT_NE(p, nullptr);
        meches = &p->meches;
        mechesCurr = &p->mechesCurr;
        objIsNeedCurr = &p->objIsNeedCurr;
        tnt = p->tnt.Get();
        tray = p->details->GetTransform();
        action = p->action.Get();
        if constexpr (std::is_same_v<P, game::BridgePazzleMec> || std::is_same_v<P, game::CogwhellPuzzle>)
            button = p->btn.Get();
    }

    // Searches the tray's two sides for the first visible item of the wanted sort. Hidden items
    // are skipped because leftovers can stay under the tray after it has left. Parts are
    // recognised by a name starting with "Part", so no other item may be named like that.
    Pickup* OnTray(bool part) const {
        for (eng::Transform* side : tray->Children())
            for (eng::Transform* child : side->Children())
                if (auto* item = child->GetGameObject()->GetComponent<Pickup>();
                    item && item->GetGameObject()->ActiveSelf()) {
                    const bool isPart = child->GetGameObject()->GetName().rfind("Part", 0) == 0;
                    if (isPart == part) return item;
                }
        return nullptr;
    }
};

// One row per puzzle with what sets it apart. Two parts are fitted when the TNT arrives, so
// emptiedByTnt can be at most 2.
struct FamilyCase {
    Kind kind;
    bool logs;        // "randMechdontOccupied = " and "Count " lines
    bool sound;       // "Effect"/"explosion"
    int emptiedByTnt; // of two fitted parts
};

// Two of three parts are fitted, the TNT is delivered and the puzzle is then played to its end.
// One part was missing before the blast, so afterwards it is 1 + 1 = 2 for three of the kinds and
// 1 + 2 = 3 for the cogwheel.
TEST(PartsPuzzles, EachKeepsItsLogLinesSoundPenaltyAndAfterCompletion) {
    const FamilyCase cases[] = {
        {Kind::Podium, true, true, 1},
        {Kind::Bridge, false, true, 1},
        {Kind::Mechanism, true, false, 1}, // door closed: the holder whose first state is the current one
        {Kind::Cogwheel, true, true, 2},
    };
    for (const FamilyCase& c : cases) {
        SCOPED_TRACE(NameOf(c.kind));
        PartsRig r(c.kind, {.holders = 3, .decoys = 0, .spoil = {}});
        r.Start(7);
        r.DeliverDealtPart();
        r.DeliverDealtPart();
        ASSERT_EQ(r.Missing(), size_t(1));
        EXPECT_EQ(r.Count("randMechdontOccupied = ") > 0, c.logs);
        // One "Count " line for each of the two parts delivered so far, and none at all for the
        // bridge.
        EXPECT_EQ(r.Count("Count ") == 2, c.logs);

        // Clears the recorded calls so that the count below covers this one blast only.
        r.rig.world.Audio().Clear();
        // There are no decoys in this rig, so the item beside the part can only be the TNT.
        ASSERT_EQ(r.Second(), r.tnt);
        r.DeliverSecond();
        EXPECT_EQ(r.Explosions(), c.sound ? 1 : 0);
        EXPECT_EQ(r.Missing(), size_t(1 + c.emptiedByTnt));

        // The cogwheel needs three more deliveries and the others two. A pass that finds no part
        // on the tray waits half a second for the next deal, and eight passes leave room for such
        // waits.
        for (int i = 0; i < 8 && r.completions == 0; ++i) {
            if (r.DealtPart())
                r.DeliverDealtPart();
            else
                r.Step(0.5f);
        }
        ASSERT_EQ(r.completions, 1);
        // Long enough for another deal to slide in, so an empty tray now means that dealing has
        // really ended.
        r.Step(1.5f);
        switch (c.kind) {
        case Kind::Podium:
        case Kind::Bridge:
            EXPECT_EQ(r.Second(), nullptr); // nothing more is dealt
            EXPECT_EQ(r.completions, 1);
            break;
        case Kind::Mechanism:
            // The TNT comes round alone, the button blue and out of play.
            EXPECT_EQ(r.Second(), r.tnt);
            EXPECT_EQ(r.button->triggerColor, MechColor::blue);
            EXPECT_FALSE(r.InPlay(r.button));
            break;
        case Kind::Cogwheel: {
            EXPECT_EQ(r.Second(), nullptr);
            EXPECT_EQ(r.button->triggerColor, MechColor::blue);
            int rotations = 0;
            r.Live<ActionObject>("Puzzle/OnRotate")->OnComplete.AddListener([&rotations] { ++rotations; });
            // The event is raised directly, without a hand. The listener was added just before, so
            // it counts only turns after completion.
            r.button->OnHandConnect.Invoke();
            EXPECT_EQ(rotations, 1);
            break;
        }
        }
    }
}

// Only one of the four holders is fitted when the TNT arrives, yet the action completes four
// times: once for each holder, full or empty.
TEST(CogwhellPuzzle, TntCompletesItsActionOncePerHolder) {
    PartsRig r(Kind::Cogwheel, {.holders = 4, .decoys = 0, .spoil = {}});
    r.Start(3);
    int onTnt = 0;
    r.Live<ActionObject>("Puzzle/OnTnt")->OnComplete.AddListener([&onTnt] { ++onTnt; });
    r.DeliverDealtPart();
    r.DeliverSecond();
    EXPECT_EQ(onTnt, 4);
    EXPECT_EQ(r.Missing(), size_t(4)); // started over
    for (const auto& holder : *r.meches)
        EXPECT_TRUE(holder->forcedBlock);
}

// No part is ever delivered, so all three stay missing and the puzzle goes on dealing. Several
// seeds are played because the choice between TNT and decoy is random.
TEST(BridgePuzzle, NeverMoreThanTwoDecoysInARowAndADecoyFallsOut) {
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        PartsRig r(Kind::Bridge, {.holders = 3, .decoys = 3, .spoil = {}});
        r.Start(seed);
        int run = 0, longest = 0, decoys = 0;
        for (int deal = 0; deal < 12; ++deal) {
            Pickup* second = r.Second();
            ASSERT_NE(second, nullptr);
            const bool decoy = second != r.tnt;
            // Counts decoys in a row and falls back to 0 at each TNT. Decoy, decoy, TNT, decoy
            // gives 1, 2, 0, 1 and a longest run of 2.
            run = decoy ? run + 1 : 0;
            longest = std::max(longest, run);
            if (decoy) {
                ++decoys;
                // Held by a reference and tested again after the fall, so a destroyed decoy would
                // end the test before it is used.
                eng::Ref<Pickup> kept = second;
                r.DeliverSecond();
                r.Step(1.0f);
                // Rejected: it fell out of the holder, the holders are all still empty.
                ASSERT_TRUE(kept);
                // The holders are at height 1 + 0.2 = 1.2, so anything below 0.9 has left its
                // holder.
                EXPECT_LT(kept->GetTransform()->GetPosition().y, 0.9f);
                EXPECT_FALSE(kept->GetComponent<eng::Rigidbody>()->isKinematic);
            } else {
                r.DeliverSecond();
            }
            EXPECT_EQ(r.Missing(), size_t(3));
        }
        EXPECT_LE(longest, 2);
        // Without a single decoy the limit on runs would hold for no reason, so at least one must
        // have been dealt.
        EXPECT_GT(decoys, 0);
    }
}

TEST(BridgePuzzle, WithoutDecoysEveryDealBringsTheTnt) {
    PartsRig r(Kind::Bridge, {.holders = 2, .decoys = 0, .spoil = {}});
    r.Start(5);
    for (int deal = 0; deal < 4; ++deal) {
        ASSERT_EQ(r.Second(), r.tnt);
        // With nothing else to deal, the chance stays at 3 from one deal to the next.
        EXPECT_EQ(r.Live<game::BridgePuzzle>("Puzzle")->TntCurChance(), 3);
        r.DeliverSecond();
    }
}

// `raised` holds the expected events in order, and `emptied` the holders that need a part again
// after the blast.
struct DoorCase {
    const char* name;
    bool open;
    std::vector<int> firsts; // each holder's first listed state
    int state;               // the mechanism's state when the TNT arrives
    std::vector<std::string> raised;
    std::vector<std::string> emptied;
};

// Closed, the door limits the TNT to the first fitted holder whose first state equals the current
// one, with "clear one" as the event. If none matches, nothing is emptied and the puzzle completes
// again. Open, every holder is emptied: "tnt" once, then "clear" for each.
TEST(BridgePazzleMec, TheDoorDecidesWhatTheTntTakes) {
    // Both holders fitted (the puzzle is solved), then the lone TNT is delivered.
    const DoorCase cases[] = {
        {"door closed: the fitted holder at the current state", false, {0, 1}, 1, {"clear one"}, {"Holder1"}},
        {"door closed: the first of those at the state", false, {1, 1}, 1, {"clear one"}, {"Holder0"}},
        {"door closed: none at the state", false, {0, 0}, 1, {"complete"}, {}},
        {"door open: every holder", true, {0, 1}, 0, {"tnt", "clear", "clear"}, {"Holder0", "Holder1"}},
    };
    for (const DoorCase& c : cases) {
        SCOPED_TRACE(c.name);
        PartsRig r(Kind::Mechanism, {.holders = 2, .spoil = [&c](PartsRig& rig) {
                                         // Only the first entry differs, and every list contains
                                         // both 0 and 1. With firsts {0, 1} and state 1 the TNT
                                         // takes Holder1, although Holder0 lists state 1 as well.
                                         // The loop runs over the part holders, so the TNT
                                         // holder's entry stays as it was.
                                         for (size_t i = 0; i < rig.holders.size(); ++i)
                                             (*rig.mechStates)[i].States = {c.firsts[i], 0, 1};
                                     }});
        r.Start(11);
        auto* mec = r.Live<game::BridgePazzleMec>("Puzzle");
        std::vector<std::string> raised;
        mec->OnTntExp.AddListener([&raised] { raised.push_back("tnt"); });
        mec->OnClear.AddListener([&raised] { raised.push_back("clear"); });
        mec->OnClearOne.AddListener([&raised] { raised.push_back("clear one"); });
        if (c.open) mec->doorOpened();
        r.DeliverDealtPart();
        r.DeliverDealtPart();
        ASSERT_EQ(r.completions, 1);
        // Added after the first completion, so "complete" can only stand for the one that the TNT
        // causes.
        r.action->OnComplete.AddListener([&raised] { raised.push_back("complete"); });
        if (c.state == 1) {
            mec->StartAnim();
            mec->StartAnim(); // running already: nothing more
            // Takes the mechanism from state 0 to state 1. Cases that expect state 0 skip this
            // block.
            mec->ChangeState();
        }
        ASSERT_EQ(mec->State(), c.state);
        // Gives the TNT, now dealt alone, time to slide into reach.
        r.Step(1.0f);
        ASSERT_EQ(r.Second(), r.tnt);
        r.DeliverSecond();
        EXPECT_EQ(raised, c.raised);
        std::vector<std::string> emptied;
        // mechesCurr lists the holders that are empty at the moment. It was used up when both
        // parts were fitted, so what it contains now was emptied by the TNT.
        for (const auto& holder : *r.mechesCurr)
            emptied.push_back(holder->GetGameObject()->GetName());
        EXPECT_EQ(emptied, c.emptied);
    }
}

TEST(BridgePazzleMec, AfterCompletionADeliveredTntLiesOnTheTrayOnceItIsBack) {
    // The holder's first listed state is not the mechanism's: the TNT never empties it.
    PartsRig r(Kind::Mechanism, {.holders = 1, .spoil = [](PartsRig& rig) {
                                     (*rig.mechStates)[0].States = {1, 0};
                                 }});
    r.Start(2);
    r.DeliverDealtPart();
    ASSERT_EQ(r.completions, 1);
    r.Step(1.0f);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(r.Second(), r.tnt);
        // Taken and carried on at once: it blows up while the tray it left is still on its way out.
        Hand* hand = r.HandOf(r.tnt->triggerColor);
        hand->DownHand();
        // Waits for the pick-up frame by frame, at most 60 frames or about one second, so that the
        // hand can be sent on without delay.
        for (int f = 0; f < 60 && hand->CarriedItem() != r.tnt; ++f)
            r.Step(1.0f / 60);
        ASSERT_EQ(hand->CarriedItem(), r.tnt);
        hand->UpHand();
        // Only 0.05 s here, where Take allows 0.6 s. The short pause makes the TNT arrive while
        // the tray is still sliding out, which is the moment this test is about.
        r.Step(0.05f);
        hand->DownHand();
        r.Step(0.3f);
        // The fitted part gave completion 1, so round 0 ends at 2, round 1 at 3 and round 2 at 4.
        EXPECT_EQ(r.completions, 2 + round); // it emptied nothing: solved again, the TNT dealt again
        EXPECT_TRUE(r.Live<game::DetailsForPuzzle>("Puzzle/Tray")->move);
        // Time for the slide-out to end and the next slide-in to finish. The TNT must then be
        // visible and in play on a tray at midPos, or the next round could not take it.
        r.Step(1.2f);
        EXPECT_EQ(r.tray->GetLocalPosition(), r.Live<game::DetailsForPuzzle>("Puzzle/Tray")->midPos);
        EXPECT_TRUE(r.tnt->GetGameObject()->ActiveInHierarchy());
        EXPECT_TRUE(r.InPlay(r.tnt));
    }
}

struct BadDataCase {
    const char* name;
    std::vector<Kind> kinds;
    std::function<void(PartsRig&)> spoil;
    // The name the error must mention. Left empty where the name differs from kind to kind, as
    // with redBtn and btn; then only the number of errors and the puzzle's name are checked.
    std::string field;
};

TEST(PartsPuzzles, BadDesignerDataGivesOneErrorAndKeepsThePuzzleIdle) {
    // Calls `fn` for the one puzzle component the object has. `fn` must be generic, because the
    // four classes are different types that merely share field names such as details, tnt and
    // action.
    auto withPuzzle = [](PartsRig& r, auto fn) {
        if (auto* p = r.puzzleObj->GetComponent<game::ButtonPuzzle>()) fn(*p);
        if (auto* p = r.puzzleObj->GetComponent<game::BridgePuzzle>()) fn(*p);
        if (auto* p = r.puzzleObj->GetComponent<game::BridgePazzleMec>()) fn(*p);
        if (auto* p = r.puzzleObj->GetComponent<game::CogwhellPuzzle>()) fn(*p);
    };
    const std::vector<Kind> all = {Kind::Podium, Kind::Bridge, Kind::Mechanism, Kind::Cogwheel};
    // The kinds that have state entries and buttons. The bridge has neither, so those cases do not
    // apply to it.
    const std::vector<Kind> turning = {Kind::Podium, Kind::Mechanism, Kind::Cogwheel};
    const BadDataCase cases[] = {
        {"a holder without an entry", turning,
         [](PartsRig& r) { r.mechStates->erase(r.mechStates->begin()); }, "mechStates"},
        {"an entry without states", turning, [](PartsRig& r) { (*r.mechStates)[1].States.clear(); },
         "States"},
        {"the TNT holder without states",
         {Kind::Mechanism},
         [](PartsRig& r) { r.mechStates->back().States.clear(); },
         "States"},
        {"a part without a Pickup", all,
         [](PartsRig& r) { r.holders[0]->putedObject = r.Object("NotAPart", r.puzzleObj); }, ""},
        {"no tray", all, [&](PartsRig& r) { withPuzzle(r, [](auto& p) { p.details = nullptr; }); },
         "details"},
        {"no TNT", all, [&](PartsRig& r) { withPuzzle(r, [](auto& p) { p.tnt = nullptr; }); }, "tnt"},
        {"no action", all, [&](PartsRig& r) { withPuzzle(r, [](auto& p) { p.action = nullptr; }); },
         "action"},
        {"no button", turning,
         [&](PartsRig& r) {
             if (auto* p = r.puzzleObj->GetComponent<game::ButtonPuzzle>()) p->redBtn = nullptr;
             if (auto* p = r.puzzleObj->GetComponent<game::BridgePazzleMec>()) p->btn = nullptr;
             if (auto* p = r.puzzleObj->GetComponent<game::CogwhellPuzzle>()) p->btn = nullptr;
         },
         ""},
    };
    for (const BadDataCase& c : cases)
        for (Kind kind : c.kinds) {
            SCOPED_TRACE(std::string(c.name) + ", " + NameOf(kind));
            PartsRig r(kind, {.holders = 2, .spoil = c.spoil});
            eng::Random::InitState(1);
            // Starts the room without PartsRig::Start, whose Bind reads the very references that
            // some cases have set to null.
            r.rig.Start();
            r.Step(1.0f);
            std::vector<std::string> errors;
            for (const auto& e : r.rig.world.log.Entries())
                if (e.level == eng::LogLevel::Error && e.text.find("/Puzzle/") != std::string::npos)
                    errors.push_back(e.text);
            // One error per broken puzzle: the remaining fields are intact and must not be
            // reported. The filter on "/Puzzle/" leaves out messages that concern other objects.
            ASSERT_EQ(errors.size(), size_t(1)) << (errors.empty() ? "" : errors[0]);
            EXPECT_NE(errors[0].find("Puzzle"), std::string::npos) << errors[0];
            if (!c.field.empty()) {
                // The dot and the colon make the match exact, so ".tnt:" would not be satisfied by
                // a message about tntMesh.
                EXPECT_NE(errors[0].find("." + c.field + ":"), std::string::npos) << errors[0];
            }
            // Idle: nothing dealt, the tray at rest.
            EXPECT_EQ(r.LiveObject("Puzzle/Tray")->GetTransform()->GetLocalPosition(),
                      (Vector3{-3, 1.2f, 1.8f}));
            // A dealt part is visible and hangs on the tray instead of under "Parts"; both
            // together would mean that the puzzle has started. Part1 is used because one case
            // takes Part0 away from its holder.
            EXPECT_FALSE(
                r.LiveObject("Puzzle/Parts/Part1")->ActiveSelf() &&
                r.LiveObject("Puzzle/Parts/Part1")->GetTransform()->GetParent()->GetGameObject()->GetName() !=
                    "Parts");
        }
}

} // namespace
