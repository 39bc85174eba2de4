#pragma once
// FishTank: a tank drained through a valve. StartWateLoss lights the bulb,
// turns the valve open, shows the running water and lowers the water to
// its empty height at _speed seconds per unit of height left; once empty
// the valve settles and OnComplete is raised. StopWateLoss stops the water
// where it is and turns the valve back; a new start drains what is left.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "game/mechanics/actions/ActionObject.h"

namespace eng {
class Material;
class Renderer;
} // namespace eng

namespace game {

class FishTank : public ActionObject {
    ENG_TYPE(FishTank)
public:
    // The lamp that shows the valve is open.
    struct Bulb : eng::Record {
        ENG_TYPE(Bulb)
    public:
        eng::Ref<eng::Renderer> bulb;
        eng::Ref<eng::Material> off;
        eng::Ref<eng::Material> On;

        void OnBulb();
        void OffBulb();
    };

    // Designer data
    eng::Ref<eng::GameObject> _water;         // lowered to the empty height
    eng::Ref<eng::GameObject> _valve;         // turned open and back
    eng::Ref<eng::GameObject> _particleWater; // shown while the water runs
    Bulb bulb;
    float _speed = 0.0f; // seconds per unit of water height (0 drains at once)

    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    // Opens the valve and drains the rest of the water.
    void StartWateLoss();
    // Closes the valve; the water stays where it is.
    void StopWaterLoss();

private:
    void CompleteWaterLoss();
};

} // namespace game
