/*
 * Hands out process-wide unique tokens from 1 up, so 0 stays free.
 */
#include "game/framework/Delegate.h"

#include <atomic>

namespace game::detail {

uint64_t NextDelegateToken() {
    static std::atomic<uint64_t> next{0};
    return ++next;
}

} // namespace game::detail
