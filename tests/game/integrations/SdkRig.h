#pragma once
// A headless world with the SDK stand-ins set from a behaviour text, the
// process-wide SDK state of earlier runs forgotten, and helpers over the SDK
// record. BuildSdkObjects builds the start-up scene's SDK objects.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/SdkEventLog.h"
#include "engine/platform/SdkStandIns.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/integrations/AppsFlyerWrapper.h"
#include "game/integrations/FirebaseWrapper.h"
#include "game/integrations/GenerateUUID.h"
#include "support/TestWorld.h"

namespace sdktest {

using Json = nlohmann::ordered_json;

class SdkRig {
public:
    explicit SdkRig(std::string_view behaviour = "{}", float frameDt = 1.0f / 60.0f)
        : world(frameDt) {
        eng::SdkEventLog::Clear();
        eng::PlayerPrefs::Store().ResetToMemory();
        game::AppsFlyerWrapper::ResetForNewRun();
        game::FirebaseWrapper::ResetForNewRun();
        game::GenerateUUID::Reset();
        std::string error;
        EXPECT_TRUE(eng::SdkStandIns::Of(world).Configure(behaviour, error)) << error;
    }
    ~SdkRig() { eng::SdkEventLog::Clear(); }

    // The ad manager with the attribution wrapper on its inactive child, and the app analytics wrapper.
    void BuildSdkObjects(bool withFirebase = true) {
        std::string scene = R"({"objects": [
          {"id": 1, "name": "AdManager", "components": [
            {"id": 2, "type": "AdManager", "fields": {"appsFlyerWrapper": {"ref": 4}}}]},
          {"id": 3, "name": "AppsFlyerWrapper", "parent": 1, "active": false, "components": [
            {"id": 4, "type": "AppsFlyerWrapper"}]})";
        if (withFirebase)
            scene +=
                R"(, {"id": 5, "name": "FirebaseWrapper", "components": [{"id": 6, "type": "FirebaseWrapper"}]})";
        scene += "]}";
        auto result = world.BuildScene(scene);
        ASSERT_TRUE(result.errors.empty());
    }

    // The recorded calls to one SDK ("" for all), as "sdk.call".
    static std::vector<const eng::SdkCall*> Calls(std::string_view sdk, std::string_view call = {}) {
        std::vector<const eng::SdkCall*> out;
        for (const eng::SdkCall& c : eng::SdkEventLog::Calls())
            if ((sdk.empty() || c.sdk == sdk) && (call.empty() || c.call == call)) out.push_back(&c);
        return out;
    }
    static size_t Count(std::string_view sdk, std::string_view call) { return Calls(sdk, call).size(); }

    // Steps frames until done() holds (at most `seconds`); true when it did.
    template <class F>
    bool StepUntil(F done, float seconds = 10.0f) {
        double end = world.GetClock().unscaledTime + seconds;
        while (!done()) {
            if (world.GetClock().unscaledTime >= end) return false;
            world.StepFrames(1);
        }
        return true;
    }

    eng::test::TestWorld world;
};

} // namespace sdktest
