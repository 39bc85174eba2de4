/*
 * Builds a small scene from JSON and drives the Tutorial component through its public calls,
 * reading the outcome from the active flags of three hint objects. Completion is kept in
 * PlayerPrefs and not in the scene, so it outlives the scene and decides what a rebuilt one shows.
 * The fixture empties that store before and after a test. Build has to run before root, tutorial
 * or the hints are used.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/TweenAnimation.h"
#include "game/level/Tutorial.h"
#include "support/TestWorld.h"

namespace {

using game::Tutorial;

// A tutorial with one hint per group; the above hint carries a 1 s move.
constexpr const char* kScene = R"({"objects": [
  {"id": 1, "name": "Tutorial", "components": [{"id": 2, "type": "Tutorial", "fields": {
     "rightObjects": [{"ref": 3}], "leftObjects": [{"ref": 4}], "aboveObjects": [{"ref": 5}]}}]},
  {"id": 3, "name": "RightHand", "parent": 1, "active": false},
  {"id": 4, "name": "LeftHand", "parent": 1, "active": false},
  {"id": 5, "name": "Arrow", "parent": 1, "active": false, "components": [{"id": 6, "type": "TweenAnimation",
     "fields": {"autoPlay": true, "animations": [{"kind": 1, "endValue": [0, 1, 0], "duration": 1.0, "ease": 0}]}}]}
]})";

// Build may be called again once root has been destroyed; it then points root and tutorial at the
// new scene's objects.
class TutorialFixture : public ::testing::Test {
protected:
    // The reset comes before Build, so the component starts with no stored completion unless the
    // test itself writes one.
    TutorialFixture() { eng::PlayerPrefs::Store().ResetToMemory(); }
    ~TutorialFixture() override { eng::PlayerPrefs::Store().ResetToMemory(); }

    // Returns void because ASSERT_TRUE leaves the function with a plain return.
    void Build() {
        auto result = world.BuildScene(kScene);
        ASSERT_TRUE(result.Ok());
        root = result.roots.at(0);
        tutorial = root->GetComponent<Tutorial>();
        // One frame lets the component start up, so the right hint or the hidden root is in place
        // before a test looks.
        world.StepFrames(1);
    }
    // Also finds inactive children, which the hints are at first. The result is dereferenced at
    // once, so the name must exist in kScene.
    eng::GameObject* Hint(const char* name) const {
        return root->GetTransform()->Find(name)->GetGameObject();
    }
    // The order is right, left, above, and the expected vectors follow it. ActiveSelf reads the
    // hint's own flag, so a hidden root does not turn the values false.
    std::vector<bool> Shown() const {
        return {Hint("RightHand")->ActiveSelf(), Hint("LeftHand")->ActiveSelf(), Hint("Arrow")->ActiveSelf()};
    }

    eng::test::TestWorld world;
    eng::GameObject* root = nullptr;
    Tutorial* tutorial = nullptr;
};

TEST_F(TutorialFixture, FreshInstallShowsTheRightHintsAtStart) {
    EXPECT_FALSE(eng::PlayerPrefs::HasKey(Tutorial::CompletedKey));
    Build();
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
}

// Each operation from a state where every hint is shown (closes) or hidden (opens): before completion
// it changes its own group only; after completion nothing changes.
TEST_F(TutorialFixture, EveryOperationActsOnlyOnItsGroupAndOnlyBeforeCompletion) {
    struct Case {
        const char* name;
        void (*op)(Tutorial&);
        // Opens begin hidden and closes begin shown; otherwise the call would have nothing to
        // change.
        bool startShown;
        // Holds for the pass before completion; the later pass expects startShown for the three
        // hints.
        std::vector<bool> after;
    };
    const Case cases[] = {
        {"StartRigthTutorial", [](Tutorial& t) { t.StartRigthTutorial(); }, false, {true, false, false}},
        {"StartLeftTutorial", [](Tutorial& t) { t.StartLeftTutorial(); }, false, {false, true, false}},
        {"StartAbove", [](Tutorial& t) { t.StartAbove(); }, false, {false, false, true}},
        {"CloseRightTutorial", [](Tutorial& t) { t.CloseRightTutorial(); }, true, {false, true, true}},
        {"CloseLeftTutorial", [](Tutorial& t) { t.CloseLeftTutorial(); }, true, {true, false, true}},
        {"CloseAbove", [](Tutorial& t) { t.CloseAbove(); }, true, {true, true, false}},
    };
    Build();
    // The order matters: completion is not undone within the test, so the open state has to be
    // tried first.
    for (bool completed : {false, true}) {
        if (completed) tutorial->SetTutorialCompleted();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (completed ? " after completion" : " before completion"));
            for (const char* hint : {"RightHand", "LeftHand", "Arrow"})
                Hint(hint)->SetActive(c.startShown);
            c.op(*tutorial);
            const std::vector<bool> unchanged(3, c.startShown);
            // StartLeftTutorial, for example, begins with three hidden hints and must give {false,
            // true, false} before completion, but {false, false, false} after it.
            EXPECT_EQ(Shown(), completed ? unchanged : c.after);
        }
    }
    EXPECT_EQ(eng::PlayerPrefs::GetInt(Tutorial::CompletedKey, 0), 1);
}

TEST_F(TutorialFixture, CompletedTutorialIsHiddenAtOnceInAReloadedScene) {
    Build();
    tutorial->SetTutorialCompleted();
    // The old scene goes first, so the stored key is what carries the completion over to the
    // second Build.
    eng::DestroyImmediate(root);
    Build();
    EXPECT_FALSE(root->ActiveSelf());
    tutorial->StartAbove();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
    // Any other stored value is not a completion.
    eng::PlayerPrefs::SetInt(Tutorial::CompletedKey, 2);
    eng::DestroyImmediate(root);
    Build();
    EXPECT_TRUE(Hint("RightHand")->ActiveSelf());
}

TEST_F(TutorialFixture, CloseAboveReplaysTheHintMotionFromItsStart) {
    Build();
    tutorial->StartAbove();
    // 0.6 s into a 1 s move. The check that more than 0.4 s has elapsed proves the tween was
    // running, so the small value after CloseAbove means a restart.
    world.StepSeconds(0.6f);
    auto* anim = Hint("Arrow")->GetComponent<eng::TweenAnimation>();
    ASSERT_GT(anim->GetTween(0).Elapsed(), 0.4f);
    tutorial->CloseAbove();
    EXPECT_FALSE(Hint("Arrow")->ActiveSelf());
    EXPECT_LT(anim->GetTween(0).Elapsed(), 0.05f);
    // The tween was rewound and set going again, not just stopped, although its object is now
    // hidden.
    EXPECT_TRUE(anim->GetTween(0).IsPlaying());
}

} // namespace
