#pragma once
// Task helpers of the consent code.

#include <memory>
#include <stdexcept>
#include <type_traits>

#include "engine/routine/Cancellation.h"
#include "engine/routine/Task.h"
#include "game/consent/async/TokenCanceledException.h"

namespace game {

class Tasks {
public:
    // Waits for `task` but gives up with TokenCanceledException(token) as soon as `token`
    // is cancelled; the task itself keeps running. A task that has already completed
    // wins over a token that is already cancelled.
    // Every resumption comes back through the main thread's posted callbacks, so
    // continueOnCapturedContext changes nothing here; it is kept for callers written
    // against the general contract.
    template <class T>
    static eng::Task<T> WithCancellation(eng::Task<T> task, eng::CancellationToken token,
                                         bool continueOnCapturedContext = true);

private:
    // Completed with true by the token or false by the task, whichever comes first;
    // its continuations are posted, never run inside Cancel().
    using Race = eng::detail::TaskState<bool>;

    // Releases the registration on every way out.
    struct RegistrationGuard {
        eng::CancellationRegistration registration;
        ~RegistrationGuard() { registration.Dispose(); }
    };
};

template <class T>
eng::Task<T> Tasks::WithCancellation(eng::Task<T> task, eng::CancellationToken token,
                                     bool continueOnCapturedContext) {
    (void)continueOnCapturedContext;
    if (!task.Valid()) throw std::invalid_argument("WithCancellation needs a task");
    if (task.IsCompleted()) co_return co_await task;
    if (token.IsCancellationRequested()) throw TokenCanceledException(token);

    auto race = std::make_shared<Race>();
    race->postTo = eng::CurrentWorldForTasks();
    // A task whose completion is still on its way through the posted callbacks has
    // already finished, so it beats a later cancellation.
    RegistrationGuard guard{token.Register([race, task] {
        if (!task.IsCompleted()) race->TrySet(true, nullptr);
    })};
    task.ContinueWith([race](const eng::Task<T>&) { race->TrySet(false, nullptr); });

    bool cancelledFirst = co_await eng::Task<bool>(race);
    if (cancelledFirst) throw TokenCanceledException(token);
    co_return co_await task;
}

} // namespace game
