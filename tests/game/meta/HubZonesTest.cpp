/*
 * Plays through the buying of hub rooms: coins leave the balance one at a time, the remaining cost
 * falls with them, and at zero the room opens and its pad is switched off. Paying is started and
 * stopped by calling the pad directly, so no avatar or collision takes part. Stored costs and the
 * tutorial flag have to be written before the scene starts, because they decide the state it
 * starts in. When the coins run out, the reward window may step in, and the tests follow its
 * buttons back to paying or to a kept remainder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/meta/HubRig.h"
#include "game/meta/LevelContainer.h"
#include "game/meta/MetaReward.h"
#include "game/meta/OpeningZone.h"
#include "game/meta/ShopZone.h"

using game::MetaReward;
using game::ShopZone;

namespace {

// Two pads: "Pad1" (room 1, price 100, offers the rest at 70 %) and "Pad2" (room 2, price 10) locked behind
// it; room 1 with its furniture, its gate and a door whose crate falls free; the missing-coins window.
const char* kZonesScene = R"({"objects": [
  {"id": 1, "name": "Pad1", "components": [
    {"id": 2, "type": "ShopZone", "fields": {"roomId": 1, "startCost": 100, "shopObject": {"ref": 20},
      "costValueText": {"ref": 6}, "reward": {"ref": 41}, "rewardPercent": 70, "coinSound": "coins",
      "pitchMultiplie": {"keys": [{"time": 0.02, "value": 1.5}, {"time": 0.3, "value": 1.0}]},
      "OnSoldEvent": [{"target": 21, "method": "OnOpenZone"}]}},
    {"id": 3, "type": "BoxCollider", "fields": {"isTrigger": true}}]},
  {"id": 5, "name": "Price", "parent": 1, "components": [{"id": 7, "type": "RectTransform"}, {"id": 6, "type": "Text"}]},
  {"id": 10, "name": "Pad2", "components": [
    {"id": 11, "type": "ShopZone", "fields": {"roomId": 2, "startCost": 10, "shopObject": {"ref": 50},
      "lockedFrom": {"ref": 2}, "costValueText": {"ref": 13}}}]},
  {"id": 12, "name": "Price2", "parent": 10, "components": [{"id": 14, "type": "RectTransform"}, {"id": 13, "type": "Text"}]},
  {"id": 20, "name": "Room1", "components": [
    {"id": 21, "type": "OpeningZone", "fields": {"models": [{"ref": 22}], "blockColliders": [{"ref": 23}]}}]},
  {"id": 22, "name": "Furniture", "parent": 20, "components": []},
  {"id": 23, "name": "Gate", "parent": 20, "components": []},
  {"id": 30, "name": "Door", "components": [
    {"id": 31, "type": "MetaDoor", "fields": {"openingZone": {"ref": 21}, "bodies": [{"ref": 33}],
      "openDoorSound": "door"}}]},
  {"id": 32, "name": "Crate", "parent": 30, "components": [
    {"id": 33, "type": "Rigidbody", "fields": {"isKinematic": true}},
    {"id": 34, "type": "BoxCollider"}]},
  {"id": 40, "name": "Reward", "components": [
    {"id": 41, "type": "MetaReward", "fields": {"rewardUI": {"ref": 42}, "coinsLable": {"ref": 44},
      "coinsLableOnFreeBtn": {"ref": 46}, "closeBtn": {"ref": 47}, "claimBtn": {"ref": 48}, "claimFreeBtn": {"ref": 49}}}]},
  {"id": 42, "name": "Window", "parent": 40, "active": false, "components": []},
  {"id": 43, "name": "Label", "parent": 42, "components": [{"id": 45, "type": "RectTransform"}, {"id": 44, "type": "Text"}]},
  {"id": 60, "name": "FreeLabel", "parent": 42, "components": [{"id": 61, "type": "RectTransform"}, {"id": 46, "type": "Text"}]},
  {"id": 62, "name": "Close", "parent": 42, "components": [{"id": 47, "type": "Button"}]},
  {"id": 63, "name": "Claim", "parent": 42, "components": [{"id": 48, "type": "Button"}]},
  {"id": 64, "name": "ClaimFree", "parent": 42, "components": [{"id": 49, "type": "Button"}]},
  {"id": 51, "name": "Room2", "components": [{"id": 50, "type": "OpeningZone"}]}
]})";

// The scene is not built until a test calls Start, and the three pointers are null before that.
// The rig empties the store while the fixture is constructed, so values a test writes ahead of
// Start are kept and are the sole stored state.
class Zones : public testing::Test {
protected:
    explicit Zones(float dt = 1.0f / 60.0f)
        : rig(dt) {}
    // Sets the balance and the stored state before the scene starts.
    void Start(int coins) {
        SetCoins(coins);
        ASSERT_TRUE(rig.Build(kZonesScene));
        pad = rig.Find<ShopZone>("Pad1");
        pad2 = rig.Find<ShopZone>("Pad2");
        reward = rig.Find<MetaReward>("Reward");
        ASSERT_TRUE(pad && pad2 && reward);
    }
    void SetCoins(int coins) { rig.Money().SetSoftMoney(coins); }
    // Steps frames until the window comes up (at most 10 s).
    void UntilOffered() {
        // 600 frames make 10 s at the default frame of 1/60 s; at the 0.001 s of the fine fixture
        // they would be just 0.6 s.
        for (int i = 0; i < 600 && !reward->IsOpened(); ++i)
            rig.world.StepFrames(1);
        ASSERT_TRUE(reward->IsOpened());
    }
    // The default of -1 tells a cost that was not stored from a stored 0, which marks a bought
    // room.
    int Stored(int room) const { return eng::PlayerPrefs::GetInt(ShopZone::CostKey(room), -1); }
    bool Shown(const std::string& name) {
        auto* b = rig.Find<eng::Button>(name);
        // The whole hierarchy counts, because the buttons sit under a window that starts inactive:
        // a button's own flag says nothing while its parent is off.
        return b && b->GetGameObject()->ActiveInHierarchy();
    }
    // Searches by transform because the furniture and the gate have no other component, and
    // includes inactive objects because the gate is switched off once the room opens.
    eng::GameObject* Object(const std::string& name) {
        for (auto* t : rig.world.FindObjectsOfType<eng::Transform>(true))
            if (t->GetGameObject()->GetName() == name) return t->GetGameObject();
        return nullptr;
    }

    hubtest::HubRig rig;
    ShopZone* pad = nullptr;
    ShopZone* pad2 = nullptr;
    MetaReward* reward = nullptr;
};

// Runs at 1000 frames per second. An ordinary frame of 0.0167 s is nearly as long as the shortest
// wait, 0.02 s, and more than five times the 0.003 s tolerance on the coin times.
class FinePayingZones : public Zones {
protected:
    FinePayingZones()
        : Zones(0.001f) {}
};

TEST_F(FinePayingZones, CoinsFlowFasterAndFasterUntilTheRoomIsBought) {
    Start(200);
    std::vector<float> waits;
    std::vector<double> times;
    const double from = eng::Time::time();
    // Subscribed after Start, so that setting the opening balance is not recorded as a coin.
    // SpendSpeed read in this callback is already the wait that leads to the next coin.
    rig.Money().OnChangedCoinsEvent.Subscribe([&](int, int) {
        waits.push_back(pad->SpendSpeed());
        times.push_back(eng::Time::time() - from);
    });
    pad->PlayerSpendingCoins();
    // The first eight waits add up to 1.42 s and the other 92, at 0.02 s each, to 1.84 s, so the
    // room is bought after about 3.26 s. The rest of the 4 s covers the door's delay of 0.45 s.
    rig.world.StepSeconds(4.0f);

    ASSERT_EQ(waits.size(), 100u);
    EXPECT_NEAR(times[0], 0.3, 0.003);
    // Coin number k sets the wait to 0.3 - 0.035 x k, but not below 0.02: coin 1 gives 0.265, coin
    // 7 gives 0.055, and from coin 8 on it stays at 0.02.
    for (size_t i = 0; i < waits.size(); ++i)
        EXPECT_NEAR(waits[i], std::max(0.3f - 0.035f * float(i + 1), 0.02f), 1e-5f) << "coin " << i + 1;
    // Each coin waits the speed it set before the next one.
    EXPECT_NEAR(times[1] - times[0], 0.265, 0.003);
    EXPECT_NEAR(times[99] - times[98], 0.02, 0.003);
    // Pitch follows the wait.
    auto coins = rig.world.Audio().Calls("PlaySoundAt");
    // Just a lower bound, since other sounds such as the door's may be recorded through the same
    // call.
    ASSERT_GE(coins.size(), 100u);
    // The curve falls from pitch 1.5 at a wait of 0.02 to 1.0 at 0.3, a span of 0.28. The first
    // coin's wait of 0.265 gives 1 + 0.5 x 0.035 / 0.28 = 1.0625, and the hundredth, at 0.02,
    // reaches the full 1.5.
    EXPECT_NEAR(coins.front().pitch, 1.0f + 0.5f * (0.3f - 0.265f) / 0.28f, 1e-4f);
    EXPECT_NEAR(coins[99].pitch, 1.5f, 1e-4f);

    EXPECT_EQ(rig.Money().SoftMoney(), 100);
    EXPECT_EQ(Stored(1), 0);
    EXPECT_TRUE(pad->IsOpen());
    EXPECT_FALSE(pad->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(Object("Furniture")->ActiveSelf());
    EXPECT_FALSE(Object("Gate")->ActiveSelf());
    // The door lets its crate go 0.45 s after the room opens.
    auto* crate = rig.Find<eng::Rigidbody>("Crate");
    EXPECT_FALSE(crate->isKinematic);
}

TEST_F(Zones, LeavingHalfwayKeepsTheRestUnderTheRoomKeyAndPayingRestartsSlow) {
    Start(200);
    pad->PlayerSpendingCoins();
    rig.world.StepSeconds(1.0f);
    pad->StopPlayerSpending();
    const int left = pad->CurrCost();
    EXPECT_LT(left, 100);
    // The first four waits, 0.3, 0.265, 0.23 and 0.195, add up to 0.99 s, so one second costs
    // about four coins and leaves about 96.
    EXPECT_GT(left, 90);
    // The key is spelled out instead of being taken from CostKey: changing its format would cut
    // off progress already stored, and this line would then fail.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Room1_cost: ", -1), left);
    rig.world.StepSeconds(1.0f);
    EXPECT_EQ(pad->CurrCost(), left);

    pad->PlayerSpendingCoins();
    // After 0.28 s no coin may have gone, because the first wait is 0.3 s again; 0.05 s later
    // exactly one has. Had the faster pace been kept, a coin would have left well before this
    // check.
    rig.world.StepSeconds(0.28f);
    EXPECT_EQ(pad->CurrCost(), left);
    rig.world.StepSeconds(0.05f);
    EXPECT_EQ(pad->CurrCost(), left - 1);
    EXPECT_NEAR(pad->SpendSpeed(), 0.265f, 1e-5f);
}

TEST_F(Zones, RunningOutNearTheEndOffersTheRestFreeOnceAndPayingResumes) {
    // 40 coins against a price of 100 run out with 60 still owed, and that is the amount the
    // window offers.
    Start(40);
    pad->PlayerSpendingCoins();
    UntilOffered();
    EXPECT_EQ(pad->CurrCost(), 60);
    EXPECT_EQ(rig.Money().SoftMoney(), 0);
    EXPECT_TRUE(Shown("ClaimFree"));
    EXPECT_FALSE(Shown("Claim"));
    EXPECT_FALSE(Shown("Close"));
    EXPECT_EQ(rig.Find<eng::Text>("FreeLabel")->GetText(), "60");
    // The flag is set as soon as the window appears, before any button is pressed, so the free
    // claim is not offered a second time even if it goes unused.
    EXPECT_EQ(eng::PlayerPrefs::GetInt(MetaReward::TutorialKey, 0), 1);

    rig.Find<eng::Button>("ClaimFree")->Press();
    EXPECT_FALSE(reward->IsOpened());
    // The claim grants the missing 60 coins and paying goes on without a new step onto the pad, so
    // the balance is back at 0 when the room opens.
    rig.world.StepSeconds(5.0f);
    EXPECT_TRUE(pad->IsOpen());
    EXPECT_EQ(rig.Money().SoftMoney(), 0);
}

TEST_F(Zones, LaterOffersOnlyCloseAndKeepTheCost) {
    eng::PlayerPrefs::SetInt(MetaReward::TutorialKey, 1);
    Start(40);
    pad->PlayerSpendingCoins();
    UntilOffered();
    EXPECT_TRUE(Shown("Claim"));
    EXPECT_FALSE(Shown("ClaimFree"));
    EXPECT_FALSE(Shown("Close"));
    rig.Find<eng::Button>("Claim")->Press(); // grants nothing
    EXPECT_EQ(rig.Money().SoftMoney(), 0);
    EXPECT_TRUE(reward->IsOpened());
    // 1.9 s and then 0.2 s more bracket the delay of the close button: still hidden just before 2
    // s, shown just after.
    rig.world.StepSeconds(1.9f);
    EXPECT_FALSE(Shown("Close"));
    rig.world.StepSeconds(0.2f);
    ASSERT_TRUE(Shown("Close"));
    rig.Find<eng::Button>("Close")->Press();
    EXPECT_FALSE(reward->IsOpened());
    // Closing must not start the payment again, so both the pad and the store still hold 60 after
    // another 2 s.
    rig.world.StepSeconds(2.0f);
    EXPECT_EQ(pad->CurrCost(), 60);
    EXPECT_EQ(Stored(1), 60);
}

TEST_F(Zones, FreeClaimAfterTheAvatarLeftDoesNotResumePaying) {
    Start(40);
    pad->PlayerSpendingCoins();
    UntilOffered();
    pad->StopPlayerSpending(); // walked off with the keys while the window was up
    rig.Find<eng::Button>("ClaimFree")->Press();
    rig.world.StepSeconds(3.0f);
    // The coins are granted all the same, but with the avatar gone they stay in the balance and
    // the cost does not move.
    EXPECT_EQ(rig.Money().SoftMoney(), 60);
    EXPECT_EQ(pad->CurrCost(), 60);
}

TEST_F(Zones, NoCoinsOnStepOnOffersNothing) {
    Start(0);
    int flashes = 0;
    rig.Money().IsNotEnoughCoinsEvent.Subscribe([&] { ++flashes; });
    pad->PlayerSpendingCoins();
    rig.world.StepSeconds(1.0f);
    // The shortage is reported once for the step onto the pad, not again in each frame of that
    // second.
    EXPECT_EQ(flashes, 1);
    EXPECT_FALSE(reward->IsOpened());
    EXPECT_EQ(pad->CurrCost(), 100);
}

TEST_F(Zones, LockedPadIgnoresTheAvatarUntilItsPadIsBought) {
    Start(200);
    int starts = 0;
    pad2->OnStartPayingEvent.AddListener([&] { ++starts; });
    pad2->PlayerSpendingCoins();
    rig.world.StepSeconds(1.0f);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(pad2->CurrCost(), 10);
    EXPECT_FALSE(rig.Find<eng::Text>("Price2")->GetGameObject()->ActiveSelf());

    pad->PlayerSpendingCoins();
    // At 1/60 s a wait of 0.02 s can take two frames, so 100 coins may need up to about 4.6 s
    // here, against 3.26 s with fine frames.
    rig.world.StepSeconds(6.0f);
    ASSERT_TRUE(pad->IsOpen());
    EXPECT_TRUE(rig.Find<eng::Text>("Price2")->GetGameObject()->ActiveSelf());
    // Paying has to be asked for again: the call made while the pad was locked was dropped, not
    // kept for later, which is why just one start is counted.
    pad2->PlayerSpendingCoins();
    rig.world.StepSeconds(2.0f);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(pad2->IsOpen());
}

TEST_F(Zones, StoredStateAtStart) {
    // Room 1 bought earlier: room 2 is payable at once. A stored rest above the price is clamped.
    eng::PlayerPrefs::SetInt(ShopZone::CostKey(1), 0);
    eng::PlayerPrefs::SetInt(ShopZone::CostKey(2), 25);
    Start(200);
    EXPECT_TRUE(pad->IsOpen());
    EXPECT_FALSE(pad->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(Object("Furniture")->ActiveSelf());
    // Kept as the game has it: a room bought earlier opens its door again at every start.
    rig.world.StepSeconds(0.5f);
    EXPECT_FALSE(rig.Find<eng::Rigidbody>("Crate")->isKinematic);
    EXPECT_TRUE(rig.world.log.Has(eng::LogLevel::Info, "MetaDoor 'Door' is open"));
    EXPECT_EQ(pad2->CurrCost(), 10);
    EXPECT_TRUE(rig.world.log.Has(
        eng::LogLevel::Warning,
        "ShopZone 'Pad2': the stored remaining cost 25 of room 2 is above its price 10; the price is used"));
    pad2->PlayerSpendingCoins();
    rig.world.StepSeconds(2.0f);
    EXPECT_TRUE(pad2->IsOpen());
}

TEST(FreeRoom, PriceZeroCountsAsBought) {
    hubtest::HubRig rig;
    std::string scene = kZonesScene;
    // 16 is the length of the searched text, quotes included. The search stops at Pad1, the one
    // pad with a price of 100; if that text were missing, replace would throw.
    scene.replace(scene.find("\"startCost\": 100"), 16, "\"startCost\": 0");
    ASSERT_TRUE(rig.Build(scene));
    auto* pad = rig.Find<ShopZone>("Pad1");
    EXPECT_TRUE(pad->IsOpen());
    EXPECT_FALSE(pad->GetGameObject()->ActiveSelf());
    // Pad2 is locked behind Pad1, so a free first room has to release it without any payment.
    EXPECT_FALSE(rig.Find<ShopZone>("Pad2")->IsLocked());
}

} // namespace

namespace {

TEST(HubData, BadPadsAreNamedWithTheirFix) {
    hubtest::HubRig rig;
    ASSERT_TRUE(rig.Build(R"({"objects": [
      {"id": 1, "name": "PadA", "components": [{"id": 2, "type": "ShopZone", "fields": {"roomId": 4, "startCost": 5, "shopObject": {"ref": 9}}}]},
      {"id": 3, "name": "PadB", "components": [{"id": 4, "type": "ShopZone", "fields": {"roomId": 4, "startCost": 5, "shopObject": {"ref": 7}}}]},
      {"id": 5, "name": "Container", "components": [{"id": 6, "type": "LevelContainer"}]},
      {"id": 7, "name": "Empty", "components": []},
      {"id": 9, "name": "Room", "components": [{"id": 10, "type": "OpeningZone"}]}
    ]})"));
    // Joins the reported field names, each followed by a space, so the comparisons below also fix
    // their order and number. An empty string means that the component has no issue.
    auto fields = [](const eng::Component* c) {
        std::string out;
        for (const eng::DataIssue& issue : c->CheckData())
            out += issue.field + " ";
        return out;
    };
    EXPECT_EQ(fields(rig.Find<ShopZone>("PadA")), "");
    // PadB points at an object without an OpeningZone and repeats room 4, which PadA already uses.
    // The repeat is reported on PadB alone; PadA stays without an issue.
    EXPECT_EQ(fields(rig.Find<ShopZone>("PadB")), "shopObject roomId ");
    EXPECT_EQ(fields(rig.Find<game::LevelContainer>("Container")), "stagesSettings ");
    // A pad with bad data stays idle.
    EXPECT_TRUE(rig.Find<ShopZone>("PadB")->GetGameObject()->ActiveSelf());
    EXPECT_GE(rig.world.log.Count(eng::LogLevel::Error), 2);
}

} // namespace
