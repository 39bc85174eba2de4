// The bonus offer button with its countdown and the bonus window: the label,
// the ripe offer, the countdown across scene loads, starting free or for a
// rewarded video, and the button on the bonus stage itself.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BonusRig.h"
#include "engine/platform/SdkStandIns.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/bonus/BonusLevelOffer.h"
#include "game/bonus/BonusLevelWindow.h"
#include "game/framework/GameSignals.h"
#include "game/integrations/AppsFlyerWrapper.h"
#include "game/level/BonusLevelSaveData.h"
#include "game/meta/PopupSaveData.h"
#include "game/ui/WindowKit.h"

namespace {

using namespace bonustest;
using Strings = std::vector<std::string>;

// The ad is loaded without delay and can then be shown, so a rewarded video succeeds.
constexpr const char* kReady = R"({"mediation": {"loads": [{"delay": 0}], "shows": [{"interval": 0.5}]}})";
// The load itself is answered with an error, so there is never a video to show.
constexpr const char* kNoFill =
    R"({"mediation": {"loads": [{"delay": 0, "error": {"code": "NoFill", "message": "No fill"}}]}})";

// The offer button and the bonus window in the level scene of a bonus rig (startTime 60 s).
struct Offer {
    explicit Offer(BonusRig& b)
        : b(b) {}
    // Gone before the rig's services: both unsubscribe from its bus.
    ~Offer() {
        // A test may have destroyed one of these objects already, as the scene change test does
        // with the offer. Its Ref is then false and it is skipped.
        for (auto& root : roots)
            if (root) eng::DestroyImmediate(root.Get());
    }

    // Builds both trees, links offer and window to each other and hands them the rig's services.
    // The rig's scene must exist before, because the offer takes its game controller from it.
    void Build() {
        GameObject* ui = GameObject::Create("OfferUI");
        GameObject* button = GameObject::Create("OfferButton", ui->GetTransform());
        button->SetActive(false);
        light = GameObject::Create("Light", ui->GetTransform());
        light->SetActive(false);
        tap = GameObject::Create("TapToPlay");
        tap->SetActive(false);
        GameObject* windowObj = GameObject::Create("BonusWindow");
        windowObj->SetActive(false); // filled before it wakes, as scene data is
        GameObject* root = GameObject::Create("Root", windowObj->GetTransform());
        root->SetActive(false);
        closeObj = GameObject::Create("Close", root->GetTransform());
        auto* delay = windowObj->AddComponent<ActionDelay>();
        // The delay's action is what reveals the close button, so tests can tell by that object
        // whether the delay has run out.
        delay->action.AddListener([close = closeObj] { close->SetActive(true); });

        offer = ui->AddComponent<BonusLevelOffer>();
        offer->gameController = b.rig.gc;
        offer->TextTime = GameObject::Create("Label", button->GetTransform())->AddComponent<eng::Text>();
        offer->btnOffer = button->AddComponent<eng::Button>();
        offer->UIOffer = button->GetTransform();
        offer->startTime = 60.0f;
        offer->tapToPlay = tap;
        offer->lightAnim = light;

        window = windowObj->AddComponent<BonusLevelWindow>();
        window->action = delay;
        window->obj = root;
        window->offer = offer;
        window->btnGet = GameObject::Create("Get", root->GetTransform())->AddComponent<eng::Button>();
        window->btnPlay = GameObject::Create("Play", root->GetTransform())->AddComponent<eng::Button>();
        window->btnClose = closeObj->AddComponent<eng::Button>();
        window->tapToPlay = tap;
        offer->bonusLevelWindow = window;
        b.InjectAll(ui);
        b.InjectAll(windowObj);
        roots = {ui, windowObj};
        // Woken last, once the references and services are in place, since waking may already use
        // them.
        windowObj->SetActive(true);
    }
    // The offer's start-up routine has run (2 s).
    void Init() { b.rig.world.StepSeconds(2.05f); }
    BonusLevelSaveData& Saved() { return *b.rig.saves.GetSaveData<BonusLevelSaveData>(); }
    // Writes the save as an earlier visit would have left it. For the button to pick it up, this
    // has to come before Init, whose start-up routine reads the save.
    void SaveOffer(float seconds) {
        Saved().IsOfferActive = true;
        Saved().SetTime(seconds);
    }
    bool ButtonShown() const { return offer->UIOffer->GetGameObject()->ActiveSelf(); }
    std::string Label() const { return offer->TextTime->GetText(); }

    BonusRig& b;
    BonusLevelOffer* offer = nullptr;
    BonusLevelWindow* window = nullptr;
    GameObject* light = nullptr;
    GameObject* tap = nullptr;
    GameObject* closeObj = nullptr;
    std::vector<eng::Ref<GameObject>> roots;
};

// Counts the reports that a video was available for one placement, which the tests take as the
// sign that a video was asked for.
size_t VideosAsked(const std::string& placement) {
    size_t n = 0;
    for (const auto& c : eng::SdkEventLog::Calls())
        n += c.call == "ReportEvent" && c.args["message"] == "video_ads_available" &&
             c.args["parameters"]["placement"] == placement;
    return n;
}

void AddAdManager(BonusRig& b, const char* sdk) {
    AppsFlyerWrapper::ResetForNewRun();
    std::string error;
    ASSERT_TRUE(eng::SdkStandIns::Of(b.rig.world).Configure(sdk, error)) << error;
    ASSERT_TRUE(b.rig.world
                    .BuildScene(R"({"objects": [
      {"id": 1, "name": "AdManager", "components": [{"id": 2, "type": "AdManager", "fields": {"appsFlyerWrapper": {"ref": 4}}}]},
      {"id": 3, "name": "AppsFlyerWrapper", "parent": 1, "active": false, "components": [{"id": 4, "type": "AppsFlyerWrapper"}]}]})")
                    .errors.empty());
}

TEST(BonusOffer, TheLabelCountsDownInMinutesAndSecondsThenReadsPlay) {
    // Fractions of a second are dropped, so 125.5 s reads as 2 minutes and 5 seconds and 59.99 s
    // is not rounded up. Minutes run past 59 instead of turning into hours, and negative time
    // reads as zero.
    for (auto [seconds, label] : std::vector<std::pair<float, std::string>>{{125.5f, "02 : 05"},
                                                                            {0.4f, "00 : 00"},
                                                                            {59.99f, "00 : 59"},
                                                                            {3600.0f, "60 : 00"},
                                                                            {-3.0f, "00 : 00"}})
        EXPECT_EQ(BonusLevelOffer::TimeLabel(seconds), label) << seconds;

    BonusRig b;
    Offer o(b);
    b.BuildScene();
    o.Build();
    // Init steps 2.05 s, yet the label still shows a countdown after it. The 0.4 s begin to run
    // only when the start-up routine is through at 2 s, and the next half second uses them up.
    o.SaveOffer(0.4f);
    o.Init();
    EXPECT_TRUE(o.ButtonShown());
    EXPECT_EQ(o.Label(), "00 : 00");
    EXPECT_FALSE(o.light->ActiveSelf());
    b.rig.world.StepSeconds(0.5f);
    EXPECT_EQ(o.Label(), "Play");
    EXPECT_TRUE(o.light->ActiveSelf());
    EXPECT_EQ(o.Saved().Time(), 0.0f);
    // A ripe offer also lets the popup manager show the bonus window, so the player can reach it
    // without the button.
    EXPECT_TRUE(WindowKit::Entry(&b.rig.saves, "BonusLevel")->canShow);
    EXPECT_TRUE(o.offer->IsFree());
    // A ripe offer is free, so the window shows the play button in place of the one that asks for
    // a video.
    EXPECT_TRUE(o.window->btnPlay->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(o.window->btnGet->GetGameObject()->ActiveSelf());
}

TEST(BonusOffer, FortySecondsLeftSurviveLeavingAndReenteringTheScene) {
    BonusRig b;
    Offer first(b);
    b.BuildScene();
    first.Build();
    first.SaveOffer(41.0f);
    first.Init();
    b.rig.world.StepSeconds(1.0f);
    // The saved 41 s less the second stepped after start-up leave about 40.
    EXPECT_NEAR(first.offer->TimeLeft(), 40.0f, 0.05f);
    // Destroying the object stands for leaving the scene: the offer has to write its remaining
    // time as it goes.
    eng::DestroyImmediate(first.offer->GetGameObject());
    EXPECT_NEAR(first.Saved().Time(), 40.0f, 0.05f) << "written when the offer went";
    // Ten seconds pass with no offer alive. If the countdown ran by the clock, about 30 s would be
    // left afterwards.
    b.rig.world.StepSeconds(10.0f);

    // A second offer over the same saves plays the return to the scene, and its start-up takes the
    // written time up again.
    Offer again(b);
    again.Build();
    again.Init();
    EXPECT_NEAR(again.offer->TimeLeft(), 40.0f - 0.05f, 0.02f) << "time spent elsewhere does not count";
    // Slightly under 40 s are left, and the label drops the fraction.
    EXPECT_EQ(again.Label(), "00 : 39");
}

TEST(BonusOffer, AFreeStartClearsTheOfferAndTheNextCloseCountsAgain) {
    BonusRig b;
    Offer o(b);
    b.Start();
    o.Build();
    // An active offer with no time left is ripe at once, which makes the start free.
    o.SaveOffer(0.0f);
    o.Init();
    o.offer->btnOffer->Press();
    ASSERT_TRUE(o.window->IsOpen());
    EXPECT_FALSE(o.window->ShowInter()) << "opened directly";
    // One frame is enough because the window was opened directly. Between floors the same button
    // takes 2 s.
    b.rig.world.StepFrames(1);
    EXPECT_TRUE(o.closeObj->ActiveSelf()) << "the close button comes at once";
    o.window->btnPlay->Press();
    EXPECT_TRUE(b.rig.gc->IsBonusLevel());
    EXPECT_FALSE(o.Saved().IsOfferActive);
    EXPECT_FALSE(o.window->IsOpen());
    EXPECT_FALSE(o.ButtonShown());
    EXPECT_EQ(VideosAsked("bonuslevel"), 0u);

    // The free start cleared the offer, so closing the window now begins a new countdown at the
    // full 60 s of startTime and takes back the permission to show.
    o.window->Open(false, nullptr);
    b.rig.world.StepFrames(1);
    o.window->btnClose->Press();
    EXPECT_TRUE(o.Saved().IsOfferActive);
    EXPECT_EQ(o.Saved().Time(), 60.0f);
    EXPECT_FALSE(WindowKit::Entry(&b.rig.saves, "BonusLevel")->canShow);
}

TEST(BonusOffer, ClosingStartsACountdownOnlyWhenNoneRuns) {
    BonusRig b;
    Offer o(b);
    b.Start();
    o.Build();
    o.Init();
    EXPECT_FALSE(o.ButtonShown());
    // Both signals write into one list, so their order is checked along with their number.
    Strings sent;
    b.rig.events.Subscribe<OnClosePopupInLift>(EventManager::Action([&] { sent.push_back("lift"); }));
    b.rig.events.Subscribe<OnClosePopup>(EventManager::Action([&] { sent.push_back("closed"); }));

    // The first argument says that the window is opened between floors, which delays the close
    // button and adds the lift signal on closing.
    o.window->Open(true, nullptr);
    EXPECT_FALSE(o.closeObj->ActiveSelf());
    b.rig.world.StepSeconds(2.05f);
    EXPECT_TRUE(o.closeObj->ActiveSelf()) << "between floors the close button comes after 2 s";
    o.window->btnClose->Press();
    // The lift signal goes out before the general one.
    EXPECT_EQ(sent, (Strings{"lift", "closed"}));
    EXPECT_TRUE(o.tap->ActiveSelf());
    EXPECT_TRUE(o.ButtonShown());
    EXPECT_EQ(o.Saved().Time(), 60.0f);

    // After 30 of the 60 seconds the window is opened and closed again. A restart would put the
    // time back to 60, so 30 left proves that the running countdown was not touched.
    b.rig.world.StepSeconds(30.0f);
    o.window->Open(false, nullptr);
    o.window->btnClose->Press();
    EXPECT_NEAR(o.offer->TimeLeft(), 30.0f, 0.05f) << "a running countdown goes on";
}

TEST(BonusOffer, AVideoStartsTheBonusAndAFailedOneKeepsTheWindowOpen) {
    for (bool ready : {true, false}) {
        SCOPED_TRACE(ready ? "video" : "no video");
        BonusRig b;
        // Added before the level scene starts, so the ad manager has its answers ready by the time
        // the window asks for a video.
        AddAdManager(b, ready ? kReady : kNoFill);
        Offer o(b);
        b.Start();
        o.Build();
        b.rig.world.StepSeconds(1.0f); // the ad loads
        o.Init();
        int closed = 0;
        o.window->Open(false, [&] { ++closed; });
        o.window->btnGet->Press();
        b.rig.world.StepSeconds(3.0f); // the video plays
        // The request is reported once in both runs, whether or not a video can be shown.
        EXPECT_EQ(VideosAsked("bonuslevel"), 1u);
        // Only the run with a video starts the bonus and closes the window. Without one the window
        // stays, so the player can close it or try again.
        EXPECT_EQ(b.rig.gc->IsBonusLevel(), ready);
        EXPECT_EQ(o.window->IsOpen(), !ready);
        if (ready) continue;
        o.window->btnClose->Press();
        // The callback given to Open is not called on this way out, though the window does go.
        EXPECT_EQ(closed, 0) << "after a failed video the close button simply closes";
        EXPECT_FALSE(o.window->IsOpen());
    }
}

TEST(BonusOffer, OnTheBonusStageTheButtonStaysHidden) {
    BonusRig b;
    Offer o(b);
    b.Start();
    b.rig.SolveRoom();
    b.rig.gc->StartBonusLevel();
    // Built after the bonus has started, so the offer wakes on the bonus stage and must keep its
    // button hidden despite the 20 s in the save.
    o.Build();
    o.SaveOffer(20.0f);
    o.Init();
    EXPECT_FALSE(o.ButtonShown());

    // The second rig covers the other order: the button is already counting when the start is
    // announced. The event alone is sent, without a change of stage, so the hiding must come from
    // the offer's own subscription.
    BonusRig again;
    Offer counting(again);
    again.Start();
    counting.Build();
    counting.SaveOffer(20.0f);
    counting.Init();
    ASSERT_TRUE(counting.ButtonShown());
    again.rig.events.Send<BonusLevelStart>();
    EXPECT_FALSE(counting.ButtonShown()) << "the bonus start hides it";
}

TEST(BonusOffer, WithoutABonusStageNothingIsOffered) {
    BonusRig b;
    b.rig.container.BonusLevelConfig.BonusLevel = nullptr;
    // A video is ready here, so a request that fails without asking for one was turned down for
    // the missing stage and not for a lack of ads.
    AddAdManager(b, kReady);
    Offer o(b);
    b.Start();
    o.Build();
    o.SaveOffer(20.0f);
    o.Init();
    EXPECT_FALSE(o.ButtonShown());
    bool failed = false;
    // The callback is the one for failure. It has to run, or the caller would wait for a bonus
    // that cannot come.
    o.offer->StartBonusLevel([&] { failed = true; });
    b.rig.world.StepSeconds(1.0f);
    EXPECT_TRUE(failed);
    EXPECT_EQ(VideosAsked("bonuslevel"), 0u);
    EXPECT_FALSE(b.rig.gc->IsBonusLevel());

    // Between floors the window goes at once and the sequence rides on.
    o.Saved().IsOfferActive = false;
    int lift = 0;
    b.rig.events.Subscribe<OnClosePopupInLift>(EventManager::Action([&] { ++lift; }));
    // Opening ends at once, but the lift signal and the tap prompt must still come, since the
    // sequence between floors waits for them.
    o.window->Open(true, nullptr);
    EXPECT_FALSE(o.window->IsOpen());
    EXPECT_EQ(lift, 1);
    EXPECT_TRUE(o.tap->ActiveSelf());
    EXPECT_FALSE(o.Saved().IsOfferActive) << "no countdown for a container without a bonus stage";
    EXPECT_FALSE(o.ButtonShown());
}

TEST(BonusWindow, FloorChangesCountTheEntryDownWhileNoOfferRuns) {
    BonusRig b;
    Offer o(b);
    b.Start();
    o.Build();
    // The window registers its entry during this frame; before it the lookup below could find
    // nothing.
    b.rig.world.StepFrames(1);
    PopupSaveData* entry = WindowKit::Entry(&b.rig.saves, "BonusLevel");
    ASSERT_NE(entry, nullptr) << "the window registered";
    entry->canShow = false;
    // With a counter of 1 the first floor change brings it to 0 and changes nothing else. The
    // second finds it at 0 and allows the window to show.
    entry->howMuchCompliteLevel = 1;
    b.rig.events.Send<OnNextFloorBtnClick>();
    EXPECT_EQ(entry->howMuchCompliteLevel, 0);
    EXPECT_FALSE(entry->canShow);
    b.rig.events.Send<OnNextFloorBtnClick>();
    EXPECT_TRUE(entry->canShow);
    entry->canShow = false;
    // With an active offer in the save, a floor change leaves the permission alone even though the
    // counter stands at 0.
    o.SaveOffer(5.0f);
    b.rig.events.Send<OnNextFloorBtnClick>();
    EXPECT_FALSE(entry->canShow) << "a running offer keeps its own count";
}

} // namespace
