/*
 * Compares easing curves with known values at chosen points, then checks both ends over a range of
 * the enum.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using eng::Ease;

namespace {
// One sample: the curve, its input and the value it should return.
struct EasePoint {
    Ease ease;
    float t;
    float expected;
};
} // namespace

// Known values of the standard curves; every curve ends exactly on 0 and 1.
TEST(Ease, KnownPoints) {
    // Back and elastic curves leave the range 0 to 1, as in -0.0877 and 1.0877. In and Out forms
    // mirror each other: InBounce at 0.5 is 1 - 0.765625 = 0.234375.
    const EasePoint table[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 0.9f, 0.988125f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
    };
    for (const EasePoint& p : table)
        EXPECT_NEAR(eng::EaseValue(p.ease, p.t), p.expected, 1e-5f) << int(p.ease) << " at " << p.t;

    // Relies on the enum values running without gaps from Linear to InOutBounce; a curve added
    // outside that range is not checked.
    for (int e = int(Ease::Linear); e <= int(Ease::InOutBounce); ++e) {
        // Compared exactly: a bare 2^(10t - 10) would give about 0.001 here.
        EXPECT_EQ(eng::EaseValue(Ease(e), 0.0f), 0.0f) << e;
        EXPECT_EQ(eng::EaseValue(Ease(e), 1.0f), 1.0f) << e;
        EXPECT_EQ(eng::EaseValue(Ease(e), 1.5f), 1.0f) << e; // clamped
    }
}
