/*
 * Builds a small rating-window scene from JSON text and drives it through the popup sequence,
 * button presses, star hovers and stepped time. Each test makes its own rig, which loads the
 * scene, finds the window and counts the close and decision events. Results are read back from the
 * popup's save entry, the log of SDK calls, the list of opened URLs and the active flags of named
 * objects. The first-load flag is static, so the rig sets it before the scene is built.
 */
#include <gtest/gtest.h>

#include <string>

#include "WindowRig.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventData.h"
#include "game/meta/RateUsSaveData.h"
#include "game/ui/RateUsWindow.h"
#include "game/ui/Star.h"

using namespace game;
using namespace windowtest;

namespace {

// The fixed part names the five Star components by id before they exist; the loop must produce
// exactly those ids. The text leaves the objects array open, so each star adds its own leading
// comma and the return closes the array.
std::string RateUsScene() {
    std::string s = R"({"objects": [
  {"id": 1, "name": "RateUs", "components": [{"id": 2, "type": "RateUsWindow", "fields": {
    "stars": [{"ref": 102}, {"ref": 112}, {"ref": 122}, {"ref": 132}, {"ref": 142}],
    "StarObj": {"ref": 20}, "TextThx": {"ref": 21}, "btnLater": {"ref": 23}, "btnRate": {"ref": 25},
    "obj": {"ref": 10}, "tapToPlay": {"ref": 30}}}]},
  {"id": 10, "name": "Panel", "parent": 1, "active": false, "components": []},
  {"id": 20, "name": "Stars", "parent": 10, "components": []},
  {"id": 21, "name": "Thanks", "parent": 10, "active": false, "components": []},
  {"id": 22, "name": "Later", "parent": 10, "components": [{"id": 23, "type": "Button"}]},
  {"id": 24, "name": "Rate", "parent": 10, "components": [{"id": 25, "type": "Button"}]},
  {"id": 30, "name": "TapToPlay", "active": false, "components": []},
  {"id": 40, "name": "RateButton", "components": [{"id": 41, "type": "Button"}, {"id": 42, "type": "OpenRateUsWindow"}]})";
    for (int i = 0; i < 5; ++i) {
        // Star i takes three ids: b for the object, b + 1 for its Image and b + 2 for its Star.
        // For i = 3 that is 130, 131 and 132, and 132 is the fourth entry of the window's "stars".
        const int b = 100 + i * 10;
        s += R"(,
  {"id": )" + std::to_string(b) +
             R"(, "name": "Star)" + std::to_string(i) + R"(", "parent": 20, "components": [
    {"id": )" +
             std::to_string(b + 1) + R"(, "type": "Image"},
    {"id": )" +
             std::to_string(b + 2) + R"(, "type": "Star", "fields": {"star": {"ref": )" +
             std::to_string(b + 1) + R"(}, "rateUs": {"ref": 2}}}]})";
    }
    return s + "]}";
}

class RateUsRig : public WindowRig {
public:
    // With the default true, the first-load countdown is off and the entry changes only through
    // what a test does; false turns it on.
    explicit RateUsRig(bool firstLoadDone = true) {
        RateUsWindow::s_isGameLoad = !firstLoadDone;
        built = Build(RateUsScene());
        window = Get<RateUsWindow>(built, "RateUs");
        events.Subscribe<OnClosePopup>(EventManager::Action([this] { ++closes; }));
        events.Subscribe<RateUsDecisionEvent>(EventManager::Action([this] { ++decisions; }));
    }
    // Qualified because this method hides the base one of the same name.
    PopupSaveData& Entry() { return *WindowRig::Entry("RateUs"); }
    // Reads the object's own flag, not its parents': "Later" can count as shown while "Panel" is
    // hidden.
    bool Shown(const char* name) { return Find(built, name)->ActiveSelf(); }
    void Press(const char* name) { Get<eng::Button>(built, name)->Press(); }
    // Counts the reported "rate_us" events with this star count. The key is searched in the dumped
    // arguments, so its nesting depth does not matter, but the text must match without a space
    // after the colon. The call name is tested first, so arguments of other calls are not read.
    static size_t Ratings(int stars) {
        size_t n = 0;
        for (const eng::SdkCall& c : eng::SdkEventLog::Calls())
            n += c.call == "ReportEvent" && c.args.value("message", "") == "rate_us" &&
                 c.args.dump().find("\"rate_result\":" + std::to_string(stars)) != std::string::npos;
        return n;
    }
    size_t Links() const { return eng::Application::OpenedUrls().size(); }

    eng::SceneFile::BuildResult built;
    RateUsWindow* window = nullptr;
    int closes = 0;
    int decisions = 0;
};

// After the later button the entry waits 3 floors: three next-floor taps count it down to 0, the fourth
// lets it show, and the sequence then opens the window.
TEST(RateUs, TheLaterButtonWaitsThreeFloors) {
    RateUsRig rig;
    rig.popups.OpenPopup("RateUs", {});
    EXPECT_TRUE(rig.Shown("Panel"));
    EXPECT_TRUE(rig.Shown("Later")) << "opened directly: at once";
    rig.Press("Later");
    EXPECT_FALSE(rig.Shown("Panel"));
    EXPECT_EQ(rig.closes, 1);
    for (int want : {2, 1, 0}) {
        rig.events.Send<OnNextFloorBtnClick>();
        EXPECT_EQ(rig.Entry().howMuchCompliteLevel, want);
        EXPECT_FALSE(rig.Entry().canShow);
    }
    rig.events.Send<OnNextFloorBtnClick>();
    EXPECT_TRUE(rig.Entry().canShow);
    EXPECT_EQ(rig.popups.GetNextPopup(), "RateUs");
    rig.popups.OpenNextPopup();
    EXPECT_TRUE(rig.Shown("Panel"));
    EXPECT_FALSE(rig.Shown("Later")) << "opened by the sequence: 3 s later";
    rig.world.StepSeconds(3.1f);
    EXPECT_TRUE(rig.Shown("Later"));
}

// Ratings of 3 and 4 both mark the player as rated and are reported; only 4 opens the marketplace page
// with the package id. The rate button goes, and the sequence never offers the window again.
TEST(RateUs, ARatingMarksThePlayerRated) {
    for (int stars : {3, 4}) {
        SCOPED_TRACE(stars);
        RateUsRig rig;
        // The URL list is shared by the whole program, so only its growth is compared.
        const size_t links = rig.Links();
        rig.popups.OpenPopup("RateUs", {});
        // The star index is zero-based: index 2 gives a rating of 3.
        rig.window->SetActiveStar(stars - 1, true);
        rig.Press("Rate");
        EXPECT_EQ(RateUsRig::Ratings(stars), 1u);
        EXPECT_TRUE(rig.saves.GetSaveData<RateUsSaveData>()->IsRateUsAccept);
        EXPECT_EQ(rig.decisions, 1);
        EXPECT_FALSE(rig.Shown("RateButton"));
        ASSERT_EQ(rig.Links() - links, stars == 4 ? 1u : 0u);
        if (stars == 4) {
            EXPECT_EQ(eng::Application::OpenedUrls().back(), "market://details?id=com.twohands.game");
        }
        rig.world.StepSeconds(2.1f);
        EXPECT_FALSE(rig.Shown("Panel"));
        EXPECT_EQ(rig.Entry().howMuchCompliteLevel, 3);
        // Five taps are one more than the four that bring the window back after the later button,
        // so the empty result comes from the rating and not from the wait.
        for (int i = 0; i < 5; ++i)
            rig.events.Send<OnNextFloorBtnClick>();
        EXPECT_EQ(rig.popups.GetNextPopup(), "");
    }
}

// The pointer over the second star lights two stars and a rating then reports 2.
TEST(RateUs, HoveringTheSecondStarRatesTwo) {
    RateUsRig rig;
    rig.popups.OpenPopup("RateUs", {});
    eng::PointerEventData e;
    RateUsRig::Get<Star>(rig.built, "Star1")->OnPointerEnter(e);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(RateUsRig::Get<Star>(rig.built, "Star" + std::to_string(i))->IsLit(), i < 2) << i;
    rig.Press("Rate");
    EXPECT_EQ(RateUsRig::Ratings(2), 1u);
}

// One rating per showing, one close; the later button stays hidden after a rating; a later showing
// shows the stars again, not the thanks.
TEST(RateUs, ARatingRunsOnceAndTheNextShowingStartsAfresh) {
    RateUsRig rig;
    rig.popups.OpenNextPopup(); // not eligible yet: nothing
    EXPECT_FALSE(rig.Shown("Panel"));
    // Makes the entry eligible directly instead of sending the floor taps.
    rig.Entry().howMuchCompliteLevel = 0;
    rig.Entry().canShow = true;
    rig.popups.OpenNextPopup();
    ASSERT_TRUE(rig.Shown("Panel"));
    const size_t links = rig.Links();
    // No star was chosen, so the rating reported is 5, which also opens the link.
    rig.Press("Rate");
    rig.Press("Rate");
    EXPECT_EQ(RateUsRig::Ratings(5), 1u);
    EXPECT_EQ(rig.Links() - links, 1u);
    EXPECT_TRUE(rig.Shown("TapToPlay"));
    // Runs past both the 3 s at which the later button would appear and the closing after a
    // rating.
    rig.world.StepSeconds(4.0f);
    EXPECT_FALSE(rig.Shown("Later"));
    EXPECT_FALSE(rig.Shown("Panel"));
    EXPECT_EQ(rig.closes, 1);

    rig.popups.OpenPopup("RateUs", {});
    EXPECT_TRUE(rig.Shown("Stars"));
    EXPECT_FALSE(rig.Shown("Thanks"));
}

// The first load counts the entry down once per program run, 2.5 s after the first window started,
// however often the level scene loads.
TEST(RateUs, TheFirstLoadStepRunsOncePerRun) {
    RateUsRig rig(false);
    EXPECT_EQ(rig.Entry().howMuchCompliteLevel, 2);
    rig.world.StepSeconds(2.0f);
    EXPECT_EQ(rig.Entry().howMuchCompliteLevel, 2);
    rig.world.StepSeconds(1.0f);
    EXPECT_EQ(rig.Entry().howMuchCompliteLevel, 1);
    // Only the scene is replaced; the static flag and the save entry live on, so the count stays 1
    // instead of dropping to 0. The second build's result is not kept: `built` and `window` still
    // refer to the destroyed scene, and only the entry is read from here on.
    for (eng::GameObject* root : rig.built.roots)
        eng::Destroy(root);
    rig.world.StepFrames(1);
    rig.Build(RateUsScene());
    rig.world.StepSeconds(3.0f);
    EXPECT_EQ(rig.Entry().howMuchCompliteLevel, 1);
}

} // namespace
