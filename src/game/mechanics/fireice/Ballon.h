#pragma once
// Ballon: a balloon carrying a hand target (a cassette) and holders. Heat
// fills it (the skin thins to half alpha) and lifts it to endPos; cold
// shrinks it back down; startFrostTime seconds of cold without heat burst
// it: it sinks to its start, the burst effect appears, the cassette and the
// holders stay behind under the balloon's parent, and the balloon goes.

#include <vector>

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

class Ballon : public StateBase {
    ENG_TYPE(Ballon)
public:
    // Designer data
    eng::Vector3 startPos{0, 0, 0}; // taken from its own local position when it starts
    eng::Vector3 endPos{0, 0, 0};   // the raised position
    eng::Ref<Pickup> pickupCasset;
    std::vector<eng::Ref<eng::GameObject>> holders;
    eng::Ref<eng::GameObject> breakingObj; // the burst effect, copied where the balloon bursts
    eng::EventList<> OnBreak;
    float progressSpeed = 1.0f;
    float startFrostTime = 2.8f; // seconds of cold that burst it

    // Lifecycle
    void Start() override;
    void Update() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Reactions
    void OnlyFrost() override;
    void OnlyFire() override;
    void FireAndFrost() override;
    void Stopped() override;

    // Operations
    // Sinks to the start and bursts there.
    void Breaking();

    // State
    float FrostTime() const { return _frostTime; }

private:
    eng::Material* Skin() const;
    void KillSkinTweens();
    void Burst();

    float _frostTime = 2.8f;
    eng::Ref<eng::Renderer> _renderer;
};

} // namespace game
