/*
 * Holds the shared generator, seeded once from std::random_device.
 */
#include "game/framework/ShuffleList.h"

namespace game {

std::mt19937& ShuffleList::Rng() {
    static std::mt19937 rng{std::random_device{}()};
    return rng;
}

} // namespace game
