/*
 * Checks how objects and components are found: by concrete type, base class or interface, up and
 * down the hierarchy, across the world, and by tag, name or path. Each test makes a TestWorld
 * first, because GameObject::Create takes no world and puts its objects into the current one.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {
// Not a Component itself, so finding one means looking at what the attached object really is.
struct IClickable {
    virtual ~IClickable() = default;
    virtual int Id() const = 0;
};
class Base : public Component {};
class Derived : public Base, public IClickable {
public:
    int id = 0;
    int Id() const override { return id; }
};
class Other : public Component {};
} // namespace

TEST(Finding, ByTypeBaseAndInterfaceInHierarchyOrder) {
    test::TestWorld world;
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root->GetTransform());
    GameObject* a1 = GameObject::Create("a1", a->GetTransform());
    GameObject* b = GameObject::Create("b", root->GetTransform());
    // The child gets its component before its parent does. A search in the order of adding would
    // give 2, 1; the ids 1, 2, 3 follow the hierarchy.
    a1->AddComponent<Derived>()->id = 2;
    a->AddComponent<Derived>()->id = 1;
    b->AddComponent<Derived>()->id = 3;
    b->SetActive(false);

    EXPECT_EQ(a->GetComponent<Base>(), a->GetComponent<Derived>());
    EXPECT_EQ(a->GetComponent<IClickable>()->Id(), 1);
    EXPECT_EQ(a->GetComponent<Other>(), nullptr);

    auto ids = [](const std::vector<IClickable*>& v) {
        std::vector<int> out;
        for (auto* c : v)
            out.push_back(c->Id());
        return out;
    };
    // b is inactive, so its id 3 appears only when inactive objects are asked for.
    EXPECT_EQ(ids(root->GetComponentsInChildren<IClickable>()), (std::vector<int>{1, 2}));
    EXPECT_EQ(ids(root->GetComponentsInChildren<IClickable>(true)), (std::vector<int>{1, 2, 3}));
    // The search upwards starts at the object itself, so a1 finds its own component and not the
    // one on a.
    EXPECT_EQ(a1->GetComponentInParent<Derived>()->id, 2);
    // x has no component of its own, and the nearest object above it that has one is a1.
    EXPECT_EQ(GameObject::Create("x", a1->GetTransform())->GetComponentInParent<Derived>()->id, 2);
    EXPECT_EQ(root->GetComponentInChildren<Base>()->GetGameObject(), a);
    EXPECT_EQ(FindObjectOfType<IClickable>()->Id(), 1);
    EXPECT_EQ(FindObjectsOfType<Derived>(true).size(), 3u);

    Ref<IClickable> ref(a->GetComponent<IClickable>());
    // Takes effect at once, without a frame, and the reference notices even though it is held
    // through the interface.
    DestroyImmediate(a);
    EXPECT_TRUE(ref == nullptr);
}

TEST(Finding, TagsLayersAndPaths) {
    test::TestWorld world;
    GameObject* root = GameObject::Create("Rig");
    GameObject* hand =
        GameObject::Create("Hand", GameObject::Create("Arm", root->GetTransform())->GetTransform());
    EXPECT_EQ(hand->GetTag(), "Untagged");
    hand->SetTag("Player");
    EXPECT_TRUE(hand->CompareTag("Player"));
    hand->SetLayer(40);
    // Layers stop at 31: 40 is held to the limit and not wrapped round, which would give 8.
    EXPECT_EQ(hand->GetLayer(), 31);
    // The path starts below the object searched from, so "Rig" is not part of it.
    EXPECT_EQ(root->GetTransform()->Find("Arm/Hand"), hand->GetTransform());
    EXPECT_EQ(root->GetTransform()->Find("Arm/Foot"), nullptr);
    EXPECT_EQ(world.Find("Hand"), hand);
}

TEST(Finding, SetParentRefusesCycles) {
    test::TestWorld world;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a->GetTransform());
    // b already lies under a, so this would close a loop. The call leaves a at the top and logs
    // one error.
    a->GetTransform()->SetParent(b->GetTransform());
    EXPECT_EQ(a->GetTransform()->GetParent(), nullptr);
    EXPECT_EQ(world.log.Count(LogLevel::Error), 1);
}
