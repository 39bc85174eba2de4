#pragma once
// ShuffleList: in-place Fisher-Yates shuffle of any list, drawing from one
// generator of its own (seeded by the platform, not by --seed).

#include <random>
#include <utility>
#include <vector>

namespace game {

class ShuffleList {
public:
    ShuffleList() = delete;

    // The generator every shuffle draws from; created on first use.
    static std::mt19937& Rng();

    // Shuffles the list in place; a list of fewer than two elements is left alone and draws nothing.
    template <class T>
    static void Shuffle(std::vector<T>& list);
};

template <class T>
void ShuffleList::Shuffle(std::vector<T>& list) {
    if (list.size() < 2) return;
    std::mt19937& rng = Rng();
    for (size_t n = list.size(); n >= 2; --n) {
        std::uniform_int_distribution<size_t> draw(0, n - 1);
        size_t k = draw(rng);
        using std::swap;
        swap(list[k], list[n - 1]);
    }
}

} // namespace game
