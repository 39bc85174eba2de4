#pragma once
// Ragdoll: the rigid bodies and joints of a body rig, switched between
// animated (kinematic bodies that follow their transforms, so the animation
// moves them) and limp (dynamic bodies under gravity, held together by the
// rig's joints), and shown or hidden as a whole. Bodies and joints default to
// every Rigidbody and FixedJoint under the ragdoll's object.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {

class FixedJoint;
class GameObject;
class Rigidbody;

class Ragdoll : public Component {
    ENG_TYPE(Ragdoll)
public:
    // Designer fields
    std::vector<Ref<Rigidbody>> bodies;  // empty: every body under this object
    std::vector<Ref<FixedJoint>> joints; // empty: every fixed joint under this object
    Ref<GameObject> rig;                 // shown and hidden; empty: this object
    bool startLimp = false;

    // Lifecycle
    void Awake() override;

    // Showing
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    void SetVisible(bool visible);
    bool IsVisible() const;

    // Limp or animated
    void SetLimp(bool limp);
    // Goes limp for good (the body dies).
    void Kill() { SetLimp(true); }
    bool IsLimp() const { return _limp; }

    // The bodies and joints in use (found when it awoke), for the game's own checks.
    const std::vector<Ref<Rigidbody>>& Bodies() const { return bodies; }
    const std::vector<Ref<FixedJoint>>& Joints() const { return joints; }

private:
    void Apply();
    GameObject* RigObject() const;
    bool _limp = false;
};

} // namespace eng
