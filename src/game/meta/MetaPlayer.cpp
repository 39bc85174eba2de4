/*
 * Moves the hub avatar in two stages: Update gathers the input, turns the avatar and sets the
 * animator, then leaves the result in _inputs, from which FixedUpdate moves the body. Trigger
 * contacts start and stop paying at a ShopZone, and every way of leaving one ends in Leave.
 * Collisions with objects tagged as the ball kick it forward.
 */
#include "game/meta/MetaPlayer.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakCallback.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/Camera.h"
#include "engine/ui/Joystick.h"
#include "game/meta/ReliableOnTriggerExit.h"
#include "game/meta/ShopZone.h"

namespace game {

namespace {
// The camera's heading on the ground: y removed, normalised; zero when it points straight down.
eng::Vector3 Flat(eng::Vector3 v) {
    v.y = 0.0f;
    const float length = glm::length(v);
    // A forward of (0, -0.6, 0.8) becomes (0, 0, 1), so a tilted camera does not slow the walk.
    // The length test avoids dividing by zero.
    return length > 0.00001f ? v / length : eng::Vector3(0, 0, 0);
}
} // namespace

void MetaPlayer::Awake() {
    body = GetComponent<eng::Rigidbody>();
    _animator = GetComponent<eng::Animator>();
}

void MetaPlayer::Update() {
    eng::Vector3 input = ReadInput();
    // Input below the dead zone becomes exactly zero, which the "Move" flag tests for, and the
    // avatar keeps its last heading.
    if (glm::length(input) < DeadZone)
        input = eng::Vec3::zero;
    else
        Face(input);
    if (_animator) {
        _animator->SetBool("Move", input != eng::Vec3::zero);
        _animator->SetFloat("MoveSpeed", glm::length(input));
    }
    _inputs = input;
    // Used up once per frame: whoever drives the avatar through externalInput has to set it again
    // for each Update.
    externalInput = eng::Vec3::zero;
}

eng::Vector3 MetaPlayer::ReadInput() const {
    eng::Vector3 input = externalInput + KeyInput();
    // canControl gates the joystick alone; keys and externalInput count either way.
    if (canControl && joystick) {
        input.x += joystick->Horizontal();
        input.z += joystick->Vertical();
    }
    if (!relativeCamera) return input;
    eng::Camera* camera = eng::Camera::Main();
    if (!camera) return input;
    const eng::Transform* view = camera->GetTransform();
    // Pushing up walks away from the camera: z follows its flattened forward and x its flattened
    // right. Without relativeCamera or a main camera, input stays in world axes.
    return Flat(view->Forward()) * input.z + Flat(view->Right()) * input.x;
}

eng::Vector3 MetaPlayer::KeyInput() const {
    using eng::Input;
    using eng::KeyCode;
    eng::Vector3 keys{0, 0, 0};
    if (Input::GetKey(KeyCode::D) || Input::GetKey(KeyCode::RightArrow)) keys.x += 1.0f;
    if (Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::LeftArrow)) keys.x -= 1.0f;
    if (Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::UpArrow)) keys.z += 1.0f;
    if (Input::GetKey(KeyCode::S) || Input::GetKey(KeyCode::DownArrow)) keys.z -= 1.0f;
    // Two keys at once walk no faster than one.
    return glm::length(keys) > 1.0f ? glm::normalize(keys) : keys;
}

// Turns by at most rotateSpeed times the frame time, or at once when rotateSpeed is zero or less.
// A near-zero direction is skipped because no rotation can be built from it.
void MetaPlayer::Face(const eng::Vector3& direction) {
    eng::Transform* t = GetTransform();
    const eng::Vector3 forward =
        rotateSpeed > 0.0f
            ? eng::Vec3::RotateTowards(t->Forward(), direction, rotateSpeed * eng::Time::deltaTime(), 1.0f)
            : direction;
    if (glm::length(forward) > 0.00001f) t->SetRotation(eng::Quat::LookRotation(forward));
}

void MetaPlayer::FixedUpdate() {
    if (!body) return;
    // Scaled by the fixed step, so speed does not depend on the frame rate: full input at Speed 5
    // with a 0.02 s step moves 0.1.
    body->MovePosition(body->GetPosition() + _inputs * Speed * eng::Time::fixedDeltaTime());
}

void MetaPlayer::OnStep() {
    // Slow steps are quiet.
    if (glm::length(_inputs) < StepInput) return;
    const eng::Vector3 at = GetTransform()->GetPosition();
    if (stepCloudPrefab) {
        eng::ObjectPool& pool = eng::ObjectPool::Current();
        if (eng::GameObject* cloud = pool.Spawn(stepCloudPrefab.Get(), at, eng::Quat::identity))
            pool.Despawn(cloud, StepCloudSeconds);
    }
    if (!stepSount.empty()) eng::AudioManager::Current().PlaySoundAt(stepSount, GetTransform());
}

void MetaPlayer::OnCollisionEnter(const eng::Collision& collision) {
    if (!collision.collider || !collision.collider->GetGameObject()->CompareTag(BallTag)) return;
    eng::Rigidbody* ball = collision.rigidbody;
    if (!ball) return;
    const float a = eng::Random::Range(0.5f, 1.2f);
    const float b = eng::Random::Range(0.15f, 0.25f);
    // The lift is the product of two random factors, between 0.5 * 0.15 = 0.075 and 1.2 * 0.25 =
    // 0.3, against a forward part of length 1, so the ball flies low and varies a little.
    ball->AddForce(GetTransform()->Forward() + eng::Vec3::up * a * b, eng::ForceMode::Impulse);
}

void MetaPlayer::OnTriggerEnter(eng::Collider* other) {
    if (!other) return;
    // The exit step remembers the zone's object: a destroyed collider cannot name it any more.
    eng::Ref<eng::GameObject> zone = other->GetGameObject();
    // Registered before paying starts, so an exit that never reaches OnTriggerExit can still stop
    // it through the callback.
    ReliableOnTriggerExit::NotifyTriggerEnter(
        other, GetGameObject(),
        eng::WeakCallback(this, [zone](MetaPlayer& self, eng::Collider*) { self.Leave(zone.Get()); }));
    if (auto* shop = other->GetGameObject()->GetComponent<ShopZone>()) shop->PlayerSpendingCoins();
}

void MetaPlayer::OnTriggerExit(eng::Collider* other) {
    if (!other) return;
    ReliableOnTriggerExit::NotifyTriggerExit(other, GetGameObject());
    Leave(other->GetGameObject());
}

// Shared by OnTriggerExit and the callback registered on entry. The callback's zone may be gone by
// then, which leaves no shop to stop.
void MetaPlayer::Leave(eng::GameObject* zone) {
    if (!zone) return;
    if (auto* shop = zone->GetComponent<ShopZone>()) shop->StopPlayerSpending();
}

ENG_REFLECT(MetaPlayer, eng::Component) {
    ENG_FIELD(stepCloudPrefab);
    ENG_FIELD(canControl);
    ENG_FIELD(Speed);
    ENG_FIELD(rotateSpeed);
    ENG_FIELD(relativeCamera);
    ENG_FIELD(joystick);
    ENG_FIELD(stepSount);
    ENG_METHOD(SetCanControl);
    ENG_METHOD(OnStep);
}

} // namespace game
