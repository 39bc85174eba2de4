/*
 * Samples splines and compares positions, directions and lengths with shapes that can be worked
 * out by hand. GetSample takes a node parameter, where 1.5 is half-way between the second and
 * third node, while GetSampleAtDistance takes a length along the curve. Tests fill the node list
 * directly and then read; after moving a node in place they call Refresh first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/spline/Spline.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class SplineTest : public ::testing::Test {
protected:
    test::TestWorld world;
    Spline* spline = GameObject::Create("path")->AddComponent<Spline>();
};

} // namespace

TEST_F(SplineTest, StraightEvenNodesSampleByNodesAndByDistanceAlike) {
    // Nodes 5 apart make parameter 1.5 and distance 7.5 the same point, 5 + 0.5 * 5.
    spline->nodes = {{{0, 0, 0}, {}}, {{5, 0, 0}, {}}, {{10, 0, 0}, {}}};
    EXPECT_EQ(spline->NodeCount(), 3);
    EXPECT_NEAR(spline->Length(), 10.0f, 1e-3f);
    SplineSample byNode = spline->GetSample(1.5f);
    SplineSample byDistance = spline->GetSampleAtDistance(7.5f);
    ExpectNear(byNode.location, {7.5f, 0, 0});
    ExpectNear(byDistance.location, {7.5f, 0, 0});
    EXPECT_NEAR(byNode.distance, 7.5f, 1e-3f);
    ExpectNear(byDistance.rotation * Vec3::forward, {1, 0, 0}); // facing along the curve
    ExpectNear(byDistance.rotation * Vec3::up, {0, 1, 0});
    // Clamped to the ends.
    ExpectNear(spline->GetSampleAtDistance(-3.0f).location, {0, 0, 0});
    ExpectNear(spline->GetSampleAtDistance(99.0f).location, {10, 0, 0});
    ExpectNear(spline->GetSample(5.0f).location, {10, 0, 0});
}

TEST_F(SplineTest, CatmullRomPassesEveryNodeAndDistanceIsEvenAlongABend) {
    // The nodes are unevenly spaced, so parameter and distance no longer run in step.
    spline->nodes = {{{0, 0, 0}, {}}, {{2, 0, 1}, {}}, {{3, 1, 4}, {}}, {{0, 2, 6}, {}}};
    for (int i = 0; i < spline->NodeCount(); ++i)
        ExpectNear(spline->GetSample(float(i)).location, spline->nodes[size_t(i)].position);
    // Equal distance steps are equal chords (up to the bend), unlike equal parameter steps.
    float length = spline->Length();
    Vector3 prev = spline->GetSampleAtDistance(0.0f).location;
    for (int k = 1; k <= 40; ++k) {
        Vector3 p = spline->GetSampleAtDistance(length * float(k) / 40.0f).location;
        // A chord is a little shorter than its arc, hence the 5 percent margin around length / 40.
        EXPECT_NEAR(glm::length(p - prev), length / 40.0f, length / 40.0f * 0.05f) << k;
        prev = p;
    }
    EXPECT_NEAR(spline->GetSampleAtDistance(length * 0.3f).distance, length * 0.3f, 1e-4f);
}

TEST_F(SplineTest, BezierUsesNodeDirectionsAsHandles) {
    // A quarter circle of radius 1 from (1,0,0) to (0,0,1).
    const float k = 0.5523f;
    spline->mode = Spline::Mode::Bezier;
    // The second value of a node is a handle position, not an offset from the node. At the last
    // node it points onward, and its mirror image (k, 0, 1) serves as the incoming handle.
    spline->nodes = {{{1, 0, 0}, {1, 0, k}}, {{0, 0, 1}, {-k, 0, 1}}};
    EXPECT_NEAR(spline->Length(), Mathf::PI / 2.0f, 2e-3f);
    // Half the arc is 45 degrees, where both coordinates are 0.7071 in size.
    SplineSample mid = spline->GetSampleAtDistance(spline->Length() / 2.0f);
    EXPECT_NEAR(glm::length(mid.location), 1.0f, 1e-3f);
    ExpectNear(mid.location, {0.7071f, 0, 0.7071f}, 2e-3f);
    ExpectNear(mid.tangent, {-0.7071f, 0, 0.7071f}, 2e-3f);
}

TEST_F(SplineTest, ChangedNodesTakeEffectAfterRefreshAndTinySplinesAreSafe) {
    spline->nodes = {{{0, 0, 0}, {}}, {{1, 0, 0}, {}}};
    EXPECT_NEAR(spline->Length(), 1.0f, 1e-4f);
    spline->nodes[1].position = {4, 0, 0};
    spline->Refresh();
    EXPECT_NEAR(spline->Length(), 4.0f, 1e-3f);
    // A position computed from bad numbers reads as the start instead of indexing off the nodes.
    ExpectNear(spline->GetSample(std::nanf("")).location, {0, 0, 0});
    ExpectNear(spline->GetSampleAtDistance(std::nanf("")).location, {0, 0, 0});

    // Shrunk without a Refresh: a single node has no length and is returned for a distance of 2,
    // and an empty list gives the origin.
    spline->nodes.resize(1);
    EXPECT_EQ(spline->Length(), 0.0f);
    ExpectNear(spline->GetSampleAtDistance(2.0f).location, {0, 0, 0});
    spline->nodes.clear();
    ExpectNear(spline->GetSample(0.5f).location, {0, 0, 0});
}
