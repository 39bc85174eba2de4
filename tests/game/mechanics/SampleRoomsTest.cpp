// Every sample room is solved by the solution script stored beside it.

#include <gtest/gtest.h>

#include "RoomScriptRig.h"

namespace {

using mechtest::RoomScriptRig;

TEST(SampleRooms, EachSolutionScriptCompletesItsRoom) {
    for (const char* room :
         {"prefabs/rooms/Room_1.json", "prefabs/rooms/Room_2.json", "prefabs/rooms/Room_3.json",
          "prefabs/rooms/Room_4.json", "prefabs/rooms/Room_8.json", "prefabs/rooms/Room_9.json",
          "prefabs/rooms/Room_10.json", "prefabs/rooms/Room_11.json", "prefabs/rooms/Final_1.json",
          "prefabs/rooms/Final_4.json", "prefabs/rooms/Final_5.json", "prefabs/rooms/Room_5.json",
          "prefabs/rooms/Room_6.json", "prefabs/rooms/Room_7.json", "prefabs/rooms/Final_2.json",
          "prefabs/rooms/Final_3.json"}) {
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

} // namespace
