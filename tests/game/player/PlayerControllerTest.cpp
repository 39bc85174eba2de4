/*
 * Checks how the player walks, how a change of skin replaces the hands in the middle of their
 * work, and how the keyboard reaches them. The walking tests start a move, step simulated time
 * around its expected end and compare positions and the order of completion signals. The skin
 * tests wire a hand holder to a skins service and swap while one hand carries an item and the
 * other is attached. The last test presses a key with a text field open and again with it closed.
 * Each test builds its own level rig.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StandaloneInputModule.h"
#include "game/level/LevelTestRig.h"
#include "game/level/NewPointInStage.h"
#include "game/level/Pickup.h"
#include "game/meta/SkinsService.h"
#include "game/player/PlayerHandObj.h"

using namespace leveltest;
using Strings = std::vector<std::string>;

namespace {

class Walking : public testing::Test {
protected:
    void SetUp() override {
        rig.CommonRoom("c1");
        rig.Presets({{{"c1"}, ""}});
        rig.Start();
        // The head is created here and assigned by hand, so its local height can be read directly
        // to measure the bobbing.
        head = GameObject::Create("Head", rig.player->GetTransform())->GetTransform();
        head->SetLocalPosition({0.0f, PlayerController::HeadHeight, 0.0f});
        rig.player->head = head;
        rig.player->headMovingAmplitude = 0.1f;
        // At two units per second the durations are easy to follow: 10 units take 5 s, 4 units
        // take 2 s.
        rig.player->moveSpeed = 2.0f;
        // Shares the trace with the callbacks that tests pass to a walk, which makes the order of
        // the two visible.
        rig.player->CompleteMove.AddListener([this] { trace.push_back("CompleteMove"); });
    }

    LevelRig rig;
    eng::Transform* head = nullptr;
    Strings trace;
};

TEST_F(Walking, WalkTakesItsTimeFromTheSpeedAndBobsTheHead) {
    rig.player->MoveToNextPoint({0, 0, 10}, 0.0f, [this] { trace.push_back("callback"); });
    EXPECT_FLOAT_EQ(rig.player->CurrMoveDuration(), 5.0f);
    EXPECT_TRUE(rig.player->IsMoving());

    // The bob peaks 5/7 s into the walk, at the full amplitude of 0.1, and is back at the normal
    // height after 10/7 s.
    rig.world.StepSeconds(5.0f / 7.0f);
    EXPECT_NEAR(head->GetLocalPosition().y, PlayerController::HeadHeight + 0.1f, 0.005f);
    rig.world.StepSeconds(5.0f / 7.0f);
    EXPECT_NEAR(head->GetLocalPosition().y, PlayerController::HeadHeight, 0.005f);

    // Brings the total to 4.9 s, just short of the 5 s walk; the 0.2 s step below then crosses its
    // end.
    rig.world.StepSeconds(5.0f - 10.0f / 7.0f - 0.1f);
    EXPECT_TRUE(rig.player->IsMoving());
    EXPECT_TRUE(trace.empty());
    rig.world.StepSeconds(0.2f);
    EXPECT_FALSE(rig.player->IsMoving());
    EXPECT_EQ(trace, (Strings{"CompleteMove", "callback"}));
    EXPECT_FLOAT_EQ(rig.player->GetTransform()->GetPosition().z, 10.0f);
    EXPECT_TRUE(rig.world.log.Has(eng::LogLevel::Info, "Compite"));
    // The head gets a moment to settle after the walk, so the tolerance can be far tighter than
    // during the bobbing.
    rig.world.StepSeconds(0.4f);
    EXPECT_NEAR(head->GetLocalPosition().y, PlayerController::HeadHeight, 1e-4f);
}

TEST_F(Walking, DelayAndGivenDurationAreKeptAndStopEndsWithoutTheCallback) {
    // The last argument replaces the duration taken from the speed: 2 s where the speed would give
    // 5.
    rig.player->MoveToNextPoint(
        {0, 0, 10}, 1.0f, [this] { trace.push_back("callback"); }, 2.0f);
    rig.world.StepSeconds(0.9f);
    EXPECT_FLOAT_EQ(rig.player->GetTransform()->GetPosition().z, 0.0f);
    rig.world.StepSeconds(1.0f);
    const float halfWay = rig.player->GetTransform()->GetPosition().z;
    // 1.9 s have passed, of which 1 s was delay, so 0.9 of the 2 s are walked: 10 * 0.45 = 4.5.
    EXPECT_NEAR(halfWay, 4.5f, 0.1f);

    rig.player->StopMove();
    rig.world.StepSeconds(2.0f);
    EXPECT_FALSE(rig.player->IsMoving());
    // Stopping still announces CompleteMove, but the callback is dropped and the player stays
    // where the stop caught it.
    EXPECT_EQ(trace, (Strings{"CompleteMove"}));
    EXPECT_FLOAT_EQ(rig.player->GetTransform()->GetPosition().z, halfWay);
}

TEST_F(Walking, PointInRoomCompletesOncePerWalkItStarted) {
    GameObject* pointObj = GameObject::Create("Spot", rig.Room()->GetTransform());
    pointObj->GetTransform()->SetPosition({0, 0, 4});
    auto* point = pointObj->AddComponent<NewPointInStage>();
    int completes = 0;
    point->OnComplete.AddListener([&] { ++completes; });

    point->MovePlayerToPoint(0.0f);
    // The walk to z = 4 takes 2 s at this speed, so 2.5 s covers it.
    rig.world.StepSeconds(2.5f);
    EXPECT_EQ(completes, 1);
    EXPECT_FLOAT_EQ(rig.player->GetTransform()->GetPosition().z, 4.0f);

    // This walk is not started by the point. It ends after 1 s, and the point must not take its
    // completion for its own.
    rig.player->MoveToNextPoint({0, 0, 6}, 0.0f, nullptr);
    rig.world.StepSeconds(1.5f);
    EXPECT_EQ(completes, 1);
}

TEST_F(Walking, HandsIgnorePressesWhileWalkingUnlessAllowed) {
    rig.player->MoveToNextPoint({0, 0, 2}, 0.0f, nullptr);
    rig.player->DownBlueHand();
    EXPECT_EQ(rig.blue->CurrTrigger(), nullptr);
    // No time has been stepped since the walk began, so both presses fall inside it and only this
    // flag differs.
    rig.player->canControlHandAtMoving = true;
    rig.player->DownBlueHand();
    EXPECT_EQ(rig.blue->CurrTrigger(), rig.Target("Blue"));
}

// ---- skins ----

// Two skins, each with a blue and a red hand; the player wears "Default" and owns "Gold" later.
class SkinSwap : public testing::Test {
protected:
    // The order matters. The configs go on the container before the skins service is initialised,
    // and the hand holder has its service, player and both hand sets before the first frames run.
    // BuildScene is used in place of Start to leave room for that wiring.
    void SetUp() override {
        auto row = [&](const char* id, int level) {
            SkinsConfig::HandSkinData r;
            r.IdSkin = id;
            r.Level = level;
            catalogue.HandSkins.SkinDatas.push_back(r);
        };
        row("Default", 1);
        // Gold's level is above that of Default, which is why opening it also puts it on.
        row("Gold", 2);
        catalogue.DefaultSkinId = "Default";
        rig.container.SkinsConfig = &catalogue;
        rig.container.ProductConfig = &prices;

        GameObject* room = rig.Template("Room", StageType::Common, 10.0f);
        GameObject* item = GameObject::Create("Item", room->GetTransform());
        item->GetTransform()->SetLocalPosition({-1.0f, 1.0f, 3.0f});
        item->AddComponent<Pickup>();
        LevelRig::Trigger(room, "Lever", MechColor::red, 0);
        rig.container.StageConfig.CommonStageInfos.emplace_back(rig.Info("Room", room));
        rig.Presets({{{"Room"}, ""}});

        rig.BuildScene();
        skins.Initialize();
        GameObject* handsObj = GameObject::Create("Hands", rig.player->GetTransform());
        handObj = handsObj->AddComponent<PlayerHandObj>();
        Inject(handObj, &skins);
        handObj->playerController = rig.player;
        PlayerHandObj::HandObj normal;
        normal.IdSkin = "Default";
        normal.SkinObjs = {rig.blue, rig.red};
        PlayerHandObj::HandObj gold;
        gold.IdSkin = "Gold";
        goldBlue = Clone(rig.blue, "GoldBlue");
        goldRed = Clone(rig.red, "GoldRed");
        gold.SkinObjs = {goldBlue, goldRed};
        handObj->PlayerHands = {normal, gold};
        rig.world.StepFrames(2);
    }
    // The skins service goes before the rig's world: the hands' listener leaves it first.
    void TearDown() override { eng::DestroyImmediate(handObj->GetGameObject()); }
    // Adds a fresh Hand under the same parent at the same local position, so both skins share one
    // home. The rope is shared too: a hand without one ignores the controls.
    Hand* Clone(Hand* hand, const std::string& name) {
        GameObject* go = GameObject::Create(name, hand->GetTransform()->GetParent());
        go->GetTransform()->SetLocalPosition(hand->GetTransform()->GetLocalPosition());
        auto* copy = go->AddComponent<Hand>();
        copy->player = rig.player;
        copy->color = hand->color;
        copy->rope = hand->rope;
        return copy;
    }

    LevelRig rig;
    SkinsConfig catalogue;
    ProductConfig prices;
    // Takes pointers into the rig, so it has to be declared after it: members are built in this
    // order and destroyed in reverse.
    SkinsService skins{&rig.meta, &rig.saves};
    PlayerHandObj* handObj = nullptr;
    Hand* goldBlue = nullptr;
    Hand* goldRed = nullptr;
};

TEST_F(SkinSwap, WornSkinsHandsAreShownAndDriveTheRig) {
    EXPECT_TRUE(rig.blue->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(goldBlue->GetGameObject()->ActiveSelf());
    EXPECT_EQ(rig.player->blueHand.Get(), rig.blue);
}

TEST_F(SkinSwap, SwapWhileCarryingAndAttachedHandsTheTripToTheNewHands) {
    rig.blue->DownHand(); // takes the item home
    rig.red->DownHand();  // attaches to the lever
    // Long enough for the item to be taken and the lever reached. The swap does not depend on the
    // blue hand being home already.
    rig.world.StepSeconds(0.5f);
    auto* item = dynamic_cast<Pickup*>(rig.blue->CarriedItem());
    ASSERT_NE(item, nullptr);
    MechTrigger* lever = rig.Target("Lever");
    ASSERT_EQ(lever->ConnectedHand(), rig.red);
    // Read before the swap, to show below that the item does not jump when its parent changes to
    // the new hand.
    const eng::Vector3 oldBluePosition = rig.blue->GetTransform()->GetPosition();

    skins.TryOpenSkin("Gold"); // a higher level is worn at once

    EXPECT_FALSE(rig.blue->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(goldBlue->GetGameObject()->ActiveSelf());
    EXPECT_EQ(rig.player->blueHand.Get(), goldBlue);
    EXPECT_EQ(rig.player->redHand.Get(), goldRed);
    EXPECT_EQ(goldBlue->CarriedItem(), item);
    EXPECT_EQ(item->GetTransform()->GetParent(), goldBlue->GetTransform());
    EXPECT_LT(eng::Vec3::Distance(item->GetTransform()->GetPosition(), oldBluePosition), 1e-4f);

    // The blue side is checked right after the swap; the red one gets half a second before the
    // lever has to count the new hand.
    rig.world.StepSeconds(0.5f);
    EXPECT_EQ(lever->ConnectedHand(), goldRed);
    EXPECT_EQ(goldRed->GetTransform()->GetParent(), lever->HandTargetOrSelf());
}

TEST_F(SkinSwap, EmptyIdIsLoggedAndUnknownIdHidesTheHands) {
    handObj->SetSkin("");
    EXPECT_TRUE(rig.world.log.Has(eng::LogLevel::Error, "Skin id is empty or null!!!"));
    handObj->SetSkin("Nobody");
    // An id that matches no set shows none, so even the hands worn until now disappear.
    EXPECT_FALSE(rig.blue->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(goldBlue->GetGameObject()->ActiveSelf());
}

} // namespace

namespace {

// The F key presses the blue hand, except while a text field is being edited.
TEST(KeyControls, KeysPressNoHandWhileATextFieldIsEdited) {
    LevelRig rig;
    rig.CommonRoom("c1");
    rig.Presets({{{"c1"}, ""}});
    rig.Start();
    GameObject* es = GameObject::Create("EventSystem");
    es->AddComponent<eng::StandaloneInputModule>();
    es->AddComponent<eng::EventSystem>();
    auto* field =
        eng::RectTransform::CreateObject("Search")->GetGameObject()->AddComponent<eng::InputField>();
    // Lets the event system and the field start before the field is activated.
    rig.world.StepFrames(1);

    field->ActivateInputField();
    eng::Input::InjectKey(eng::KeyCode::F, true);
    rig.world.StepFrames(1);
    EXPECT_EQ(rig.blue->CurrTrigger(), nullptr);
    // The key goes up while the field is still open, so the injection further down is a new press
    // and not the old one held on.
    eng::Input::InjectKey(eng::KeyCode::F, false);
    field->DeactivateInputField();
    rig.world.StepFrames(1);
    eng::Input::InjectKey(eng::KeyCode::F, true);
    rig.world.StepFrames(1);
    EXPECT_EQ(rig.blue->CurrTrigger(), rig.Target("Blue"));
    // Injected keys are static state: without this F would still be down in the next test.
    eng::Input::Reset();
}

} // namespace
