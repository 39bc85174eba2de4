#pragma once
// MagnetObject: an electromagnet. Magnetize opens a catching window of
// startTimeMagnetiz seconds (the electro visual shows meanwhile); the first
// collider that stays in its volume during the window closes it. When that
// collider carries a prop of the completion contract, the prop is parented
// to magnetizedTransform and pulled, in `speed` seconds, to that transform's
// own local position and turned to its world Euler angles as local ones (as
// the rooms were tuned with); on arrival it completes (ProgressComplete).

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

namespace game {

class ActionObject;

class MagnetObject : public eng::Component {
    ENG_TYPE(MagnetObject)
public:
    // Designer data
    eng::Ref<eng::Transform> magnetizedTransform;
    float speed = 0.5f;             // seconds of the pull
    float startTimeMagnetiz = 0.5f; // seconds of the catching window
    eng::Ref<eng::GameObject> electro;

    // Lifecycle
    void Update() override;
    void OnTriggerStay(eng::Collider* other) override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Properties
    bool IsMagnetize() const { return isMagnetize; }
    float TimeLeft() const { return timeMagnetiz; }

    // Operations
    // Opens (or restarts) the catching window.
    void Magnetize();

private:
    void Pull(ActionObject& prop);
    void ShowElectro(bool shown);

    float timeMagnetiz = 0.0f;
    bool isMagnetize = false;
};

} // namespace game
