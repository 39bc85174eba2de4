/*
 * Checks the component that turns a list of tween descriptors into running tweens. Each test fills
 * descriptors, in code or from JSON, lets the world run in 0.1 s frames and reads the animated
 * object. Tweens start by themselves or wait for a call by id, depending on autoPlay. A descriptor
 * acts on its own object unless it names a target, and its kind together with the components found
 * there decides which value moves.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/render/Light.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {

// Builds a local move with linear ease, so the expected position is simply the elapsed share of
// the way.
TweenDescriptor Move(Vector3 to, float duration, std::string id = {}) {
    TweenDescriptor d;
    d.kind = TweenKind::LocalMove;
    d.endValue = to;
    d.duration = duration;
    d.ease = Ease::Linear;
    d.id = std::move(id);
    return d;
}

class TweenAnimationTest : public ::testing::Test {
protected:
    test::TestWorld world{0.1f};
    GameObject* door = GameObject::Create("door");
    Transform* t = door->GetTransform();
};

} // namespace

TEST_F(TweenAnimationTest, AutoPlaysRaisesItsCompletionListAndPlaysBackwards) {
    auto* anim = door->AddComponent<TweenAnimation>();
    // The descriptor is added after the component, so this plays only because the tweens are built
    // later than AddComponent.
    anim->animations.push_back(Move({0, 2, 0}, 0.5f));
    int completed = 0;
    anim->animations[0].onComplete.AddListener([&] { ++completed; });
    world.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(t->GetLocalPosition().y, 2.0f);
    EXPECT_EQ(completed, 1);

    anim->PlayBackwards();
    world.StepSeconds(0.3f);
    // 0.3 s back from the end of a 0.5 s move leaves 0.2 s of it: 2 * 0.4 = 0.8.
    EXPECT_NEAR(t->GetLocalPosition().y, 0.8f, 1e-4f);
    anim->PlayForward();
    world.StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(t->GetLocalPosition().y, 2.0f);
    // Reaching the end a second time raises the completion list again, so the tween has to stay
    // alive after its first completion.
    EXPECT_EQ(completed, 2);
}

TEST_F(TweenAnimationTest, PlaysAndRestartsByIdAndRebuildsWithNewEvents) {
    auto* anim = door->AddComponent<TweenAnimation>();
    anim->autoPlay = false;
    anim->animations.push_back(Move({0, 1, 0}, 0.5f, "open"));
    TweenDescriptor grow;
    grow.kind = TweenKind::Scale;
    grow.endValue = {2, 2, 2};
    grow.duration = 0.5f;
    grow.id = "grow";
    anim->animations.push_back(grow);
    world.StepSeconds(0.3f);
    // With autoPlay off, frames pass without moving anything.
    EXPECT_EQ(t->GetLocalPosition().y, 0.0f);

    anim->PlayById("open");
    world.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(t->GetLocalPosition().y, 1.0f);
    // Playing by id leaves the other animation waiting, so the scale hasn't changed.
    EXPECT_EQ(t->GetLocalScale().x, 1.0f);

    anim->RestartById("open");
    world.StepSeconds(0.2f);
    // The restart goes back to y 0 before playing: 0.2 s of 0.5 s gives 0.4. Going on from the old
    // end would have left y at 1.
    EXPECT_NEAR(t->GetLocalPosition().y, 0.4f, 1e-4f);

    // A new completion list takes effect through a rebuild; the start is taken afresh.
    int opened = 0;
    anim->animations[0].onComplete = EventList<>();
    anim->animations[0].onComplete.AddListener([&] { ++opened; });
    anim->Rebuild();
    anim->PlayById("open");
    world.StepSeconds(0.6f);
    // The end value is absolute, so y ends at 1 whatever height the rebuilt tween starts from.
    EXPECT_FLOAT_EQ(t->GetLocalPosition().y, 1.0f);
    EXPECT_EQ(opened, 1);
}

TEST_F(TweenAnimationTest, ZeroLengthAnimationWaitsUntilPlayedWhenNotAutoPlaying) {
    auto* anim = door->AddComponent<TweenAnimation>();
    anim->autoPlay = false;
    anim->animations.push_back(Move({0, 3, 0}, 0.0f, "snap"));
    int started = 0, completed = 0;
    anim->animations[0].onStart.AddListener([&] { ++started; });
    anim->animations[0].onComplete.AddListener([&] { ++completed; });
    world.StepFrames(2);
    EXPECT_EQ(t->GetLocalPosition().y, 0.0f);
    // A bare tween of zero length completes on creation, so the component has to hold this one
    // back. Neither counter can be negative, so a sum of 0 means that both are 0.
    EXPECT_EQ(started + completed, 0);

    anim->PlayById("snap");
    world.StepFrames(1);
    EXPECT_FLOAT_EQ(t->GetLocalPosition().y, 3.0f);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(completed, 1);
    anim->RestartById("snap");
    world.StepFrames(1);
    EXPECT_FLOAT_EQ(t->GetLocalPosition().y, 3.0f);
    // A restart of a zero-length animation completes again, although the position is already at
    // its end.
    EXPECT_EQ(completed, 2);
}

TEST_F(TweenAnimationTest, KindWithoutABuilderIsReportedWithTheFix) {
    auto* anim = door->AddComponent<TweenAnimation>();
    TweenDescriptor fade;
    fade.kind = TweenKind::Fade;
    anim->animations.push_back(fade);
    world.StepFrames(1);
    // The message names the object, the index in the list and the kind, so the faulty entry can be
    // found. Rewording it in the component means changing this text too.
    EXPECT_TRUE(world.log.Has(
        LogLevel::Error,
        "TweenAnimation on 'door': animation 0 (Fade) has nothing to animate on 'door'; give it a "
        "component with that value or change the kind"));
    // The index stays valid for an entry that got no tween; it yields an inactive handle.
    EXPECT_FALSE(anim->GetTween(0).IsActive());
}

TEST_F(TweenAnimationTest, RegisteredBuilderServesItsKind) {
    float alpha = 1.0f;
    GameObject* panel = GameObject::Create("panel");
    // Builders are registered for the class, not for one component, so this one may be asked about
    // any object with a Fade entry. It returns an empty Tween for all but the panel.
    int id = TweenAnimation::AddBuilder(TweenKind::Fade, [&](GameObject* target, const TweenDescriptor& d) {
        if (target != panel) return Tween();
        return Tweens::To([&] { return alpha; }, [&](float a) { alpha = a; }, d.endFloat, d.duration, target);
    });
    auto* anim = panel->AddComponent<TweenAnimation>();
    TweenDescriptor fade;
    fade.kind = TweenKind::Fade;
    fade.endFloat = 0.0f;
    fade.duration = 0.2f;
    anim->animations.push_back(fade);
    world.StepSeconds(0.3f);
    // The builder holds references to locals of this test, so it has to go before they do. Left in
    // place it would also answer for Fade entries in later tests.
    TweenAnimation::RemoveBuilder(id);
    EXPECT_EQ(alpha, 0.0f);
}

TEST_F(TweenAnimationTest, ReadsItsDescriptorsFromSceneData) {
    const TypeInfo* type = TypeRegistry::Instance().Find("TweenAnimation");
    // A fatal check, because the pointer is dereferenced below.
    ASSERT_NE(type, nullptr);
    auto* anim = door->AddComponent<TweenAnimation>();
    // Scene data stores the enums as numbers: kind 4 is read as Scale and loopType 1 as Yoyo.
    // Reordering those enums would change the meaning of saved scenes.
    Json data = Json::parse(R"({"autoPlay": false, "animations": [
        {"kind": 4, "endValue": [3, 3, 3], "duration": 0.5, "ease": 0, "loops": 2, "loopType": 1, "id": "pulse"}]})");
    ReadContext ctx("scenes/Test.json", false);
    ReadFields(*type, static_cast<Object*>(anim), data, ctx);
    // The error text is only evaluated when the check fails, so indexing the first error is fine
    // with an empty list.
    ASSERT_FALSE(ctx.HasErrors()) << ctx.Errors()[0].Text();
    ASSERT_EQ(anim->animations.size(), 1u);
    EXPECT_EQ(anim->animations[0].kind, TweenKind::Scale);
    EXPECT_EQ(anim->animations[0].loopType, LoopType::Yoyo);
    anim->PlayById("pulse");
    world.StepFrames(8); // 0.3 s into the way back
    // The first loop grows the scale from 1 to 3 in 0.5 s. 0.3 s of the way back takes off 2 *
    // 0.6, which leaves 1.8.
    EXPECT_NEAR(t->GetLocalScale().x, 1.8f, 1e-3f);
}

TEST_F(TweenAnimationTest, FloatAndColorKindsDriveALight) {
    auto* light = door->AddComponent<Light>();
    // The component gets its complete list before creation ends, so no entry is missing when the
    // tweens are built.
    world.BeginCreation();
    GameObject* lamp = GameObject::Create("lamp");
    auto* anim = lamp->AddComponent<TweenAnimation>();
    TweenDescriptor dim, tint;
    dim.kind = TweenKind::Float;
    // The component sits on the lamp but the light is on the door, so both entries must name the
    // door as target.
    dim.target = Ref<GameObject>(door);
    dim.endFloat = 0.25f;
    dim.duration = 0.2f;
    tint.kind = TweenKind::Color;
    tint.target = Ref<GameObject>(door);
    tint.endColor = Color::Red();
    tint.duration = 0.2f;
    anim->animations = {dim, tint};
    world.EndCreation();
    world.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(light->intensity, 0.25f);
    EXPECT_EQ(light->color, Color::Red());
}

TEST_F(TweenAnimationTest, InterfaceKindsFadeFillAndMove) {
    world.BeginCreation();
    GameObject* panel = GameObject::Create("panel");
    auto* rect = panel->AddComponent<RectTransform>();
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* bar = GameObject::Create("bar", panel->GetTransform())->AddComponent<Image>();
    auto* anim = panel->AddComponent<TweenAnimation>();
    TweenDescriptor fade, fill, slide;
    // Without a target this entry acts on the panel itself, where the CanvasGroup supplies the
    // alpha.
    fade.kind = TweenKind::Fade;
    fade.endFloat = 0.0f;
    // The Float kind has no fixed meaning: on an Image it drives fillAmount, on a Light the
    // intensity.
    fill.kind = TweenKind::Float;
    fill.target = Ref<GameObject>(bar->GetGameObject());
    fill.endFloat = 0.5f;
    slide.kind = TweenKind::AnchorPosition;
    slide.endValue = {40, -20, 0};
    // Sets the duration through pointers to the originals. This must come before the list below
    // copies them; a later change wouldn't reach the component.
    for (TweenDescriptor* d : {&fade, &fill, &slide})
        d->duration = 0.2f;
    anim->animations = {fade, fill, slide};
    world.EndCreation();
    world.StepSeconds(0.3f);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.5f);
    // An anchored position has two components, so only x and y of the end value arrive.
    EXPECT_EQ(rect->GetAnchoredPosition(), (Vector2{40, -20}));
}
