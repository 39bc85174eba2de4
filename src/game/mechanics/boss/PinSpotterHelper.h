#pragma once
// PinSpotterHelper: the pin spotter of the bowling boss room. A cycle lowers
// it onto the pins, counts the fallen ones (moved more than about 0.0707 from
// where they stood when the spotter was made), then either ends the game of
// pins for good (all fell: green lamp) or stands them up again (red lamp),
// and rises. ClearBoss lowers it onto the defeated boss and carries it away.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace game {

class MonsterController;

class PinSpotterHelper : public eng::Component {
    ENG_TYPE(PinSpotterHelper)
public:
    static constexpr float TravelTime = 1.5f;
    // A pin moved farther than this (squared distance) has fallen.
    static constexpr float DroppedSqrDistance = 0.005f;

    // Designer data
    eng::EventList<> onSpotterDown;
    eng::EventList<> onPinsSpawn;
    eng::EventList<> allPinDropped;
    eng::EventList<> onBossCleared;
    std::vector<eng::Ref<eng::GameObject>> pins;
    eng::Ref<eng::Renderer> redLamp;
    eng::Ref<eng::Renderer> greenLamp;
    eng::Ref<eng::Material> redLampMaterial;
    eng::Ref<eng::Material> greenLampMaterial;
    eng::Ref<eng::Material> defaultLampMaterial;
    eng::Vector3 moveVector{0.0f, 0.0f, 0.0f}; // the spotter's travel down (world)
    eng::Ref<MonsterController> boss;

    // Lifecycle
    void Awake() override;
    // The pins are listed.
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    // One spotter cycle, unless one runs or all pins fell already.
    void SpawnPins();
    // Carries the defeated boss away.
    void ClearBoss();

    bool CanSpawn() const { return _canSpawn; }
    bool Spawned() const { return _spawned; }
    const eng::Vector3& StartPos() const { return _startPos; }

private:
    // Spotter cycle: down on the pins, count them, up again.
    void OnDownOnPins();
    void OnUpFromPins();
    // Boss-clearing cycle: down on the boss, take it, up again.
    void OnDownOnBoss();
    void OnUpWithBoss();
    void SetLamps(eng::Material* red, eng::Material* green);
    // Moves the spotter by `by` (world) in TravelTime, then runs `then`.
    void Travel(const eng::Vector3& by, void (PinSpotterHelper::*then)());

    eng::Vector3 _startPos;
    std::vector<eng::Vector3> _pinsStartPosition;
    std::vector<eng::Quaternion> _pinsStartRotation;
    bool _canSpawn = true;
    bool _spawned = false;
    bool _allDropped = false;
};

} // namespace game
