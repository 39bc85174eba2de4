/*
 * Drives scene loading frame by frame and checks progress, activation, the replacement of old
 * objects and the handling of broken scenes. Scene files come from a temporary folder or from text
 * held by the world's assets. An asynchronous load advances only as StepFrames runs, so the tests
 * step the world and then look at the handle, the active scene name and references taken earlier.
 */
#include <gtest/gtest.h>

#include "TestTypes.h"
#include "engine/core/Time.h"
#include "engine/data/SceneManager.h"
#include "support/TestWorld.h"

using datatest::Journal;
using datatest::TempAssets;
using eng::GameObject;

namespace {

// Notes the frame of its last Update and whether it was destroyed after it.
class FrameProbe : public eng::Component {
public:
    // Static, so the values can still be read after the component has been destroyed. -1 stands
    // for a call that has not happened.
    static inline int64_t lastUpdate = -1;
    static inline int64_t destroyedIn = -1;
    void Update() override { lastUpdate = eng::Time::frameCount(); }
    void OnDestroy() override { destroyedIn = eng::Time::frameCount(); }
};

void WriteScenes(const TempAssets& files) {
    files.Write("scenes/First.json", R"({"objects": [{"name": "Old", "components": [{"type": "Door"}]}]})");
    files.Write("scenes/Second.json", R"({"objects": [{"name": "New", "components": [{"type": "Door"}]}]})");
    files.Write("scenes/Broken.json", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
}

TEST(SceneManager, ProgressHoldsAtNinetyThenActivationReplacesAllButKeptObjectsAtFrameEnd) {
    // Declared before the world and so destroyed after it, which keeps the folder in place while
    // the world exists.
    TempAssets files;
    WriteScenes(files);
    eng::test::TestWorld w;
    w.Assets().SetRoot(files.Root());
    // A scene held in memory only.
    w.Assets().AddFileText("scenes/Start.json",
                           R"({"objects": [{"name": "Old", "components": [{"type": "Door"}]},
                                                            {"name": "Keeper", "components": [{"type": "Door"}]}]})");
    auto& scenes = eng::SceneManager::Of(w);
    ASSERT_TRUE(scenes.LoadScene("Start"));
    EXPECT_EQ(eng::GetActiveSceneName(), "Start");
    // References turn false once their object is destroyed, so they can be tested after the switch
    // where a raw pointer could not.
    eng::Ref<GameObject> old = w.Find("Old");
    eng::Ref<GameObject> keeper = w.Find("Keeper");
    w.DontDestroyOnLoad(keeper.Get());
    eng::Ref<GameObject> byCode = GameObject::Create("MadeByCode");
    byCode->AddComponent<FrameProbe>();

    eng::SceneLoadHandle h = eng::LoadSceneAsync("Second");
    h.SetAllowSceneActivation(false);
    EXPECT_EQ(h.Progress(), 0.0f);
    w.StepFrames(1);
    // Loading is finished at 0.9, and the missing tenth is activation. Thirty more frames must not
    // move it while activation is held back.
    EXPECT_FLOAT_EQ(h.Progress(), 0.9f);
    w.StepFrames(30);
    EXPECT_FLOAT_EQ(h.Progress(), 0.9f);
    EXPECT_FALSE(h.IsDone());
    EXPECT_TRUE(old);

    Journal().clear();
    h.SetAllowSceneActivation(true);
    w.StepFrames(1);
    EXPECT_TRUE(h.IsDone());
    EXPECT_FALSE(h.Failed());
    EXPECT_EQ(h.Progress(), 1.0f);
    EXPECT_FALSE(old);
    EXPECT_FALSE(byCode);
    EXPECT_TRUE(keeper);
    EXPECT_NE(w.Find("New"), nullptr);
    EXPECT_EQ(w.Find("New")->GetScene(), w.GetActiveScene());
    EXPECT_EQ(scenes.ActiveSceneName(), "Second");
    // Keeper's door stays silent: a kept object is not woken again by the switch.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake Door New", "OnEnable Door New"}));
    // The old scene lived through that frame's Update and went at its end.
    EXPECT_EQ(FrameProbe::destroyedIn, w.GetClock().frameCount);
    EXPECT_EQ(FrameProbe::lastUpdate, w.GetClock().frameCount);
}

TEST(SceneManager, ASceneWithErrorsIsNotActivated) {
    TempAssets files;
    WriteScenes(files);
    eng::test::TestWorld w;
    w.Assets().SetRoot(files.Root());
    auto& scenes = eng::SceneManager::Of(w);
    ASSERT_TRUE(scenes.LoadScene("First"));
    // A failed load reports false and leaves First active, which the checks below rely on.
    EXPECT_FALSE(scenes.LoadScene("Missing"));

    auto h = scenes.LoadSceneAsync("Broken");
    w.StepFrames(2);
    EXPECT_TRUE(h.IsDone());
    EXPECT_TRUE(h.Failed());
    EXPECT_EQ(scenes.ActiveSceneName(), "First");
    EXPECT_NE(w.Find("Old"), nullptr);
    EXPECT_TRUE(w.log.Has(eng::LogLevel::Error,
                          "scenes/Broken.json: object 'X' (entry 1), component Nope (entry 1), "
                          "field 'type': unknown type 'Nope'"));
    EXPECT_TRUE(w.log.Has(eng::LogLevel::Error, "Scene 'Broken' has errors and is not loaded"));

    // Loads queue: the second starts once the first is done.
    auto a = scenes.LoadSceneAsync("Second");
    auto b = scenes.LoadSceneAsync("First");
    // Each step completes one load, so the first handle is done while the second still waits.
    w.StepFrames(1);
    EXPECT_TRUE(a.IsDone());
    EXPECT_FALSE(b.IsDone());
    w.StepFrames(1);
    EXPECT_TRUE(b.IsDone());
    EXPECT_EQ(scenes.ActiveSceneName(), "First");
    // First was activated after Second, so the object from Second is gone again.
    EXPECT_EQ(w.Find("New"), nullptr);
}

} // namespace
