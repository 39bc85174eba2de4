/*
 * Checks two ways of calling back: a list that keeps persistent and runtime listeners apart, and a
 * plain event with subscription tokens. The callbacks write to local counters and vectors, which
 * show who was called, in what order and with which arguments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event/Event.h"
#include "engine/event/EventList.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {
class Target : public Component {};
} // namespace

TEST(EventList, PersistentFirstThenRuntimeInOrderAdded) {
    test::TestWorld world;
    Target* target = GameObject::Create("t")->AddComponent<Target>();
    std::vector<std::string> calls;
    EventList<int> list;
    list.AddListener([&](int v) { calls.push_back("run1:" + std::to_string(v)); });
    // Added second yet called first: persistent listeners run ahead of runtime ones whenever they
    // were added.
    list.AddPersistentListener(target, "A",
                               [&](int v) { calls.push_back("persistent:" + std::to_string(v)); });
    list.AddListener([&](int v) { calls.push_back("run2:" + std::to_string(v)); });
    list.Invoke(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"persistent:7", "run1:7", "run2:7"}));
}

TEST(EventList, ChangesDuringInvokeTakeEffectNextTime) {
    EventList<> list;
    std::vector<std::string> calls;
    // Declared ahead of the first listener, which captures it by reference and reads the id
    // assigned further down.
    EventList<>::ListenerId second = 0;
    list.AddListener([&] {
        calls.push_back("first");
        list.RemoveListener(second);
        list.AddListener([&] { calls.push_back("added"); });
    });
    second = list.AddListener([&] { calls.push_back("second"); });
    list.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    // The first listener runs again, removing an id already gone and adding one more listener;
    // that one has to wait too, so "added" appears once.
    list.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(EventList, RemoveAllKeepsPersistentAndDestroyedTargetsAreSkipped) {
    test::TestWorld world;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    int persistentA = 0, persistentB = 0, runtime = 0;
    EventList<> list;
    list.AddPersistentCall(a->AddComponent<Target>(), "A", [&] { ++persistentA; });
    list.AddPersistentCall(b->AddComponent<Target>(), "B", [&] { ++persistentB; });
    list.AddListener([&] { ++runtime; });
    list.RemoveAllListeners();
    list.Invoke();
    EXPECT_EQ(runtime, 0);
    EXPECT_EQ(list.GetPersistentEventCount(), 2);
    Destroy(b);
    // The step completes the destruction, after which B's call is skipped: A ends at 2 and B at 1.
    world.StepFrames(1);
    list.Invoke();
    EXPECT_EQ(persistentA, 2);
    EXPECT_EQ(persistentB, 1);
}

TEST(EventList, AThrowingListenerDoesNotStopTheOthers) {
    test::TestWorld world;
    EventList<> list;
    int after = 0;
    list.AddListener([] { throw std::runtime_error("listener failed"); });
    list.AddListener([&] { ++after; });
    list.Invoke();
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(world.log.Has(LogLevel::Exception, "listener failed"));
}

TEST(Event, SubscribeUnsubscribeAndEmptyRaise) {
    Event<int, int> e;
    e.Raise(1, 2); // nothing listens: nothing happens
    std::vector<int> seen;
    auto t1 = e.Subscribe([&](int a, int b) { seen.push_back(a * 10 + b); });
    auto t2 = e.Subscribe([&](int a, int) { seen.push_back(a); });
    e.Raise(1, 2);
    e.Unsubscribe(t1);
    // With t1 gone, the second handler alone records 3. The first raise gave 1 * 10 + 2 = 12, then
    // 1.
    e.Raise(3, 4);
    e.Unsubscribe(t2);
    // Giving back a token twice must do no harm.
    e.Unsubscribe(t2);
    e.Raise(5, 6);
    EXPECT_EQ(seen, (std::vector<int>{12, 1, 3}));
}
