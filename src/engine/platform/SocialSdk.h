#pragma once
// Stand-in of the social SDK ("social" in the record): initialisation with an
// init-complete and a hide-game callback, app activation and app events.
//
// Behaviour ("social"):
//   state ("initializing")   "initialized": already initialised when the game starts; "initializing":
//                            Init completes after initDelay; "failing": Init completes, still not initialised
//   initDelay (0.1)          seconds from Init to its init-complete callback
//   hideAt ([]), showAt ([]) seconds of the run at which the hide-game callback is told the game is
//                            hidden (false) or shown (true); only once Init has handed it in

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/SdkStandIns.h"

namespace eng {

class SocialSdk : public SdkStandIn {
public:
    explicit SocialSdk(SdkStandIns& owner);
    static SocialSdk& Get();

    // SDK calls
    bool IsInitialized() const;
    // onHideGame gets whether the game is shown.
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame);
    void ActivateApp();
    // Parameters in the order given.
    void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                     const std::vector<std::pair<std::string, std::string>>& parameters);

    // Simulation
    std::string state = "initializing";
    double initDelay = 0.1;
    std::vector<double> hideAt;
    std::vector<double> showAt;

    bool Configure(sdk_detail::BehaviourReader& reader) override;

private:
    bool _initialized = false;
};

} // namespace eng
