#pragma once
// Water: a tank of ice, water or steam with a cassette inside. Cold freezes
// it up to endPos (ice material); heat melts it down to startPos (water
// material, steam), raises OnEmpty there and makes it solid again; heat and
// cold together keep it water up at endPos, the cassette floating up with it
// (OnFull when the cassette arrives). The cassette is kept blocked for the
// hand throughout: only the room's wiring frees it.

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "game/mechanics/fireice/StateBase.h"

namespace eng {
class Material;
class Renderer;
} // namespace eng

namespace game {

class Pickup;

class Water : public StateBase {
    ENG_TYPE(Water)
public:
    // Designer data
    eng::Vector3 startPos{0, 0, 0}; // surface when empty
    eng::Vector3 endPos{0, 0, 0};   // surface when full
    eng::Ref<Pickup> pickupCasset;
    bool isPickUp = false; // the cassette was put in its holder
    eng::EventList<> OnEmpty;
    eng::EventList<> OnFull;
    eng::EventList<> OnFullIsCassetPut;
    int32_t progressSpeed = 1;
    eng::Ref<eng::Renderer> _renderer;
    eng::Ref<eng::Material> IceMaterial;
    eng::Ref<eng::Material> WaterMaterial;
    eng::Ref<eng::GameObject> steam;

    // Lifecycle
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Reactions
    void OnlyFrost() override;
    void OnlyFire() override;
    void FireAndFrost() override;
    void Stopped() override;

    // Operations
    // The cassette is in its holder: it stays where it is now.
    void PutInCasset();

private:
    eng::Transform* Casset() const;
    void KillMoves();
    void SetSteam(bool on);
    void SetMaterial(eng::Material* material);
    void BlockCasset();

    eng::Ref<eng::GameObject> _casset;
};

} // namespace game
