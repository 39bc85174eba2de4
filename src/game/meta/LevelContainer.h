#pragma once
// LevelContainer: a hub pad of one level container. The pad's trigger zone
// calls PlayerEnter and PlayerExit (scene wiring) as the avatar steps on and
// off; the description panel listens.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/Event.h"

namespace game {

class MetaLevelsSettings;

class LevelContainer : public eng::Component {
    ENG_TYPE(LevelContainer)
public:
    using PlayerEnterAction = eng::Event<MetaLevelsSettings*>;
    using PlayerExitAction = eng::Event<>;

    // Designer data
    eng::Ref<MetaLevelsSettings> stagesSettings; // the container of this pad

    std::vector<eng::DataIssue> CheckData() const override;

    // Events
    PlayerEnterAction OnPlayerEnterEvent;
    PlayerExitAction OnPlayerExitEvent;

    // Wired to the pad's trigger zone
    void PlayerEnter();
    void PlayerExit();
};

} // namespace game
