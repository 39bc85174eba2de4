// The rail-bridge rules stepped without the scene: a small driver plays
// every animation the rules ask for and ends it on time.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BridgeRulesDriver.h"

namespace {

using game::BridgeRules;
using mechtest::BridgeDriver;
using mechtest::Layout;
using State = BridgeRules::State;

// All mends but one (or none at all).
BridgeRules::Mends Without(bool BridgeRules::Mends::*mend) {
    // A default-constructed set has every mend on, the same value the fault table writes as {};
    // the member pointer picks the single flag to clear.
    BridgeRules::Mends m;
    m.*mend = false;
    return m;
}

// Three bridges raised over the drop slot 2 of four slots, homes 0, 1 and 3.
Layout OverTheDrop() {
    // Each bridge entry reads home slot, current slot, then optionally raised and selectable;
    // after the bridges come the number of slots and the list of drop slots.
    Layout l{{{0, 2}, {1, 2}, {3, 2}}, 4, {2}};
    return l;
}

// One row of the table: the presses are played out on a fresh driver first, and check then looks
// at the result, often going on with steps of its own.
struct EdgeCase {
    const char* name;
    Layout layout;
    const char* presses; // U: UseBridge, S: SelectNext, each after the animations end
    std::function<void(BridgeDriver&)> check;
};

TEST(BridgeRules, EdgeCases) {
    const EdgeCase cases[] = {
        {"a lowered bridge at the last slot, the previous one occupied, is raised",
         Layout{{{2, 2, false}, {1, 1, false}, {0, 0}}, 3, {}}, "U",
         [](BridgeDriver& d) {
             EXPECT_EQ(d.Bridge(0).state, State::Raised);
             EXPECT_EQ(d.Bridge(0).CurPos, 2);
             EXPECT_TRUE(d.Slot(2).IsEmpty);
             // The release must come before the raise: it is what empties slot 2 for the other
             // bridges.
             EXPECT_EQ(d.Events(), "release 0, raise 0");
         }},
        {"arriving home a second time since the reset raises instead of moving",
         Layout{{{1, 1, false}, {0, 0}, {2, 2}}, 3, {}}, "UUUU",
         [](BridgeDriver& d) {
             // Home is slot 1, and the starting position is not counted: the second and fourth
             // presses arrive there, giving 2. The other two bridges are raised, so slots 0 and 2
             // are free to move into.
             EXPECT_EQ(d.Bridge(0).CicleCount, 2); // 1 -> 2 -> 1 -> 0 -> 1
             d.Press('U');
             EXPECT_EQ(d.Bridge(0).state, State::Raised);
             EXPECT_EQ(d.Bridge(0).CurPos, 1);
         }},
        {"lowering on a drop slot drops a box and drives home; the choice moved on at once", OverTheDrop(),
         "",
         [](BridgeDriver& d) {
             // UseBridge is called directly because Press would also play the animations to their
             // end, and the checks below need the moment when the drive home has just begun.
             d.rules.UseBridge();
             d.Advance(BridgeRules::TurnSeconds);
             EXPECT_EQ(d.Events(), "lower 0, drop 0, home 0");
             EXPECT_EQ(d.rules.Chosen(), 1);
             EXPECT_TRUE(d.lit[1]);
             EXPECT_FALSE(d.lit[0]);
             EXPECT_TRUE(d.Bridge(0).HasBox);
             EXPECT_FALSE(d.Bridge(0).CanSelect);
             EXPECT_EQ(d.Bridge(0).state, State::DrivingHome);
             // Position and slots are read once the drive is over: bridge 0 then fills its home
             // slot 0, and slot 2 is free for the next bridge.
             d.Settle();
             EXPECT_EQ(d.Bridge(0).CurPos, 0);
             EXPECT_FALSE(d.Slot(0).IsEmpty);
             EXPECT_TRUE(d.Slot(2).IsEmpty);
             EXPECT_EQ(d.rules.BoxCount(), 1);
         }},
        {"a move that leaves every bridge lowered without a drop raises all; locked until they are up",
         Layout{{{0, 0, false}, {3, 3, false}, {4, 4, false}}, 5, {2}}, "",
         [](BridgeDriver& d) {
             d.rules.UseBridge();
             // Half a second past the slide, the raises have begun but not ended, so the lock can
             // still be seen at work.
             d.Advance(BridgeRules::SlideSeconds + 0.5f);
             EXPECT_EQ(d.Events(),
                       "slide 0 to 1, release 0, raise 0, release 1, raise 1, release 2, raise 2");
             EXPECT_TRUE(d.rules.LockUse());
             d.rules.UseBridge();
             d.rules.SelectNext();
             d.rules.UseBridge(); // on bridge 1 now: still locked
             d.Settle();
             EXPECT_FALSE(d.rules.LockUse());
             for (int b = 0; b < 3; ++b)
                 EXPECT_EQ(d.Bridge(b).state, State::Raised) << b;
             // A UseBridge that got past the lock would act on a bridge that is up or on its way
             // up, so the absence of a lower event shows that both calls were refused.
             EXPECT_EQ(d.Events().find("lower"), std::string::npos);
         }},
        {"after two boxes bridge 1 is chosen again; raised, its box falls and the count stays 2",
         // Bridge 1 comes home to the rail's end beside bridge 0: nowhere to move, so it is raised.
         Layout{{{1, 2}, {0, 2}, {2, 2}}, 3, {2}}, "UUS",
         [](BridgeDriver& d) {
             ASSERT_EQ(d.rules.Chosen(), 1);
             EXPECT_TRUE(d.Bridge(1).HasBox);
             EXPECT_EQ(d.rules.BoxCount(), 2);
             // Events() returns everything since the last clear, so the history of the two drops
             // has to go before one press can be compared as a whole string.
             d.ClearEvents();
             d.Press('U');
             EXPECT_EQ(d.Events(), "release 1, raise 1");
             EXPECT_FALSE(d.Bridge(1).HasBox);
             EXPECT_EQ(d.rules.BoxCount(), 2);
             // The fallen box still counts: the last bridge completes the room.
             d.Press('S');
             d.Press('U');
             EXPECT_TRUE(d.rules.Solved());
         }},
        {"after the third box the controls stop; SelectNext only takes the highlight away", OverTheDrop(),
         "UUU",
         [](BridgeDriver& d) {
             ASSERT_TRUE(d.rules.Solved());
             const int chosen = d.rules.Chosen();
             d.ClearEvents();
             // The highlight is switched on by hand, so that finding it off afterwards proves
             // SelectNext cleared it and not that it was dark already.
             d.lit[chosen] = true;
             d.Press('U');
             d.Press('S');
             EXPECT_EQ(d.Events(), "");
             EXPECT_EQ(d.rules.Chosen(), chosen);
             EXPECT_FALSE(d.lit[chosen]);
             EXPECT_EQ(d.allDropped, 1);
         }},
        {"a raised bridge over an occupied slot cannot be lowered",
         Layout{{{1, 1}, {1, 1, false}, {0, 0}}, 3, {2}}, "U",
         [](BridgeDriver& d) {
             // Bridge 1 lies lowered in slot 1, just where bridge 0 hangs, so the press starts no
             // animation and records nothing.
             EXPECT_EQ(d.Events(), "");
             EXPECT_EQ(d.Bridge(0).state, State::Raised);
         }},
        {"with no selectable bridge SelectNext stops after one pass",
         Layout{{{0, 0, true, false}, {1, 1, true, false}, {2, 2, true, false}}, 3, {}}, "S",
         [](BridgeDriver& d) {
             // No bridge can satisfy the search, so only the limit of one pass ends it; the choice
             // stays at 0, unlit.
             EXPECT_EQ(d.rules.Chosen(), 0);
             EXPECT_FALSE(d.lit[0]);
         }},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        BridgeDriver d(c.layout);
        // Clearing here keeps anything recorded during construction out of the expected strings.
        d.ClearEvents();
        for (const char* p = c.presses; *p; ++p)
            d.Press(*p);
        c.check(d);
    }
}

// Each fault of the first design in its smallest sequence: with the mend left out it shows, with every
// mend it does not.
struct FaultCase {
    const char* name;
    BridgeRules::Mends faulty;
    BridgeRules::Mends mended;
    Layout layout;
    const char* presses;
    std::function<bool(BridgeDriver&)> shows; // the fault is there
};

TEST(BridgeRules, EachFaultInItsSmallestSequence) {
    BridgeRules::Mends noReset = Without(&BridgeRules::Mends::resetOnlyWithoutDrop);
    // A bridge is raised on its way home only through the reset, so the occupied-slot fault needs
    // both mends left out. Its mended run is therefore noReset, which differs from the faulty one
    // in onlyLoweredOccupies alone.
    BridgeRules::Mends noResetNoOccupy = noReset;
    noResetNoOccupy.onlyLoweredOccupies = false;
    // The completion case starts from no mends at all and adds completeOnce, which shows that this
    // one flag is enough to stop the second event.
    BridgeRules::Mends firstDesign = BridgeRules::Mends::None();
    BridgeRules::Mends onlyOnce = firstDesign;
    onlyOnce.completeOnce = true;
    // Bridge 0 raised over the drop slot, the other two lowered: its drop leaves every bridge lowered.
    const Layout lastOneDown{{{1, 2}, {0, 0, false}, {4, 4, false}}, 5, {2}};

    const FaultCase cases[] = {
        // Faulty, the controls stop at three without a solved room; mended, the same presses solve it.
        {"bridge 1, chosen again after two boxes, is counted twice",
         Without(&BridgeRules::Mends::countEachBridgeOnce),
         {},
         OverTheDrop(),
         "UUSUU",
         [](BridgeDriver& d) {
             EXPECT_TRUE(d.rules.Finished());
             return !d.rules.Solved();
         }},
        {"the reset after two boxes drops them and they stay counted",
         Without(&BridgeRules::Mends::countEachBridgeOnce),
         {},
         Layout{{{0, 2}, {1, 2}, {3, 4}}, 5, {2}},
         "UUUUUU",
         [](BridgeDriver& d) {
             // Bridge 2 hangs over slot 4, not over the drop slot 2. Lowering it after the other
             // two have delivered leaves every bridge lowered without a drop, which sets off the
             // reset.
             EXPECT_TRUE(d.rules.Finished());
             return !d.rules.Solved();
         }},
        {"the reset raises the bridge that has just taken its box",
         noReset,
         {},
         lastOneDown,
         "U",
         [](BridgeDriver& d) {
             return !d.Bridge(0).HasBox && d.Events().find("raise 0") != std::string::npos;
         }},
        {"a bridge raised on its way home occupies its home slot", noResetNoOccupy, noReset, lastOneDown, "U",
         [](BridgeDriver& d) { return d.Bridge(0).state == State::Raised && !d.Slot(1).IsEmpty; }},
        {"UseBridge works during the drive home",
         Without(&BridgeRules::Mends::lockDriveHome),
         {},
         Layout{{{0, 2}, {1, 1}, {3, 3}}, 4, {2}},
         "",
         [](BridgeDriver& d) {
             // The clock is stopped after the turn and the home delay, with bridge 0 on its drive.
             // Bridge 1 hangs over its own free slot 1, so an accepted press must show as "lower
             // 1" and a refused one as no event.
             d.rules.UseBridge();
             d.Advance(BridgeRules::TurnSeconds + BridgeRules::HomeDelay);
             d.ClearEvents();
             d.rules.UseBridge(); // bridge 1 is chosen by now
             return d.Events() == "lower 1";
         }},
        {"OnAllBoxDroped raised twice", firstDesign, onlyOnce, OverTheDrop(), "UUU",
         [](BridgeDriver& d) { return d.allDropped == 2; }},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both runs use the same layout and presses on a new driver, so the set of mends is the
        // only difference between them.
        for (bool mended : {false, true}) {
            SCOPED_TRACE(mended ? "mended" : "faulty");
            BridgeDriver d(c.layout, mended ? c.mended : c.faulty);
            for (const char* p = c.presses; *p; ++p)
                d.Press(*p);
            // The row fails in two ways: when a mend no longer removes its fault, and when the
            // sequence no longer provokes the fault with the mend left out.
            EXPECT_EQ(c.shows(d), !mended);
        }
    }
}

} // namespace
