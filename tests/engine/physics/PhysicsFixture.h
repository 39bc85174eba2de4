/*
 * Builds objects with box or sphere colliders, with a Rigidbody on request, and logs the contact
 * callbacks an object gets. A test derives from the fixture, places objects with its builders,
 * steps the world, and then reads transforms or query results, or the log of a ContactLog it has
 * added. Trigger and collision callbacks end in one list of text lines, and collisions are also
 * kept whole.
 */
#pragma once
// Small scene-building helpers shared by the physics tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace eng::test {

// Records every contact callback its object receives, as "Kind:other".
class ContactLog : public Component {
public:
    std::vector<std::string> lines;
    std::vector<Collision> collisions;
    void OnTriggerEnter(Collider* c) override { Add("TriggerEnter", c); }
    void OnTriggerStay(Collider* c) override { Add("TriggerStay", c); }
    void OnTriggerExit(Collider* c) override { Add("TriggerExit", c); }
    void OnCollisionEnter(const Collision& c) override { Add("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { Add("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { Add("CollisionExit", c); }
    // The whole line has to match, so asking for "TriggerStay:x" does not count "TriggerStay:xy".
    int Count(const std::string& line) const { return int(std::count(lines.begin(), lines.end(), line)); }
    // The lines with consecutive repeats folded ("TriggerStay:x" once for a run of stays).
    std::vector<std::string> Folded() const {
        // Only neighbours are compared: A, A, B, A folds to A, B, A, so the order and a return to
        // an earlier state stay visible.
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (out.empty() || out.back() != l) out.push_back(l);
        return out;
    }

private:
    void Add(const char* kind, Collider* c) {
        // The name is copied as text during the callback, so the line does not depend on the other
        // object still existing later.
        lines.push_back(std::string(kind) + ":" + c->GetGameObject()->GetName());
    }
    void Add(const char* kind, const Collision& c) {
        Add(kind, c.collider);
        // Triggers add no entry here, so an index into collisions fits lines only while no trigger
        // callback has been logged.
        collisions.push_back(c);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    TestWorld world{0.02f}; // one fixed step per frame

    // The size goes to the collider, and the transform's scale is left alone. A box gets no
    // Rigidbody unless asked, whereas Ball adds one by default.
    GameObject* Box(const std::string& name, Vector3 pos, Vector3 size = Vec3::one, bool body = false) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(pos);
        go->AddComponent<BoxCollider>()->size = size;
        if (body) go->AddComponent<Rigidbody>();
        return go;
    }
    GameObject* Ball(const std::string& name, Vector3 pos, float radius = 0.5f, bool body = true) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(pos);
        go->AddComponent<SphereCollider>()->radius = radius;
        if (body) go->AddComponent<Rigidbody>();
        return go;
    }
    GameObject* Trigger(const std::string& name, Vector3 pos, Vector3 size = Vec3::one) {
        GameObject* go = Box(name, pos, size);
        go->GetComponent<BoxCollider>()->isTrigger = true;
        return go;
    }
    static Rigidbody* Body(GameObject* go) { return go->GetComponent<Rigidbody>(); }
    static Collider* Col(GameObject* go) { return go->GetComponent<Collider>(); }
};

} // namespace eng::test
