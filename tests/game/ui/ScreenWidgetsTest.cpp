#include <gtest/gtest.h>

#include <string>

#include "UiRig.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/framework/GameSignals.h"
#include "game/mechanics/relays/Timer.h"
#include "game/ui/AudioOnOffBtn.h"
#include "game/ui/DisableOnPause.h"
#include "game/ui/DisableOnReleaseBuildTag.h"
#include "game/ui/HCSettingsMenu.h"
#include "game/ui/InvertedMaskImage.h"
#include "game/ui/SafeArea.h"
#include "game/ui/ShowSkipBtn.h"

using namespace game;
using eng::GameObject;

namespace {

// A menu of five entries, two of them hidden, under a slider that opens it.
constexpr const char* kMenu = R"({"objects": [
  {"id": 1, "name": "Settings", "components": [{"id": 2, "type": "HCSettingsMenu",
    "fields": {"settingsLabel": {"ref": 3}, "slider": {"ref": 5}, "content": {"ref": 6}}}]},
  {"id": 3, "name": "Gear", "parent": 1, "components": []},
  {"id": 4, "name": "Slider", "parent": 1, "components": [{"id": 5, "type": "Slider", "fields": {"value": 0.152}}]},
  {"id": 6, "name": "Content", "parent": 4, "components": []},
  {"id": 7, "name": "Sound", "parent": 6, "components": []},
  {"id": 8, "name": "Haptic", "parent": 6, "components": []},
  {"id": 9, "name": "RateUs", "parent": 6, "components": []},
  {"id": 10, "name": "Privacy", "parent": 6, "active": false, "components": []},
  {"id": 11, "name": "Restore", "parent": 6, "active": false, "components": []}]})";

// Opens to 1 less 0.2 per hidden entry, closes to 0.152 whatever the entries, with one click each; a
// rating takes one entry's worth off, open or closed.
TEST(SettingsMenu, OpensByItsVisibleEntriesAndLosesOneForARating) {
    uitest::UiRig rig;
    ASSERT_TRUE(rig.Build(kMenu));
    auto* menu = rig.Find<HCSettingsMenu>("Settings");
    eng::Slider* slider = menu->slider.Get();
    menu->OnSettings();
    rig.world.StepSeconds(0.4f);
    EXPECT_TRUE(menu->open);
    EXPECT_NEAR(slider->GetValue(), 0.6f, 1e-5f);

    menu->OnSettings();
    rig.world.StepSeconds(0.4f);
    EXPECT_NEAR(slider->GetValue(), HCSettingsMenu::ClosedValue, 1e-5f);
    EXPECT_EQ(rig.world.Audio().Calls("PlaySound").size(), 2u);

    menu->OnSettings();
    rig.world.StepSeconds(0.1f);
    rig.Resolve<EventManager>().Send<RateUsDecisionEvent>(); // mid-slide
    rig.world.StepSeconds(0.4f);
    EXPECT_NEAR(slider->GetValue(), 0.4f, 1e-5f);
    EXPECT_NEAR(menu->ValueOpen(), 0.4f, 1e-5f);
}

// "AudioMute" absent starts unmuted with the toggle off; 1 starts muted with it on; switching stores
// the choice and mutes or unmutes everything.
TEST(SoundToggle, StartsFromTheSavedChoiceAndStoresChanges) {
    for (int saved : {-1, 1}) {
        SCOPED_TRACE(saved);
        uitest::UiRig rig;
        if (saved >= 0) eng::PlayerPrefs::SetInt(AudioOnOffBtn::MuteKey, saved);
        ASSERT_TRUE(rig.Build(R"({"objects": [{"id": 1, "name": "Sound", "components": [
          {"id": 2, "type": "Toggle"}, {"id": 3, "type": "AudioOnOffBtn", "fields": {"m_OnOffBtn": {"ref": 2}}}]}]})"));
        auto* toggle = rig.Find<eng::Toggle>("Sound");
        EXPECT_EQ(toggle->IsOn(), saved == 1);
        EXPECT_EQ(eng::AudioManager::Current().IsMuted(), saved == 1);
        EXPECT_EQ(eng::PlayerPrefs::HasKey(AudioOnOffBtn::MuteKey), saved >= 0) << "start stores nothing";
        toggle->SetIsOn(saved != 1);
        EXPECT_EQ(eng::PlayerPrefs::GetInt(AudioOnOffBtn::MuteKey), saved != 1 ? 1 : 0);
        EXPECT_EQ(eng::AudioManager::Current().IsMuted(), saved != 1);
    }
}

// Armed, losing focus shows the cover on top at once and regaining it hides the cover 0.5 s later;
// disarmed (isPause false) it ignores focus; DisableOff re-arms it and hides the cover after 0.5 s.
TEST(PauseCover, FollowsFocusOnlyWhileArmed) {
    uitest::UiRig rig;
    ASSERT_TRUE(rig.Build(R"({"objects": [
      {"id": 1, "name": "Canvas", "components": [{"id": 2, "type": "Canvas"},
        {"id": 3, "type": "DisableOnPause", "fields": {"mainCanvas": {"ref": 2}, "obj": {"ref": 4}}}]},
      {"id": 4, "name": "Cover", "parent": 1, "active": false, "components": []}]})"));
    auto* pause = rig.Find<DisableOnPause>("Canvas");
    GameObject* cover = pause->obj.Get();
    eng::Application::SetFocused(false);
    EXPECT_TRUE(cover->ActiveSelf());
    EXPECT_EQ(pause->mainCanvas->sortingOrder, DisableOnPause::CoverOrder);
    eng::Application::SetFocused(true);
    rig.world.StepSeconds(0.4f);
    EXPECT_TRUE(cover->ActiveSelf());
    rig.world.StepSeconds(0.2f);
    EXPECT_FALSE(cover->ActiveSelf());
    EXPECT_EQ(pause->mainCanvas->sortingOrder, DisableOnPause::NormalOrder);

    pause->isPause = false;
    eng::Application::SetFocused(false);
    EXPECT_FALSE(cover->ActiveSelf());
    eng::Application::SetFocused(true);

    pause->DisableOn();
    EXPECT_TRUE(cover->ActiveSelf());
    EXPECT_FALSE(pause->isPause);
    pause->DisableOff();
    EXPECT_TRUE(pause->isPause);
    rig.world.StepSeconds(0.6f);
    EXPECT_FALSE(cover->ActiveSelf());
    eng::Application::Reset();
}

// One inverted material per image however often it is drawn, with "_StencilComp" 6; a new one only when
// the image's own material changes.
TEST(InvertedMask, OneMaterialPerImage) {
    uitest::UiRig rig;
    auto* image = GameObject::Create("Mask")->AddComponent<InvertedMaskImage>();
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(image->GetMaterialForRendering().GetInt("_StencilComp"), eng::UiMaterial::CompareNotEqual);
    EXPECT_EQ(image->MaterialCopies(), 1);
    image->material.SetFloat("_Glow", 1.0f);
    image->GetMaterialForRendering();
    image->GetMaterialForRendering();
    EXPECT_EQ(image->MaterialCopies(), 2);
}

// The skip button behind a countdown never shows while no video is ready, however long ago the countdown
// ended; it shows once one is.
TEST(CountdownSkip, ShowsOnlyOnceAVideoIsReady) {
    for (float load : {-1.0f, 3.0f}) {
        SCOPED_TRACE(load);
        uitest::UiRig rig;
        rig.AddAds(load);
        ASSERT_TRUE(rig.Build(R"({"objects": [
          {"id": 1, "name": "Countdown", "components": [{"id": 2, "type": "Timer", "fields": {"_startTime": 1}},
            {"id": 3, "type": "ShowSkipBtn", "fields": {"_skipBtn": {"ref": 4}}}]},
          {"id": 4, "name": "Skip", "active": false, "components": []}]})"));
        rig.Find<Timer>("Countdown")->StartTimer();
        rig.world.StepSeconds(2.0f);
        auto* skip = rig.Find<ShowSkipBtn>("Countdown")->_skipBtn.Get();
        EXPECT_FALSE(skip->ActiveSelf());
        rig.world.StepSeconds(2.0f);
        EXPECT_EQ(skip->ActiveSelf(), load >= 0);
    }
}

// The safe area in screen fractions; the release-build marker keeps its object only in development builds.
TEST(ScreenFitting, SafeAreaAnchorsAndReleaseMarker) {
    uitest::UiRig rig;
    eng::Screen::SetSize(1000, 2000);
    eng::Screen::SetSafeArea({0.0f, 100.0f, 1000.0f, 1800.0f});
    ASSERT_TRUE(rig.Build(R"({"objects": [{"id": 1, "name": "Root", "components": [
      {"id": 2, "type": "RectTransform"}, {"id": 3, "type": "SafeArea"}]}]})"));
    auto* rect = rig.Find<eng::RectTransform>("Root");
    EXPECT_FLOAT_EQ(rect->anchorMin.y, 0.05f);
    EXPECT_FLOAT_EQ(rect->anchorMax.y, 0.95f);
    EXPECT_FLOAT_EQ(rect->anchorMax.x, 1.0f);

    for (bool development : {false, true}) {
        eng::Application::SetDevelopmentBuild(development);
        GameObject* debug = GameObject::Create("Debug");
        debug->AddComponent<DisableOnReleaseBuildTag>();
        EXPECT_EQ(debug->ActiveSelf(), development);
    }
    eng::Application::Reset();
}

} // namespace
