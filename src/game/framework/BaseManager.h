#pragma once
// BaseManager<T>: base of services that own one save object of class T;
// the object is fetched from the registry on first use.

#include <memory>

#include "engine/di/Container.h"

#include "game/framework/EventManager.h"
#include "game/framework/SaveManager.h"

namespace game {

template <class T>
class BaseManager {
public:
    virtual ~BaseManager() = default;

protected:
    BaseManager() = default;
    BaseManager(EventManager* eventManager, SaveManager* saveManager)
        : _eventManager(eventManager)
        , _saveManager(saveManager) {}
    // For services the container makes.
    explicit BaseManager(eng::Container& container)
        : _eventManager(container.Resolve<EventManager>())
        , _saveManager(container.Resolve<SaveManager>()) {}

    // The save object, fetched on first read.
    T* _saveData() {
        if (!_saveDataTemp) _saveDataTemp = _saveManager->GetSaveData<T>();
        return _saveDataTemp.get();
    }

    EventManager* _eventManager = nullptr;
    SaveManager* _saveManager = nullptr;

private:
    std::shared_ptr<T> _saveDataTemp;
};

} // namespace game
