/*
 * Draws from the seeded random stream and checks its bounds, then checks that nested log captures
 * record messages with their level. The generator is shared static state, so the seeding at the
 * start decides what the later draws give.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

using namespace eng;

TEST(Random, RangesAndSeeding) {
    Random::InitState(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4) << "upper bound excluded";
        seen.insert(v);
        // The float arguments pick the overload that may return its upper bound, unlike the
        // integer one above.
        float f = Random::Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
        ASSERT_LE(glm::length(Random::InsideUnitSphere()), 1.0f);
        ASSERT_NEAR(glm::length(Random::OnUnitSphere()), 1.0f, 1e-5f);
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(Random::Range(0, 0), 0) << "an empty range gives 0";
    EXPECT_EQ(Random::Range(5, 5), 5);
    // A reversed range gives back its first argument.
    EXPECT_EQ(Random::Range(-3, -7), -3);

    Random::InitState(9);
    int a = Random::Range(0, 1000000);
    Random::InitState(9);
    EXPECT_EQ(Random::Range(0, 1000000), a) << "same seed, same stream";
}

TEST(Log, CaptureRecordsLevelAndExactText) {
    Log::SetStderrEnabled(false);
    LogCapture outer;
    {
        LogCapture inner;
        Log::Warning("Cant add negative value");
        EXPECT_TRUE(inner.Has(LogLevel::Warning, "Cant add negative value"));
        EXPECT_FALSE(inner.Has(LogLevel::Error, "Cant add negative value"));
    }
    Log::Exception(std::runtime_error("Bad argument type"));
    // The outer capture also received the warning logged while the inner one was active: one
    // warning plus one exception.
    EXPECT_EQ(outer.Entries().size(), 2u);
    EXPECT_TRUE(outer.Has(LogLevel::Exception, "Bad argument type"));
    Log::SetStderrEnabled(true);
}
