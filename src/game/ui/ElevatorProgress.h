#pragma once
// ElevatorProgress: the elevator panel shown between floors. It shows the
// block of five floors the player is in as rows on a shaft, rides a small
// elevator from the floor just left to the next one and pays that row's
// reward (coins, or the block's gift skin on its last row). It closes by
// itself 4 s (real time) after opening, and then shows the tap-to-play
// control and the shop button. "ElevatorProgressShowed" keeps it shut
// after its reward was shown until the player taps to ride on.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/DataCheck.h"
#include "engine/data/Reflection.h"
#include "engine/event/Event.h"
#include "engine/routine/Routine.h"

namespace eng {
class Image;
class Transform;
} // namespace eng

namespace game {

class EventManager;
class FloorUI;
class GameController;
class MetaGameManager;
class ShopBtnHelper;
class SkinsService;

class ElevatorProgress : public eng::Component {
    ENG_TYPE(ElevatorProgress)
public:
    static constexpr const char* ShowedKey = "ElevatorProgressShowed";
    static constexpr int FloorsPerBlock = 5;
    static constexpr float RideSeconds = 1.0f;
    static constexpr float CloseSeconds = 4.0f;

    // Designer data
    eng::Ref<GameController> gameController;
    eng::Ref<eng::Transform> elevator;
    eng::Ref<eng::Image> rope;             // filled image above the elevator
    std::vector<eng::Ref<FloorUI>> floors; // bottom to top; five in the scene
    eng::Ref<eng::GameObject> tapToPlayObj;
    eng::Ref<eng::Transform> moneyRewardPoint;
    eng::Ref<eng::Transform> giftCneterPoint;
    eng::Ref<ShopBtnHelper> shopButton;

    // Lifecycle
    void OnInjected() override;
    void OnRelease() override;
    // At least two rows, none empty; the elevator, rope and tap-to-play control are set.
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    // The open attempt (on OnNextFloor): shows the panel for the floor after CurStageNum, or closes at
    // once when this floor's reward was already shown.
    void Open();
    // Lays the rows out for floor number `floor` (1-based) and starts the ride to it.
    void SetUp(int floor);
    // Hides the panel and shows the tap-to-play control and the shop button.
    void Close();

private:
    // The player tapped to ride on: the next floor's panel may open again.
    void ResetShowed();
    eng::Routine CloseAfterWait();
    // The rope's fill with the elevator on row `row`, kept within 0..1.
    float RopeFill(int row) const;
    void PlaceElevator(int row);
    void Arrived(int row);

    MetaGameManager* _metaGameManager = nullptr;
    SkinsService* _skinService = nullptr;
    EventManager* _eventManager = nullptr;
    bool _subscribed = false;
    eng::Ref<GameController> _subscribedController;
    eng::Event<>::Token _nextFloor = 0;
    eng::Coroutine _closing;
    eng::DataVerdict _data;
};

} // namespace game
