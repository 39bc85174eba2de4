#pragma once
// EventList<Args...>: the designer-wired event list.
//
// Persistent listeners come from scene data (a target, a method or setter
// name, at most one constant argument); run-time listeners are added by code.
// Invoke calls persistent listeners, then run-time ones, each in the order
// added, on a snapshot: adding or removing during an Invoke takes effect from
// the next one. A listener whose target was destroyed is skipped.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace eng {

// Type-erased view used by scene data and tools.
class EventListBase {
public:
    virtual ~EventListBase() = default;
    // Wires a persistent listener that ignores the invocation's arguments.
    virtual void AddPersistentCall(Ref<Object> target, std::string method, std::function<void()> call) = 0;
    virtual int GetPersistentEventCount() const = 0;
    virtual int GetRuntimeListenerCount() const = 0;
    virtual void RemoveAllPersistent() = 0;
};

template <class... Args>
class EventList : public EventListBase {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = int;

    struct PersistentListener {
        Ref<Object> target; // skipped once destroyed; may be empty for a static call
        std::string method; // the wired name, for tools and errors
        Listener call;
        bool hasTarget = false; // false: no target was wired at all
    };

    EventList() = default;
    // Copies keep the listener lists (scene data copied by Instantiate); run-time ones are not copied.
    EventList(const EventList& o)
        : _persistent(o._persistent) {}
    EventList& operator=(const EventList& o) {
        _persistent = o._persistent;
        return *this;
    }

    // Run-time listeners
    ListenerId AddListener(Listener fn) {
        auto next = std::make_shared<std::vector<Entry>>(_runtime ? *_runtime : std::vector<Entry>{});
        ListenerId id = ++_nextId;
        next->push_back({id, std::move(fn)});
        _runtime = std::move(next);
        return id;
    }
    void RemoveListener(ListenerId id) {
        if (!_runtime) return;
        auto next = std::make_shared<std::vector<Entry>>(*_runtime);
        std::erase_if(*next, [&](const Entry& e) { return e.id == id; });
        _runtime = std::move(next);
    }
    // Removes the run-time listeners only; those wired in scene data stay.
    void RemoveAllListeners() { _runtime.reset(); }

    // Persistent listeners
    void AddPersistentListener(Ref<Object> target, std::string method, Listener call) {
        auto next = std::make_shared<std::vector<PersistentListener>>(
            _persistent ? *_persistent : std::vector<PersistentListener>{});
        bool has = bool(target);
        next->push_back({std::move(target), std::move(method), std::move(call), has});
        _persistent = std::move(next);
    }
    void AddPersistentCall(Ref<Object> target, std::string method, std::function<void()> call) override {
        AddPersistentListener(std::move(target), std::move(method), [c = std::move(call)](Args...) { c(); });
    }
    // The wired listeners, in order (read by Instantiate and scene writers).
    const std::vector<PersistentListener>& PersistentListeners() const {
        static const std::vector<PersistentListener> none;
        return _persistent ? *_persistent : none;
    }
    int GetPersistentEventCount() const override { return _persistent ? int(_persistent->size()) : 0; }
    int GetRuntimeListenerCount() const override { return _runtime ? int(_runtime->size()) : 0; }
    void RemoveAllPersistent() override { _persistent.reset(); }

    // Invoking
    void Invoke(Args... args) const {
        // Holding the snapshots keeps them alive whatever the listeners change.
        auto persistent = _persistent;
        auto runtime = _runtime;
        if (persistent)
            for (const PersistentListener& p : *persistent) {
                if (p.hasTarget && !p.target) continue;
                Call(p.call, args...);
            }
        if (runtime)
            for (const Entry& e : *runtime)
                Call(e.fn, args...);
    }

private:
    struct Entry {
        ListenerId id;
        Listener fn;
    };
    template <class F>
    static void Call(const F& f, Args... args) {
        Log::Guarded([&] { f(args...); });
    }

    std::shared_ptr<const std::vector<PersistentListener>> _persistent;
    std::shared_ptr<const std::vector<Entry>> _runtime;
    ListenerId _nextId = 0;
};

} // namespace eng
