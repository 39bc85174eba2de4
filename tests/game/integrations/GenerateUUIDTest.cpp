/*
 * Follows a generated id from the identity request to the stored preference and the two SDKs, and
 * checks the retries when no identity can be had. The first test drives the whole start-up scene;
 * the second calls TryCreateUUID directly with failing identities and steps the clock to just
 * before and after each expected event.
 */
#include <gtest/gtest.h>

#include "engine/platform/AttributionSdk.h"
#include "engine/platform/MediationSdk.h"
#include "game/integrations/GenerateUUID.h"
#include "game/integrations/SdkRig.h"
#include "game/integrations/identity/ApplicationIdentity.h"
#include "game/integrations/identity/PlatformIdentity.h"
#include "game/integrations/identity/RegularIdentity.h"

using game::GenerateUUID;
using sdktest::SdkRig;

namespace {

TEST(GenerateUUID, TheIdGoesToThePreferenceAndBothSdksInThatOrder) {
    SdkRig rig(R"({"app_id_provider": {"answers": [{"id": "5c1e-app-set-id"}]}})");
    rig.BuildSdkObjects();
    // The id must have reached all its targets by the time the attribution wrapper reports itself
    // initialised.
    ASSERT_TRUE(rig.StepUntil([] { return game::AppsFlyerWrapper::isInit; }));

    EXPECT_TRUE(GenerateUUID::IsSaved());
    EXPECT_EQ(GenerateUUID::Uuid(), "5c1e-app-set-id");
    EXPECT_EQ(eng::PlayerPrefs::GetString("uuid"), "5c1e-app-set-id");
    EXPECT_EQ(eng::AttributionSdk::Get().CustomerUserId(), "5c1e-app-set-id");
    EXPECT_EQ(eng::MediationSdk::Get().UserId(), "5c1e-app-set-id");
    std::vector<std::string> ids;
    for (const eng::SdkCall& c : eng::SdkEventLog::Calls())
        if (c.call == "SetCustomerUserId" || c.call == "SetUserId") ids.push_back(c.sdk + ":" + c.call);
    EXPECT_EQ(ids, (std::vector<std::string>{"attribution:SetCustomerUserId", "mediation:SetUserId"}));
}

// A provider that always fails.
class Failing : public game::identity::IApplicationIdentity {
public:
    // The task is already complete when returned, so an attempt takes no time and only the pauses
    // between attempts count.
    eng::Task<game::identity::IdentityResult> RequestAsync(eng::CancellationToken,
                                                           std::chrono::milliseconds) override {
        return eng::FromResult(game::identity::IdentityResult("", false, "no identity here"));
    }
};

TEST(GenerateUUID, ThreeFailedRequestsAreLogged500MsApartAndNoIdIsSet) {
    SdkRig rig;
    using game::identity::ApplicationIdentity;
    ApplicationIdentity::SetIdentity(std::make_shared<Failing>());
    // The default has to fail too, since it is the fallback that would otherwise supply an id.
    ApplicationIdentity::SetDefault(std::make_shared<Failing>());
    eng::Task<void> task = GenerateUUID::TryCreateUUID();
    auto failures = [&] { return rig.world.log.Count(eng::LogLevel::Error); };
    // Each request takes its three attempts 100 ms apart (0.2 s), then the 500 ms pause follows.
    auto at = [&](float seconds) {
        // The argument is a time since the world began, so only the part not yet stepped is added.
        rig.world.StepSeconds(seconds - float(rig.world.GetClock().unscaledTime));
        return failures();
    };
    // Requests end at 0.2 s, 0.9 s (0.2 + 0.5 + 0.2) and 1.6 s; each is checked 50 ms before and
    // after.
    EXPECT_EQ(at(0.15f), 0);
    EXPECT_EQ(at(0.25f), 1);
    EXPECT_EQ(at(0.85f), 1);
    EXPECT_EQ(at(0.95f), 2);
    EXPECT_EQ(at(1.55f), 2);
    EXPECT_EQ(at(1.65f), 3);
    EXPECT_TRUE(rig.world.log.Has(eng::LogLevel::Error, "Attempt 3: Failed to get UUID: no identity here"));
    at(2.05f);
    // The pause also follows the third failure, so the task ends at 1.6 + 0.5 = 2.1 s.
    EXPECT_FALSE(task.IsCompleted());
    at(2.15f);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_FALSE(GenerateUUID::IsSaved());
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("uuid"));
    EXPECT_EQ(SdkRig::Count("", "SetUserId") + SdkRig::Count("", "SetCustomerUserId"), 0u);

    // The identities are set on the class and not on the rig, so the failing pair is replaced
    // before another test asks for an id.
    ApplicationIdentity::SetIdentity(std::make_shared<game::identity::PlatformIdentity>());
    ApplicationIdentity::SetDefault(std::make_shared<game::identity::RegularIdentity>());
}

} // namespace
