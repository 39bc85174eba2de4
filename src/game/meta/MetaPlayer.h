#pragma once
// MetaPlayer: the avatar that walks the hub. The on-screen joystick (while
// canControl) and the keys (WASD, arrows) become this frame's movement,
// turned to the main camera's heading when relativeCamera; a dead zone of 0.1
// keeps it still. The physics body walks it in the fixed step, the animator
// is told "Move" and "MoveSpeed", and the walk clip's footfalls call OnStep.
// Balls it runs into are kicked. Stepping on a pay-in pad (ShopZone) starts
// paying and stepping off stops it; every trigger entered gets an exit
// watcher, so a pad switched off or destroyed underfoot stops paying too.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {
class Animator;
class Collider;
class GameObject;
class Joystick;
class Object;
class Rigidbody;
struct Collision;
} // namespace eng

namespace game {

class MetaPlayer : public eng::Component {
    ENG_TYPE(MetaPlayer)
public:
    // Input shorter than this is no input.
    static constexpr float DeadZone = 0.1f;
    // Footfalls at this input length or more raise dust and sound.
    static constexpr float StepInput = 0.65f;
    // Seconds a dust cloud stays out before it goes back to the pool.
    static constexpr float StepCloudSeconds = 2.0f;
    static constexpr const char* BallTag = "ball";

    // Designer data
    eng::Ref<eng::Object> stepCloudPrefab;
    bool canControl = false;   // the joystick is read (the scene turns it on)
    float Speed = 5.0f;        // metres per second at full input
    float rotateSpeed = 35.0f; // radians per second; 0 or less faces the input at once
    bool relativeCamera = false;
    eng::Ref<eng::Joystick> joystick;
    std::string stepSount; // sound group of a footfall

    // Lifecycle
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;
    void OnCollisionEnter(const eng::Collision& collision) override;

    // Control
    void SetCanControl(bool value) { canControl = value; }
    // Adds to the input of the next Update (other code, for one frame).
    void AddExternalInput(const eng::Vector3& input) { externalInput += input; }

    // Called by the walk clip at each footfall.
    void OnStep();

    // Queries
    // This frame's movement vector (zero inside the dead zone).
    const eng::Vector3& Inputs() const { return _inputs; }

private:
    eng::Vector3 ReadInput() const;
    eng::Vector3 KeyInput() const;
    void Face(const eng::Vector3& direction);
    void Leave(eng::GameObject* zone);

    eng::Ref<eng::Rigidbody> body;
    eng::Vector3 externalInput{0, 0, 0};
    eng::Vector3 _inputs{0, 0, 0};
    eng::Ref<eng::Animator> _animator;
};

} // namespace game
