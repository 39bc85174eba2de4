// Every sample room is solved by the solution script stored beside it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RoomScriptRig.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/rope/Rope.h"
#include "game/mechanics/boss/MonsterController.h"
#include "game/mechanics/props/Spikes.h"

namespace {

using mechtest::RoomScriptRig;

TEST(SampleRooms, EachSolutionScriptCompletesItsRoom) {
    // clang-format off
    for (const char* room :
         {"prefabs/rooms/Room_1.json",  "prefabs/rooms/Room_2.json",  "prefabs/rooms/Room_3.json",
          "prefabs/rooms/Room_4.json",  "prefabs/rooms/Room_8.json",  "prefabs/rooms/Room_9.json",
          "prefabs/rooms/Room_10.json", "prefabs/rooms/Room_11.json", "prefabs/rooms/Final_1.json",
          "prefabs/rooms/Final_4.json", "prefabs/rooms/Final_5.json", "prefabs/rooms/Room_5.json",
          "prefabs/rooms/Room_6.json",  "prefabs/rooms/Room_7.json",  "prefabs/rooms/Final_2.json",
          "prefabs/rooms/Final_3.json", "prefabs/rooms/Room_12.json", "prefabs/rooms/Room_13.json",
          "prefabs/rooms/Room_14.json", "prefabs/rooms/Room_15.json", "prefabs/rooms/Room_16.json",
          "prefabs/rooms/Final_6.json", "prefabs/rooms/Room_17.json", "prefabs/rooms/Room_18.json",
          "prefabs/rooms/Final_7.json", "prefabs/rooms/Room_19.json", "prefabs/rooms/Final_8.json",
          "prefabs/rooms/Level_Tutor_1.json", "prefabs/rooms/Level_Tutor_2.json", "prefabs/rooms/Level_Tutor_3.json",
          "prefabs/rooms/Level_Tutor_4_Boss.json", "prefabs/rooms/Final_9.json"}) {
        // clang-format on
        SCOPED_TRACE(room);
        RoomScriptRig r(room);
        ASSERT_NE(r.prefab, nullptr);
        EXPECT_TRUE(r.PlayUntilComplete(40.0f));
        for (const auto& e : r.rig.world.log.Entries())
            EXPECT_TRUE(e.level < eng::LogLevel::Warning) << e.text;
        // The script taps on through the panel and the player walks to the elevator.
        r.rig.world.StepSeconds(4.0f);
        EXPECT_EQ(r.rig.gc->CurrStageIndex(), 1);
    }
}

// The mechanism rooms are solved through their whole chains, not by a shortcut: what each step
// leaves behind is there when the room completes.
struct ChainCase {
    const char* room;
    std::function<void(eng::Transform& room)> check;
};

bool Shown(eng::Transform& room, const std::string& path) {
    eng::Transform* t = room.Find(path);
    return t && t->GetGameObject()->ActiveSelf();
}

float MaterialFloat(eng::Transform& room, const std::string& path, const std::string& property) {
    eng::Transform* t = room.Find(path);
    auto* r = t ? t->GetGameObject()->GetComponent<eng::Renderer>() : nullptr;
    return r ? r->GetMaterial()->GetFloat(property) : -1.0f;
}

TEST(SampleRooms, MechanismRoomsRunTheirWholeChains) {
    const ChainCase cases[] = {
        {"Room_12",
         [](eng::Transform& room) {
             for (const char* brick : {"Brick11", "Brick12", "Brick21", "Brick22", "Brick31", "Brick32"})
                 EXPECT_FALSE(Shown(room, brick)) << brick;
             for (const char* lamp : {"Lamp1/Lit", "Lamp2/Lit", "Lamp3/Lit", "ReadyLamp/Lit", "ModeB"})
                 EXPECT_TRUE(Shown(room, lamp)) << lamp;
             EXPECT_FALSE(Shown(room, "ModeA"));
             EXPECT_NEAR(room.Find("Hatch")->GetLocalPosition().y, 2.3f, 1e-3f);
             EXPECT_NEAR(room.Find("Lever")->GetLocalEulerAngles().x, 45.0f, 0.1f);
             EXPECT_NEAR(MaterialFloat(room, "PowerTank", "_Y"), 1.31f, 1e-3f);
         }},
        {"Room_13",
         [](eng::Transform& room) {
             EXPECT_NEAR(MaterialFloat(room, "FuseLine/FuseCord", "_Fill"), 1.0f, 1e-5f);
             EXPECT_GT(room.Find("SackRope")->GetGameObject()->GetComponent<eng::Rope>()->TornCount(), 0);
             EXPECT_LT(room.Find("Sack")->GetLocalPosition().y, 0.3f); // fell to the floor
             EXPECT_NEAR(room.Find("NetRig/Net")->GetLocalScale().x, 1.4f, 1e-3f);
             EXPECT_NEAR(room.Find("NetRig")->GetLocalPosition().y, 0.9f, 1e-3f);
         }},
        {"Room_14",
         [](eng::Transform& room) {
             // Ball A lies in the basket (between its walls, 0.33 either way of its middle, below the
             // rim), the key hangs under the crane, ball E reached the cup, and the plug sits in its socket.
             const eng::Vector3 ball = room.Find("BallA")->GetLocalPosition();
             EXPECT_LT(std::abs(ball.x + 0.7f), 0.3f);
             EXPECT_LT(std::abs(ball.z - 4.2f), 0.3f);
             EXPECT_LT(ball.y, 0.7f);
             for (const char* lamp : {"BasketLamp/Lit", "KeyLamp/Lit", "CupLamp/Lit"})
                 EXPECT_TRUE(Shown(room, lamp)) << lamp;
             EXPECT_NE(room.Find("Crane/Hook/KeyProp"), nullptr);
             EXPECT_NE(room.Find("Socket/Plug"), nullptr);
         }},
        {"Final_9",
         [](eng::Transform& room) {
             // The rolled ball killed the boss, and the spotter carried it away hidden.
             eng::Transform* boss = room.Find("PinSpotter/Boss");
             ASSERT_NE(boss, nullptr);
             EXPECT_EQ(boss->GetGameObject()->GetComponent<game::MonsterController>()->hitCount, 0);
             EXPECT_FALSE(boss->GetGameObject()->ActiveSelf());
             EXPECT_GT(room.Find("BowlingCase/Ball")->GetPosition().z, 2.0f);
         }},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.room);
        RoomScriptRig r(std::string("prefabs/rooms/") + c.room + ".json");
        ASSERT_TRUE(r.PlayUntilComplete(40.0f));
        eng::Transform* room = r.rig.Room()->GetTransform();
        c.check(*room);
    }
}

TEST(SampleRooms, AFirstRoomDrawsFromTheRoomSeedWhateverWasDrawnBefore) {
    // The spikes shuffle in the room's first frame, and the boss draws its variant in the room's start
    // event: both must meet the draws the scripts were written for.
    std::vector<float> first;
    for (uint32_t before : {1u, 99u, 12345u}) {
        eng::Random::InitState(before);
        eng::Random::Next();
        RoomScriptRig r("prefabs/rooms/Room_17.json");
        r.rig.Start();
        r.rig.world.StepFrames(2);
        std::vector<float> z;
        for (const auto& piece : r.rig.Room()->GetComponentInChildren<game::Spikes>()->actionObjects)
            z.push_back(piece->GetTransform()->GetEulerAngles().z);
        if (first.empty()) first = z;
        EXPECT_EQ(z, first) << "drawn after seed " << before;
    }
    std::vector<int> variants;
    for (uint32_t before : {1u, 99u, 12345u}) {
        eng::Random::InitState(before);
        RoomScriptRig r("prefabs/rooms/Final_7.json");
        r.rig.Start();
        r.rig.world.StepFrames(2);
        variants.push_back(r.rig.Room()->GetComponentInChildren<game::MonsterController>()->SelectedIndex());
    }
    EXPECT_EQ(variants, std::vector<int>(3, variants.front()));
}

TEST(SampleRooms, TheBossRoomIsWonWhicheverVariantComes) {
    for (int variant : {0, 1, 2}) {
        SCOPED_TRACE(variant);
        RoomScriptRig r("prefabs/rooms/Final_7.json");
        eng::PlayerPrefs::SetInt("RandomBossCheat", variant);
        EXPECT_TRUE(r.PlayUntilComplete(40.0f));
        auto* boss = r.rig.Room()->GetComponentInChildren<game::MonsterController>();
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->SelectedIndex(), variant);
        EXPECT_EQ(boss->hitCount, 0);
    }
}

} // namespace
