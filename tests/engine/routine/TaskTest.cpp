/*
 * Checks tasks, completion sources and cancellation against a stepped world. A task starts on the
 * call and runs to its first wait; completing what it waits on only queues the rest, so a test has
 * to step the world before it sees the outcome. The same queue brings a result set on another
 * thread back to the main one.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/routine/Cancellation.h"
#include "engine/routine/Task.h"
#include "engine/routine/Waits.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {

// Stage 1 means waiting and 2 means resumed, so a test can tell whether the rest ran inside
// TrySetResult.
Task<int> AddLater(TaskCompletionSource<int>* source, int add, int* stage) {
    *stage = 1;
    int v = co_await source->GetTask();
    *stage = 2;
    co_return v + add;
}

Task<int> Frames(int n) {
    for (int i = 0; i < n; ++i)
        co_await NextFrame();
    co_return Time::frameCount();
}

Task<> Fails() {
    co_await NextFrame();
    throw std::runtime_error("task failed");
}

// Awaits the same task twice to show that reading a result does not use it up.
Task<int> AwaitTwice(Task<int> t) {
    int a = co_await t;
    int b = co_await t;
    co_return a + b;
}

// The token is polled once per frame, so a cancel during a wait is noticed when that wait ends.
// The exception is turned into the result true.
Task<bool> CatchesCancel(CancellationToken token) {
    try {
        while (true) {
            token.ThrowIfCancellationRequested();
            co_await NextFrame();
        }
    } catch (const OperationCanceledException&) {
        co_return true;
    }
}

} // namespace

TEST(Task, HotResultAndContinuationOnTheMainThread) {
    test::TestWorld world;
    TaskCompletionSource<int> source;
    int stage = 0;
    Task<int> t = AddLater(&source, 5, &stage);
    EXPECT_EQ(stage, 1) << "runs at once to its first wait";
    EXPECT_TRUE(source.TrySetResult(10));
    EXPECT_FALSE(source.TrySetResult(11)) << "completes once";
    EXPECT_EQ(stage, 1) << "continuations go through Post";
    world.StepFrames(1);
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.Result(), 15);
    // Both waits meet a finished task and do not suspend, so the result is ready without a step:
    // 15 + 15.
    EXPECT_EQ(AwaitTwice(t).Result(), 30);
}

TEST(Task, FrameWaitsAndErrors) {
    test::TestWorld world;
    Task<int> t = Frames(3);
    world.StepFrames(2);
    EXPECT_FALSE(t.IsCompleted());
    world.StepFrames(1);
    EXPECT_EQ(t.Result(), 3);

    Task<> failing = Fails();
    world.StepFrames(1);
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_THROW(failing.Result(), std::runtime_error);
}

TEST(Task, UnobservedErrorIsLoggedOnce) {
    test::TestWorld world;
    {
        // The task goes out of scope with its error unread, and the error has to end up in the log
        // instead of being lost.
        Task<> failing = Fails();
        world.StepFrames(1);
    }
    EXPECT_EQ(world.log.Count(LogLevel::Exception), 1);
    EXPECT_TRUE(world.log.Has(LogLevel::Exception, "task failed"));
}

TEST(Cancellation, LinkedSourcesAndCancelAfter) {
    test::TestWorld world;
    CancellationTokenSource parent;
    CancellationTokenSource linked = CancellationTokenSource::CreateLinkedTokenSource({parent.Token()});
    int called = 0;
    linked.Token().Register([&] { ++called; });
    parent.Cancel();
    EXPECT_TRUE(linked.IsCancellationRequested());
    EXPECT_EQ(called, 1);
    linked.Cancel();
    EXPECT_EQ(called, 1) << "callbacks run once";

    CancellationTokenSource timed;
    timed.CancelAfter(0.5f);
    Task<bool> t = CatchesCancel(timed.Token());
    world.StepSeconds(0.45f);
    EXPECT_FALSE(timed.IsCancellationRequested());
    // 0.45 + 0.1 = 0.55 s, past the limit of 0.5 s. The extra frame below lets the waiting task
    // meet the cancelled token.
    world.StepSeconds(0.1f);
    EXPECT_TRUE(timed.IsCancellationRequested());
    world.StepFrames(1);
    EXPECT_TRUE(t.Result());

    EXPECT_FALSE(CancellationToken::None().CanBeCanceled());
    bool late = false;
    parent.Token().Register([&] { late = true; });
    EXPECT_TRUE(late) << "registering on a cancelled token runs at once";
}

TEST(TaskThreaded, CompletionFromAnotherThreadResumesOnTheMainThread) {
    test::TestWorld world;
    TaskCompletionSource<int> source;
    int stage = 0;
    Task<int> t = AddLater(&source, 1, &stage);
    std::thread::id resumedOn;
    t.ContinueWith([&](const Task<int>&) { resumedOn = std::this_thread::get_id(); });
    std::atomic<bool> done{false};
    std::thread worker([&] {
        source.TrySetResult(41);
        done = true;
    });
    while (!done)
        std::this_thread::yield();
    worker.join();
    // The bound makes a lost continuation fail the test and not hang it.
    for (int i = 0; i < 3 && !t.IsCompleted(); ++i)
        world.StepFrames(1);
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.Result(), 42);
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

namespace {

eng::Task<int> WaitsForever(eng::TaskCompletionSource<int> source, std::shared_ptr<int> held) {
    int v = co_await source.GetTask();
    co_return v + *held;
}

eng::Task<int> AwaitsAWaiter(eng::TaskCompletionSource<int> source, std::shared_ptr<int> held) {
    co_return co_await WaitsForever(source, held);
}

// A chain of tasks still waiting when the world ends is freed with it (locals destroyed).
TEST(TaskTest, TasksStillWaitingWhenTheWorldEndsAreFreed) {
    auto held = std::make_shared<int>(1);
    // Declared before the world so that the handle outlives it.
    eng::Task<int> task;
    {
        eng::test::TestWorld world;
        eng::TaskCompletionSource<int> never;
        task = AwaitsAWaiter(never, held);
        world.StepFrames(2);
        // One owner is the local here; the other two are the parameters held in the frames of the
        // two waiting coroutines.
        EXPECT_EQ(held.use_count(), 3);
    }
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_FALSE(task.IsCompleted());
}

} // namespace
