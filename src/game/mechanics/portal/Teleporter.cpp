/*
 * Takes a traveller through a pair of portals. Entering stores the pair and switches off
 * collisions with the given walls, Teleport maps the pose across the stored pair and restarts the
 * motion, and leaving switches the collisions back on.
 */
#include "game/mechanics/portal/Teleporter.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/mechanics/portal/Portal.h"
#include "game/mechanics/portal/PortalExtensions.h"

namespace game {

void Teleporter::Awake() { _collider = GetComponent<eng::Collider>(); }

std::vector<eng::DataIssue> Teleporter::CheckData() const {
    if (GetComponent<eng::Collider>()) return {};
    return {{"", "add a collider to the traveller; portals notice it by its contacts"}};
}

void Teleporter::EnterPortal(Portal* entry, Portal* exit, const std::vector<eng::Ref<eng::Collider>>& walls) {
    _portal1 = entry;
    _portal2 = exit;
    IgnoreWalls(walls, true);
}

// The stored pair is kept, so pass the walls that were given on entry; they are not remembered
// here.
void Teleporter::ExitPortal(const std::vector<eng::Ref<eng::Collider>>& walls) { IgnoreWalls(walls, false); }

void Teleporter::IgnoreWalls(const std::vector<eng::Ref<eng::Collider>>& walls, bool ignore) {
    eng::Collider* own = _collider.Get();
    // Without a collider, found once in Awake, there are no collisions to switch.
    if (!own) return;
    for (const auto& wall : walls)
        if (eng::Collider* c = wall.Get()) eng::Physics::IgnoreCollision(own, c, ignore);
}

void Teleporter::Teleport() {
    Portal* entry = _portal1.Get();
    Portal* exit = _portal2.Get();
    if (!entry || !exit) return;
    const eng::Transform* from = entry->GetTransform();
    const eng::Transform* to = exit->GetTransform();
    // The mirror calls would skip a closed portal by themselves, but the stop and the push below
    // would still happen.
    if (!PortalExtensions::BothOpen(from, to)) return; // shrunk to nothing: no frame to pass
    eng::Transform* t = GetTransform();
    PortalExtensions::MirrorPosition(t, from, to);
    PortalExtensions::MirrorRotation(t, from, to);
    // Replaces the mirrored rotation, so it has to come after it.
    if (_setRotate) t->SetLocalEulerAngles(_rotate);
    if (eng::Rigidbody* rb = GetComponent<eng::Rigidbody>()) {
        // Stopping first makes the exit speed independent of the entry speed: an impulse of 1 on a
        // mass of 2 gives 0.5.
        rb->SetVelocity(eng::Vec3::zero);
        rb->AddForce(-to->Forward() * _speedTeleport, eng::ForceMode::Impulse);
    }
}

ENG_REFLECT(Teleporter, eng::Component) {
    ENG_FIELD(_speedTeleport);
    ENG_FIELD(_setRotate);
    ENG_FIELD(_rotate);
    ENG_METHOD(Teleport);
}

} // namespace game
