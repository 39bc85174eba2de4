#include <gtest/gtest.h>

#include <string>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/framework/EventManager.h"
#include "game/framework/GameSignals.h"
#include "game/ui/NextFloorBtnClickHelper.h"
#include "support/TestWorld.h"

using namespace game;

namespace {

class TapToPlay : public testing::Test {
protected:
    void SetUp() override {
        eng::Container::Of(world).BindInstance(events);
        events.Subscribe<OnNextFloorBtnClick>(EventManager::Action([this] { ++rides; }));
    }
    size_t Clicks() {
        size_t n = 0;
        for (const auto& c : world.Audio().Calls("PlaySound"))
            n += c.group == "click" && c.variation == "click";
        return n;
    }
    int Listening() const { return events.SubscriptionCount(SignalClass::Of<OnActivateTapToPlay>()); }

    EventManager events; // outlives the world: the controls let go of it when the world ends
    eng::test::TestWorld world;
    int rides = 0;
};

// The control as the level scene holds it: a hidden parent, the button under it hides the parent on a tap.
constexpr const char* kScene = R"({"objects": [
  {"id": 1, "name": "TapToPlay", "active": false, "components": []},
  {"id": 2, "name": "Button", "parent": 1, "components": [
    {"id": 3, "type": "Button", "fields": {"onClick": [{"target": 1, "method": "SetActive", "arg": false}]}},
    {"id": 4, "type": "NextFloorBtnClickHelper"}]}]})";

// Shown by OnActivateTapToPlay although it never awoke under its hidden parent, never by its own tap;
// the tap sends OnNextFloorBtnClick once with one click sound, and the scene's wiring hides it.
TEST_F(TapToPlay, TheSignalShowsTheControlAndItsTapRidesOn) {
    auto built = world.BuildScene(kScene);
    ASSERT_TRUE(built.Ok());
    eng::GameObject* control = built.roots[0];
    auto* button = control->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<eng::Button>();
    EXPECT_EQ(Listening(), 1);

    events.Send<OnActivateTapToPlay>();
    EXPECT_TRUE(control->ActiveSelf());
    button->Press();
    EXPECT_FALSE(control->ActiveSelf());
    EXPECT_EQ(rides, 1);
    EXPECT_EQ(Clicks(), 1u);
    button->Press(); // hidden: no second ride
    EXPECT_EQ(rides, 1);
}

// The subscription made when injected ends with the object, whether it awoke or not.
TEST_F(TapToPlay, TheSubscriptionEndsWithTheControl) {
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "awoken" : "never awoken");
        auto built = world.BuildScene(kScene);
        ASSERT_TRUE(built.Ok());
        if (shown) events.Send<OnActivateTapToPlay>();
        eng::Destroy(built.roots[0]);
        world.StepFrames(1);
        EXPECT_EQ(Listening(), 0);
        events.Send<OnActivateTapToPlay>();
    }
}

// A click is a button's click or a toggle switched on; switching a toggle off is none; an object with
// neither stops its set-up with the argument error.
TEST_F(TapToPlay, TheBaseListensToAButtonOrAToggle) {
    struct Case {
        const char* name;
        const char* control; // "button", "toggle" or ""
        int rides;
    } cases[] = {{"button", "button", 1}, {"toggle on then off", "toggle", 1}, {"neither", "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rides = 0;
        world.Audio().Clear();
        world.log.Clear();
        eng::GameObject* go = eng::GameObject::Create("Next");
        go->SetActive(false);
        eng::Button* button = std::string(c.control) == "button" ? go->AddComponent<eng::Button>() : nullptr;
        eng::Toggle* toggle = std::string(c.control) == "toggle" ? go->AddComponent<eng::Toggle>() : nullptr;
        auto* helper = go->AddComponent<NextFloorBtnClickHelper>();
        EXPECT_EQ(helper->CheckData().empty(), button || toggle);
        go->SetActive(true);
        if (button) button->Press();
        if (toggle) {
            toggle->SetIsOn(true);
            toggle->SetIsOn(false);
        }
        EXPECT_EQ(rides, c.rides);
        EXPECT_EQ(Clicks(), size_t(c.rides));
        EXPECT_EQ(world.log.Has(eng::LogLevel::Exception, "Cant find Button or Toggle component on Next"),
                  !button && !toggle);
        eng::DestroyImmediate(go);
    }
}

} // namespace
