/*
 * Checks the rotation conventions first and then the transform hierarchy built on them. The Euler
 * tests fix the axis order, the handedness and the range of the angles read back; the
 * TransformMath tests rely on these when they work out positions under a turned and scaled parent.
 * Game objects are created while a TestWorld is in scope.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
} // namespace

TEST(Euler, QuarterTurnsReadBackExactly) {
    for (float x : {0.f, 90.f, 180.f, 270.f})
        for (float y : {0.f, 90.f, 180.f, 270.f})
            for (float z : {0.f, 90.f, 180.f, 270.f}) {
                // Several angle triples can name one rotation: (180, 0, 0) equals (0, 180, 180).
                // The angles read back may therefore differ from those put in, and the rotations
                // are compared instead.
                Vector3 e = Quat::ToEuler(Quat::Euler(x, y, z));
                for (float v : {e.x, e.y, e.z}) {
                    // Exact equality on purpose: a quarter turn must not read back as 89.99999.
                    EXPECT_EQ(v, std::round(v)) << x << "," << y << "," << z;
                    EXPECT_GE(v, 0.0f);
                    EXPECT_LT(v, 360.0f);
                }
                // The read-back angles name the same rotation.
                EXPECT_LT(Quat::Angle(Quat::Euler(e), Quat::Euler(x, y, z)), 1e-3f);
            }
    EXPECT_EQ(Quat::ToEuler(Quat::Euler(0, 90, 0)), Vector3(0, 90, 0));
    // Angles wrap into 0 up to but excluding 360: -90 + 360 = 270, and below 450 - 360 = 90.
    EXPECT_EQ(Quat::ToEuler(Quat::Euler(0, -90, 0)), Vector3(0, 270, 0));
    EXPECT_EQ(Quat::ToEuler(Quat::Euler(0, 0, 450)), Vector3(0, 0, 90));
}

TEST(Euler, RoundTripsOfArbitraryRotations) {
    Random::InitState(7);
    for (int i = 0; i < 200; ++i) {
        Quaternion q = Random::Rotation();
        Vector3 e = Quat::ToEuler(q);
        EXPECT_LT(Quat::Angle(Quat::Euler(e), q), 0.05f) << i;
    }
    // Order: z first, then x, then y, about fixed axes.
    Quaternion q = Quat::Euler(30, 40, 50);
    // A quaternion product applies its rightmost factor first, so the z turn stands last.
    Quaternion manual =
        Quat::AngleAxis(40, Vec3::up) * Quat::AngleAxis(30, Vec3::right) * Quat::AngleAxis(50, Vec3::forward);
    EXPECT_LT(Quat::Angle(q, manual), 1e-3f);
    ExpectNear(Quat::ToEuler(q), {30, 40, 50}, 1e-3f);
}

TEST(Euler, LeftHandedAxes) {
    // Turning right about y takes forward to right; pitching about x takes forward down.
    ExpectNear(Quat::Euler(0, 90, 0) * Vec3::forward, Vec3::right);
    ExpectNear(Quat::Euler(90, 0, 0) * Vec3::forward, Vec3::down);
    ExpectNear(Quat::LookRotation(Vec3::right) * Vec3::forward, Vec3::right);
}

TEST(TransformMath, ParentingPointsAndMotion) {
    test::TestWorld world;
    Transform* parent = GameObject::Create("parent")->GetTransform();
    Transform* child = GameObject::Create("child")->GetTransform();
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    child->SetPosition({10, 0, 2});

    child->SetParent(parent, true); // world pose stays
    ExpectNear(child->GetPosition(), {10, 0, 2});
    // The world offset from the parent is (0, 0, 2). Undoing the 90 degree yaw turns it to (-2, 0,
    // 0), and dividing by the scale of 2 gives (-1, 0, 0).
    ExpectNear(child->GetLocalPosition(), {-1, 0, 0});
    ExpectNear(child->GetLossyScale(), {1, 1, 1});

    child->SetParent(nullptr, true);
    child->SetParent(parent, false); // local pose stays
    ExpectNear(child->GetLocalPosition(), {10, 0, 2});
    ExpectNear(child->GetPosition(), parent->TransformPoint({10, 0, 2}));

    // Scale, then rotate, then move: (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then (12, 0, 0).
    ExpectNear(parent->TransformPoint({0, 0, 1}), {12, 0, 0});
    ExpectNear(parent->InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    // A direction ignores the parent's scale, while a vector is scaled by it; neither takes in the
    // parent's position.
    ExpectNear(parent->TransformDirection(Vec3::forward), Vec3::right);
    ExpectNear(parent->TransformVector(Vec3::forward), {2, 0, 0});

    Transform* t = GameObject::Create("mover")->GetTransform();
    t->SetEulerAngles({0, 90, 0});
    t->Translate({0, 0, 1});
    ExpectNear(t->GetPosition(), {1, 0, 0});
    t->Translate({0, 0, 1}, Space::World);
    ExpectNear(t->GetPosition(), {1, 0, 1});
    t->Rotate({0, 90, 0});
    EXPECT_EQ(t->GetEulerAngles(), Vector3(0, 180, 0));
    // At yaw 180 forward is -z, which a pitch about the world's x axis lifts to up. About the
    // object's own right axis it would end pointing down.
    t->Rotate(Vec3::right, 90, Space::World);
    ExpectNear(t->Forward(), Vec3::up);

    t->SetPosition({0, 0, 0});
    t->LookAt(Vector3{0, 0, -5});
    ExpectNear(t->Forward(), Vec3::back);
    ExpectNear(t->Up(), Vec3::up);
}

TEST(TransformMath, SiblingOrderAndHasChanged) {
    test::TestWorld world;
    Transform* p = GameObject::Create("p")->GetTransform();
    Transform* a = GameObject::Create("a", p)->GetTransform();
    Transform* b = GameObject::Create("b", p)->GetTransform();
    b->SetAsFirstSibling();
    EXPECT_EQ(p->GetChild(0), b);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    a->hasChanged = false;
    p->SetLocalPosition({1, 2, 3});
    EXPECT_TRUE(a->hasChanged) << "a parent's move changes its children";
    EXPECT_EQ(p->GetChild(5), nullptr);
}
