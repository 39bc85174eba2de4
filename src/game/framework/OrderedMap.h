#pragma once
// OrderedMap<K, V>: a small map that keeps its keys in insertion order (the
// order saved texts list them in). Setting an existing key keeps its place.
// Entries keep their address until they are erased, so a caller may hold a
// reference to a value while other keys are added. Lookups are linear: the
// game's maps hold a handful of keys.

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace game {

template <class K, class V>
class OrderedMap {
public:
    using Entry = std::pair<const K, V>;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<std::pair<K, V>> entries) {
        for (const auto& e : entries)
            Set(e.first, e.second);
    }
    OrderedMap(const OrderedMap& o) { *this = o; }
    OrderedMap& operator=(const OrderedMap& o) {
        if (this == &o) return *this;
        _entries.clear();
        for (const auto& e : o._entries)
            _entries.push_back(std::make_unique<Entry>(*e));
        return *this;
    }
    OrderedMap(OrderedMap&&) noexcept = default;
    OrderedMap& operator=(OrderedMap&&) noexcept = default;

    // Lookup
    bool Contains(const K& key) const { return Find(key) != nullptr; }
    V* Find(const K& key) {
        auto it = Locate(key);
        return it == _entries.end() ? nullptr : &(*it)->second;
    }
    const V* Find(const K& key) const { return const_cast<OrderedMap*>(this)->Find(key); }
    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }

    // Changes
    // The value of key, added at the end (default-made) when missing.
    V& operator[](const K& key) {
        if (V* v = Find(key)) return *v;
        _entries.push_back(std::make_unique<Entry>(key, V{}));
        return _entries.back()->second;
    }
    // Replaces the value of an existing key in place, or adds the key at the end.
    V& Set(const K& key, V value) {
        V& slot = (*this)[key];
        slot = std::move(value);
        return slot;
    }
    bool Erase(const K& key) {
        auto it = Locate(key);
        if (it == _entries.end()) return false;
        _entries.erase(it);
        return true;
    }
    void Clear() { _entries.clear(); }

    // Iteration in key order, yielding Entry&.
    template <class It, class E>
    class Iter {
    public:
        explicit Iter(It it)
            : _it(it) {}
        E& operator*() const { return **_it; }
        E* operator->() const { return &**_it; }
        Iter& operator++() {
            ++_it;
            return *this;
        }
        bool operator==(const Iter& o) const { return _it == o._it; }

    private:
        It _it;
    };
    using iterator = Iter<typename std::vector<std::unique_ptr<Entry>>::iterator, Entry>;
    using const_iterator = Iter<typename std::vector<std::unique_ptr<Entry>>::const_iterator, const Entry>;
    iterator begin() { return iterator(_entries.begin()); }
    iterator end() { return iterator(_entries.end()); }
    const_iterator begin() const { return const_iterator(_entries.begin()); }
    const_iterator end() const { return const_iterator(_entries.end()); }

    friend bool operator==(const OrderedMap& a, const OrderedMap& b) {
        return std::equal(a._entries.begin(), a._entries.end(), b._entries.begin(), b._entries.end(),
                          [](const auto& x, const auto& y) { return *x == *y; });
    }

private:
    auto Locate(const K& key) {
        return std::find_if(_entries.begin(), _entries.end(), [&](const auto& e) { return e->first == key; });
    }
    std::vector<std::unique_ptr<Entry>> _entries;
};

} // namespace game
