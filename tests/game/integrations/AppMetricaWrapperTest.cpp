#include <gtest/gtest.h>

#include "engine/platform/SdkEventLog.h"
#include "game/integrations/AppMetricaWrapper.h"

using game::AppMetricaWrapper;
using Json = nlohmann::ordered_json;

namespace {

class AppMetricaWrapperTest : public testing::Test {
protected:
    void SetUp() override { eng::SdkEventLog::Clear(); }
    void TearDown() override { eng::SdkEventLog::Clear(); }
};

// Each level event is one ReportEvent with its parameters in order, then a flush of the buffer.
TEST_F(AppMetricaWrapperTest, LevelEventsCarryOrderedLowerCasedParametersAndFlush) {
    AppMetricaWrapper::LevelStart(7, "ElevatorLoading", 12, 1);
    AppMetricaWrapper::LevelFinish(7, "Room_ÄB", 12, 0, "WIN", 42);

    const auto& calls = eng::SdkEventLog::Calls();
    ASSERT_EQ(calls.size(), 4u);
    for (const auto& c : calls)
        EXPECT_EQ(c.sdk, "product_analytics");
    EXPECT_EQ(calls[0].call, "ReportEvent");
    EXPECT_EQ(calls[1].call, "SendEventsBuffer");
    EXPECT_EQ(calls[2].call, "ReportEvent");
    EXPECT_EQ(calls[3].call, "SendEventsBuffer");

    EXPECT_EQ(calls[0].args.dump(), Json::parse(R"({"message":"level_start","parameters":{"level_number":7,)"
                                                R"("level_name":"elevatorloading","level_count":12,)"
                                                R"("level_random":1}})")
                                        .dump());
    EXPECT_EQ(calls[2].args.dump(), Json::parse(R"({"message":"level_finish","parameters":{"level_number":7,)"
                                                R"("level_name":"room_äb","level_count":12,"level_random":0,)"
                                                R"("result":"win","time":42}})")
                                        .dump());
}

} // namespace
