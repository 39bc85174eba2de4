/*
 * Builds scenes from JSON text in a TestWorld and checks the objects, the text written back, the
 * wake order and the error messages. Lever holds references and wired events, Door is what they
 * point at, and both append lines to the shared Journal. That list outlives a test, so each test
 * clears it before the steps whose order it checks. The last test runs a table of bad inputs
 * through checking and then building.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TestTypes.h"
#include "engine/core/Transform.h"
#include "support/TestWorld.h"

using datatest::Door;
using datatest::Journal;
using datatest::Lever;
using eng::GameObject;

namespace {

// Stored under the path that the spawn field of kRoom names.
const char* kCrate = R"({"objects": [{"id": 1, "name": "Crate"}]})";

// Written in the writer's own key order, so the text it writes back must be the same.
const char* kRoom = R"({"objects": [
  {"id": 1, "name": "Room",
   "transform": {"position": [1.0, 2.0, 3.0], "rotation": [0.0, 0.7071068, 0.0, 0.7071068], "scale": [2.0, 2.0, 2.0]},
   "components": [{"id": 2, "type": "Lever", "fields": {
     "speed": 2.5, "target": {"ref": 3}, "pivot": {"ref": 3}, "door": {"ref": 4}, "openable": {"ref": 4},
     "any": {"ref": 4}, "spawn": {"asset": "prefabs/crate.json"}, "doors": [{"ref": 4}, null],
     "hinge": {"angle": 30.0, "pivot": {"ref": 1}},
     "onPull": [{"target": 4, "method": "Open"}, {"target": 4, "method": "Say", "arg": "hi"},
                {"target": 4, "method": "Point", "arg": {"ref": 1}}, {"target": 4, "method": "Scale", "arg": 0.5},
                {"target": 4, "method": "Flag", "arg": true}, {"target": 3, "method": "SetActive", "arg": false}],
     "onCount": [{"target": 4, "method": "SetValue"}, {"target": 4, "method": "SetValue", "arg": 7}]}}]},
  {"id": 3, "name": "Door", "parent": 1, "tag": "Finish", "layer": 5,
   "components": [{"id": 4, "type": "Door", "enabled": false, "fields": {"value": 9}}]}
]})";

TEST(SceneFile, ReferencesAndWiringRoundTrip) {
    eng::test::TestWorld w;
    // The prefab has to be there before the scene is built, or the spawn reference would fail and
    // take the whole scene with it.
    ASSERT_NE(w.MakePrefab(kCrate, "prefabs/crate.json"), nullptr);
    auto r = w.BuildScene(kRoom);
    // The message after << is evaluated only when the assertion fails, so front() is not called on
    // the empty list of a good result.
    ASSERT_TRUE(r.Ok()) << r.errors.front().Text();
    // Door names object 1 as its parent, so Room is the only root although the file lists two
    // objects.
    ASSERT_EQ(r.roots.size(), 1u);

    GameObject* room = r.roots[0];
    GameObject* doorObject = room->GetTransform()->GetChild(0)->GetGameObject();
    auto* lever = room->GetComponent<Lever>();
    auto* door = doorObject->GetComponent<Door>();
    EXPECT_EQ(lever->target.Get(), doorObject);
    // target and pivot both hold id 3. The type of the field decides whether that means the object
    // or its transform.
    EXPECT_EQ(lever->pivot.Get(), doorObject->GetTransform());
    EXPECT_EQ(lever->door.Get(), door);
    // The cast matters because the interface part of a Door may lie at another address than the
    // Door itself.
    EXPECT_EQ(lever->openable.Get(), static_cast<datatest::IOpenable*>(door));
    EXPECT_EQ(lever->hinge.pivot.Get(), room->GetTransform());
    EXPECT_EQ(lever->spawn->GetName(), "Crate");
    EXPECT_EQ(doorObject->GetTag(), "Finish");
    EXPECT_EQ(doorObject->GetLayer(), 5);
    EXPECT_FALSE(door->IsEnabled());
    EXPECT_EQ(door->value, 9);

    // Only the root is passed, so the writer has to reach Door through the hierarchy. Door's entry
    // has no transform or active flag, so equality also requires that such default values are left
    // out.
    EXPECT_EQ(eng::SceneFile::Write(r.roots), eng::Json::parse(kRoom));

    // Building the scene has already logged the lever's Awake, which is not part of the calls
    // checked here.
    Journal().clear();
    lever->onPull.Invoke();
    // A wired call without an argument of its own receives the event's 3, while the one with a
    // stored 7 keeps it.
    lever->onCount.Invoke(3);
    // Door was loaded disabled and is still called, so wiring does not depend on the enabled flag.
    // Scale logs hundredths, so 0.5 gives 50. SetActive goes to the object and leaves no line,
    // which is why its effect is checked next.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Open Door", "Say hi", "Point Room", "Scale 50", "Flag on",
                                                   "SetValue 3", "SetValue 7"}));
    EXPECT_FALSE(doorObject->ActiveSelf());
}

TEST(SceneFile, WholeFileIsBuiltBeforeTheFirstAwakeWhichRunsInHierarchyOrder) {
    eng::test::TestWorld w;
    Journal().clear();
    // B is listed before its parent C; A's lever points at C's door, listed later.
    auto r = w.BuildScene(R"({"objects": [
      {"id": 1, "name": "A", "components": [{"type": "Lever", "fields": {"door": {"ref": 31}}}]},
      {"id": 2, "name": "B", "parent": 3, "components": [{"type": "Door"}]},
      {"id": 3, "name": "C", "components": [{"id": 31, "type": "Door", "fields": {"value": 5}}]},
      {"id": 4, "name": "D", "parent": 3, "active": false, "components": [{"type": "Door"}]}
    ]})");
    ASSERT_TRUE(r.Ok());
    // Roots run in file order and a parent runs before its children, so B follows C although it is
    // listed first. Each object gets Awake and OnEnable before the next one starts. A reads 5 from
    // a door that has not woken yet, which requires all fields and references to be set
    // beforehand. D is inactive and logs nothing.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake Lever A door.value=5", "Awake Door C",
                                                   "OnEnable Door C", "Awake Door B", "OnEnable Door B"}));
    // B was listed before D, so it is the first child of C.
    EXPECT_EQ(w.Find("C")->GetTransform()->GetChild(0)->GetGameObject()->GetName(), "B");
}

TEST(SceneFile, EveryBadDataCaseIsAnErrorNamingFileObjectAndField) {
    struct Case {
        const char* leverFields; // placed into a fixture of a Lever (id 2 on "A", id 1) and a Door (id 4 on
                                 // "B", id 3)
        const char* file;        // or a whole file
        // Searched for as a part of the full report. An empty text means that the input is valid
        // and no error may appear.
        const char* error;
        // Counts lines of the report, not problems: one bad asset path takes two lines, because a
        // second one tells where it was reached from. A parent cycle also takes two.
        size_t count = 1;
    };
    // The brackets go far past the limit of 256 levels and are never closed, so the expected
    // message requires the depth to be reported before the missing end. The string is a named
    // variable because the table keeps a pointer into it.
    const std::string deep = R"({"objects": [{"name": "A", "tag": )" + std::string(60000, '[');
    // Messages identify an object or component by id, or by its entry number, counted from 1, when
    // the file gives no id. An object without a name appears as GameObject. Byte 41 in the
    // overflow case is the last character of 1e999, also counted from 1.
    const Case cases[] = {
        {nullptr, R"({"objects": [)", "test.json: unreadable JSON: parse error at line 1"},
        {nullptr, deep.c_str(), "test.json: unreadable JSON: parse error: nested deeper than 256 levels"},
        {nullptr, R"({"objects": [{"name": "A", "layer": 1e999}]})",
         "test.json: unreadable JSON: parse error at byte 41: number overflow parsing '1e999'"},
        {nullptr, R"({"objects": [{"id": 1, "name": "A", "components": [{"id": 2, "type": "Nope"}]}]})",
         "test.json: object 'A' (id 1), component Nope (id 2), field 'type': unknown type 'Nope'"},
        {nullptr, R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Transform"}]}]})",
         "component Transform (entry 1), field 'type': the transform is given by the object's \"transform\""},
        {R"("sped": 1)", nullptr,
         "object 'A' (id 1), component Lever (id 2), field 'sped': unknown field of Lever"},
        {R"("speed": "fast")", nullptr, "field 'speed': expected a number, got a string"},
        {R"("hinge": {"angle": [1]})", nullptr, "field 'hinge.angle': expected a number, got a list"},
        {R"("door": {"ref": 99})", nullptr, "field 'door': no object or component with id 99"},
        {R"("door": {"ref": 1})", nullptr, "field 'door': object 'A' has no Door component"},
        {R"("door": {"ref": 2})", nullptr, "field 'door': reference to a Lever where a Door is needed"},
        {R"("door": 4)", nullptr,
         "field 'door': expected a reference {\"ref\": id}, {\"asset\": \"path\"} or null"},
        {R"("spawn": {"asset": "prefabs/none.json"})", nullptr, "prefabs/none.json: cannot read the file", 2},
        {R"("spawn": {"asset": "../../etc/passwd"})", nullptr,
         "../../etc/passwd: asset paths stay inside the assets folder\n"
         "  reached from test.json: object 'A' (id 1), component Lever (id 2), field 'spawn'",
         2},
        {R"("onPull": [{"target": 3, "method": "Fly"}])", nullptr,
         "field 'onPull[0].method': unknown method 'Fly' on GameObject"},
        {R"("onPull": [{"target": 9, "method": "Open"}])", nullptr,
         "field 'onPull[0].target': no object or component with id 9"},
        {R"("onPull": [{"target": 4, "method": "SetValue", "arg": "x"}])", nullptr,
         "field 'onPull[0].arg': wrong argument type: SetValue takes int, got a string"},
        {R"("onPull": [{"target": 4, "method": "SetValue"}])", nullptr,
         "field 'onPull[0].arg': wrong argument type: SetValue needs an argument (int)"},
        {R"("onPull": [{"target": 4, "method": "Open", "arg": 1}])", nullptr,
         "field 'onPull[0].arg': wrong argument type: Open takes no argument"},
        // A component id where an object is taken means the component's object: no error.
        {R"("onPull": [{"target": 4, "method": "Point", "arg": {"ref": 4}}])", nullptr, ""},
        {R"("onPull": [{"target": 4}])", nullptr,
         "field 'onPull[0].method': a wired call needs a method name"},
        {nullptr,
         R"({"objects": [{"id": 1, "name": "A", "parent": 2}, {"id": 2, "name": "B", "parent": 1}]})",
         "object 'A' (id 1), field 'parent': cyclic parent", 2},
        {nullptr, R"({"objects": [{"id": 1, "name": "A", "parent": 7}]})",
         "object 'A' (id 1), field 'parent': no object with id 7"},
        {nullptr, R"({"objects": [{"id": 1, "name": "A"}, {"id": 1, "name": "B"}]})",
         "object 'B' (id 1), field 'id': id 1 is used twice"},
        {nullptr, R"({"objects": [{"id": 1, "nmae": "A"}]})",
         "object 'GameObject' (id 1), field 'nmae': unknown key"},
        {nullptr, R"({"objects": [{"name": "A", "layer": 40}]})",
         "object 'A' (entry 1), field 'layer': layer 40 is not"},
        {nullptr, R"({"objects": [{"name": "A", "transform": {"position": [0, 0]}}]})",
         "object 'A' (entry 1), field 'transform.position': expected a list of 3 numbers, got a list of 2"},
        {nullptr, R"({"objets": []})", "test.json: field 'objets': unknown key of a scene file", 2},
    };
    for (const Case& c : cases) {
        // Lever fields are placed inside a fixture whose ids the cases rely on: 1 and 2 for A and
        // its lever, 3 and 4 for B and its door. Id 99 is therefore unknown, and id 2 is of the
        // wrong type for a door.
        std::string text =
            c.file
                ? c.file
                : std::string(
                      R"({"objects": [{"id": 1, "name": "A", "components": [{"id": 2, "type": "Lever", "fields": {)") +
                      c.leverFields +
                      R"(}}]}, {"id": 3, "name": "B", "components": [{"id": 4, "type": "Door"}]}]})";
        // A fresh world for each case keeps objects and assets of one case out of the next, so the
        // object count below can be compared with 0.
        eng::test::TestWorld w;
        Journal().clear();
        std::string errors = w.SceneErrors(text);
        if (!*c.error) {
            EXPECT_EQ(errors, "") << text;
            continue;
        }
        EXPECT_NE(errors.find(c.error), std::string::npos) << "expected: " << c.error << "\ngot:\n" << errors;
        EXPECT_EQ(size_t(std::count(errors.begin(), errors.end(), '\n')), c.count) << errors;
        // A file with an error builds nothing and wakes nothing.
        auto r = w.BuildScene(text);
        EXPECT_FALSE(r.Ok());
        EXPECT_TRUE(r.roots.empty());
        EXPECT_EQ(w.ObjectCount(), 0u);
        // The journal was cleared before the check, so an empty one covers both passes: neither
        // checking nor building ran an Awake.
        EXPECT_TRUE(Journal().empty());
    }
}

} // namespace
