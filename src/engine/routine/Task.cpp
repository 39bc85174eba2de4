/*
 * Keeps one process-wide table of task frames grouped by world, guarded by a single mutex. A
 * task's promise adds its frame when the task object is made and removes it in its destructor, and
 * DestroyTaskFrames depends on that removal to drain the set it loops over. Calls without a world
 * skip the table.
 */
#include "engine/routine/Task.h"

#include <mutex>
#include <unordered_map>
#include <unordered_set>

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

namespace {
struct TaskFrames {
    std::mutex mutex;
    std::unordered_map<World*, std::unordered_set<void*>> byWorld;
};
TaskFrames& Frames() {
    static TaskFrames frames;
    return frames;
}
} // namespace

void TrackTaskFrame(World* world, std::coroutine_handle<> frame) {
    if (!world) return;
    std::lock_guard lock(Frames().mutex);
    Frames().byWorld[world].insert(frame.address());
}

void UntrackTaskFrame(World* world, std::coroutine_handle<> frame) {
    if (!world) return;
    std::lock_guard lock(Frames().mutex);
    auto it = Frames().byWorld.find(world);
    if (it == Frames().byWorld.end()) return;
    it->second.erase(frame.address());
    if (it->second.empty()) Frames().byWorld.erase(it);
}

void DestroyTaskFrames(World* world) {
    // One at a time: destroying a frame unregisters it (and may end others' last references).
    for (;;) {
        void* address = nullptr;
        {
            std::lock_guard lock(Frames().mutex);
            auto it = Frames().byWorld.find(world);
            if (it == Frames().byWorld.end()) return;
            // The set has an element here because UntrackTaskFrame erases a world's entry together
            // with its last frame.
            address = *it->second.begin();
        }
        // Must run after the lock is released: the promise's destructor calls UntrackTaskFrame,
        // which locks the same non-recursive mutex.
        std::coroutine_handle<>::from_address(address).destroy();
    }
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
