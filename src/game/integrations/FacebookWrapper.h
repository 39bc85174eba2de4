#pragma once
// FacebookWrapper: starts the social SDK when it starts (or only activates
// the app when the SDK is already initialised), logs the app-activation event
// once the SDK has initialised, and pauses game time while the SDK hides the
// game. Lives on a persistent object; there is no duplicate check.

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace game {

class FacebookWrapper : public eng::Component {
    ENG_TYPE(FacebookWrapper)
public:
    void Start() override;

private:
    static void InitCallback();
    static void OnHideUnity(bool isGameShown);
};

} // namespace game
