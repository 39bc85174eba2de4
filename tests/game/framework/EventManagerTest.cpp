/*
 * Checks an event bus by letting callbacks write words into a string and comparing the result with
 * the expected order. A table case receives a bus and an empty trace, subscribes, sends, and
 * leaves the checking to the one parameterised test, which also counts the exceptions that were
 * logged. The separate tests that follow cover what a trace can't show: return values of
 * subscribing and removing, callback identity, and sending by class or by alias.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "game/framework/EventManager.h"
#include "game/framework/GameSignals.h"

using namespace game;
using eng::LogCapture;
using eng::LogLevel;
using P = SubscribeTypeEnum;

namespace {

// The default 0 is visible in expected texts such as "a0 " and "ping0 ", and one Pre predicate
// compares with it.
struct Ping : Signal {
    int value = 0;
};
// Adds no members, since it only has to differ in class: a typed send must not reach Ping's
// subscribers, while an untyped send under Ping must accept it.
struct DerivedPing : Ping {};
struct Other : Signal {};

// A subscriber whose member functions record their calls.
struct Listener {
    std::string name;
    // Not owned: the string must outlive the sends that reach this listener.
    std::string* trace;
    void OnPing() { *trace += name + " "; }
    void OnPingArg(const Ping& p) { *trace += name + std::to_string(p.value) + " "; }
    bool Refuse() {
        *trace += name + "! ";
        return false;
    }
};

// A case passes when run leaves exactly expectedTrace, trailing blank included, and the log holds
// expectedExceptions entries of level Exception.
struct Case {
    const char* name;
    std::function<void(EventManager&, std::string&)> run;
    const char* expectedTrace;
    int expectedExceptions;
};

// GoogleTest finds this by argument lookup and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class EventBusCases : public testing::TestWithParam<Case> {};

const Case kCases[] = {
    {"SendWithoutSubscribersDoesNothing", [](EventManager& bus, std::string&) { bus.Send(Ping{}); }, "", 0},
    {"BaseSubscribersAreNotCalledForDerived",
     [](EventManager& bus, std::string& t) {
         // This callback must stay silent: a typed send picks the list of the signal's exact class
         // and doesn't walk up to its bases.
         bus.Subscribe<Ping>([&t] { t += "base "; });
         bus.Subscribe<DerivedPing>([&t] { t += "derived "; });
         bus.Send(DerivedPing{});
     },
     "derived ", 0},
    {"PhasesRunPreNormalPostWhateverTheSubscriptionOrder",
     [](EventManager& bus, std::string& t) {
         // Added as post, n1, pre, n2 but run as pre, n1, n2, post: the phase decides first, then
         // the order of subscription inside a phase.
         bus.Subscribe<Ping>([&t] { t += "post "; }, P::Post);
         bus.Subscribe<Ping>([&t] { t += "n1 "; });
         bus.Subscribe<Ping>([&t] { t += "pre "; }, P::Pre);
         bus.Subscribe<Ping>([&t] { t += "n2 "; });
         bus.Send(Ping{});
     },
     "pre n1 n2 post ", 0},
    {"FalsePreStopsLaterPhasesButNotItsOwn",
     [](EventManager& bus, std::string& t) {
         bus.Subscribe<Ping>([&t] { t += "normal "; });
         bus.Subscribe<Ping>([&t] { t += "post "; }, P::Post);
         // The false result takes effect only once the Pre phase is over, so pre2 still runs
         // although it was added later, and normal and post are skipped.
         bus.Subscribe<Ping>(
             [&t] {
                 t += "refuse ";
                 return false;
             },
             P::Pre);
         bus.Subscribe<Ping>([&t](const Ping&) { t += "pre2 "; }, P::Pre);
         bus.Send(Ping{});
     },
     "refuse pre2 ", 0},
    {"TruePredicatesLetLaterPhasesRun",
     [](EventManager& bus, std::string& t) {
         // The comma operator appends first and then returns the comparison, so this is a
         // predicate that gives true for Ping{}.
         bus.Subscribe<Ping>([&t](const Ping& p) { return t += "ok ", p.value == 0; }, P::Pre);
         bus.Subscribe<Ping>([&t] { t += "normal "; });
         bus.Send(Ping{});
     },
     "ok normal ", 0},
    {"ThrowingNormalIsLoggedAndTheRestRuns",
     [](EventManager& bus, std::string& t) {
         // The exception is caught around the single callback: it gives one log entry, and neither
         // the rest of Normal nor Post is lost.
         bus.Subscribe<Ping>([&t] {
             t += "throw ";
             throw std::runtime_error("boom");
         });
         bus.Subscribe<Ping>([&t] { t += "next "; });
         bus.Subscribe<Ping>([&t] { t += "post "; }, P::Post);
         bus.Send(Ping{});
     },
     "throw next post ", 1},
    {"ThrowingPredicateDoesNotCountAsFalse",
     [](EventManager& bus, std::string& t) {
         // The explicit bool is needed, because a body that only throws would be deduced as void
         // and the callback would be no predicate.
         bus.Subscribe<Ping>([]() -> bool { throw std::runtime_error("boom"); }, P::Pre);
         bus.Subscribe<Ping>([&t] { t += "normal "; });
         bus.Send(Ping{});
     },
     "normal ", 1},
    {"UnsubscribedDuringDispatchStillRunsThisTimeOnly",
     [](EventManager& bus, std::string& t) {
         // Kept in a variable because removal needs this same Action; wrapping the lambda again
         // would give a different callback.
         EventManager::Action second([&t] { t += "second "; });
         bus.Subscribe<Ping>([&] {
             t += "first ";
             // Runs in both sends. In the first it removes second, which is still called from that
             // dispatch; in the second there is nothing left to remove.
             bus.Unsubscribe<Ping>(second);
         });
         bus.Subscribe<Ping>(second);
         bus.Send(Ping{});
         t += "| ";
         bus.Send(Ping{});
     },
     "first second | first ", 0},
    {"SubscribedDuringDispatchRunsFromTheNextSend",
     [](EventManager& bus, std::string& t) {
         bool added = false;
         bus.Subscribe<Ping>([&] {
             t += "a ";
             // Without the flag the second send would add another late callback.
             if (!added) bus.Subscribe<Ping>([&t] { t += "late "; });
             added = true;
         });
         bus.Send(Ping{});
         t += "| ";
         bus.Send(Ping{});
     },
     "a | a late ", 0},
    {"NestedSendRunsToItsEndFirst",
     [](EventManager& bus, std::string& t) {
         bus.Subscribe<Ping>([&] {
             t += "ping ";
             // Dispatch is synchronous, so "other " lands between "ping " and "ping-end ".
             bus.Send<Other>();
             t += "ping-end ";
         });
         bus.Subscribe<Other>([&t] { t += "other "; });
         bus.Send(Ping{});
     },
     "ping other ping-end ", 0},
    {"PayloadReachesTypedCallbacks",
     [](EventManager& bus, std::string& t) {
         Listener l{"L", &t};
         bus.Subscribe<Ping>(&l, &Listener::OnPingArg);
         Ping p;
         p.value = 7;
         bus.Send(p);
     },
     "L7 ", 0},
    {"WrongClassThroughUntypedSendIsAnInvalidCastPerTypedCallback",
     [](EventManager& bus, std::string& t) {
         bus.Subscribe<Ping>([&t](const Ping&) { t += "typed "; });
         bus.Subscribe<Ping>([&t] { t += "untyped "; });
         Other o;
         // The class argument picks the Ping list while the object is an Other. The typed callback
         // can't take it and logs one exception; the callback without an argument is still called.
         bus.Send(SignalClass::Of<Ping>(), &o);
     },
     "untyped ", 1},
    {"NullThroughUntypedSendReachesOnlyCallbacksWithoutArgument",
     [](EventManager& bus, std::string& t) {
         bus.Subscribe<Ping>([&t](const Ping&) { t += "typed "; });
         bus.Subscribe<Ping>([&t] { t += "untyped "; });
         // A null object is accepted by the send itself; the exception is logged for the typed
         // callback only.
         bus.Send(SignalClass::Of<Ping>(), nullptr);
     },
     "untyped ", 1},
    {"DerivedObjectThroughUntypedSendReachesBaseCallbacks",
     [](EventManager& bus, std::string& t) {
         Listener l{"L", &t};
         bus.Subscribe<Ping>(&l, &Listener::OnPingArg);
         DerivedPing d;
         d.value = 3;
         // The list comes from the class passed in, not from the object's own class, so Ping's
         // subscribers receive d with its value 3.
         bus.Send(SignalClass::Of<Ping>(), &d);
     },
     "L3 ", 0},
};

TEST_P(EventBusCases, Trace) {
    const Case& c = GetParam();
    LogCapture log;
    // Some cases throw on purpose, so stderr is kept quiet during the run; the capture still
    // counts the entries.
    eng::Log::SetStderrEnabled(false);
    EventManager bus;
    std::string trace;
    c.run(bus, trace);
    eng::Log::SetStderrEnabled(true);
    EXPECT_EQ(trace, c.expectedTrace);
    EXPECT_EQ(log.Count(LogLevel::Exception), c.expectedExceptions);
}

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(EventManager, EventBusCases, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EventManager, MemberCallbackRebuiltFromTheSameMethodIsTheSameSubscription) {
    EventManager bus;
    std::string t;
    Listener a{"a", &t}, b{"b", &t};
    bus.Subscribe<Ping>(&a, &Listener::OnPing, P::Pre);
    // Same method and object, any phase: refused, list unchanged.
    try {
        bus.Subscribe<Ping>(EventManager::Action(&a, &Listener::OnPing), P::Post);
        FAIL() << "duplicate accepted";
    } catch (const std::invalid_argument& e) {
        // rfind with position 0 can match only at the start, so this is a prefix check.
        EXPECT_EQ(std::string(e.what()).rfind("Already subscription ", 0), 0u) << e.what();
    }
    EXPECT_EQ(bus.SubscriptionCount(SignalClass::Of<Ping>()), 1);
    // Another object or another method is another callback.
    bus.Subscribe<Ping>(&b, &Listener::OnPing);
    bus.Subscribe<Ping>(&a, &Listener::OnPingArg);
    bus.Send(Ping{});
    // The Pre callback of a comes first, then b and a's OnPingArg in order of subscription, the
    // latter printing the default value 0.
    EXPECT_EQ(t, "a b a0 ");
    // A rebuilt callback removes the first; removing again finds nothing.
    EXPECT_TRUE(bus.Unsubscribe<Ping>(&a, &Listener::OnPing));
    EXPECT_FALSE(bus.Unsubscribe<Ping>(&a, &Listener::OnPing));
    // A class that has no subscriptions gives false, not an exception.
    EXPECT_FALSE(bus.Unsubscribe<Other>(&b, &Listener::OnPing));
    EXPECT_EQ(bus.SubscriptionCount(SignalClass::Of<Ping>()), 2);
}

// Two wraps of one lambda count as two callbacks, so a caller who wants to remove a lambda later
// has to keep the Action it subscribed.
TEST(EventManager, LambdaIdentityIsTheWrappedObjectNotItsCode) {
    EventManager bus;
    int calls = 0;
    auto fn = [&calls] { ++calls; };
    EventManager::Action first(fn);
    bus.Subscribe<Ping>(first);
    EXPECT_THROW(bus.Subscribe<Ping>(first), std::invalid_argument);
    bus.Subscribe<Ping>(EventManager::Action(fn)); // a new wrap is a new callback
    bus.Send(Ping{});
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(bus.Unsubscribe<Ping>(first));
    EXPECT_FALSE(bus.Unsubscribe<Ping>(first));
}

TEST(EventManager, LastUnsubscribeRemovesTheClassListAndANewSubscriptionStartsAfresh) {
    EventManager bus;
    std::string t;
    Listener a{"a", &t};
    bus.Subscribe<Ping>(&a, &Listener::OnPing);
    ASSERT_TRUE(bus.HasSubscriptions(SignalClass::Of<Ping>()));
    EXPECT_TRUE(bus.Unsubscribe<Ping>(&a, &Listener::OnPing));
    EXPECT_FALSE(bus.HasSubscriptions(SignalClass::Of<Ping>()));
    // Sending with the list gone must do nothing; the final trace holds a single "a ", from the
    // send after the new subscription.
    bus.Send(Ping{});
    bus.Subscribe<Ping>(&a, &Listener::OnPing);
    bus.Send(Ping{});
    EXPECT_EQ(t, "a ");
}

TEST(EventManager, SendByClassCreatesTheSignalOrRefusesWithoutParameterlessConstructor) {
    EventManager bus;
    int calls = 0;
    bus.Subscribe<OnFloorBtnClick>([&calls] { ++calls; });
    bus.Send<OnFloorBtnClick>();
    bus.Send(SignalClass::Of<OnFloorBtnClick>());
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(SignalClass::Of<PopupInitialize>().CanCreate());
    // Refused although nobody on this bus listens to the class: the signal can't be made, whatever
    // the subscriptions are.
    EXPECT_THROW(bus.Send(SignalClass::Of<PopupInitialize>()), std::invalid_argument);
}

TEST(EventManager, Aliases) {
    LogCapture log;
    eng::Log::SetStderrEnabled(false);
    EventManager bus;
    std::string t;
    bus.Subscribe<Ping>([&t](const Ping& p) { t += "ping" + std::to_string(p.value) + " "; });
    bus.RegisterAlias(SignalClass::Of<Ping>(), {"ping", "p"});
    // "p" already belongs to Ping, so the clash is logged and skipped, while "other" from the same
    // call is still registered.
    bus.RegisterAlias(SignalClass::Of<Other>(), {"p", "other"});
    EXPECT_TRUE(log.Has(LogLevel::Error, "Already alias 'p' registered"));

    EXPECT_TRUE(bus.Send("p")); // the earlier registration stayed
    DerivedPing d;
    d.value = 4;
    // An argument of a derived class is accepted and goes to the subscribers of the alias's class,
    // giving "ping4 ".
    EXPECT_TRUE(bus.Send("ping", d));
    EXPECT_FALSE(bus.Send("nothing"));
    EXPECT_FALSE(bus.Send("nothing", Ping{}));
    try {
        // Unlike an unknown alias, which returns false, a known alias with an unrelated signal
        // throws.
        bus.Send("ping", Other{});
        FAIL() << "unrelated argument accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Bad argument type");
    }
    EXPECT_EQ(t, "ping0 ping4 ");
    // The class argument plays no part in removal.
    EXPECT_EQ(bus.UnregisterAlias(SignalClass::Of<Other>(), {"ping", "p", "missing"}), 2);
    EXPECT_FALSE(bus.Send("ping"));
    // Nobody subscribes to Other here, so true means that the alias is known, not that a callback
    // ran.
    EXPECT_TRUE(bus.Send("other"));
    eng::Log::SetStderrEnabled(true);
}

TEST(EventManager, InitializeLogs) {
    LogCapture log;
    EventManager bus;
    bus.Initialize();
    EXPECT_TRUE(log.Has(LogLevel::Info, "Event manager initialized"));
}

} // namespace
