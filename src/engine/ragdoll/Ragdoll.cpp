/*
 * Switches a rig's rigid bodies between following their transforms and moving under physics, and
 * shows or hides the rig. Awake settles which bodies and joints are in use, and from then on the
 * limp flag reaches the bodies only through Apply.
 */
#include "engine/ragdoll/Ragdoll.h"

#include "engine/core/GameObject.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

ENG_REFLECT(Ragdoll, eng::Component) {
    ENG_FIELD(bodies);
    ENG_FIELD(joints);
    ENG_FIELD(rig);
    ENG_FIELD(startLimp);
    ENG_METHOD(SetVisible);
    ENG_METHOD(SetLimp);
    ENG_METHOD(Show);
    ENG_METHOD(Hide);
    ENG_METHOD(Kill);
}

void Ragdoll::Awake() {
    GameObject* root = RigObject();
    // Each list is filled on its own, so a designer may name the bodies and still have the joints
    // found.
    if (bodies.empty())
        for (Rigidbody* b : root->GetComponentsInChildren<Rigidbody>(true))
            bodies.emplace_back(b);
    if (joints.empty())
        for (FixedJoint* j : root->GetComponentsInChildren<FixedJoint>(true))
            joints.emplace_back(j);
    _limp = startLimp;
    Apply();
}

GameObject* Ragdoll::RigObject() const { return rig ? rig.Get() : GetGameObject(); }

void Ragdoll::SetVisible(bool visible) {
    GameObject* root = RigObject();
    if (root == GetGameObject()) {
        // Hiding the ragdoll's own object would switch this component off too; hide its children.
        for (Transform* child : root->GetTransform()->Children())
            child->GetGameObject()->SetActive(visible);
        return;
    }
    root->SetActive(visible);
}

bool Ragdoll::IsVisible() const {
    GameObject* root = RigObject();
    if (root != GetGameObject()) return root->ActiveInHierarchy();
    // One active child is enough to count as visible; with no children the answer is false, even
    // after SetVisible(true).
    for (Transform* child : root->GetTransform()->Children())
        if (child->GetGameObject()->ActiveSelf()) return root->ActiveInHierarchy();
    return false;
}

void Ragdoll::SetLimp(bool limp) {
    _limp = limp;
    Apply();
}

void Ragdoll::Apply() {
    for (const Ref<Rigidbody>& r : bodies) {
        Rigidbody* b = r.Get();
        // References that resolve to nothing are skipped, so the remaining bodies still switch.
        if (!b) continue;
        b->isKinematic = !_limp;
        // Set in both states, replacing whatever the body had before.
        b->useGravity = true;
        if (_limp) b->WakeUp();
    }
}

} // namespace eng
