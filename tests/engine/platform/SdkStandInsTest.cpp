#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Secrets.h"
#include "engine/platform/AppAnalyticsSdk.h"
#include "engine/platform/DeviceIdentifier.h"
#include "engine/platform/SdkEventLog.h"
#include "engine/platform/SdkStandIns.h"
#include "engine/prefs/PlatformSharedPrefs.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {

// A bad member of the behaviour is refused with its path named.
TEST(SdkStandIns, ABadBehaviourMemberIsNamed) {
    // The error is the expected start of the message: the path to the bad member, with list
    // positions counted from zero, then the complaint.
    struct Case {
        const char* behaviour;
        const char* error;
    } cases[] = {
        {R"({"mediaton": {}})", "mediaton: unknown member"},
        {R"({"mediation": {"loads": [{"delay": -1}]}})", "mediation.loads[0].delay: expected seconds"},
        {R"({"mediation": {"shows": [{"events": ["hidden", "vanished"]}]}})",
         "mediation.shows[0].events: expected"},
        {R"({"mediation": {"loads": []}})", "mediation.loads: expected a non-empty list"},
        {R"({"app_analytics": {"dependencyStatus": "Fine"}})",
         "app_analytics.dependencyStatus: expected one of"},
        {R"({"social": {"hideAt": [1, "two"]}})", "social.hideAt: expected a list of seconds"},
        {R"({"app_id_provider": {"answers": [{"id": "a", "error": "b"}]}})",
         "app_id_provider.answers[0]: give one of"},
        {R"({"app_id_provider": {"answers": [{"id": "a", "then": {"then": {}}}]}})",
         "app_id_provider.answers[0].then.then: unknown member"},
        {R"({"attribution": {"debug": true}})", "attribution.debug: unknown member"},
        {R"({"consent_platform": {"updates": [{"status": "Maybe"}]}})",
         "consent_platform.updates[0].status: expected one of"},
        {R"({"consent_platform": {"shows": [{"purposes": "10x1"}]}})",
         "consent_platform.shows[0].purposes: expected a string of 0 and 1"},
        {R"({"tracking_authorization": {"status": "Allowed"}})",
         "tracking_authorization.status: expected one of"},
        {R"([1, 2])", "expected a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        // A new world for each case, so nothing set by one behaviour can affect the next.
        test::TestWorld world;
        std::string error;
        EXPECT_FALSE(SdkStandIns::Of(world).Configure(c.behaviour, error));
        // rfind with position 0 matches at the very start or not at all, which makes this a prefix
        // test. The rest of the message, such as a list of accepted values, stays free to change.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(SdkStandIns, TheSdkFileNamesItselfInItsError) {
    test::TestWorld world;
    std::string path = ::testing::TempDir() + "/sdk_behaviour.json";
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before ApplySdkFile reads it.
    std::ofstream(path) << R"({"social": {"state": "asleep"}})";
    std::string error;
    EXPECT_FALSE(ApplySdkFile(world, path, error));
    EXPECT_EQ(error.rfind("--sdk " + path + ": social.state: expected one of", 0), 0u) << error;
}

// While the app analytics SDK starts (its dependency check runs, or for `startingFor` seconds),
// asking for its app instance fails with an invalid-operation error.
TEST(SdkStandIns, TheAppAnalyticsSdkRefusesItsInstanceWhileItStarts) {
    test::TestWorld world;
    std::string error;
    ASSERT_TRUE(SdkStandIns::Of(world).Configure(
        R"({"app_analytics": {"answerDelay": 0.5, "startingFor": 1}})", error));
    auto* sdk = SdkStandIns::Of(world).Find<AppAnalyticsSdk>("app_analytics");
    ASSERT_NE(sdk, nullptr);
    // Starts as a value the check is not expected to give, so Available below proves that the
    // callback ran.
    DependencyStatus answer = DependencyStatus::UnavailableOther;
    sdk->CheckAndFixDependenciesAsync([&](DependencyStatus s) { answer = s; });
    // At 0.6 s the answer due at 0.5 s has come, but the 1 s start is still running. An Available
    // status therefore does not yet mean that GetInstance works.
    world.StepSeconds(0.6f);
    EXPECT_EQ(answer, DependencyStatus::Available);
    EXPECT_THROW(sdk->GetInstance(AppAnalyticsSdk::DefaultAppName), InvalidOperationError);
    // Now 1.1 s in total, past the 1 s start.
    world.StepSeconds(0.5f);
    EXPECT_EQ(sdk->GetInstance(AppAnalyticsSdk::DefaultAppName), AppAnalyticsSdk::DefaultAppName);

    // A second Configure on the same world takes effect at once. An SDK marked as not present is
    // reported as a null pointer, so callers of Find must check for it.
    ASSERT_TRUE(SdkStandIns::Of(world).Configure(R"({"app_analytics": {"present": false}})", error));
    EXPECT_EQ(SdkStandIns::Of(world).Find<AppAnalyticsSdk>("app_analytics"), nullptr);
}

// Registered secrets never reach the log or the SDK record.
TEST(Secrets, AreMaskedInTheLogAndTheRecord) {
    test::TestWorld world;
    // Registration is process-wide and lasts until Secrets::Clear at the end of the test; without
    // that, later tests would have this text masked as well.
    Secrets::Register("s3cr3t-key-value");
    SdkEventLog::Clear();
    Log::Warning("key s3cr3t-key-value in a line");
    SdkEventLog::Record("mediation", "SetSdkKey",
                        {{"key", "s3cr3t-key-value"}, {"list", {"x-s3cr3t-key-value"}}});
    EXPECT_TRUE(world.log.Has(LogLevel::Warning, "key *** in a line"));
    // Masking replaces the matching part of a string and keeps the rest, so "x-" survives. It also
    // reaches values nested in lists.
    EXPECT_EQ(SdkEventLog::Calls().back().args.dump(), R"({"key":"***","list":["x-***"]})");
    SdkEventLog::Clear();
    Secrets::Clear();
}

// The id is derived from the machine id (never the id itself), per scope; without one a random id is kept.
TEST(DeviceIdentifier, IsDerivedFromTheMachineIdElseKeptRandom) {
    // Starts from an empty store, so no id kept earlier can be returned in the fallback half of
    // the test.
    PlatformSharedPrefs::Store().ResetToMemory();
    std::string file = ::testing::TempDir() + "/machine-id";
    std::ofstream(file) << "0123456789abcdef0123456789abcdef\n";
    DeviceIdentifier::SetMachineIdFiles({file});
    std::string device = DeviceIdentifier::ForScope("device");
    // A fixed expected value: any change to the derivation fails here, and would give existing
    // devices new ids.
    EXPECT_EQ(device, "9febb41c-120b-4d5e-820c-cc5ab8eff551"); // HMAC-SHA256 of the scope: ids never change
    EXPECT_EQ(device, DeviceIdentifier::ForScope("device"));
    EXPECT_NE(device, DeviceIdentifier::ForScope("app-set"));
    EXPECT_EQ(device.find("0123456789abcdef"), std::string::npos);

    // With no file to read there is no machine id, which forces the random fallback.
    DeviceIdentifier::SetMachineIdFiles({});
    std::string random = DeviceIdentifier::ForScope("device");
    // The usual UUID text form: 32 hex digits and 4 hyphens.
    EXPECT_EQ(random.size(), 36u);
    EXPECT_NE(random, device);
    EXPECT_EQ(DeviceIdentifier::ForScope("device"), random);
    // The random id stays the same because it is stored under "device_id:" plus the scope;
    // clearing the shared preferences would lose it.
    EXPECT_EQ(PlatformSharedPrefs::GetString("device_id:device"), random);

    // Puts back the usual Linux paths, since the list is static and later tests would otherwise
    // run without a machine id.
    DeviceIdentifier::SetMachineIdFiles({"/etc/machine-id", "/var/lib/dbus/machine-id"});
    PlatformSharedPrefs::Store().ResetToMemory();
}

} // namespace
