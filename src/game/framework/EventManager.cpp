/*
 * Keeps one handler list per signal class and delivers signals to it. A published list is not
 * modified: _subscribe and Unsubscribe build a changed copy and swap it in, so a Dispatch under
 * way can finish on the list it holds. Sending by alias looks up the class first, then takes the
 * same path as sending by class.
 */
#include "game/framework/EventManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"

namespace game {

namespace detail {
// Both paths throw, so control does not return to the caller.
void ThrowInvalidCast(const Signal* arg, const SignalClass& to) {
    if (!arg) throw InvalidCastError("Null signal for a callback taking '" + to.Name() + "'");
    throw InvalidCastError("Unable to cast object of type '" + SimpleTypeName(typeid(*arg)) + "' to type '" +
                           to.Name() + "'.");
}
} // namespace detail

void EventManager::Initialize() { eng::Log::Info("Event manager initialized"); }

// Returns a reference, so a class without a slot gets a shared null pointer instead of a
// temporary. The reference may point into _events, which a subscription can reallocate.
const std::shared_ptr<const EventManager::HandlerList>& EventManager::ListOf(const SignalClass& type) const {
    static const std::shared_ptr<const HandlerList> none;
    size_t i = size_t(type.Index());
    return i < _events.size() ? _events[i] : none;
}

int EventManager::SubscriptionCount(const SignalClass& type) const {
    const auto& list = ListOf(type);
    return list ? int(list->size()) : 0;
}

void EventManager::_subscribe(const SignalClass& type, std::shared_ptr<const EventHandler> record) {
    size_t i = size_t(type.Index());
    if (i >= _events.size()) _events.resize(i + 1);
    const std::shared_ptr<const HandlerList>& current = _events[i];
    if (current) {
        // Handlers are compared by key alone, so the same callback is refused in a second phase
        // too. The throw comes before the list is replaced, leaving existing subscriptions as they
        // were.
        for (const auto& r : *current)
            if (r->Handler() == record->Handler())
                throw std::invalid_argument("Already subscription " + record->HandlerText());
    }
    // Kept ordered by phase (subscription order inside a phase) so a dispatch walks it once.
    auto next = std::make_shared<HandlerList>(current ? *current : HandlerList{});
    // upper_bound finds the place after the equal phases: in a list with phases A, B, B, C, a new
    // B goes to index 3.
    auto at =
        std::upper_bound(next->begin(), next->end(), record->SubscribeType(),
                         [](SubscribeTypeEnum phase, const auto& r) { return phase < r->SubscribeType(); });
    next->insert(at, std::move(record));
    _events[i] = std::move(next);
}

bool EventManager::Unsubscribe(const SignalClass& type, const DelegateKey& handler) {
    size_t i = size_t(type.Index());
    if (i >= _events.size() || !_events[i]) return false;
    const HandlerList& current = *_events[i];
    auto next = std::make_shared<HandlerList>();
    for (const auto& r : current)
        if (!(r->Handler() == handler)) next->push_back(r);
    if (next->size() == current.size()) return false;
    // An emptied list becomes null because Dispatch calls front() on whatever list it finds.
    if (next->empty())
        _events[i].reset();
    else
        _events[i] = std::move(next);
    return true;
}

void EventManager::Dispatch(const SignalClass& type, const Signal* arg, bool argIsOfClass) {
    // Holding the list keeps this dispatch's subscriptions whatever the callbacks change.
    std::shared_ptr<const HandlerList> snapshot = ListOf(type);
    if (!snapshot) return;
    bool stopped = false;
    SubscribeTypeEnum phase = snapshot->front()->SubscribeType();
    for (const auto& record : *snapshot) {
        if (record->SubscribeType() != phase) {
            // A stop takes effect at the phase boundary: if the first of two handlers in a phase
            // stops the signal, the second still runs and later phases do not.
            if (stopped) return;
            phase = record->SubscribeType();
        }
        try {
            if (!record->Invoke(arg, argIsOfClass)) stopped = true;
        } catch (...) {
            // A throwing callback is logged and the walk goes on; it does not count as a stop.
            eng::Log::Exception(std::current_exception());
        }
    }
}

void EventManager::Send(const SignalClass& type) {
    // The signal is destroyed when this call ends, so callbacks must not keep its address.
    std::unique_ptr<Signal> signal = type.Create();
    Dispatch(type, signal.get(), true);
}

const SignalClass* EventManager::FindAlias(const std::string& alias) const {
    auto it = _aliases.find(alias);
    return it == _aliases.end() ? nullptr : it->second;
}

bool EventManager::Send(const std::string& alias) {
    const SignalClass* type = FindAlias(alias);
    if (!type) return false;
    Send(*type);
    return true;
}

void EventManager::RegisterAlias(const SignalClass& type, const std::vector<std::string>& aliases) {
    for (const std::string& alias : aliases) {
        // emplace leaves an existing entry alone, so the first class registered for an alias keeps
        // it. The table stores the class's address, so the class must outlive the entry.
        if (!_aliases.emplace(alias, &type).second)
            eng::Log::Error("Already alias '" + alias + "' registered");
    }
}

int EventManager::UnregisterAlias(const SignalClass&, const std::vector<std::string>& aliases) {
    int removed = 0;
    for (const std::string& alias : aliases)
        removed += int(_aliases.erase(alias));
    return removed;
}

} // namespace game
