/*
 * Builds the whole scene in the constructor and leaves the test to run the crane and read the
 * outcome. The crane is put together under an inactive root and switched on when its references
 * are set, after which the loose bodies, the floor and the key are added as separate objects.
 * Tests follow the hook and claws through the stored pointers and see a finished key in
 * completions.
 */
#pragma once
// A claw crane built in code, hanging 3 m up, with a key lying under it and
// loose bodies beside the key: at the bottom of Activate (hook y -2.53) the
// grab volume spans y -0.03 to 0.47 and holds the key at 0.22 well inside.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/mechanics/actions/ActionObject.h"
#include "game/mechanics/crane/HandHookObj.h"
#include "game/mechanics/triggers/VariableButton.h"

namespace mechtest {

struct CraneRig {
    game::HandHookObj* crane = nullptr;
    eng::Transform* hook = nullptr;
    std::vector<eng::Transform*> claws;
    game::VariableButton* button = nullptr;
    eng::Ref<game::ActionObject> key;
    int completions = 0;

    // `loose` bodies (no completion contract): the first at (0.15, 0.22, 0.1), any others in a heap
    // on a floor around the grab volume, falling under gravity.
    CraneRig(bool withKey, int loose = 1) {
        using eng::GameObject;
        GameObject* root = GameObject::Create("Crane");
        // Kept inactive while building, so that no component wakes before its fields are filled
        // in.
        root->SetActive(false);
        root->GetTransform()->SetPosition({0, 3, 0});
        eng::Transform* rope = GameObject::Create("Rope", root->GetTransform())->GetTransform();
        hook = GameObject::Create("Hook", root->GetTransform())->GetTransform();
        hook->SetLocalPosition({0, -0.675f, 0});
        for (float y : {0.0f, 180.0f}) {
            eng::Transform* claw = GameObject::Create("Claw", hook)->GetTransform();
            claw->SetLocalEulerAngles({0, y, 0});
            claws.push_back(claw);
        }
        eng::Transform* center = GameObject::Create("Center", hook)->GetTransform();
        center->SetLocalPosition({0, -0.3f, 0});
        GameObject* grab = GameObject::Create("Grab", hook);
        auto* volume = grab->AddComponent<eng::BoxCollider>();
        volume->isTrigger = true;
        // The box reaches from the hook down to 0.5 below it: with the root at 3 and the hook at
        // -2.53, that is 0.47 down to -0.03.
        volume->center = {0, -0.25f, 0};
        volume->size = {0.5f, 0.5f, 0.5f};
        button = GameObject::Create("Button", root->GetTransform())->AddComponent<game::VariableButton>();
        crane = grab->AddComponent<game::HandHookObj>();
        crane->hookObj = hook;
        crane->rope = rope;
        for (eng::Transform* claw : claws)
            crane->hookClaws.emplace_back(claw);
        crane->handCollider = volume;
        crane->center = center;
        crane->buttons.emplace_back(button);
        crane->_targetY = -2.53f;
        root->SetActive(true);
        if (loose > 0) Body("Loose", {0.15f, 0.22f, 0.1f}, false, false);
        if (loose > 1) {
            GameObject* floor = GameObject::Create("Floor");
            // For a unit box scaled to height 1 the top lies at -0.05, just under the lowered grab
            // volume.
            floor->GetTransform()->SetPosition({0, -0.55f, 0});
            floor->GetTransform()->SetLocalScale({4, 1, 4});
            floor->AddComponent<eng::BoxCollider>();
        }
        for (int i = 1; i < loose; ++i) {
            // Fills layers of 6 by 6 at 0.2 spacing: i = 1 gives x -0.3, z -0.5 at height 0, and i
            // = 37 the same place at 0.15. Counting starts at 1 because the first body was placed
            // on its own.
            const float x = -0.5f + 0.2f * float(i % 6), z = -0.5f + 0.2f * float((i / 6) % 6);
            Body("Loose", {x, 0.0f + 0.15f * float(i / 36), z}, false, true);
        }
        if (withKey) {
            GameObject* k = Body("Key", {0, 0.22f, 0}, true, false);
            key = k->AddComponent<game::ActionObject>();
            key->type = game::ActionType::completeEvent;
            // The listener keeps this rig's address, so the rig must not be copied or moved and
            // must outlive the event.
            key->OnComplete.AddListener([this] { ++completions; });
        }
    }

    static eng::GameObject* Body(const char* name, eng::Vector3 at, bool kinematic, bool gravity) {
        eng::GameObject* go = eng::GameObject::Create(name);
        go->GetTransform()->SetPosition(at);
        go->GetTransform()->SetLocalScale({0.1f, 0.1f, 0.1f});
        go->AddComponent<eng::BoxCollider>();
        auto* body = go->AddComponent<eng::Rigidbody>();
        body->isKinematic = kinematic;
        body->useGravity = gravity;
        return go;
    }

    float ClawAngle() const {
        // Angles past 180 are read as negative, so 350 becomes -10 and a small swing either way
        // stays near zero.
        float x = claws.front()->GetLocalEulerAngles().x;
        return x > 180.0f ? x - 360.0f : x;
    }
};

} // namespace mechtest
