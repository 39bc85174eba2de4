/*
 * Supplies the memory components live in, passes changes of their enabled state to the world, and
 * keeps the list of coroutines each one owns. A component shares ownership of its routine states,
 * and each state records its place in the list, so AdoptRoutine and ReleaseRoutine must keep the
 * two in step.
 */
#include "engine/core/Component.h"

#include <mutex>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {

namespace {

// Slabs per 16-byte size class; a freed slot goes back to its class. Sanitizer builds use the ordinary
// heap, so a component used after it was freed is still caught.
class ComponentSlabs {
public:
    void* Allocate(std::size_t size) {
        // Rounds up to whole grains: 40 bytes give class 3, a 48-byte slot. The largest pooled
        // size is 1008 bytes, as 1009 already gives class 64.
        const std::size_t cls = (size + Grain - 1) / Grain;
        if (cls >= Classes) return ::operator new(size);
        std::lock_guard<std::mutex> lock(_mutex);
        Pool& pool = _pools[cls];
        // A free slot stores the pointer to the next free one in its own first bytes, so the list
        // needs no extra memory.
        if (pool.free) {
            void* slot = pool.free;
            pool.free = *static_cast<void**>(slot);
            return slot;
        }
        const std::size_t bytes = cls * Grain;
        // A new pool has two null pointers, so its first request lands here too. A 16384-byte slab
        // holds 341 slots of 48 bytes; the 16 bytes left over stay unused.
        if (std::size_t(pool.end - pool.next) < bytes) {
            pool.next = static_cast<char*>(::operator new(SlabBytes));
            pool.end = pool.next + SlabBytes;
        }
        void* slot = pool.next;
        pool.next += bytes;
        return slot;
    }
    // The size must fall in the same class as at Allocate, or the slot would join the list of
    // another size.
    void Free(void* p, std::size_t size) {
        const std::size_t cls = (size + Grain - 1) / Grain;
        if (cls >= Classes) return ::operator delete(p);
        std::lock_guard<std::mutex> lock(_mutex);
        *static_cast<void**>(p) = _pools[cls].free;
        _pools[cls].free = p;
    }

private:
    static constexpr std::size_t Grain = 16;
    static constexpr std::size_t Classes = 64; // up to 1 KiB; larger components use the heap
    static constexpr std::size_t SlabBytes = 16 * 1024;
    struct Pool {
        char* next = nullptr;
        char* end = nullptr;
        void* free = nullptr;
    };
    std::mutex _mutex;
    Pool _pools[Classes];
};

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool UseSlabs = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool UseSlabs = false;
#else
constexpr bool UseSlabs = true;
#endif
#else
constexpr bool UseSlabs = true;
#endif

ComponentSlabs& Slabs() {
    static ComponentSlabs* slabs = new ComponentSlabs(); // outlives every component, even static ones
    return *slabs;
}

} // namespace

void* Component::operator new(std::size_t size) {
    return UseSlabs ? Slabs().Allocate(size) : ::operator new(size);
}

void Component::operator delete(void* p, std::size_t size) {
    if (!p) return;
    if (UseSlabs)
        Slabs().Free(p, size);
    else
        ::operator delete(p);
}

Component::Component() = default;

Component::~Component() {
    // Frames still held here belong to a component torn down with its world.
    if (_routines)
        for (auto& r : *_routines)
            r->_owner = nullptr;
}

// These bases run when a class does not override the method, and take the component out of that
// pass. An override that calls its base asks for the same.
void Component::Update() { _gameObject->GetWorld()->LeavePass(this, World::Pass::Update); }
void Component::FixedUpdate() { _gameObject->GetWorld()->LeavePass(this, World::Pass::Fixed); }
void Component::LateUpdate() { _gameObject->GetWorld()->LeavePass(this, World::Pass::Late); }

Transform* Component::GetTransform() const { return _gameObject ? _gameObject->GetTransform() : nullptr; }

void Component::SetEnabled(bool enabled) {
    // The world is told only of real changes, and after the flag is set.
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (_gameObject) _gameObject->GetWorld()->SyncComponent(this);
}

Coroutine Component::StartCoroutine(Routine routine) {
    if (!routine.Valid()) return {};
    if (!_gameObject || !_gameObject->ActiveInHierarchy() || IsDestroyed()) {
        Log::Error("Coroutine couldn't be started because the game object '" +
                   (_gameObject ? _gameObject->GetName() : std::string()) + "' is inactive!");
        return {};
    }
    return Coroutine(RoutineState::Start(routine.Release(), this));
}

void Component::StopCoroutine(const Coroutine& routine) {
    // A handle to another component's routine is ignored.
    if (!routine.State() || routine.State()->Owner() != this) return;
    routine.State()->Stop();
}

void Component::StopAllCoroutines() {
    if (!_routines) return;
    // Stopping edits _routines; work on a copy.
    auto running = *_routines;
    for (auto& r : running)
        r->Stop();
}

void Component::AdoptRoutine(const std::shared_ptr<RoutineState>& r) {
    if (!_routines) _routines = std::make_unique<std::vector<std::shared_ptr<RoutineState>>>();
    r->_ownerIndex = _routines->size();
    _routines->push_back(r);
}

void Component::ReleaseRoutine(RoutineState* r) {
    size_t i = r->_ownerIndex;
    if (!_routines) return;
    auto& routines = *_routines;
    // Guards against a state that is not in the list: one already released has the index
    // size_t(-1), which fails the range test.
    if (i >= routines.size() || routines[i].get() != r) return;
    r->_ownerIndex = size_t(-1);
    // The last shared_ptr may be this one; keep the state alive until we are done.
    auto keep = std::move(routines[i]);
    // Fills the gap with the last entry, so nothing else shifts: releasing A from A, B, C leaves
    // C, B, with C's index now 0. The order of routines is therefore not kept.
    if (i + 1 != routines.size()) {
        routines[i] = std::move(routines.back());
        routines[i]->_ownerIndex = i;
    }
    routines.pop_back();
}

} // namespace eng
