#pragma once
// Event<Args...>: a plain multicast callback. Subscribe returns a token for
// Unsubscribe; raising it calls the subscribers present when it was raised.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;
    using Token = uint64_t;

    Token Subscribe(Callback fn) {
        auto next = std::make_shared<std::vector<Entry>>(_subs ? *_subs : std::vector<Entry>{});
        Token t = ++_nextToken;
        next->push_back({t, std::move(fn)});
        _subs = std::move(next);
        return t;
    }
    void Unsubscribe(Token token) {
        if (!_subs) return;
        auto next = std::make_shared<std::vector<Entry>>(*_subs);
        std::erase_if(*next, [&](const Entry& e) { return e.token == token; });
        _subs = next->empty() ? nullptr : std::move(next);
    }
    void Clear() { _subs.reset(); }
    bool HasSubscribers() const { return _subs && !_subs->empty(); }
    int SubscriberCount() const { return _subs ? int(_subs->size()) : 0; }

    // Calls every subscriber; nothing happens without subscribers.
    void Raise(Args... args) const {
        auto subs = _subs;
        if (!subs) return;
        for (const Entry& e : *subs)
            e.fn(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

private:
    struct Entry {
        Token token;
        Callback fn;
    };
    std::shared_ptr<const std::vector<Entry>> _subs;
    Token _nextToken = 0;
};

} // namespace eng
