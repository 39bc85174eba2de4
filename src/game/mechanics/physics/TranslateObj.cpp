/*
 * Places an object at a start point and optionally throws it. Start caches the object's body,
 * which the throws depend on. TranslateAndForce and Translate share PutAtStart, while
 * TranslateTarget does its own placing because it also has to cancel the body's old motion.
 */
#include "game/mechanics/physics/TranslateObj.h"

namespace game {

std::vector<eng::DataIssue> TranslateObj::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!_obj || !_obj->GetComponent<eng::Rigidbody>())
        issues.push_back({"_obj", "set it to the object with a Rigidbody that is thrown"});
    if (!_startPosition)
        issues.push_back({"_startPosition", "set it to the point the object is thrown from"});
    return issues;
}

void TranslateObj::Start() {
    if (eng::GameObject* go = _obj.Get()) _rb = go->GetComponent<eng::Rigidbody>();
}

bool TranslateObj::PutAtStart() {
    eng::GameObject* go = _obj.Get();
    eng::Transform* start = _startPosition.Get();
    if (!go || !start) return false;
    go->SetActive(true);
    // A body is moved through physics; the transform is used only when Start cached no body.
    if (eng::Rigidbody* body = _rb.Get())
        body->SetPosition(start->GetPosition());
    else
        go->GetTransform()->SetPosition(start->GetPosition());
    return true;
}

void TranslateObj::TranslateAndForce() {
    if (!PutAtStart()) return;
    eng::Transform* start = _startPosition.Get();
    if (eng::Rigidbody* body = _rb.Get())
        body->AddForce(start->GetPosition() + start->Forward() * 5.0f, eng::ForceMode::Impulse);
}

void TranslateObj::TranslateTarget() {
    eng::GameObject* go = _obj.Get();
    eng::Rigidbody* body = _rb.Get();
    if (!go || !body || !_startPosition) return; // nothing to throw
    go->SetActive(true);
    // Kinematic and back stops the body.
    body->SetKinematic(true);
    body->SetKinematic(false);
    body->SetVelocity(eng::Vec3::zero);
    body->SetPosition(_startPosition->GetPosition());
    // Without a target the object simply stays at the start point with its velocity cleared.
    if (eng::Transform* target = _target.Get()) {
        // Measured after the move, so the direction runs from the start point and not from where
        // the body was before. Being normalised, it gives the same speed for near and far targets.
        const eng::Vector3 dir = eng::Vec3::Normalized(target->GetPosition() - body->GetPosition());
        body->SetVelocity(body->GetVelocity() + dir * TargetSpeed);
    }
}

void TranslateObj::Translate() {
    if (!PutAtStart()) return;
    // Kinematic comes after the placing and holds the body there until something releases it, as
    // TranslateTarget does.
    if (eng::Rigidbody* body = _rb.Get()) body->SetKinematic(true);
}

ENG_REFLECT(TranslateObj, eng::Component) {
    ENG_FIELD(_obj);
    ENG_FIELD(_startPosition);
    ENG_FIELD(_target);
    ENG_METHOD(TranslateAndForce);
    ENG_METHOD(TranslateTarget);
    ENG_METHOD(Translate);
}

} // namespace game
