/*
 * Runs four tweens on one image, its canvas group and its rectangle, checks them half way, then
 * destroys the object and expects no tween to remain active.
 */
#include "UiFixture.h"

#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"

namespace eng::test {
namespace {

class UiTweens : public UiFixture {};

TEST_F(UiTweens, ShortcutsDriveTheInterfaceAndDieWithTheirTargets) {
    Image* bar = MakeGraphic("Bar", CanvasT(), {0, 0, 100, 20});
    bar->type = Image::Type::Filled;
    bar->fillAmount = 0;
    auto* group = bar->GetGameObject()->AddComponent<CanvasGroup>();
    RectTransform* rt = bar->GetRectTransform();
    // Linear easing makes the values at half time simple halves: fill 0 to 1 gives 0.5, and the
    // anchored y from 0 to 200 gives 100.
    Tweens::FillTo(bar, 1.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::FadeTo(group, 0.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::ColorTo(bar, Color::Red(), 1.0f).SetEase(Ease::Linear);
    Tweens::AnchorTo(rt, {100, 200}, 1.0f).SetEase(Ease::Linear);
    world.StepSeconds(0.5f);
    EXPECT_NEAR(bar->GetFillAmount(), 0.5f, 0.02f);
    EXPECT_NEAR(group->GetAlpha(), 0.5f, 0.02f);
    EXPECT_NEAR(bar->GetColor().g, 0.5f, 0.02f);
    // The rectangle's Transform follows at once, so the screen position is current.
    EXPECT_NEAR(rt->GetTransform()->GetPosition().y, 100, 2.0f);

    // The tweens are only half done here, so the next step runs with their targets already gone.
    world.DestroyImmediate(bar->GetGameObject());
    world.StepSeconds(1.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

} // namespace
} // namespace eng::test
