/*
 * Copies prefabs and live object trees and checks that the copies are wired correctly. A reference
 * to something inside the copied tree must point at the copy's own part, while one to something
 * outside must stay as it was. That holds for plain fields, lists, nested structs, event targets
 * and event arguments. The journal shows the order of callbacks and what they saw, so it is
 * cleared just before the step under test.
 */
#include <gtest/gtest.h>

#include "TestTypes.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/SceneFile.h"
#include "support/TestWorld.h"

using datatest::Door;
using datatest::Journal;
using datatest::Lever;
using eng::GameObject;

namespace {

const char* kCrate = R"({"objects": [
  {"id": 1, "name": "Crate", "transform": {"position": [0, 1, 0]},
   "components": [{"id": 2, "type": "Lever", "fields": {
     "door": {"ref": 4}, "target": {"ref": 3}, "hinge": {"pivot": {"ref": 1}},
     "onPull": [{"target": 4, "method": "Open"}]}}]},
  {"id": 3, "name": "Lid", "parent": 1, "components": [{"id": 4, "type": "Door", "fields": {"value": 3}}]}
]})";

TEST(Instantiate, PrefabCopiesAreWiredInsideThemselvesAndAwakeWhenWhole) {
    eng::test::TestWorld w;
    eng::Prefab* crate = w.MakePrefab(kCrate);
    ASSERT_NE(crate, nullptr);
    // Drops whatever was recorded while the prefab was made, leaving just the callbacks of the
    // first copy.
    Journal().clear();
    GameObject* a = eng::Instantiate(crate);
    // The lever wakes first, yet already reads 3 from the door on its child: objects, field values
    // and references are complete before the first Awake.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake Lever Crate(Clone) door.value=3", "Awake Door Lid",
                                                   "OnEnable Door Lid"}));
    auto* parent = GameObject::Create("Shelf");
    // The shelf stands away from the origin so that world and local positions of the second copy
    // differ.
    parent->GetTransform()->SetPosition({10, 0, 0});
    GameObject* b =
        eng::Instantiate(crate, eng::Vector3(0, 0, 5), eng::Quat::identity, parent->GetTransform());
    ASSERT_TRUE(a && b);

    // Checking both copies shows that neither is wired to the other.
    for (GameObject* copy : {a, b}) {
        GameObject* lid = copy->GetTransform()->GetChild(0)->GetGameObject();
        auto* lever = copy->GetComponent<Lever>();
        EXPECT_EQ(copy->GetName(), "Crate(Clone)");
        EXPECT_EQ(lever->door.Get(), lid->GetComponent<Door>());
        EXPECT_EQ(lever->target.Get(), lid);
        EXPECT_EQ(lever->hinge.pivot.Get(), copy->GetTransform());
        EXPECT_EQ(lever->onPull.PersistentListeners().at(0).target.Get(), lid->GetComponent<Door>());
    }
    // Without a given position the copy keeps the one stored in the prefab's root.
    EXPECT_EQ(a->GetTransform()->GetPosition(), eng::Vector3(0, 1, 0));
    EXPECT_EQ(b->GetTransform()->GetParent(), parent->GetTransform());
    // The position passed in is a world position. Taken as local to the shelf it would have given
    // (10, 0, 5).
    EXPECT_EQ(b->GetTransform()->GetPosition(), eng::Vector3(0, 0, 5));
}

// Stage lists name many rooms and build one at a time: such a prefab lets its document go once checked
// and reads its file again for its first copy.
TEST(Instantiate, APrefabAConfigurationListsIsReadAgainForItsFirstCopyAndCopiesTheSame) {
    // Reaches the prefab through a configuration's field instead of loading it directly, which is
    // the case where the document is let go.
    auto load = [](eng::test::TestWorld& w) {
        w.Assets().AddFileText(
            "config/Crates.json",
            R"({"type": "Settings", "fields": {"prefab": {"asset": "prefabs/Crate.json"}}})");
        w.Assets().AddFileText("prefabs/Crate.json", kCrate);
        auto* settings = w.Assets().LoadConfig<datatest::Settings>("Crates");
        return settings ? settings->prefab.Get() : nullptr;
    };
    {
        eng::test::TestWorld w;
        eng::Prefab* crate = load(w);
        ASSERT_NE(crate, nullptr);
        // One trailing space leaves the JSON's meaning unchanged, yet the copy is refused: a
        // change of text is enough.
        w.Assets().AddFileText("prefabs/Crate.json", std::string(kCrate) + " "); // changed after its check
        EXPECT_EQ(eng::Instantiate(crate), nullptr);
        EXPECT_TRUE(
            w.log.Has(eng::LogLevel::Error,
                      "prefabs/Crate.json: the file changed on disk since it was checked; it is not built"));
    }
    eng::test::TestWorld w;
    eng::Prefab* crate = load(w);
    ASSERT_NE(crate, nullptr);
    // The list of objects and components is still there, but the field data has been let go.
    EXPECT_EQ(crate->File().Objects().at(0).components.at(0).fields, nullptr);
    // The second round shows that the document read for the first copy can serve again.
    for (int copyNumber = 0; copyNumber < 2; ++copyNumber) { // from the file, then from the kept document
        GameObject* copy = eng::Instantiate(crate);
        ASSERT_NE(copy, nullptr);
        GameObject* lid = copy->GetTransform()->GetChild(0)->GetGameObject();
        auto* lever = copy->GetComponent<Lever>();
        EXPECT_EQ(lever->door.Get(), lid->GetComponent<Door>());
        EXPECT_EQ(lid->GetComponent<Door>()->value, 3);
        EXPECT_EQ(lever->hinge.pivot.Get(), copy->GetTransform());
        EXPECT_EQ(lever->onPull.PersistentListeners().at(0).target.Get(), lid->GetComponent<Door>());
    }
}

TEST(Instantiate, LiveCopiesRemapReferencesInsideTheTreeAndKeepThoseOutside) {
    eng::test::TestWorld w;
    // The lever on Tree mixes both kinds of reference: ids 3, 5 and 6 lie inside the tree, ids 1
    // and 2 belong to Outside. Sleeping is inactive, to see how its door is treated.
    auto r = w.BuildScene(R"({"objects": [
      {"id": 1, "name": "Outside", "components": [{"id": 2, "type": "Door"}]},
      {"id": 3, "name": "Tree", "transform": {"position": [4, 0, 0], "rotation": [0, 90, 0]},
       "components": [{"id": 4, "type": "Lever", "fields": {
         "speed": 7, "door": {"ref": 6}, "openable": {"ref": 2}, "target": {"ref": 1}, "doors": [{"ref": 6}, {"ref": 2}],
         "hinge": {"angle": 15, "pivot": {"ref": 3}},
         "onPull": [{"target": 6, "method": "Open"}, {"target": 2, "method": "Open"},
                    {"target": 5, "method": "SetActive", "arg": false}, {"target": 6, "method": "Point", "arg": {"ref": 5}}],
         "onCount": [{"target": 6, "method": "SetValue"}]}}]},
      {"id": 5, "name": "Inner", "parent": 3, "components": [{"id": 6, "type": "Door", "fields": {"value": 8}}]},
      {"id": 7, "name": "Sleeping", "parent": 3, "active": false, "components": [{"type": "Door"}]}
    ]})");
    ASSERT_TRUE(r.Ok());
    GameObject* outside = r.roots[0];
    GameObject* tree = r.roots[1];
    auto* original = tree->GetComponent<Lever>();
    // Added in code and not part of the scene data, so it has no stored target that a copy could
    // take over.
    original->onPull.AddListener([] { Journal().push_back("run-time listener"); });

    Journal().clear();
    GameObject* copy = eng::Instantiate(tree);
    ASSERT_NE(copy, nullptr);
    GameObject* inner = copy->GetTransform()->GetChild(0)->GetGameObject();
    GameObject* sleeping = copy->GetTransform()->GetChild(1)->GetGameObject();
    auto* lever = copy->GetComponent<Lever>();
    auto* innerDoor = inner->GetComponent<Door>();
    auto* outsideDoor = outside->GetComponent<Door>();

    EXPECT_EQ(copy->GetName(), "Tree(Clone)");
    EXPECT_EQ(inner->GetName(), "Inner");
    EXPECT_EQ(lever->speed, 7.0f);
    EXPECT_EQ(innerDoor->value, 8);
    EXPECT_EQ(lever->door.Get(), innerDoor);
    // A reference held through an interface follows the same rule: door 2 is outside the tree and
    // stays the target.
    EXPECT_EQ(lever->openable.Get(), static_cast<datatest::IOpenable*>(outsideDoor));
    EXPECT_EQ(lever->target.Get(), outside);
    ASSERT_EQ(lever->doors.size(), 2u);
    EXPECT_EQ(lever->doors[0].Get(), innerDoor);
    // The rule applies to each list element by itself: the first was moved to the copy, the second
    // kept.
    EXPECT_EQ(lever->doors[1].Get(), outsideDoor);
    EXPECT_EQ(lever->hinge.angle, 15.0f);
    EXPECT_EQ(lever->hinge.pivot.Get(), copy->GetTransform());
    EXPECT_FALSE(sleeping->ActiveSelf());
    EXPECT_EQ(copy->GetTransform()->GetPosition(), tree->GetTransform()->GetPosition());
    // The door on Sleeping has no entry, since an inactive object's components do not wake with
    // the rest.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake Lever Tree(Clone) door.value=8", "Awake Door Inner",
                                                   "OnEnable Door Inner"}));

    // Wired targets follow the copy; the run-time listener stays with the original.
    Journal().clear();
    // Calls the four wired listeners in file order. SetActive writes no journal entry; its effect
    // is checked on inner below. Point comes after it and still runs, although its door's object
    // is inactive by then.
    lever->onPull.Invoke();
    // This listener has no stored argument, so SetValue receives the 4 passed here.
    lever->onCount.Invoke(4);
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"Open Inner", "Open Outside", "Point Inner", "SetValue 4"}));
    EXPECT_FALSE(inner->ActiveSelf());
    // Looks inside the stored callable for the fourth listener, Point; the result is null if it
    // holds another type.
    auto* point = lever->onPull.PersistentListeners().at(3).call.target<eng::WiredListener<>>();
    ASSERT_NE(point, nullptr);
    // The object passed as an argument is remapped too, not just the listener's target.
    EXPECT_EQ(std::get<eng::Ref<eng::Object>>(point->call->arg).Get(), inner);
    // The original's Inner is still active, so the copy's SetActive did not reach back into the
    // source tree.
    EXPECT_TRUE(tree->GetTransform()->GetChild(0)->GetGameObject()->ActiveSelf());

    // A component's copy is the matching component of a copy of its object.
    Door* door2 = eng::Instantiate(static_cast<const Door*>(outsideDoor));
    ASSERT_NE(door2, nullptr);
    EXPECT_NE(door2, outsideDoor);
    EXPECT_EQ(door2->GetGameObject()->GetName(), "Outside(Clone)");
}

TEST(Instantiate, NothingToCopyIsAnError) {
    eng::test::TestWorld w;
    // The cast picks the prefab overload, which a bare nullptr could not do.
    EXPECT_EQ(eng::Instantiate(static_cast<const eng::Prefab*>(nullptr)), nullptr);
    EXPECT_EQ(eng::Instantiate(eng::Ref<GameObject>()), nullptr);
    // One error from each call, and no half-built object left in the world.
    EXPECT_EQ(w.log.Count(eng::LogLevel::Error), 2);
    EXPECT_EQ(w.ObjectCount(), 0u);
}

} // namespace
