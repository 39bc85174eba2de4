#pragma once
// OnNextFloorClickBtnListener: turns the OnNextFloorBtnClick signal into a
// designer-wired event list.

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"

namespace game {

class EventManager;

class OnNextFloorClickBtnListener : public eng::Component {
    ENG_TYPE(OnNextFloorClickBtnListener)
public:
    eng::EventList<> onNextFloorBtnClik;

    void Start() override;
    void OnDestroy() override;

private:
    void OnNextFloorClick();

    EventManager* _eventManager = nullptr;
    bool _subscribed = false;
};

} // namespace game
