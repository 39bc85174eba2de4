/*
 * Requests the user id, retrying after failures, and hands it to the preferences and to each SDK
 * whose keys are valid. AppsFlyerWrapper awaits this during its start.
 */
#include "game/integrations/GenerateUUID.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/AttributionSdk.h"
#include "engine/platform/MediationSdk.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routine/Waits.h"
#include "game/integrations/ApplovineMaxConfig.h"
#include "game/integrations/Configs.h"
#include "game/integrations/identity/ApplicationIdentity.h"

namespace game {

namespace {
constexpr int Attempts = 3;
constexpr float PauseAfterFailure = 0.5f;
} // namespace

eng::Task<void> GenerateUUID::TryCreateUUID() {
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        identity::IdentityResult result = co_await identity::ApplicationIdentity::RequestAsync();
        if (result.IsSuccess()) {
            _uuid = result.Result();
            eng::PlayerPrefs::SetString(PrefsKey, _uuid);
            // An SDK kept off by a bad key gets nothing.
            if (Configs::IsValid()) eng::AttributionSdk::Get().SetCustomerUserId(_uuid);
            // Checked apart from the attribution keys, so one SDK can get the id without the
            // other.
            if (ApplovineMaxConfig::IsValid()) eng::MediationSdk::Get().SetUserId(_uuid);
            // Raised after the hand-outs, so IsSaved does not turn true halfway through them.
            _saveUID = true;
            co_return;
        }
        eng::Log::Error(
            fmt::format("Attempt {0}: Failed to get UUID: {1}", attempt + 1, result.Message().value_or("")));
        // The pause follows the last failure too: three failures add 3 x 0.5 = 1.5 seconds before
        // the task ends.
        co_await eng::WaitForSecondsRealtime(PauseAfterFailure);
    }
}

void GenerateUUID::Reset() {
    _uuid.clear();
    _saveUID = false;
}

} // namespace game
