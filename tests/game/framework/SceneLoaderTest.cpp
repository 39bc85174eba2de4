#include "StartupFixture.h"

#include "engine/core/World.h"
#include "engine/ui/Text.h"

using namespace game;

namespace {

// Runs the activation as the bootstrap does: on an object of the scene that is being replaced.
class Runner : public eng::Component {};

class SceneLoaderTest : public startuptest::StartupFixture {
protected:
    SceneLoaderTest() {
        Write("scenes/First.json", R"({"objects": [
            {"name": "SceneLoader", "components": [{"type": "SceneLoader"}]}, {"name": "FirstThing"}]})");
        WriteScene("Game");
        WriteScene("MetaGame");
        Write("scenes/Broken.json",
              R"({"objects": [{"name": "X", "components": [{"type": "NoSuchType"}]}]})");
        EXPECT_TRUE(Scenes().LoadScene("First"));
        runner = eng::GameObject::Create("Runner")->AddComponent<Runner>();
    }
    eng::Coroutine Activate() { return runner->StartCoroutine(Loader()->ActivateLastLoadedScene()); }

    Runner* runner = nullptr;
};

TEST_F(SceneLoaderTest, PreloadedSceneShowsOnlyAfterTheFadeInAndTheFadeOutStartsAsItActivates) {
    SceneLoader* loader = Loader();
    ASSERT_NE(loader, nullptr);
    loader->LoadScene("Game", false);
    world.StepSeconds(3.0f);
    EXPECT_EQ(Active(), "First");
    EXPECT_TRUE(loader->IsLoading());
    EXPECT_EQ(world.Find("GameThing"), nullptr);

    eng::Ref<Runner> activation(runner);
    Activate();
    EXPECT_TRUE(OverlayOn());
    // The fade-in ends in frame 14; the next frame allows the activation, which happens at its end.
    EXPECT_EQ(StepUntilActive("Game"), 15);
    EXPECT_NE(world.Find("GameThing"), nullptr);
    EXPECT_FALSE(activation); // the scene it ran in is gone
    EXPECT_TRUE(TheFader()->isFading());
    EXPECT_TRUE(OverlayOn());
    EXPECT_EQ(Loader(), loader); // kept across the load

    world.StepFrames(14);
    EXPECT_FALSE(TheFader()->isFading());
    EXPECT_FALSE(OverlayOn());
    EXPECT_FALSE(loader->IsLoading());
    EXPECT_FALSE(loader->IsLoadPending());
}

TEST_F(SceneLoaderTest, LoadsForTheActiveSceneOrDuringALoadAreDropped) {
    Loader()->LoadScene("First", true);
    EXPECT_FALSE(Loader()->IsLoadPending());

    Loader()->LoadScene("Game", false);
    Loader()->LoadScene("MetaGame", true); // same frame
    world.StepFrames(3);
    Loader()->LoadScene("MetaGame", true); // while loading
    world.StepSeconds(3.0f);
    EXPECT_EQ(Active(), "First");

    Activate();
    EXPECT_GT(StepUntilActive("Game"), 0);
    world.StepSeconds(2.0f);
    EXPECT_EQ(Active(), "Game");
    EXPECT_EQ(world.Find("MetaGameThing"), nullptr);

    // Once the load is done the loader takes the next one.
    Loader()->LoadScene("MetaGame", true);
    EXPECT_GT(StepUntilActive("MetaGame"), 0);
}

TEST_F(SceneLoaderTest, LoadWithActivationShowsTheSceneBehindTheFader) {
    Loader()->LoadScene("MetaGame", true);
    // The load starts at the end of frame 1; frame 2 reads the file and starts the fade-in, which ends in
    // frame 15; frame 16 activates.
    EXPECT_EQ(StepUntilActive("MetaGame"), 16);
    EXPECT_TRUE(OverlayOn());
    world.StepFrames(15);
    EXPECT_FALSE(OverlayOn());
    EXPECT_FALSE(Loader()->IsLoadPending());
}

TEST_F(SceneLoaderTest, ActivationWithoutALoadEndsAndUncovers) {
    eng::Coroutine c = Activate();
    world.StepFrames(15);
    EXPECT_FALSE(c.IsRunning());
    EXPECT_TRUE(TheFader()->isFading()); // fading out again
    world.StepFrames(14);
    EXPECT_FALSE(OverlayOn());
    EXPECT_EQ(Active(), "First");
}

TEST_F(SceneLoaderTest, ActivationDuringTheLastFadeOutStillCompletesAndUncovers) {
    Loader()->LoadScene("Game", true);
    ASSERT_GT(StepUntilActive("Game"), 0);
    world.StepFrames(4); // the fade-out of this switch is still running
    ASSERT_TRUE(TheFader()->isFading());
    Loader()->LoadScene("MetaGame", true);
    ASSERT_GT(StepUntilActive("MetaGame", 40), 0);
    world.StepFrames(15);
    EXPECT_FALSE(TheFader()->isFading());
    EXPECT_FALSE(OverlayOn());
}

TEST_F(SceneLoaderTest, BrokenSceneIsNotShownAndFreesTheLoader) {
    Loader()->LoadScene("Broken", true);
    world.StepSeconds(2.0f);
    EXPECT_EQ(Active(), "First");
    EXPECT_FALSE(OverlayOn());
    EXPECT_FALSE(Loader()->IsLoadPending());
    EXPECT_TRUE(world.log.Has(eng::LogLevel::Error, "Scene 'Broken' has errors and is not loaded"));
    Loader()->LoadScene("Game", true);
    EXPECT_GT(StepUntilActive("Game"), 0);
}

TEST_F(SceneLoaderTest, BrokenSceneIsToldOnTheSplashOnceAndFailsTheRun) {
    auto built = world.BuildScene(R"({"objects": [{"id": 1, "name": "Splash", "components": [
        {"id": 2, "type": "Canvas"}, {"id": 3, "type": "Animator"},
        {"id": 4, "type": "SplashScreen", "fields": {"mainCanvas": {"ref": 2}, "animator": {"ref": 3}}}]}]})");
    ASSERT_TRUE(built.Ok());
    auto* splash = built.roots[0]->GetComponent<SplashScreen>();
    Loader()->LoadScene("Broken", false);
    world.StepSeconds(1.0f);
    eng::Coroutine activation = Activate(); // the bootstrap's call once the flow is done: nothing to show
    world.StepFrames(1);
    EXPECT_FALSE(activation.IsRunning());
    EXPECT_FALSE(OverlayOn());

    ASSERT_NE(splash->ErrorText(), nullptr);
    EXPECT_EQ(
        splash->ErrorText()->GetText(),
        "Scene 'Broken' cannot be loaded: scenes/Broken.json: object 'X' (entry 1), component NoSuchType "
        "(entry 1), field 'type': unknown type 'NoSuchType'");
    EXPECT_EQ(world.ExitCode(), 1);
    EXPECT_FALSE(world.QuitRequested()); // the player can read it
    int lines = 0;
    for (const eng::LogEntry& e : world.log.Entries())
        lines += e.text.find("unknown type 'NoSuchType'") != std::string::npos;
    EXPECT_EQ(lines, 1);

    // The splash stays up.
    game::ConsentState::SkipFlow();
    splash->Stop();
    EXPECT_TRUE(splash->ErrorText()->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(splash->mainCanvas->sortingOrder, SplashScreen::ShownSortingOrder);
}

TEST_F(SceneLoaderTest, SecondLoaderDestroysItself) {
    SceneLoader* first = Loader();
    auto* second = eng::GameObject::Create("Another")->AddComponent<SceneLoader>();
    eng::Ref<SceneLoader> ref(second);
    world.StepFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Loader(), first);
}

} // namespace
