/*
 * Plays one room with four hand targets and checks how a trigger is chosen for a hand, counts its
 * uses, passes completion on to related triggers and finishes the stage. A test may first change
 * the template; it then calls Start and reaches the targets of the built room by name through T.
 * Results are read from the trace filled by listeners, the room's trigger list, GetNextTrigger and
 * the captured log. Each test gets a fixture and rig of its own, so relations and counters set in
 * one do not carry over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/level/LevelTestRig.h"

using namespace leveltest;

namespace {

// One room whose targets each test arranges; the level is started before the test body runs.
class TriggerTest : public testing::Test {
protected:
    void SetUp() override {
        // The object names matter: T looks the targets up by them in the built room. B1 follows B0
        // among the blue ones, B0 and R0 tie at priority 0, and Blocker sorts behind them all with
        // 5.
        room = rig.Template("Room", StageType::Common, 10.0f);
        for (auto [name, color, priority] :
             std::vector<std::tuple<const char*, MechColor, int>>{{"B0", MechColor::blue, 0},
                                                                  {"B1", MechColor::blue, 1},
                                                                  {"R0", MechColor::red, 0},
                                                                  {"Blocker", MechColor::red, 5}})
            LevelRig::Trigger(room, name, color, priority);
        rig.container.StageConfig.CommonStageInfos.emplace_back(rig.Info("Room", room));
        // The preset names the room by the id given to Info, so the level is built from it and not
        // from a random draw.
        rig.Presets({{{"Room"}, ""}});
    }
    // Called from the test body, which leaves room to add or change targets on the template before
    // the level is built from it.
    void Start() { rig.Start(); }
    // Looks in the current room, so it needs Start first; the result is null when no child has
    // that name.
    MechTrigger* T(const char* name) { return rig.Target(name); }
    // Records each event list of a trigger as "<name>.<event>".
    void Trace(MechTrigger* t, const std::string& name) {
        // The listener outlives this call, so the label is built now and held by value, while the
        // fixture is reached through this.
        auto add = [&](eng::EventList<>& list, const char* event) {
            list.AddListener([this, label = name + "." + event] { trace.push_back(label); });
        };
        add(t->OnHandConnect, "connect");
        add(t->OnHandReturn, "return");
        add(t->OnTriggerComplete, "complete");
    }

    LevelRig rig;
    GameObject* room = nullptr;
    std::vector<std::string> trace;
};

// One arrangement of the blue triggers and the blocker, applied to the built room after Start,
// with the target then offered to a hand of the given colour.
struct NextTriggerCase {
    const char* name;
    std::function<void(MechTrigger* b0, MechTrigger* b1, MechTrigger* blocker)> arrange;
    MechColor color;
    const char* expected; // target name, or "" for none
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const NextTriggerCase& c, std::ostream* os) { *os << c.name; }

class NextTriggerRule : public TriggerTest, public testing::WithParamInterface<NextTriggerCase> {};

TEST_P(NextTriggerRule, FirstTriggerOfTheColourDecidesAlone) {
    Start();
    const NextTriggerCase& c = GetParam();
    c.arrange(T("B0"), T("B1"), T("Blocker"));
    MechTrigger* got = rig.gc->GetNextTrigger(c.color);
    // A null result is turned into an empty name, so one comparison covers both "this target" and
    // "no target".
    EXPECT_EQ(got ? got->GetGameObject()->GetName() : std::string(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NextTriggerRule,
    testing::Values(
        NextTriggerCase{"LowestPriorityOfTheColour", [](auto*, auto*, auto*) {}, MechColor::blue, "B0"},
        NextTriggerCase{"OtherColourIsIgnored", [](auto*, auto*, auto*) {}, MechColor::red, "R0"},
        NextTriggerCase{"ForceBlockedFirstHidesAFreeSecond", [](auto* b0, auto*, auto*) { b0->ForceBlock(); },
                        MechColor::blue, ""},
        NextTriggerCase{"ActiveBlockerHidesAFreeSecond",
                        [](auto* b0, auto*, auto* blocker) { b0->blockTriggers.emplace_back(blocker); },
                        MechColor::blue, ""},
        NextTriggerCase{"CompletedBlockerFrees",
                        [](auto* b0, auto*, auto* blocker) {
                            // The blocker is completed without events, which is enough to free B0:
                            // what counts is that it is out of play, not that its listeners ran.
                            b0->blockTriggers.emplace_back(blocker);
                            blocker->TriggerComplete(false);
                        },
                        MechColor::blue, "B0"},
        NextTriggerCase{"CompletedFirstHandsOverToTheNext",
                        [](auto* b0, auto*, auto*) { b0->TriggerComplete(true); }, MechColor::blue, "B1"},
        NextTriggerCase{"AColourChangeMovesATriggerOver",
                        [](auto* b0, auto* b1, auto*) {
                            // Both blue triggers turn red, so a blue hand finds nothing. Moving
                            // only B0 would leave B1 as the answer.
                            b0->ChangeTriggerColor(MechColor::red);
                            b1->ChangeTriggerColor(MechColor::red);
                        },
                        MechColor::blue, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, RoomListHoldsActiveStartingTriggersByPriority) {
    // Priorities -1 and -2 would put these two at the front if they were listed, so a wrongly
    // admitted trigger also shifts the order checked below.
    LevelRig::Trigger(room, "Later", MechColor::blue, -1)->initializeOnStart = false;
    LevelRig::Trigger(room, "Hidden", MechColor::blue, -2)->GetGameObject()->SetActive(false);
    Start();
    std::vector<std::string> names;
    for (const auto& t : rig.Room()->mechTriggers)
        names.push_back(t->GetGameObject()->GetName());
    // Priority order; equal priorities may come in any order.
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[3], "Blocker");
    EXPECT_EQ(names[2], "B1");

    // A trigger outside the list enters it in priority order through a refresh, and only once.
    MechTrigger* later = T("Later");
    later->TriggerRefresh();
    later->TriggerRefresh();
    ASSERT_EQ(rig.Room()->mechTriggers.size(), 5u);
    // Priority -1 sorts before the 0 of B0, so the refreshed trigger goes to the front and becomes
    // the next blue target.
    EXPECT_EQ(rig.Room()->mechTriggers.front().Get(), later);
    EXPECT_EQ(rig.gc->GetNextTrigger(MechColor::blue), later);
}

TEST_F(TriggerTest, CounterCompletesWhenTheUsesRunOut) {
    Start();
    struct Case {
        int counter;
        int uses;
        int completeAtUse; // 0: never
        int counterAfter;
    };
    // With 3 the uses count 2, 1, 0 and the third completes. With 0 the first use completes and
    // the counter stays 0. With -1 five uses change nothing. With -2 the first use completes and
    // the value is left as it is.
    for (Case c : {Case{3, 3, 3, 0}, Case{0, 1, 1, 0}, Case{-1, 5, 0, -1}, Case{-2, 1, 1, -2}}) {
        MechTrigger* t = T("B1");
        // The cases share B1, and a completed trigger stays deactivated until it is refreshed. The
        // counter is set after the refresh so that the uses start from the value of the case.
        t->TriggerRefresh();
        t->useCounter = c.counter;
        int completions = 0, completedAt = 0;
        int id = t->OnTriggerComplete.AddListener([&] { ++completions; });
        for (int use = 1; use <= c.uses; ++use) {
            t->CounterReducer();
            if (completions == 1 && completedAt == 0) completedAt = use;
        }
        // The listener refers to a counter local to this pass, so it must go before the pass ends;
        // otherwise the next completion would write to a dead variable.
        t->OnTriggerComplete.RemoveListener(id);
        EXPECT_EQ(completedAt, c.completeAtUse) << "counter " << c.counter;
        EXPECT_EQ(completions, c.completeAtUse ? 1 : 0) << "counter " << c.counter;
        EXPECT_EQ(t->useCounter, c.counterAfter) << "counter " << c.counter;
        EXPECT_EQ(t->IsDeactivated(), c.completeAtUse != 0) << "counter " << c.counter;
    }
}

TEST_F(TriggerTest, FinishTriggerCompletesTheStageBeforeItsEventsAndRelatedTriggers) {
    Start();
    MechTrigger* b0 = T("B0");
    MechTrigger* b1 = T("B1");
    MechTrigger* r0 = T("R0");
    b0->finishTrigger = true;
    b0->relatedTriggers = {b1, r0};
    r0->relatedTriggers = {b0}; // a cycle in designer data: it ends where it closes
    Trace(b0, "b0");
    Trace(b1, "b1");
    Trace(r0, "r0");
    // The panel opening is the first thing the stage completion does.
    bool popupOpenBeforeEvents = false;
    // Runs among b0's own completion events, so it sees whether the panel was already open by
    // then.
    b0->OnTriggerComplete.AddListener([&] { popupOpenBeforeEvents = rig.popup->mainObj->ActiveSelf(); });

    b0->TriggerComplete(true);

    EXPECT_TRUE(popupOpenBeforeEvents);
    // b0 completes b1 and then r0 in list order. r0 leads back to b0, which is still being
    // completed, so b0 is not entered again and appears once.
    EXPECT_EQ(trace, (std::vector<std::string>{"b0.complete", "b1.complete", "r0.complete"}));
    for (MechTrigger* t : {b0, b1, r0})
        EXPECT_TRUE(t->IsDeactivated());
    EXPECT_EQ(rig.Room()->mechTriggers.size(), 1u); // only the blocker is left
}

TEST_F(TriggerTest, RelatedTriggerReachedTwiceCompletesTwiceAndACycleEnds) {
    Start();
    rig.world.log.Clear(); // the one-room container's own complaints
    MechTrigger* a = T("B0");
    MechTrigger* b = T("B1");
    MechTrigger* c = T("R0");
    Trace(a, "a");
    Trace(b, "b");
    Trace(c, "c");
    // A diamond: A relates B and C, B relates C.
    a->relatedTriggers = {b, c};
    b->relatedTriggers = {c};
    a->TriggerComplete(true);
    // Relations are followed depth first: A completes B, B completes C, then A goes on to C
    // itself. C is reached by two paths but is not its own ancestor on either, so this is no cycle
    // and no error.
    EXPECT_EQ(trace, (std::vector<std::string>{"a.complete", "b.complete", "c.complete", "c.complete"}));
    EXPECT_EQ(rig.world.log.Count(eng::LogLevel::Error), 0);

    // A cycle: A relates B, B relates A. It ends, and is reported once however often it runs.
    trace.clear();
    // The three triggers are already completed here; completing them again still raises their
    // events, which is why the trace fills up a second time.
    a->relatedTriggers = {b};
    b->relatedTriggers = {a};
    a->TriggerComplete(true);
    a->TriggerComplete(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.complete", "b.complete", "a.complete", "b.complete"}));
    EXPECT_TRUE(rig.world.log.Has(
        eng::LogLevel::Error, "MechTrigger 'B0': related triggers form a cycle (B0 -> B1 -> B0); it is not "
                              "completed again; remove one of these relations"));
    EXPECT_EQ(rig.world.log.Count(eng::LogLevel::Error), 1);
}

TEST_F(TriggerTest, DataCheckFindsTheWayBackOfACycleAndOtherImpossibleData) {
    Start();
    MechTrigger* b0 = T("B0");
    MechTrigger* b1 = T("B1");
    MechTrigger* r0 = T("R0");
    MechTrigger* blocker = T("Blocker");
    // From B0 the first branch, through Blocker, only returns to B1. The search has to leave that
    // loop and go on to R0 to find the way back to B0.
    b0->relatedTriggers = {b1};
    b1->relatedTriggers = {blocker, r0};
    r0->relatedTriggers = {b0};
    blocker->relatedTriggers = {b1}; // leads into the cycle and back to itself through B1
    // The self entry and the empty entry are reported separately, the empty one with its index 1.
    r0->blockTriggers = {r0, nullptr};
    r0->useCounter = -2;
    auto issues = [](const MechTrigger* t) {
        std::vector<std::string> out;
        for (const eng::DataIssue& i : t->CheckData())
            out.push_back(i.field + ": " + i.message);
        return out;
    };
    EXPECT_EQ(issues(b0),
              (std::vector<std::string>{"relatedTriggers: completing it leads back to it (B0 -> B1 -> "
                                        "R0 -> B0); remove one of these relations"}));
    EXPECT_EQ(issues(blocker), (std::vector<std::string>{"relatedTriggers: completing it leads back to it "
                                                         "(Blocker -> B1 -> Blocker); remove one of these "
                                                         "relations"}));
    EXPECT_EQ(
        issues(r0),
        (std::vector<std::string>{
            "blockTriggers[1]: the entry is empty; set it to a trigger that must finish first or remove it",
            "blockTriggers: it lists the trigger itself, which then can never be used; remove it",
            "relatedTriggers: completing it leads back to it (R0 -> B0 -> B1 -> R0); remove one of these "
            "relations",
            "useCounter: -2 is no count of uses; set -1 for unlimited, or 0 or more"}));
    // What remains is B0 -> B1 -> Blocker -> B1, which does not return to B0.
    b1->relatedTriggers = {blocker};
    EXPECT_TRUE(issues(b0).empty()); // leads into a cycle it is not part of
}

TEST_F(TriggerTest, CompletingWithoutEventsTakesTheTriggerOutSilently) {
    Start();
    MechTrigger* b0 = T("B0");
    b0->finishTrigger = true;
    b0->relatedTriggers = {T("B1")};
    Trace(b0, "b0");
    Trace(T("B1"), "b1");

    // Passing false leaves out both the events and the related triggers, but still takes B0 out of
    // the list and still finishes the stage.
    b0->TriggerComplete(false);

    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(b0->IsDeactivated());
    EXPECT_FALSE(T("B1")->IsDeactivated());
    EXPECT_TRUE(rig.popup->mainObj->ActiveSelf()); // the stage still completed
    // B1 was related to B0 but not completed with it, so it is now the first blue trigger.
    EXPECT_EQ(rig.gc->GetNextTrigger(MechColor::blue), T("B1"));
}

} // namespace
