/*
 * Draws the plug towards the socket a share at a time and locks it in once it is close enough.
 * OnTriggerStay does the pulling and hands over to Connect, which runs once, guarded by i.
 */
#include "game/mechanics/props/WireConnectHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"

namespace game {

namespace {
// Compared with a squared length, 0.1 * 0.1 = 0.01, which saves a square root.
constexpr float ConnectSqrDistance = 0.01f; // within 0.1 of the socket
} // namespace

void WireConnectHelper::OnTriggerStay(eng::Collider* other) {
    if (!target || other->GetTransform() != target.Get()) return; // not the plug
    if (!_targetRig) _targetRig = target->GetGameObject()->GetComponent<eng::Rigidbody>();
    eng::Rigidbody* body = _targetRig.Get();
    const float t = eng::Mathf::Clamp01(lerpT);
    eng::Transform* socket = GetTransform();
    // Each call covers a share of what is left: with lerpT 0.2 a gap of 1.0 becomes 0.8, then
    // 0.64, and drops below 0.1 on the eleventh call.
    const eng::Vector3 position = eng::Vec3::Lerp(target->GetPosition(), socket->GetPosition(), t);
    const eng::Quaternion rotation = eng::Quat::Slerp(target->GetRotation(), socket->GetRotation(), t);
    if (body) {
        body->SetPosition(position);
        body->SetRotation(rotation);
    } else {
        target->SetPosition(position);
        target->SetRotation(rotation);
    }
    // Measured from the position just computed, so the test does not depend on when a move made
    // through the body reaches the transform.
    const eng::Vector3 gap = position - socket->GetPosition();
    if (glm::dot(gap, gap) < ConnectSqrDistance && i == 0) Connect(body);
}

std::vector<eng::DataIssue> WireConnectHelper::CheckData() const {
    if (target) return {};
    return {{"target", "set it to the plug this socket pulls in"}};
}

void WireConnectHelper::Connect(eng::Rigidbody* body) {
    // Set before OnConnect is raised, so listeners already see Connected() as true.
    i = 1;
    if (body) body->SetPosition(GetTransform()->GetPosition());
    target->SetPosition(GetTransform()->GetPosition());
    if (body) body->isKinematic = true;
    if (auto* joint = target->GetGameObject()->GetComponent<eng::FixedJoint>()) eng::Destroy(joint);
    target->SetParent(GetTransform());
    OnConnect.Invoke();
}

ENG_REFLECT(WireConnectHelper, eng::Component) {
    ENG_FIELD(OnConnect);
    ENG_FIELD(lerpT);
    ENG_FIELD(target);
}

} // namespace game
