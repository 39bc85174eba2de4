/*
 * Binds callbacks to a component through member functions and lambdas, calls them, destroys the
 * owner and calls them again. Afterwards the void callbacks do nothing and the bool one returns
 * false.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/WeakCallback.h"
#include "engine/core/World.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {
class Counter : public Component {
public:
    int calls = 0;
    int sum = 0;
    void Hit() { ++calls; }
    void Add(int n) { sum += n; }
};
} // namespace

TEST(WeakCallback, CallsWhileAliveAndNothingOnceDestroyed) {
    test::TestWorld world;
    auto* counter = GameObject::Create("c")->AddComponent<Counter>();
    std::function<void()> hit = WeakCallback(counter, &Counter::Hit);
    std::function<void(int)> add = WeakCallback(counter, &Counter::Add);
    std::function<void(int)> lambda = WeakCallback(counter, [](Counter& self, int n) { self.sum += 10 * n; });
    std::function<bool()> alive = WeakCallback(counter, [](Counter&) { return true; });

    hit();
    add(2);
    lambda(3);
    EXPECT_EQ(counter->calls, 1);
    // Add gave 2 and the lambda added 10 * 3.
    EXPECT_EQ(counter->sum, 32);
    EXPECT_TRUE(alive());

    // The object is gone when this returns, so from here on counter must not be dereferenced; the
    // callbacks remain callable.
    DestroyImmediate(counter->GetGameObject());
    hit(); // would touch freed memory if the callback held a plain pointer
    add(1);
    lambda(1);
    EXPECT_FALSE(alive()); // a condition of a destroyed object no longer holds
}
