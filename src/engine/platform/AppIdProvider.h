#pragma once
// Stand-in of the phone platform's app-id provider ("app_id_provider" in the
// record), the Android-side class "com.orvel.application.identity.provider.AppIdProvider"
// that code finds by that name (SdkStandIns::Find<AppIdProvider>). Its static
// GetAppId(activity, callback) answers through the callback's onSuccess or
// onError, possibly from another thread.
//
// Behaviour ("app_id_provider"):
//   present (true)   false: the provider class is missing
//   answers ([{}])   per request, one of:
//                      {"id": "..."}       onSuccess with that id (without any of the four: this game's
//                                          app-set id on this machine, see DeviceIdentifier)
//                      {"error": "..."}    onError with that text (blank too)
//                      {"none": true}      no answer at all
//                      {"throw": "..."}    GetAppId throws with that message
//                    with "delay" (0.05) seconds before the answer, "thread" ("main" or "worker"), and
//                    "then": a second answer right after the first (a second callback)

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/SdkStandIns.h"

namespace eng {

// The Android-side callback interface the provider answers through.
class AppIdProviderCallback {
public:
    virtual ~AppIdProviderCallback() = default;
    virtual void onSuccess(const std::string& id) = 0;
    virtual void onError(const std::string& error) = 0;
};

class AppIdProvider : public SdkStandIn {
public:
    static constexpr const char* ClassName = "com.orvel.application.identity.provider.AppIdProvider";
    static constexpr const char* ActivityName = "com.twohands.game.MainActivity";

    struct Answer {
        enum class Kind { DefaultId, Id, Error, None, Throw };
        Kind kind = Kind::DefaultId;
        std::string text;
        double delay = 0.05;
        bool onWorker = false;
        std::shared_ptr<Answer> then;
    };

    explicit AppIdProvider(SdkStandIns& owner);

    // The platform's current activity.
    static std::string CurrentActivity() { return ActivityName; }

    // SDK calls
    // Answers later through `callback`; throws std::runtime_error when the answer says so.
    void GetAppId(const std::string& activity, std::shared_ptr<AppIdProviderCallback> callback);

    // Simulation
    bool present = true;
    std::vector<Answer> answers{Answer{}};

    bool IsPresent() const override { return present; }
    bool Configure(sdk_detail::BehaviourReader& reader) override;

private:
    static Answer Resolved(Answer answer);
    void Deliver(const Answer& answer, const std::shared_ptr<AppIdProviderCallback>& callback);
    size_t _answersUsed = 0;
};

} // namespace eng
