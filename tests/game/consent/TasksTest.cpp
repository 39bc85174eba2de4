/*
 * Checks a wait that ends with whichever comes first, the end of a task or the cancellation of a
 * token. The outcome passes to the waiting task through continuations that run when the test world
 * steps a frame, unless it is already decided at the call. Cancelling ends the wait alone; the
 * task waited on goes on and can still deliver its result. Tests complete the task through a
 * completion source, so the order of the two events is exact.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/consent/async/Tasks.h"
#include "support/TestWorld.h"

using eng::CancellationTokenSource;
using eng::Task;
using eng::TaskCompletionSource;
using game::Tasks;
using game::TokenCanceledException;

namespace {

// The token that a failed task was cancelled by; fails the test for any other outcome.
bool CanceledBy(const Task<int>& t, const CancellationTokenSource& source) {
    try {
        t.Result();
    } catch (const TokenCanceledException& e) {
        // Tokens have no identity test; a token of this source answers like it.
        return e.Token().CanBeCanceled() &&
               e.Token().IsCancellationRequested() == source.IsCancellationRequested();
    } catch (...) {}
    // Reached when the task gave a value or failed in some other way. A pure true or false lets
    // the caller put it straight into an EXPECT.
    return false;
}

} // namespace

TEST(WithCancellation, TaskFinishingFirstGivesItsResult) {
    eng::test::TestWorld world;
    TaskCompletionSource<int> work;
    CancellationTokenSource cancel;
    Task<int> waited = Tasks::WithCancellation(work.GetTask(), cancel.Token(), true);
    world.StepFrames(2);
    EXPECT_FALSE(waited.IsCompleted());

    work.TrySetResult(7);
    // Both events happen before a frame is stepped, so when the wait resumes it finds the task
    // finished and the token cancelled. The earlier one must decide.
    cancel.Cancel(); // too late: the task already won
    world.StepFrames(2);
    ASSERT_TRUE(waited.IsCompletedSuccessfully());
    EXPECT_EQ(waited.Result(), 7);
}

TEST(WithCancellation, TokenFirstCancelsTheWaitNotTheTask) {
    eng::test::TestWorld world;
    TaskCompletionSource<int> work;
    CancellationTokenSource cancel;
    Task<int> waited = Tasks::WithCancellation(work.GetTask(), cancel.Token(), false);

    cancel.Cancel();
    EXPECT_FALSE(waited.IsCompleted()) << "the wait ends through a posted continuation, not inside Cancel";
    world.StepFrames(1);
    ASSERT_TRUE(waited.IsCanceled());
    EXPECT_TRUE(CanceledBy(waited, cancel));

    EXPECT_FALSE(work.GetTask().IsCompleted()) << "the task keeps running";
    // The result is read from the task itself, since the wait has already ended as cancelled and
    // can't change any more.
    work.TrySetResult(3);
    world.StepFrames(1);
    EXPECT_EQ(work.GetTask().Result(), 3);
}

TEST(WithCancellation, AlreadyDecidedCases) {
    eng::test::TestWorld world;
    CancellationTokenSource cancelled;
    cancelled.Cancel();

    // A finished task wins over a token that is already cancelled, at once.
    Task<int> done = Tasks::WithCancellation(eng::FromResult(5), cancelled.Token(), true);
    // No frame is stepped in this test: both outcomes must be there when the call returns. The
    // finished task is looked at before the token, otherwise this would be a cancellation.
    ASSERT_TRUE(done.IsCompletedSuccessfully());
    EXPECT_EQ(done.Result(), 5);

    // A pending task with a cancelled token fails at once.
    TaskCompletionSource<int> pending;
    Task<int> refused = Tasks::WithCancellation(pending.GetTask(), cancelled.Token(), true);
    ASSERT_TRUE(refused.IsCanceled());
    EXPECT_TRUE(CanceledBy(refused, cancelled));
    pending.TrySetResult(0);
}

TEST(WithCancellation, FailuresAndVoidTasksPassThrough) {
    eng::test::TestWorld world;
    TaskCompletionSource<int> work;
    // This token can't be cancelled, so only the end of the task can finish the wait.
    Task<int> waited = Tasks::WithCancellation(work.GetTask(), eng::CancellationToken::None(), true);
    work.TrySetException(std::make_exception_ptr(std::runtime_error("boom")));
    world.StepFrames(2);
    ASSERT_TRUE(waited.IsFaulted());
    EXPECT_THROW(waited.Result(), std::runtime_error);
    (void)work.GetTask().Error();

    TaskCompletionSource<> signal;
    CancellationTokenSource cancel;
    Task<> plain = Tasks::WithCancellation(signal.GetTask(), cancel.Token(), true);
    signal.TrySetResult();
    world.StepFrames(2);
    EXPECT_TRUE(plain.IsCompletedSuccessfully());

    // A default-constructed task has nothing to wait for. The error is stored in the returned task
    // and thrown by Result(), not by the call, which stands outside the EXPECT_THROW.
    Task<int> empty = Tasks::WithCancellation(Task<int>(), cancel.Token(), true);
    EXPECT_THROW(empty.Result(), std::invalid_argument);
}
