#pragma once
// Teleporter: a traveller through portal pairs. While it is inside a portal's
// trigger it passes through that portal's wall; once its centre passes the
// portal's plane it comes out of the partner at the same place relative to
// it, stopped, then pushed out of the partner at _speedTeleport.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {
class Collider;
}

namespace game {

class Portal;

class Teleporter : public eng::Component {
    ENG_TYPE(Teleporter)
public:
    // Designer data
    float _speedTeleport = 1.0f; // the push out of the exit portal (an impulse)
    bool _setRotate = false;     // force the local Euler angles below after a crossing
    eng::Vector3 _rotate{0, 0, 0};

    // Lifecycle
    void Awake() override;
    // A collider on the traveller: the portals find it by its contacts.
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    // Inside `entry`, which leads to `exit`: the traveller stops colliding with the wall.
    void EnterPortal(Portal* entry, Portal* exit, const std::vector<eng::Ref<eng::Collider>>& walls);
    // Out of the portal: it collides with the wall again.
    void ExitPortal(const std::vector<eng::Ref<eng::Collider>>& walls);
    // The crossing from the entry portal to the exit portal (nothing while either is shrunk to nothing).
    void Teleport();

    // Queries
    Portal* EntryPortal() const { return _portal1.Get(); }
    Portal* ExitPortalOfTrip() const { return _portal2.Get(); }

private:
    void IgnoreWalls(const std::vector<eng::Ref<eng::Collider>>& walls, bool ignore);

    eng::Ref<Portal> _portal1;
    eng::Ref<Portal> _portal2;
    eng::Ref<eng::Collider> _collider;
};

} // namespace game
