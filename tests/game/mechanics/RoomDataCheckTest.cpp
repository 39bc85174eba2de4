// The asset checker over the shipped assets, with one room broken in memory at a time.

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/data/AssetChecker.h"
#include "support/TestWorld.h"

namespace {

using Json = nlohmann::ordered_json;

// Finds an object by name in a parsed room file. The pointer leads into `file` itself, so an edit
// through it changes the room that is later handed to the checker. The first match wins, and
// without a match the result is null. The table below dereferences the result at once, so the
// names used there must exist in their rooms.
Json* ObjectNamed(Json& file, const std::string& name) {
    for (Json& o : file["objects"])
        if (o["name"] == name) return &o;
    return nullptr;
}

// The same search among one object's components, by type. With two components of one type, the
// first is returned.
Json* ComponentOf(Json& object, const std::string& type) {
    for (Json& c : object["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}

// One row: the room file to damage, the edit that damages it and the error it has to cause.
struct BrokenRoom {
    const char* what;
    const char* file; // "" leaves every file as shipped
    // Edits the parsed room in place. It may be null only where `file` is "", because it is not
    // called there.
    std::function<void(Json&)> breakIt;
    // Compared as a whole with the error's text: file, path of object and component, field where
    // there is one, then the fix.
    const char* line; // the one error expected, or "" for none
};

// The first row is the control: with nothing broken there are no errors, so the error in another
// row comes from its own edit.
TEST(RoomDataCheck, BrokenRoomIsReportedWithFileObjectFieldAndFix) {
    const std::string root = std::string(TWOHANDS_SOURCE_DIR) + "/assets";
    // Neighbouring string literals join with nothing between them, so the pieces of a message
    // carry their own spaces: "carries " "the " "parts" reads "carries the parts".
    const BrokenRoom cases[] = {
        {"shipped assets are clean", "", nullptr, ""},
        {"puzzle without its tray", "prefabs/rooms/Final_1.json",
         [](Json& f) {
             (*ComponentOf(*ObjectNamed(f, "Puzzle"), "ButtonPuzzle"))["fields"].erase("details");
         },
         "prefabs/rooms/Final_1.json: Final_1/Puzzle/ButtonPuzzle.details: set it to the tray that carries "
         "the "
         "parts (its DetailsForPuzzle)"},
        {"holder without a part", "prefabs/rooms/Final_1.json",
         [](Json& f) {
             (*ComponentOf(*ObjectNamed(f, "Holder2"), "MechHeader"))["fields"].erase("putedObject");
         },
         "prefabs/rooms/Final_1.json: Final_1/Puzzle/ButtonPuzzle: holder 'Holder2' has no part: set its "
         "putedObject to the item (with a Pickup) it takes"},
        {"obstacle without its body", "prefabs/rooms/Room_3.json",
         [](Json& f) {
             // Removing a component needs an iterator of the array that holds it, so this edit
             // walks the array instead of using ComponentOf.
             Json& components = (*ObjectNamed(f, "Crate"))["components"];
             for (auto it = components.begin(); it != components.end(); ++it)
                 if ((*it)["type"] == "Rigidbody") {
                     components.erase(it);
                     // Erasing invalidates `it`, so the loop has to end before the next ++it.
                     break;
                 }
         },
         "prefabs/rooms/Room_3.json: Room_3/Crate/RigidbodyObstacle: add a Rigidbody to its object; without "
         "one the push does nothing"},
        {"exit button that waits for itself", "prefabs/rooms/Room_1.json",
         [](Json& f) {
             (*ComponentOf(*ObjectNamed(f, "ExitButton"), "VariableButton"))["fields"]["blockTriggers"] =
                 Json::parse(R"([{"ref": 45}])");
         },
         "prefabs/rooms/Room_1.json: Room_1/ExitButton/VariableButton.blockTriggers: it lists the trigger "
         "itself, which then can never be used; remove it"},
        {"portal without its partner", "prefabs/rooms/Room_19.json",
         [](Json& f) { (*ComponentOf(*ObjectNamed(f, "PortalA1"), "Portal"))["fields"].erase("_other"); },
         "prefabs/rooms/Room_19.json: Room_19/PortalA1/Portal._other: set it to the partner portal whose "
         "side "
         "this one shows and leads to"},
        {"portal companion without its second rope", "prefabs/rooms/Room_19.json",
         [](Json& f) {
             (*ComponentOf(*ObjectNamed(f, "Battery"), "MechTriggerTelerort"))["fields"].erase("newRope");
         },
         "prefabs/rooms/Room_19.json: Room_19/Battery/MechTriggerTelerort.newRope: set it to the hidden rope "
         "(a PipeFormer) shown beyond the far portal"},
        {"portal button without its companion", "prefabs/rooms/Final_8.json",
         [](Json& f) {
             // Removed by iterator, as with the crate's Rigidbody above.
             Json& components = (*ObjectNamed(f, "Counter"))["components"];
             for (auto it = components.begin(); it != components.end(); ++it)
                 if ((*it)["type"] == "MechTriggerTelerort") {
                     components.erase(it);
                     break;
                 }
         },
         "prefabs/rooms/Final_8.json: Final_8/Counter/VariableButtonPortal: add a MechTriggerTelerort to "
         "this "
         "object; it takes the hand through the portals to the real target"},
    };
    // A new world for each row keeps one row's altered room out of the next.
    for (const BrokenRoom& c : cases) {
        SCOPED_TRACE(c.what);
        eng::test::TestWorld world;
        // An empty name skips the edit, and the checker then reads what is on disk.
        if (*c.file) {
            // The names in the table are relative to the assets folder, so the root is set before
            // the file is read.
            world.Assets().SetRoot(root);
            std::string text, error;
            // A file that can't be read ends the whole test here, rows after this one included.
            ASSERT_TRUE(world.Assets().ReadFile(c.file, text, error)) << error;
            Json file = Json::parse(text);
            c.breakIt(file);
            // The altered text takes the place of the file under the same path for this world
            // only. It has to be added before the checker runs.
            world.Assets().AddFileText(c.file, file.dump());
        }
        auto report = eng::AssetChecker::Run(world, root);
        std::vector<std::string> lines;
        for (const auto& e : report.errors)
            lines.push_back(e.Text());
        // Comparing whole lists also fails on a second, unexpected error. An empty `line` stands
        // for an empty list, not for a list with one empty string.
        EXPECT_EQ(lines, *c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
    }
}

} // namespace
