#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/boot/SaveClasses.h"
#include "game/framework/EventManager.h"
#include "game/framework/GameSignals.h"
#include "game/framework/SaveManager.h"
#include "game/level/MetaGameManager.h"
#include "game/level/MetaSaveData.h"
#include "game/meta/PopupManager.h"
#include "support/TestWorld.h"

using namespace game;

namespace {

// A managed window that notes how it was opened.
class FakeWindow : public eng::Component, public IPopup {
    ENG_TYPE(FakeWindow)
public:
    std::vector<bool> opens; // showInterWhenClose of each Open
    std::function<void()> onClose;
    void Open(bool showInterWhenClose, std::function<void()> close) override {
        opens.push_back(showInterWhenClose);
        onClose = std::move(close);
    }
    void Close(std::function<void()> onFinish) override {
        if (onFinish) onFinish();
    }
};
ENG_REFLECT(FakeWindow, eng::Component) {}

using Rule = PopupManager::PopupsSettings;

RemovePopupEvent Forget(std::string id) {
    RemovePopupEvent e;
    e.IdName = std::move(id);
    return e;
}

Rule MakeRule(std::string id, int countCompleteLevel, int priority) {
    Rule r;
    r.idName = std::move(id);
    r.countCompleteLevel = countCompleteLevel;
    r.priority = priority;
    return r;
}

class PopupRig {
public:
    explicit PopupRig(std::vector<Rule> rules, int completedLevels = 0) {
        eng::PlayerPrefs::Store().ResetToMemory();
        saves.Initialize();
        auto meta = saves.GetSaveData<MetaSaveData>();
        meta->LastPlayedConteiner = "Main";
        meta->LevelContainers.push_back({"Main", completedLevels});
        settings.popups = std::move(rules);
        manager.Initialize();
        // The signals the sequence ends with, in the order sent.
        events.Subscribe<OnClosePopupInLift>(EventManager::Action([this] { sent.push_back("lift"); }));
        events.Subscribe<OnActivateTapToPlay>(EventManager::Action([this] { sent.push_back("tap"); }));
    }
    ~PopupRig() { eng::PlayerPrefs::Store().ResetToMemory(); }

    FakeWindow* Register(const std::string& id, bool canShow = true) {
        auto* w = eng::GameObject::Create(id)->AddComponent<FakeWindow>();
        events.Send(PopupInitialize(w, id, canShow));
        return w;
    }
    PopupSaveData* Entry(const std::string& id) {
        return saves.GetSaveData<PopupManagerSaveData>()->PopupData.Find(id);
    }
    size_t WinSounds() {
        size_t n = 0;
        for (const auto& c : world.Audio().Calls("PlaySound"))
            n += c.group == "Effect" && c.variation == "win_level";
        return n;
    }

    eng::test::TestWorld world;
    SaveManager saves{GameSaveClasses()};
    EventManager events;
    MetaGameManager::Settings metaSettings;
    MetaGameManager meta{&saves, &metaSettings};
    PopupManager::Settings settings;
    PopupManager manager{&events, &saves, &settings, &meta};
    std::vector<std::string> sent;
};

// The first registration of an id creates its entry from the rules (counter = countCompleteLevel minus
// the levels completed, canShow from the signal; with two rules the last one sets it; without a rule
// the defaults, never eligible); a later one keeps the entry and only replaces the window.
TEST(PopupManager, RegistrationCreatesTheEntryOnceFromTheRules) {
    struct Case {
        const char* name;
        std::vector<Rule> rules;
        int completed;
        bool canShow;
        bool registeredBefore;
        bool wantCanShow;
        int wantCount;
        bool eligible;
    } cases[] = {
        {"rule of 2 at level 3", {MakeRule("A", 2, 0)}, 3, true, false, true, -1, true},
        {"rule still to wait", {MakeRule("A", 4, 0)}, 1, true, false, true, 3, false},
        {"two rules, the last sets",
         {MakeRule("A", 1, 0), MakeRule("A", 5, 1)},
         0,
         true,
         false,
         true,
         5,
         false},
        {"no rule", {MakeRule("B", 0, 0)}, 0, true, false, false, 0, false},
        {"registered without showing", {MakeRule("A", 0, 0)}, 0, false, false, false, 0, false},
        {"second registration keeps it", {MakeRule("A", 0, 0)}, 0, true, true, false, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopupRig rig(c.rules, c.completed);
        if (c.registeredBefore) {
            rig.Register("A");
            rig.Entry("A")->canShow = false;
            rig.Entry("A")->howMuchCompliteLevel = 2;
        }
        rig.saves.Tick();
        FakeWindow* window = rig.Register("A", c.canShow);
        ASSERT_NE(rig.Entry("A"), nullptr);
        EXPECT_EQ(rig.Entry("A")->canShow, c.wantCanShow);
        EXPECT_EQ(rig.Entry("A")->howMuchCompliteLevel, c.wantCount);
        EXPECT_EQ(rig.manager.Registered("A"), window);
        EXPECT_TRUE(rig.saves.IsSavePending());
        EXPECT_EQ(rig.manager.GetNextPopup(), c.eligible ? "A" : "");
    }
}

// OpenNextPopup skips a rule without an entry, with canShow false, still counting down, or without a
// window; an eligible one opens for the sequence; with nothing left the lift and tap signals go, in
// that order.
TEST(PopupManager, OpenNextPopupSkipsEachRuleThatCannotShow) {
    struct Case {
        const char* name;
        std::function<void(PopupRig&)> setUp;
        bool opens;
    } cases[] = {
        {"eligible", [](PopupRig&) {}, true},
        {"counter below 0", [](PopupRig& r) { r.Entry("A")->howMuchCompliteLevel = -3; }, true},
        {"no entry", [](PopupRig& r) { r.saves.GetSaveData<PopupManagerSaveData>()->PopupData.Erase("A"); },
         false},
        {"canShow false", [](PopupRig& r) { r.Entry("A")->canShow = false; }, false},
        {"floors to wait", [](PopupRig& r) { r.Entry("A")->howMuchCompliteLevel = 1; }, false},
        {"window forgotten", [](PopupRig& r) { r.events.Send(Forget("A")); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopupRig rig({MakeRule("A", 0, 0)});
        FakeWindow* window = rig.Register("A");
        c.setUp(rig);
        rig.world.log.Clear();
        rig.events.Send<OnFloorBtnClick>();
        EXPECT_EQ(window->opens, (c.opens ? std::vector<bool>{true} : std::vector<bool>{}));
        EXPECT_EQ(rig.manager.Ocupated(), c.opens);
        EXPECT_EQ(rig.world.log.Has(eng::LogLevel::Info, "open A"), c.opens);
        EXPECT_EQ(rig.sent, (c.opens ? std::vector<std::string>{} : std::vector<std::string>{"lift", "tap"}));
    }
}

// The lower priority opens first whatever the list order; the other stays eligible for the next floor.
// Requests while a window is open make one pending run at the next close.
TEST(PopupManager, PriorityDecidesAndRequestsWhileBusyRunOnceAtTheClose) {
    PopupRig rig({MakeRule("Late", 0, 5), MakeRule("Early", 0, 1)});
    FakeWindow* late = rig.Register("Late");
    FakeWindow* early = rig.Register("Early");

    rig.manager.OpenNextPopup();
    EXPECT_EQ(early->opens, std::vector<bool>{true});
    EXPECT_TRUE(late->opens.empty());

    rig.manager.OpenNextPopup();
    rig.manager.OpenNextPopup();
    EXPECT_TRUE(rig.manager.IsNeenShow());
    EXPECT_TRUE(late->opens.empty());
    // The window that opened takes itself out of the sequence, then closes.
    rig.Entry("Early")->canShow = false;
    rig.events.Send<OnClosePopup>();
    EXPECT_EQ(late->opens, std::vector<bool>{true});
    EXPECT_FALSE(rig.manager.IsNeenShow());
    EXPECT_TRUE(rig.manager.Ocupated());

    rig.Entry("Late")->canShow = false;
    rig.events.Send<OnClosePopup>();
    EXPECT_EQ(late->opens.size(), 1u);
    EXPECT_EQ(early->opens.size(), 1u);
    EXPECT_FALSE(rig.manager.Ocupated());
    EXPECT_TRUE(rig.sent.empty());
}

// GetNextPopup names the window without opening it and touches neither flag, busy or not; with the
// win window next it logs and plays the win sound, and OpenNextPopup does both again for that floor.
TEST(PopupManager, GetNextPopupOnlyAnnouncesTheWindowAndThenTheFloorOpensIt) {
    PopupRig rig({MakeRule("WindowWin", 0, 0), MakeRule("RateUs", 0, 1)});
    FakeWindow* win = rig.Register("WindowWin");
    FakeWindow* rate = rig.Register("RateUs");

    EXPECT_EQ(rig.manager.GetNextPopup(), "WindowWin");
    EXPECT_TRUE(win->opens.empty());
    EXPECT_FALSE(rig.manager.Ocupated());
    EXPECT_EQ(rig.WinSounds(), 1u);
    rig.events.Send<OnFloorBtnClick>();
    EXPECT_EQ(win->opens, std::vector<bool>{true});
    EXPECT_EQ(rig.WinSounds(), 2u);

    // Busy now: still named, flags untouched.
    rig.Entry("WindowWin")->canShow = false;
    EXPECT_EQ(rig.manager.GetNextPopup(), "RateUs");
    EXPECT_TRUE(rig.manager.Ocupated());
    EXPECT_FALSE(rig.manager.IsNeenShow());
    EXPECT_EQ(rig.WinSounds(), 2u); // rate-us comes without it
    int opened = 0;
    for (const auto& e : rig.world.log.Entries())
        opened += e.text == "open WindowWin";
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(rate->opens.empty());

    rig.Entry("RateUs")->canShow = false;
    EXPECT_EQ(rig.manager.GetNextPopup(), "");
}

// A window opened directly gets showInterWhenClose false and its close callback, whatever its entry
// says, and makes the manager busy; an unknown id does nothing. ShowInter only runs its callback.
TEST(PopupManager, OpenPopupOpensARegisteredWindowDirectly) {
    PopupRig rig({});
    FakeWindow* merge = rig.Register("WindowMerge"); // no rule: never in the sequence
    int closed = 0;
    rig.manager.OpenPopup("Nothing", [&] { ++closed; });
    EXPECT_FALSE(rig.manager.Ocupated());
    rig.manager.OpenPopup("WindowMerge", [&] { ++closed; });
    EXPECT_EQ(merge->opens, std::vector<bool>{false});
    EXPECT_TRUE(rig.manager.Ocupated());
    merge->onClose();
    EXPECT_EQ(closed, 1);
    int shown = 0;
    rig.manager.ShowInter([&] { ++shown; });
    rig.manager.ShowInter({});
    EXPECT_EQ(shown, 1);
}

// The saved entries, byte for byte.
TEST(PopupManager, SavedEntriesKeepTheirStoredForm) {
    PopupRig rig({MakeRule("WindowWin", 0, 0), MakeRule("RateUs", 4, 1)}, 1);
    rig.Register("WindowWin");
    rig.Register("RateUs");
    EXPECT_EQ(rig.saves.GetSaveData<PopupManagerSaveData>()->Save(), R"({
  "PopupData": {
    "WindowWin": {
      "canShow": true,
      "howMuchCompliteLevel": -1
    },
    "RateUs": {
      "canShow": true,
      "howMuchCompliteLevel": 3
    }
  }
})");
}

// A window forgotten by RemovePopupEvent keeps its saved entry and comes back with its next
// registration; one that died with its scene counts as not registered; a busy flag left by a window
// destroyed without closing no longer holds up the next floor.
TEST(PopupManager, ForgottenAndDeadWindowsAreSkippedAndReleaseTheBusyFlag) {
    PopupRig rig({MakeRule("A", 0, 0), MakeRule("B", 0, 1)});
    rig.Register("A");
    FakeWindow* b = rig.Register("B");
    rig.Entry("A")->howMuchCompliteLevel = -2;
    rig.events.Send(Forget("A"));
    EXPECT_EQ(rig.manager.Registered("A"), nullptr);
    ASSERT_NE(rig.Entry("A"), nullptr);
    EXPECT_EQ(rig.Entry("A")->howMuchCompliteLevel, -2);
    EXPECT_EQ(rig.manager.GetNextPopup(), "B");

    rig.events.Send<OnFloorBtnClick>();
    ASSERT_EQ(b->opens.size(), 1u);
    rig.manager.OpenNextPopup();               // pending behind B
    eng::DestroyImmediate(b->GetGameObject()); // the scene went with B on screen
    EXPECT_EQ(rig.manager.GetNextPopup(), "");
    rig.manager.OpenPopup("B", {});
    EXPECT_FALSE(rig.manager.Ocupated());

    // The next scene's windows register again; the next floor's sequence runs.
    FakeWindow* a = rig.Register("A");
    EXPECT_EQ(rig.Entry("A")->howMuchCompliteLevel, -2);
    rig.events.Send<OnFloorBtnClick>();
    EXPECT_EQ(a->opens, std::vector<bool>{true});
    EXPECT_FALSE(rig.manager.IsNeenShow());
}

// A rule without an id is named once at start with the fix; after Dispose the manager hears nothing.
TEST(PopupManager, BadRuleIsNamedAndDisposeEndsTheSubscriptions) {
    PopupRig rig({MakeRule("", 0, 0), MakeRule("A", 0, 1)});
    EXPECT_EQ(rig.world.log.Count(eng::LogLevel::Error), 1);
    EXPECT_TRUE(rig.world.log.Has(
        eng::LogLevel::Error,
        "PopupSettings.popups[0] has no idName; set it to the id its window registers "
        "under (\"WindowWin\", \"WindowMerge\", \"RateUs\", \"BonusLevel\") or remove the rule"));
    rig.manager.Dispose();
    FakeWindow* a = rig.Register("A");
    rig.events.Send<OnFloorBtnClick>();
    EXPECT_EQ(rig.Entry("A"), nullptr);
    EXPECT_TRUE(a->opens.empty());
    EXPECT_TRUE(rig.sent.empty());
}

} // namespace
