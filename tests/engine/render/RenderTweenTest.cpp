/*
 * Runs tweens on materials, a light and a camera in a stepped world and compares the values on the
 * way and at the end, first through direct calls, then through a component that plays a
 * descriptor.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/CreatePrimitive.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "support/TestWorld.h"

using namespace eng;

TEST(RenderTweens, DriveMaterialLightAndCameraValues) {
    test::TestWorld world(0.05f);
    Material m("Standard");
    m.SetColor(Color::Black());
    m.SetFloat("_Y", 0);
    auto* light = GameObject::Create("Lamp")->AddComponent<Light>();
    auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    Tweens::MaterialColor(&m, Color::White(), 1).SetEase(Ease::Linear);
    Tweens::MaterialFloat(&m, "_Y", 2, 1).SetEase(Ease::Linear);
    Tweens::LightIntensity(light, 3, 1).SetEase(Ease::Linear);
    Tweens::FieldOfView(cam, 40, 1).SetEase(Ease::Linear);
    // Half of each one-second tween has run, so linear easing gives plain midpoints: _Y from 0 to
    // 2 reads 1, the light from 1 to 3 reads 2, the view angle from 60 to 40 reads 50.
    world.StepSeconds(0.5f);
    EXPECT_NEAR(m.GetColor().r, 0.5f, 1e-3f);
    EXPECT_NEAR(m.GetFloat("_Y"), 1.0f, 1e-3f);
    EXPECT_NEAR(light->intensity, 2.0f, 1e-3f);
    EXPECT_NEAR(cam->fieldOfView, 50.0f, 1e-3f);
    Tweens::MaterialFade(&m, 0, 0.5f);
    world.StepSeconds(0.6f);
    EXPECT_EQ(m.GetColor(), Color(1, 1, 1, 0));
    // Killed by their target.
    Tweens::MaterialColor(&m, Color::Red(), 1);
    // One, because the earlier tweens on this material have finished and no longer count.
    EXPECT_EQ(Tweens::Kill(&m), 1);
}

TEST(RenderTweens, DescribedColourTweensReachTheRenderersOwnMaterial) {
    test::TestWorld world(0.05f);
    GameObject* cube = CreatePrimitive(PrimitiveType::Cube);
    auto* anim = cube->AddComponent<TweenAnimation>();
    TweenDescriptor d;
    d.kind = TweenKind::Color;
    d.endColor = Color::Blue();
    d.duration = 0.5f;
    anim->animations.push_back(d);
    world.StepSeconds(0.6f);
    auto* r = cube->GetComponent<MeshRenderer>();
    EXPECT_EQ(r->GetSharedMaterial()->GetColor(), Color::Blue());
    // The default material must stay white, or the tween would recolour other objects that use it.
    EXPECT_EQ(Material::Default()->GetColor(), Color::White());
}
