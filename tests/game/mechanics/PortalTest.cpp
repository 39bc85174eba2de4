// Portals: the mapping between a pair's frames, travellers through them on
// Bullet, the views drawn for the level camera (headless: culling and hooks
// run without GL), switching a portal off and back, and the portal gun.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PortalRig.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderModule.h"
#include "game/mechanics/portal/PortalBullet.h"
#include "game/mechanics/portal/PortalExtensions.h"
#include "game/mechanics/portal/PortalGun.h"
#include "game/mechanics/portal/Teleporter.h"
#include "game/player/CameraMoveController.h"
#include "support/TestWorld.h"

namespace {

using namespace portaltest;
using eng::Quaternion;
using game::PortalExtensions;
using game::Teleporter;

bool Near(const Vector3& a, const Vector3& b, float eps = 1e-3f) { return glm::length(a - b) < eps; }
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// ---- mapping ----

struct Pose {
    Vector3 position;
    Vector3 euler;
    Vector3 scale{1, 1, 1};
};

eng::Transform* Place(const char* name, const Pose& pose) {
    eng::Transform* t = GameObject::Create(name)->GetTransform();
    t->SetPosition(pose.position);
    t->SetEulerAngles(pose.euler);
    t->SetLocalScale(pose.scale);
    return t;
}

TEST(PortalExtensions, APointBeforeOnePortalLandsBehindTheOtherAtTheSamePlaceAndComesBack) {
    struct Case {
        const char* name;
        Pose p1, p2;
    };
    const Case cases[] = {
        {"facing the same way", {{0, 1, 0}, {0, 0, 0}}, {{5, 1, 0}, {0, 0, 0}}},
        {"turned", {{0, 1, 0}, {0, 180, 0}}, {{-3, 0, 4}, {0, 90, 0}}},
        {"offset and tilted", {{1, 2, 3}, {10, 30, 0}}, {{-4, 0, 8}, {0, -60, 5}}},
        {"scaled", {{0, 1, 0}, {0, 45, 0}, {2, 2, 2}}, {{6, 0, -2}, {0, 200, 0}, {0.5f, 1, 0.5f}}},
    };
    eng::test::TestWorld world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Transform* p1 = Place("P1", c.p1);
        eng::Transform* p2 = Place("P2", c.p2);
        eng::Transform* target = Place("Target", {{0, 0, 0}, {20, 70, 0}});
        const Vector3 before(0.3f, -0.2f, -1.5f); // in front of p1, on its open side
        target->SetPosition(p1->TransformPoint(before));
        const Quaternion rotation = target->GetRotation();

        PortalExtensions::MirrorPosition(target, p1, p2);
        PortalExtensions::MirrorRotation(target, p1, p2);
        // Behind p2 at the same place, seen from its back.
        EXPECT_TRUE(Near(p2->InverseTransformPoint(target->GetPosition()), {-0.3f, -0.2f, 1.5f}));
        // Turned as the pair turns: p1's forward becomes p2's back.
        const Vector3 relative = glm::inverse(p1->GetRotation()) * (rotation * eng::Vec3::forward);
        const Vector3 mapped = glm::inverse(p2->GetRotation()) * target->Forward();
        EXPECT_TRUE(Near(mapped, {-relative.x, relative.y, -relative.z}));

        PortalExtensions::MirrorPosition(target, p2, p1);
        PortalExtensions::MirrorRotation(target, p2, p1);
        EXPECT_TRUE(Near(target->GetPosition(), p1->TransformPoint(before)));
        EXPECT_NEAR(std::abs(glm::dot(target->GetRotation(), rotation)), 1.0f, 1e-4f);
    }
}

TEST(PortalExtensions, APortalShrunkToNothingLeavesTheTargetWhereItIs) {
    eng::test::TestWorld world;
    eng::Transform* open = Place("Open", {{0, 1, 0}, {0, 0, 0}});
    eng::Transform* closed = Place("Closed", {{5, 1, 0}, {0, 90, 0}, {0, 0, 0}});
    eng::Transform* target = Place("Target", {{0.2f, 1, -1}, {0, 30, 0}});
    const Quaternion rotation = target->GetRotation();
    for (auto [from, to] : {std::pair{open, closed}, std::pair{closed, open}}) {
        PortalExtensions::MirrorPosition(target, from, to);
        PortalExtensions::MirrorRotation(target, from, to);
        EXPECT_TRUE(Near(target->GetPosition(), {0.2f, 1, -1}));
        EXPECT_NEAR(std::abs(glm::dot(target->GetRotation(), rotation)), 1.0f, 1e-6f);
    }
}

// ---- travellers ----

// Portal A in a wall across z = 0 facing +z (into the wall), its partner B in a wall of its own at x = 10
// turned round; a crate without gravity on the open side of A.
struct Travel : ::testing::Test {
    eng::test::TestWorld world;
    PortalPairRig pair;
    eng::BoxCollider* wallA = Wall({0, 1, 0.12f});
    eng::BoxCollider* wallB = Wall({10, 1, -0.12f});
    eng::Rigidbody* crate = nullptr;
    Teleporter* traveller = nullptr;

    void SetUp() override {
        pair.Build({"A", {0, 1, 0}, 0, {wallA}}, {"B", {10, 1, 0}, 180, {wallB}});
        GameObject* go = eng::CreatePrimitive(eng::PrimitiveType::Cube);
        go->GetTransform()->SetLocalScale({0.3f, 0.3f, 0.3f});
        go->AddComponent<eng::BoxCollider>();
        crate = go->AddComponent<eng::Rigidbody>();
        crate->useGravity = false;
        traveller = go->AddComponent<Teleporter>();
        traveller->_speedTeleport = 2.0f;
        Launch({0, 1, -1}, {0, 0, 3});
    }
    static eng::BoxCollider* Wall(Vector3 at) {
        GameObject* go = GameObject::Create("Wall");
        go->GetTransform()->SetPosition(at);
        auto* box = go->AddComponent<eng::BoxCollider>();
        box->size = {4, 4, 0.2f};
        return box;
    }
    void Launch(Vector3 from, Vector3 velocity) {
        crate->GetTransform()->SetPosition(from);
        crate->SetVelocity(velocity);
    }
    Vector3 Where() const { return crate->GetTransform()->GetPosition(); }
    bool IgnoresWallA() const {
        return eng::Physics::GetIgnoreCollision(crate->GetComponent<eng::Collider>(), wallA);
    }
};

TEST_F(Travel, ACrateCrossesOnceAtThePlaneAndLeavesThePartnerAtItsSpeed) {
    world.StepSeconds(0.2f);
    EXPECT_EQ(traveller->EntryPortal(), pair.a);
    EXPECT_TRUE(IgnoresWallA()); // inside: the wall lets it through
    world.StepSeconds(0.3f);
    // Out of B on its open side, pushed straight out of it at 2 whatever its 3 before.
    EXPECT_NEAR(Where().x, 10.0f, 0.05f);
    EXPECT_GT(Where().z, 0.0f);
    EXPECT_TRUE(Near(crate->GetVelocity(), {0, 0, 2}, 1e-2f));
    EXPECT_FALSE(IgnoresWallA());
    // It keeps going away from B: never sent back.
    world.StepSeconds(1.0f);
    EXPECT_NEAR(Where().x, 10.0f, 0.05f);
    EXPECT_GT(Where().z, 1.5f);
}

TEST_F(Travel, ACrateTurningBackBeforeThePlaneIsNotSentAndMeetsTheWallAgain) {
    Launch({0, 1, -1}, {0, 0, 1});
    world.StepSeconds(0.6f); // inside the trigger, still before the plane
    ASSERT_TRUE(IgnoresWallA());
    crate->SetVelocity({0, 0, -1});
    world.StepSeconds(0.6f);
    EXPECT_FALSE(IgnoresWallA());
    EXPECT_NEAR(Where().x, 0.0f, 0.01f);
    EXPECT_LT(Where().z, -0.5f);
    // Beside the portal it hits the wall.
    Launch({1.5f, 1, -1}, {0, 0, 2});
    world.StepSeconds(1.0f);
    EXPECT_NEAR(Where().x, 1.5f, 0.05f);
    EXPECT_LT(Where().z, -0.1f);
}

TEST_F(Travel, ACrateInsideAPairWithAPortalSwitchedOffGoesNowhere) {
    // The far portal off: the crate passes the near one's plane and stays where it is, whole.
    pair.b->_delay = 0.0f;
    pair.b->OffPortal();
    Launch({0, 1, -0.6f}, {0, 0, 0.8f});
    world.StepSeconds(0.9f);
    ASSERT_EQ(pair.b->GetTransform()->GetLocalScale(), Vector3(0.0f));
    EXPECT_EQ(pair.a->EnteredObject(), traveller);
    EXPECT_GT(Where().z, 0.0f);
    traveller->Teleport(); // asked outright, too
    EXPECT_TRUE(Finite(Where()));
    EXPECT_NEAR(Where().x, 0.0f, 0.01f);

    // The near portal shrunk to nothing around the crate, which still holds its centre: nothing passes.
    crate->SetVelocity(Vector3(0.0f));
    pair.a->_delay = 0.0f;
    pair.a->OffPortal();
    world.StepSeconds(0.8f);
    ASSERT_EQ(pair.a->GetTransform()->GetLocalScale(), Vector3(0.0f));
    pair.b->GetTransform()->SetLocalScale(Vector3(1.0f)); // its partner open again
    world.StepFrames(10);
    EXPECT_TRUE(Finite(Where()));
    EXPECT_NEAR(Where().x, 0.0f, 0.01f);
}

// ---- views ----

// The level camera 4 m before portal A, looking at it; B stands behind the camera facing A, so every
// view through A takes A in again and all three nested views show.
struct Views : ::testing::Test {
    eng::test::TestWorld world;
    eng::RenderModule* module = world.AddModule<eng::RenderModule>(world);
    eng::Camera* main = nullptr;
    game::CameraMoveController* rig = nullptr;
    PortalPairRig pair;
    std::vector<Vector3> aViews;
    std::vector<eng::Rect> aRects; // the pixels each of A's views drew
    int bViews = 0;

    void SetUp() override {
        GameObject* level = GameObject::Create("LevelCamera");
        level->SetTag("MainCamera");
        level->GetTransform()->SetPosition({0, 1.5f, -4});
        main = level->AddComponent<eng::Camera>();
        rig = level->AddComponent<game::CameraMoveController>();
        rig->catchMode = game::CameraMoveController::CatchMode::Rotate; // turns on no axis: it holds still
        pair.Build({"A", {0, 1.5f, 0}, 0, {}}, {"B", {0, 1.5f, -10}, 180, {}});
        PortalPairRig::ViewCamera(pair.a)->OnPreRender.Subscribe([this](eng::Camera& c) {
            aViews.push_back(c.GetTransform()->GetPosition());
            aRects.push_back(c.DrawRect());
        });
        PortalPairRig::ViewCamera(pair.b)->OnPreRender.Subscribe([this](eng::Camera&) { ++bViews; });
        world.StepFrames(2); // started, and the surfaces culled once
    }
    float NdcDepth(const Vector3& p) const {
        eng::Camera* c = PortalPairRig::ViewCamera(pair.a);
        eng::Vector4 clip = c->GetProjectionMatrix() * c->WorldToCameraMatrix() * eng::Vector4(p, 1);
        return clip.z / clip.w;
    }
};

TEST_F(Views, TheLevelCameraDrawsTheSeenPortalThreeViewsDeepestFirstEachFrame) {
    EXPECT_EQ(rig->Portals().size(), 2u);
    aViews.clear();
    aRects.clear();
    world.StepFrames(1);
    ASSERT_EQ(aViews.size(), 3u);
    const Vector3 eye = main->GetTransform()->GetPosition();
    Vector3 once = PortalExtensions::MirroredPoint(eye, *pair.a->GetTransform(), *pair.b->GetTransform());
    Vector3 twice = PortalExtensions::MirroredPoint(once, *pair.a->GetTransform(), *pair.b->GetTransform());
    Vector3 thrice = PortalExtensions::MirroredPoint(twice, *pair.a->GetTransform(), *pair.b->GetTransform());
    EXPECT_TRUE(Near(aViews[0], thrice));
    EXPECT_TRUE(Near(aViews[1], twice));
    EXPECT_TRUE(Near(aViews[2], once));
    EXPECT_EQ(bViews, 0); // B's surface is off the level camera's screen
    EXPECT_EQ(pair.a->_renderer->SurfaceMaterial()->GetInt("_DrawingFlag"), 1);

    // Only the surface's footprint is drawn, and each deeper view only the part of it where the view
    // above shows the surface again, which recedes.
    const eng::Rect drawn = aRects[2];
    EXPECT_GT(drawn.width, 0.0f);
    EXPECT_LT(drawn.width * drawn.height, 0.5f * float(eng::Screen::Width() * eng::Screen::Height()));
    for (int k = 1; k >= 0; --k) {
        const eng::Rect& deeper = aRects[size_t(k)];
        const eng::Rect& above = aRects[size_t(k) + 1];
        EXPECT_FALSE(deeper.IsEmpty());
        EXPECT_EQ(deeper.Intersection(above), deeper) << "view " << 2 - k;
        EXPECT_LT(deeper.width * deeper.height, 0.9f * above.width * above.height) << "view " << 2 - k;
    }

    // The near plane lies on B: what stands before B (between the view's camera and B) is cut away,
    // what lies beyond it is seen.
    EXPECT_LT(NdcDepth({0, 1.5f, -12}), -1.0f);
    EXPECT_GT(NdcDepth({0, 1.5f, -8}), -1.0f);
    EXPECT_LT(NdcDepth({0, 1.5f, -8}), 1.0f);

    // A resized window: the view's texture follows the screen.
    const int w = eng::Screen::Width(), h = eng::Screen::Height();
    eng::Screen::SetSize(600, 1000);
    world.StepFrames(1);
    eng::RenderTexture* texture = pair.a->_renderer->Texture();
    EXPECT_EQ(texture->Width(), 600);
    EXPECT_EQ(texture->Height(), 1000);
    eng::Screen::SetSize(w, h);
}

TEST_F(Views, ViewsBelowOneThatDoesNotTakeTheSurfaceInAreLeftOut) {
    // B turned away to the side: the view out of it never looks back at A.
    pair.b->GetTransform()->SetPositionAndRotation({10, 1.5f, 0}, eng::Quat::Euler(0, 270, 0));
    world.StepFrames(2);
    aViews.clear();
    world.StepFrames(1);
    ASSERT_EQ(aViews.size(), 1u);
    EXPECT_TRUE(
        Near(aViews[0], PortalExtensions::MirroredPoint(main->GetTransform()->GetPosition(),
                                                        *pair.a->GetTransform(), *pair.b->GetTransform())));
}

TEST_F(Views, AHiddenSurfaceOrAShrunkPartnerDrawsNothingEvenWhenAsked) {
    PortalPairRig::Surface(pair.a)->SetEnabled(false);
    world.StepFrames(2);
    aViews.clear();
    world.StepFrames(2);
    pair.a->Render(main);
    EXPECT_TRUE(aViews.empty());

    PortalPairRig::Surface(pair.a)->SetEnabled(true);
    pair.b->GetTransform()->SetLocalScale(Vector3(0.0f));
    world.StepFrames(3);
    EXPECT_TRUE(aViews.empty());
    EXPECT_EQ(pair.a->_renderer->SurfaceMaterial()->GetInt("_DrawingFlag"), 0); // shows its own colour
}

TEST_F(Views, APortalLeavesTheLevelCamerasListWhenDestroyed) {
    eng::DestroyImmediate(pair.a->GetGameObject());
    ASSERT_EQ(rig->Portals().size(), 1u);
    EXPECT_EQ(rig->Portals()[0].Get(), static_cast<game::IPortalView*>(pair.b));
    world.StepFrames(1);
}

// ---- switching ----

TEST(PortalSwitching, ReLocatePassesThroughOffForOneAndAHalfSecondsAndComesBackAtTheRememberedPose) {
    eng::test::TestWorld world;
    PortalPairRig pair;
    pair.Build({"A", {0, 1, 0}, 0, {}}, {"B", {10, 1, 0}, 180, {}});
    world.StepFrames(1);
    Portal* a = pair.a;
    int offs = 0, ons = 0;
    a->OnDisablePortal.AddListener([&] { ++offs; });
    a->OnEnablePortal.AddListener([&] { ++ons; });
    eng::Transform* spot = Place("Spot", {{3, 1, 2}, {0, 45, 0}, {2, 2, 2}});
    a->SetPos(spot);
    a->ReLocate(true);
    eng::Transform* t = a->GetTransform();

    world.StepSeconds(0.9f);
    EXPECT_EQ(t->GetLocalScale(), Vector3(1.0f)); // waits its delay first
    world.StepSeconds(0.65f);
    EXPECT_EQ(t->GetLocalScale(), Vector3(0.0f));
    EXPECT_EQ(offs, 1);
    // Off for the 1.5 s, then at the remembered place at once, growing after its delay.
    EXPECT_TRUE(Near(t->GetLocalPosition(), {3, 1, 2}));
    EXPECT_NEAR(t->GetLocalEulerAngles().y, 45.0f, 1e-3f);
    EXPECT_TRUE(a->CanRender());
    EXPECT_FALSE(a->IsOpen());
    world.StepSeconds(0.9f);
    EXPECT_EQ(t->GetLocalScale(), Vector3(0.0f));
    EXPECT_EQ(ons, 0);
    world.StepSeconds(0.6f);
    EXPECT_TRUE(Near(t->GetLocalScale(), {2, 2, 2}));
    EXPECT_EQ(ons, 1);
    EXPECT_TRUE(a->IsOpen());
    EXPECT_TRUE(a->CanRender());
}

// ---- the gun ----

TEST(PortalGun, SwingsAt27DegreesPerSecondAndFiresAgainOnlyAfterTheProjectilesLife) {
    eng::test::TestWorld world;
    GameObject* gunObj = GameObject::Create("Gun");
    gunObj->SetActive(false);
    GameObject* model = GameObject::Create("Model", gunObj->GetTransform());
    GameObject* bulletObj = GameObject::Create("Bullet", model->GetTransform());
    bulletObj->SetActive(false);
    auto* bullet = bulletObj->AddComponent<game::PortalBullet>();
    auto* gun = gunObj->AddComponent<game::PortalGun>();
    gun->fx_Bulet = bullet;
    gun->_portalGun = model->GetTransform();
    gun->_targetRotate = {0, 54, 0}; // 2 s each way
    bullet->_portalGun = gun;
    gunObj->SetActive(true);
    int shots = 0, reloads = 0;
    gun->OnShoot.AddListener([&] { ++shots; });
    gun->OnReload.AddListener([&] { ++reloads; });

    gun->Rotate();
    world.StepSeconds(1.0f);
    EXPECT_NEAR(model->GetTransform()->GetLocalEulerAngles().y, 27.0f, 0.6f);
    world.StepSeconds(2.0f); // out to 54 and a second back
    EXPECT_NEAR(model->GetTransform()->GetLocalEulerAngles().y, 27.0f, 0.6f);

    gun->StartBulet();
    EXPECT_EQ(shots, 1);
    EXPECT_TRUE(bulletObj->ActiveSelf());
    const float held = model->GetTransform()->GetLocalEulerAngles().y;
    world.StepSeconds(0.5f);
    EXPECT_NEAR(model->GetTransform()->GetLocalEulerAngles().y, held, 1e-4f); // paused while firing
    gun->StartBulet();                                                        // still in flight: nothing
    EXPECT_EQ(shots, 1);
    world.StepSeconds(0.6f);
    EXPECT_FALSE(bulletObj->ActiveSelf());
    EXPECT_EQ(reloads, 1);
    // About a second at 5 units per second.
    EXPECT_NEAR(glm::length(bulletObj->GetTransform()->GetLocalPosition()), 5.0f, 0.2f);

    gun->Rotate(); // resumes the same swing
    world.StepSeconds(0.5f);
    EXPECT_GT(std::abs(model->GetTransform()->GetLocalEulerAngles().y - held), 5.0f);
    gun->StartBulet();
    EXPECT_EQ(shots, 2);
    EXPECT_TRUE(Near(bulletObj->GetTransform()->GetLocalPosition(), Vector3(0.0f)));
}

} // namespace
