/*
 * Runs the screen fader in a world with a fixed frame time and checks when its callbacks fire, how
 * its figure scales and what it covers. A fade in shrinks the figure from scale 30 to 0 and leaves
 * the overlay canvas on; a fade out grows it back and then turns the canvas off. The tests step
 * frames between those points, and the last one builds the draw list and probes points of the
 * screen against its quads.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiModule.h"
#include "game/framework/Fader.h"
#include "support/TestWorld.h"

using namespace game;
using eng::test::TestWorld;

namespace {

// 0.05 s frames: a 0.7 s fade ends in its 14th frame.
struct FaderWorld : TestWorld {
    FaderWorld()
        : TestWorld(0.05f) {}
    // Base classes are built before members, so the test world already exists when the fader is
    // asked for.
    Fader* fader = Fader::instance();
    bool CanvasOn() const { return fader->overlayCanvas->IsEnabled(); }
    float FigureScale() const { return fader->transitionLabel->GetLocalScale().x; }
};

// The winding doesn't matter. For the square (0,0), (10,0), (10,10), (0,10) the point (5,5) gives
// 50 at all four edges and is inside; (15,5) gives 50 at the first edge and -50 at the second, so
// it is outside.
bool Inside(const eng::UiQuad& q, eng::Vector2 p) {
    // Convex quad: p lies on the same side of all four edges.
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        eng::Vector2 a = q.corners[i], b = q.corners[(i + 1) % 4];
        float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // A point on an edge has no side and counts as inside, so a border shared by two quads is
        // not seen as a gap.
        if (std::fabs(cross) < 1e-3f) continue;
        int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

// Only geometry counts here; the colour of a quad is not looked at.
bool Covered(const eng::UiDrawList& list, eng::Vector2 p) {
    for (const eng::UiQuad& q : list.quads)
        if (Inside(q, p)) return true;
    return false;
}

} // namespace

TEST(FaderTest, TemplateIsMadeOnceAndKeptAcrossScenes) {
    FaderWorld w;
    ASSERT_NE(w.fader, nullptr);
    EXPECT_EQ(Fader::instance(), w.fader);
    EXPECT_EQ(w.fader->GetGameObject()->GetScene(), eng::DontDestroyScene);
    EXPECT_FALSE(w.CanvasOn());
    ASSERT_TRUE(w.fader->transitionLabel);
    EXPECT_EQ(w.fader->transitionLabel->GetGameObject()->GetName(), "Figure");
    EXPECT_EQ(w.log.Count(eng::LogLevel::Error), 0);

    // Read before the object is destroyed. Ids are compared later because a new object could be
    // given the old address.
    const int firstId = w.fader->GetInstanceID();
    eng::DestroyImmediate(w.fader->GetGameObject());
    Fader* again = Fader::instance();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->GetInstanceID(), firstId);
}

TEST(FaderTest, FadeInThenOutTakeTheirTimeAndKeepTheCanvasOnBetween) {
    FaderWorld w;
    int fadedIn = 0, fadedOut = 0;
    const float startTurn = w.fader->transitionLabel->GetLocalEulerAngles().z;
    w.fader->FadeIn([&] { ++fadedIn; });
    EXPECT_TRUE(w.CanvasOn());
    EXPECT_TRUE(w.fader->isFading());
    EXPECT_FLOAT_EQ(w.FigureScale(), 30.0f);
    // 13 frames make 0.65 s, just short of the 0.7 s fade.
    w.StepFrames(13);
    EXPECT_EQ(fadedIn, 0);
    EXPECT_GT(w.FigureScale(), 0.0f);
    w.StepFrames(1);
    EXPECT_EQ(fadedIn, 1);
    EXPECT_FALSE(w.fader->isFading());
    EXPECT_FLOAT_EQ(w.FigureScale(), 0.0f);
    // Adding 360 before the remainder keeps the turn positive: from 300 to 140 it is 140 - 300 +
    // 360 = 200.
    EXPECT_NEAR(std::fmod(w.fader->transitionLabel->GetLocalEulerAngles().z - startTurn + 360.0f, 360.0f),
                200.0f, 1e-3f);
    EXPECT_TRUE(w.CanvasOn());

    w.fader->FadeOut([&] { ++fadedOut; });
    w.StepFrames(13);
    EXPECT_TRUE(w.CanvasOn());
    EXPECT_EQ(fadedOut, 0);
    w.StepFrames(1);
    EXPECT_EQ(fadedOut, 1);
    EXPECT_FALSE(w.CanvasOn());
    EXPECT_FLOAT_EQ(w.FigureScale(), 30.0f);
    EXPECT_NEAR(std::fmod(w.fader->transitionLabel->GetLocalEulerAngles().z - startTurn + 360.0f, 360.0f),
                0.0f, 1e-3f);
    EXPECT_EQ(fadedIn, 1);
}

TEST(FaderTest, FadeAskedDuringAFadeIsIgnored) {
    FaderWorld w;
    int fadedIn = 0, ignored = 0;
    w.fader->FadeIn([&] { ++fadedIn; });
    w.StepFrames(3);
    w.fader->FadeIn([&] { ++ignored; });
    w.fader->FadeOut([&] { ++ignored; });
    // With the 3 frames before, this is 1.65 s, enough for two fades, so a queued request would
    // have shown itself.
    w.StepFrames(30);
    EXPECT_EQ(fadedIn, 1);
    EXPECT_EQ(ignored, 0);
    EXPECT_TRUE(w.CanvasOn());
}

TEST(FaderTest, KilledFadeIsFinishedAtOnce) {
    FaderWorld w;
    int fadedIn = 0, fadedOut = 0;
    w.fader->FadeIn([&] { ++fadedIn; });
    w.StepFrames(3);
    eng::Tweens::KillAll();
    // No frame is stepped after the kill: the callback has to run inside KillAll.
    EXPECT_EQ(fadedIn, 1);
    EXPECT_FALSE(w.fader->isFading());

    w.fader->FadeOut([&] { ++fadedOut; });
    w.StepFrames(3);
    eng::Tweens::KillAll();
    EXPECT_EQ(fadedOut, 1);
    EXPECT_FALSE(w.fader->isFading());
    EXPECT_FALSE(w.CanvasOn());

    // A fade started right after a kill runs normally.
    w.fader->FadeIn([&] { ++fadedIn; });
    w.StepFrames(14);
    EXPECT_EQ(fadedIn, 2);
}

TEST(FaderTest, ClosedFigureCoversTheWholeScreenAndAnOpenOneNothing) {
    struct ScreenSize {
        // These initialisers run before the constructor body and so keep the old size. The object
        // is declared before the world and therefore restores the size after the world is gone.
        int w = eng::Screen::Width(), h = eng::Screen::Height();
        ScreenSize() { eng::Screen::SetSize(1280, 720); }
        ~ScreenSize() { eng::Screen::SetSize(w, h); }
    } screen;
    FaderWorld w;
    eng::UiModule* ui = eng::UiModule::Install(w);
    auto drawn = [&] {
        eng::UiDrawList list;
        ui->BuildDrawList(list, 1280, 720);
        return list;
    };
    w.fader->FadeIn({});
    w.StepFrames(14);
    eng::UiDrawList closed = drawn();
    // Probes 17 by 10 points, the screen's borders included.
    for (float x = 0; x <= 1280; x += 80)
        for (float y = 0; y <= 720; y += 80)
            EXPECT_TRUE(Covered(closed, {x, y})) << x << "," << y;

    // Half way out the middle is open and the corners still covered.
    w.fader->FadeOut({});
    // Set by hand with no frame stepped afterwards, so the running fade can't overwrite the scale.
    w.fader->transitionLabel->SetLocalScale({1, 1, 1});
    eng::UiDrawList half = drawn();
    EXPECT_FALSE(Covered(half, {640, 360}));
    EXPECT_TRUE(Covered(half, {0, 0}));
    EXPECT_TRUE(Covered(half, {1280, 720}));

    w.fader->transitionLabel->SetLocalScale({30, 30, 30});
    EXPECT_TRUE(drawn().quads.empty());
}
