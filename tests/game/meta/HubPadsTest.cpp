/*
 * Checks the hub's level pads, from the text on their indicator to the loading of the level scene.
 * The label test works on plain numbers and needs no world. The other tests share a scene in which
 * one description panel serves two pads; they step on and off by calling the pad directly, without
 * physics. Entering a pad fills and fades in the panel and turns the start button on, and pressing
 * that button composes the levels of the shown container and loads the scene over the following
 * frames.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/data/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/MetaGameManager.h"
#include "game/meta/HubRig.h"
#include "game/meta/LevelContainer.h"
#include "game/meta/LevelContainerDescriptionPopup.h"
#include "game/meta/LevelContainerIndicator.h"
#include "game/meta/ShopZone.h"

using game::LevelContainer;
using game::LevelContainerDescriptionPopup;
using game::LevelContainerIndicator;

namespace {

TEST(PadLabel, CountOfPresetsAndFill) {
    struct Case {
        int completed, total;
        const char* label;
        float fill;
    };
    // The label caps the finished count at the total, but the fill is not capped: 12 of 10 reads
    // "10/10" and fills 12 / 10 = 1.2. A total of 0 gives "0/0" and a fill of 0 even with 4
    // completed, where a plain division would give infinity.
    for (const Case c : {Case{12, 10, "10/10", 1.2f}, Case{3, 5, "3/5", 0.6f}, Case{0, 0, "0/0", 0.0f},
                         Case{4, 0, "0/0", 0.0f}}) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(LevelContainerIndicator::Label(c.completed, c.total), c.label);
        EXPECT_FLOAT_EQ(LevelContainerIndicator::Fill(c.completed, c.total), c.fill);
    }
}

// Two pads of the shipped containers, the description panel with its start button, and the loader.
const char* kPadsScene = R"({"objects": [
  {"id": 1, "name": "SceneLoader", "components": [{"id": 2, "type": "SceneLoader"}]},
  {"id": 10, "name": "PadMain", "components": [
    {"id": 11, "type": "LevelContainer", "fields": {"stagesSettings": {"asset": "config/levels/MainLevels.json"}}}]},
  {"id": 12, "name": "PadSecond", "transform": {"position": [4, 0, 0]}, "components": [
    {"id": 13, "type": "LevelContainer", "fields": {"stagesSettings": {"asset": "config/levels/SecondLevels.json"}}}]},
  {"id": 20, "name": "Canvas", "components": [{"id": 21, "type": "RectTransform"}, {"id": 22, "type": "Canvas"}]},
  {"id": 30, "name": "Description", "parent": 20, "components": [
    {"id": 31, "type": "RectTransform"},
    {"id": 32, "type": "LevelContainerDescriptionPopup", "fields": {"levelContainers": [{"ref": 11}, {"ref": 13}],
      "descriptionText": {"ref": 36}, "startButton": {"ref": 37}, "icon": {"ref": 39}}}]},
  {"id": 33, "name": "Panel", "parent": 30, "components": [{"id": 34, "type": "RectTransform"}, {"id": 35, "type": "CanvasGroup", "fields": {"alpha": 0}}]},
  {"id": 40, "name": "Text", "parent": 33, "components": [{"id": 41, "type": "RectTransform"}, {"id": 36, "type": "Text"}]},
  {"id": 42, "name": "Icon", "parent": 33, "components": [{"id": 43, "type": "RectTransform"}, {"id": 39, "type": "Image"}]},
  {"id": 37, "name": "Start", "parent": 30, "active": false, "components": [
    {"id": 44, "type": "RectTransform"}, {"id": 45, "type": "Button", "fields": {"onClick": [{"target": 32, "method": "ButtonStart"}]}}]}
]})";

class Pads : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig.Build(kPadsScene));
        main = rig.Find<LevelContainer>("PadMain");
        second = rig.Find<LevelContainer>("PadSecond");
        panel = rig.Find<LevelContainerDescriptionPopup>("Description");
        // The button's object starts inactive; it is found because the rig's Find asks the world
        // for inactive objects as well.
        start = rig.Find<eng::Button>("Start");
        ASSERT_TRUE(main && second && panel && start);
    }
    game::MetaGameManager& Meta() { return *eng::Container::Of(rig.world).Resolve<game::MetaGameManager>(); }

    hubtest::HubRig rig;
    LevelContainer* main = nullptr;
    LevelContainer* second = nullptr;
    LevelContainerDescriptionPopup* panel = nullptr;
    eng::Button* start = nullptr;
};

TEST_F(Pads, SteppingOnShowsTheContainerAndSteppingOffHidesTheStart) {
    // The second pad is used on purpose: a panel that simply showed the first container in its
    // list would fail the checks below.
    second->PlayerEnter();
    // The panel starts at alpha 0, and 0.3 s is enough for its fade to finish.
    rig.world.StepSeconds(0.3f);
    EXPECT_EQ(panel->Shown(), second->stagesSettings.Get());
    EXPECT_EQ(rig.Find<eng::Text>("Text")->GetText(), second->stagesSettings->Description);
    EXPECT_EQ(rig.Find<eng::Image>("Icon")->sprite.Get(), second->stagesSettings->Icon.Get());
    EXPECT_FLOAT_EQ(rig.Find<eng::CanvasGroup>("Panel")->GetAlpha(), 1.0f);
    EXPECT_TRUE(start->GetGameObject()->ActiveSelf());

    second->PlayerExit();
    // The button must be off as soon as PlayerExit returns, with no frame stepped, so it cannot be
    // pressed while the panel is still fading out.
    EXPECT_FALSE(start->GetGameObject()->ActiveSelf());
    rig.world.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(rig.Find<eng::CanvasGroup>("Panel")->GetAlpha(), 0.0f);
}

TEST_F(Pads, StartComposesTheChosenContainerOnceAndLoadsTheLevelScene) {
    // Every level drawn: a second composition would draw and record again.
    eng::PlayerPrefs::SetInt("RandomLevelCheat", 1);
    second->PlayerEnter();
    rig.world.StepFrames(1);
    // Two presses fall in the same frame and a third one frame later, so both a double click and a
    // press during the start have to be ignored.
    start->Press();
    start->Press();
    rig.world.StepFrames(1);
    start->Press();
    EXPECT_TRUE(panel->IsStarting());
    int draws = 0;
    // The log stands witness here: a composition with random levels writes this line, so a second
    // entry would mean that the levels were composed twice.
    for (const auto& line : rig.world.log.Entries())
        if (line.text == "Start random level") ++draws;
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(Meta().CurrentLevelsconfig(), second->stagesSettings.Get());
    // Loading goes on over several frames, so the active scene is checked after 3 s rather than
    // right after the press.
    rig.world.StepSeconds(3.0f);
    EXPECT_EQ(eng::SceneManager::Of(rig.world).ActiveSceneName(), "Game");
}

} // namespace
