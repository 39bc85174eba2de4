/*
 * Drives JSON input scripts through Parse and Play inside a simulated test world, then checks the
 * exact frames in which presses, taps and stick moves arrive. Parse gives either the steps or an
 * error text; Play hands the steps to the player module, which works through them as the world
 * steps frames and acts through Input or the handlers a test installs. A wait_until step holds
 * back the steps after it until its condition returns true. The last test covers the SDK call
 * record, kept both in memory and as JSON lines in a file.
 */
#include <gtest/gtest.h>

#include "engine/platform/Input.h"
#include "engine/platform/ScriptedPlayer.h"
#include "engine/platform/SdkEventLog.h"
#include "support/TestWorld.h"

#include <fstream>

using namespace eng;

namespace {

// Applies injected input each frame, as the interface module does in a real run.
class InputPump : public WorldModule {
public:
    // Key events wait in Input until BeginFrame applies them, so without this module in the world
    // GetKeyDown and GetKeyUp would not see the scripted presses.
    InputPump()
        : WorldModule(ModuleRank::Ui) {}
    void OnInput() override { Input::BeginFrame(); }
};

struct Recorded {
    std::vector<std::string> events;
};

} // namespace

TEST(ScriptedPlayer, RejectsBadScriptsNamingTheStep) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Steps are numbered from zero: in the fourth case the first step is good and the second has a
    // negative time, so the error names step 1.
    std::vector<Case> cases = {
        {"{", "the script is not valid JSON"},
        {"{}", "the script must be a JSON list of steps"},
        {"[{\"press\": \"blue\"}]", "step 0: needs \"at\": a time in seconds, not negative"},
        {"[{\"at\": 1, \"press\": \"blue\"}, {\"at\": -1, \"tap\": \"X\"}]",
         "step 1: needs \"at\": a time in seconds, not negative"},
        {"[{\"at\": 1, \"press\": 3}]", "step 0: the control must be a name such as \"blue\" or \"red\""},
        {"[{\"at\": 1, \"joystick\": [1]}]", "step 0: \"joystick\" must be [x, y]"},
        {"[{\"at\": 1, \"joystick\": [1, 0]}]", "step 0: a joystick step needs \"for\": seconds to hold it"},
        {"[{\"at\": 1, \"jump\": true}]",
         "step 0: unknown step; use press, release, tap, drag, joystick or wait_until"},
        {"[{\"at\": 1, \"drag\": [\"A\"]}]", "step 0: \"drag\" must list at least two object paths"},
        {"[{\"at\": 1, \"drag\": [\"A\", 2]}]", "step 0: \"drag\" must list object paths"},
        {"[{\"wait_until\": 5}]", "step 0: \"wait_until\" must name a condition"},
        {"[7]", "step 0: must be an object"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ScriptedPlayer::Parse(c.text, error)) << c.text;
        // The whole text is compared, so rewording a parser message means changing this table too.
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(ScriptedPlayer, PlaysStepsOnTheUnscaledClockAndRebasesAfterConditions) {
    test::TestWorld world(0.1f);
    world.AddModule<ScriptedPlayer>();
    auto* player = world.GetModule<ScriptedPlayer>();
    world.AddModule<InputPump>();
    // Input is static and outlives a test's world, so keys left over from an earlier test are
    // dropped first.
    Input::Reset();
    bool roomDone = false;
    std::vector<std::string> log;
    player->RegisterCondition("room_complete", [&] { return roomDone; });
    // The return value tells the player whether something was there to tap. "Canvas/Missing" gets
    // false, which leads to the error checked at the end.
    player->SetTapHandler([&](const std::string& path) {
        log.push_back("tap " + path + " @" + std::to_string(Time::frameCount()));
        return path == "Canvas/Next";
    });
    // Called twice for one joystick step: with the given direction when it starts, and with zero
    // when its "for" time is over.
    player->SetJoystickHandler([&](Vector2 v) {
        log.push_back("stick " + std::to_string(int(v.y)) + " @" + std::to_string(Time::frameCount()));
    });
    bool finished = false;
    player->OnFinished.Subscribe([&](const std::string&) { finished = true; });

    std::string error;
    auto steps = ScriptedPlayer::Parse(R"([
        {"at": 0.2, "press": "blue"}, {"at": 0.4, "release": "blue"},
        {"wait_until": "room_complete"},
        {"at": 0.3, "tap": "Canvas/Next"}, {"at": 0.3, "tap": "Canvas/Missing"},
        {"at": 0.5, "joystick": [0, 1], "for": 0.2}])",
                                       error);
    ASSERT_TRUE(steps) << error;
    Time::SetTimeScale(0.0f); // game time paused: the script runs on unscaled time
    player->Play(*steps, "test");
    int pressedAt = -1, releasedAt = -1;
    // Frames last 0.1 s, so 0.2 s is frame 2 and 0.4 s is frame 4. The edges last a single frame,
    // so they are read after every step. The control "blue" arrives as key F.
    for (int i = 0; i < 6; ++i) {
        world.StepFrames(1);
        if (Input::GetKeyDown(KeyCode::F)) pressedAt = int(Time::frameCount());
        if (Input::GetKeyUp(KeyCode::F)) releasedAt = int(Time::frameCount());
    }
    EXPECT_EQ(pressedAt, 2);
    EXPECT_EQ(releasedAt, 4);
    EXPECT_TRUE(log.empty()) << "waits for the condition";
    roomDone = true;
    world.StepFrames(1); // frame 7: condition met, times count from here
    world.StepFrames(10);
    // The clock restarts at frame 7: 0.3 s later is frame 10 for both taps, 0.5 s is frame 12 for
    // the stick, and holding it for 0.2 s ends at frame 14.
    EXPECT_EQ(log, (std::vector<std::string>{"tap Canvas/Next @10", "tap Canvas/Missing @10", "stick 1 @12",
                                             "stick 0 @14"}));
    // A tap that finds nothing is logged and the script goes on, as the later stick moves show.
    EXPECT_TRUE(
        world.log.Has(LogLevel::Error, "Scripted player: nothing to tap at \"Canvas/Missing\" in test"));
    EXPECT_TRUE(finished);
}

TEST(ScriptedPlayer, ConditionRegisteredLaterIsWaitedFor) {
    test::TestWorld world;
    auto* player = world.AddModule<ScriptedPlayer>();
    std::vector<std::string> controls;
    player->SetControlHandler([&](const std::string& c, bool) {
        controls.push_back(c);
        return true;
    });
    std::string error;
    player->Play(*ScriptedPlayer::Parse(R"([{"wait_until": "level_up"}, {"at": 0, "press": "red"}])", error),
                 "s");
    world.StepFrames(3);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_TRUE(controls.empty());
    // Three frames were spent waiting, yet there is one warning: it is given once per wait, not
    // once per frame.
    EXPECT_EQ(world.log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(world.log.Has(LogLevel::Warning, "Scripted player: waiting for condition \"level_up\" in s, "
                                                 "which nothing has registered yet"));
    // The player looks the name up again while it waits, so registering late is enough to release
    // the script.
    player->RegisterCondition("level_up", [] { return true; });
    world.StepFrames(2);
    EXPECT_EQ(controls, std::vector<std::string>{"red"});
    EXPECT_FALSE(player->IsPlaying());

    // A new script waiting on another missing condition is reported again.
    player->Play(*ScriptedPlayer::Parse(R"([{"wait_until": "hub_open"}])", error), "t");
    world.StepFrames(2);
    // The count covers the whole test: one warning from the first script and one from the second.
    EXPECT_EQ(world.log.Count(LogLevel::Warning), 2);
}

TEST(SdkEventLog, WritesOneJsonLinePerCall) {
    test::TestWorld world;
    std::string path = ::testing::TempDir() + "/sdk_events.jsonl";
    // A file left by an earlier run could otherwise supply the first line read below.
    std::remove(path.c_str());
    ASSERT_TRUE(SdkEventLog::Open(path));
    // The in-memory calls are shared by all tests in the process; clearing them makes the size of
    // 1 below meaningful.
    SdkEventLog::Clear();
    world.StepFrames(2);
    SdkEventLog::Record("product_analytics", "ReportEvent", {{"name", "level_start"}, {"level", 1}});
    SdkEventLog::Open("");
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    // Compared as raw text, so the order of the members matters too, including the arguments in
    // the order they were passed.
    EXPECT_EQ(
        line,
        R"({"frame":2,"sdk":"product_analytics","call":"ReportEvent","args":{"name":"level_start","level":1}})");
    ASSERT_EQ(SdkEventLog::Calls().size(), 1u);
    EXPECT_EQ(SdkEventLog::Calls()[0].call, "ReportEvent");
}
