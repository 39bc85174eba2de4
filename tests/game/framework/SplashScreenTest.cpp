/*
 * Builds a small splash scene and follows its canvas order, animator and child objects through
 * creation and Stop. Whether a splash was already shown is remembered across instances, and the
 * fixture clears that and the consent state before each test, so the first Build of a test counts
 * as the first of the run. Stop depends on the consent state: before the flow has finished it
 * leaves the splash as it is, afterwards it hides it.
 */
#include "StartupFixture.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"

using namespace game;

namespace {

// Order 3 differs from both the raised 10 and the hidden 1, so the tests can tell an untouched
// canvas from a changed one. Inner sits below Logo to show how deep the hiding goes.
constexpr const char* SplashScene = R"({"objects": [
    {"id": 1, "name": "Splash", "components": [
        {"id": 2, "type": "Canvas", "fields": {"sortingOrder": 3}},
        {"id": 3, "type": "Animator", "enabled": false},
        {"id": 4, "type": "SplashScreen", "fields": {"mainCanvas": {"ref": 2}, "animator": {"ref": 3}}}]},
    {"id": 5, "name": "Logo", "parent": 1},
    {"id": 6, "name": "Background", "parent": 1},
    {"id": 7, "name": "Inner", "parent": 5}]})";

class SplashScreenTest : public startuptest::StartupFixture {
protected:
    SplashScreen* Build() {
        auto result = world.BuildScene(SplashScene);
        EXPECT_TRUE(result.Ok());
        return result.roots.at(0)->GetComponent<SplashScreen>();
    }
    // Reads each child's own flag, not the hierarchy's, so an inactive parent cannot be mistaken
    // for a child that was switched off.
    static bool ChildrenActive(SplashScreen* s) {
        eng::Transform* t = s->GetTransform();
        return t->GetChild(0)->GetGameObject()->ActiveSelf() && t->GetChild(1)->GetGameObject()->ActiveSelf();
    }
};

TEST_F(SplashScreenTest, FirstCreationOfTheRunRaisesAndAnimatesItLaterOnesKeepTheTemplate) {
    SplashScreen* first = Build();
    EXPECT_EQ(first->mainCanvas->sortingOrder, 10);
    EXPECT_TRUE(first->animator->IsEnabled());

    SplashScreen* again = Build();
    EXPECT_EQ(again->mainCanvas->sortingOrder, 3);
    EXPECT_FALSE(again->animator->IsEnabled());
    EXPECT_EQ(world.log.Count(eng::LogLevel::Error), 0);
}

TEST_F(SplashScreenTest, StopHidesItOnlyOnceTheConsentFlowHasFinished) {
    SplashScreen* splash = Build();
    splash->Stop();
    EXPECT_EQ(splash->mainCanvas->sortingOrder, 10);
    EXPECT_TRUE(splash->animator->IsEnabled());
    EXPECT_TRUE(ChildrenActive(splash));

    ConsentState::SetFlowFinished();
    splash->Stop();
    EXPECT_EQ(splash->mainCanvas->sortingOrder, 1);
    EXPECT_FALSE(splash->animator->IsEnabled());
    EXPECT_FALSE(ChildrenActive(splash));
    // Only direct children are switched off.
    EXPECT_TRUE(splash->GetTransform()->GetChild(0)->GetChild(0)->GetGameObject()->ActiveSelf());
}

TEST_F(SplashScreenTest, MissingReferencesAreNamedAndDoNotStopTheStart) {
    auto result =
        world.BuildScene(R"({"objects": [{"name": "Splash", "components": [{"type": "SplashScreen"}]}]})");
    ASSERT_TRUE(result.Ok());
    EXPECT_TRUE(
        world.log.Has(eng::LogLevel::Error,
                      "SplashScreen on Splash: mainCanvas is not set; set it to the splash's canvas"));
    // With the flow finished, Stop goes on to the hiding step while both references are null.
    // Nothing is expected after it: returning at all is the check.
    ConsentState::SetFlowFinished();
    result.roots.at(0)->GetComponent<SplashScreen>()->Stop();
}

} // namespace
