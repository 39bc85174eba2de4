#pragma once
// Portal pairs built in code for the portal tests: each portal is a frame
// with its trigger and Portal, a surface quad (Portal/Surface material,
// PortalRenderer) a hair behind the frame, and a camera of its own. Built
// inactive, then linked and switched on together, as a room's objects are.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/CreatePrimitive.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/mechanics/portal/Portal.h"
#include "game/mechanics/portal/PortalRenderer.h"

namespace portaltest {

using eng::GameObject;
using eng::Vector3;
using game::Portal;
using game::PortalRenderer;

struct PortalSpec {
    std::string name;
    Vector3 position{0, 0, 0};
    float yaw = 0.0f; // its forward points into the wall it stands in
    std::vector<eng::Collider*> walls;
};

class PortalPairRig {
public:
    eng::Material surfaceMaterial{"Portal/Surface", "PortalSurface"};

    // Two linked portals, live from the next frame's Start.
    void Build(const PortalSpec& first, const PortalSpec& second) {
        a = Make(first);
        b = Make(second);
        a->_other = b;
        b->_other = a;
        a->GetGameObject()->SetActive(true);
        b->GetGameObject()->SetActive(true);
    }
    static eng::Camera* ViewCamera(Portal* p) { return p->_renderer->PortalCamera(); }
    static eng::Renderer* Surface(Portal* p) { return p->_renderer->GetComponent<eng::Renderer>(); }

    Portal* a = nullptr;
    Portal* b = nullptr;

private:
    Portal* Make(const PortalSpec& spec) {
        GameObject* frame = GameObject::Create(spec.name);
        frame->SetActive(false);
        frame->GetTransform()->SetPosition(spec.position);
        frame->GetTransform()->SetEulerAngles({0, spec.yaw, 0});
        auto* trigger = frame->AddComponent<eng::BoxCollider>();
        trigger->isTrigger = true;
        trigger->size = {1.0f, 1.2f, 0.6f};
        trigger->center = {0, 0, -0.15f};
        GameObject* surface = eng::CreatePrimitive(eng::PrimitiveType::Quad, frame->GetTransform());
        surface->GetTransform()->SetLocalPosition({0, 0, 0.005f});
        surface->GetTransform()->SetLocalScale({1.0f, 1.2f, 1.0f});
        surface->GetComponent<eng::MeshRenderer>()->SetSharedMaterial(&surfaceMaterial);
        auto* camera = GameObject::Create(spec.name + "Camera")->AddComponent<eng::Camera>();
        auto* view = surface->AddComponent<PortalRenderer>();
        view->_portalCamera = camera;
        auto* portal = frame->AddComponent<Portal>();
        portal->_renderer = view;
        for (eng::Collider* wall : spec.walls)
            portal->_wallColliders.emplace_back(wall);
        return portal;
    }
};

} // namespace portaltest
