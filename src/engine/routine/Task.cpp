#include "engine/routine/Task.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {
namespace detail {

void PostToWorld(World* world, std::function<void()> fn) {
    if (world)
        world->Post(std::move(fn));
    else
        fn();
}

void LogUnobserved(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const OperationCanceledException&) {
        // A cancelled task nobody awaited is not an error.
    } catch (...) {
        Log::Exception(std::current_exception());
    }
}

} // namespace detail

World* CurrentWorldForTasks() { return World::Current(); }

} // namespace eng
