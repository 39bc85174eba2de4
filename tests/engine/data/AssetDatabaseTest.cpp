/*
 * Writes small asset folders to disk, points a world's asset database at them and checks what
 * loading gives. Good files must yield one shared object per path with its references resolved.
 * Bad files must yield null and one error that names the file and the cause, also when the fault
 * sits in an asset reached through others. SetRoot has to come before the first load, since asset
 * paths are relative to that root.
 */
#include <gtest/gtest.h>

#include "TestTypes.h"
#include "engine/data/TextAsset.h"
#include "support/TestWorld.h"

using datatest::Settings;
using datatest::TempAssets;

namespace {

TEST(AssetDatabase, LoadsEachAssetOnceByNameOrPathWithItsReferences) {
    TempAssets files;
    // Main and Other refer to each other, so loading must cope with a cycle as well as with a
    // prefab reference.
    files.Write("config/Main.json", R"({"type": "Settings", "fields": {
        "lives": 5, "names": ["a", "b"], "prefab": {"asset": "prefabs/Hand.json"}, "next": {"asset": "config/Other.json"}}})");
    files.Write("config/Other.json",
                R"({"type": "Settings", "fields": {"next": {"asset": "config/Main.json"}}})");
    files.Write("prefabs/Hand.json", R"({"objects": [{"name": "Hand"}]})");
    files.Write("resources/Fader.json", R"({"objects": [{"name": "FaderRoot"}]})");
    files.Write("sounds/notes.txt", "plain text\n");
    eng::test::TestWorld w;
    w.Assets().SetRoot(files.Root());

    // The short name stands for config/Main.json: the folder and the extension are filled in.
    Settings* main = w.Assets().LoadConfig<Settings>("Main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->lives, 5);
    EXPECT_EQ(main->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(main->prefab->GetName(), "Hand");
    ASSERT_TRUE(main->next);
    EXPECT_EQ(main->next->lives, 3); // the class default
    // The cycle closes on the same object, not on a second copy of Main.
    EXPECT_EQ(main->next->next.Get(), main);
    EXPECT_EQ(w.Assets().Load<Settings>("config/Main.json"), main);
    // Other was loaded as a reference of Main, and asking for it by path, even as the base type,
    // finds that same object.
    EXPECT_EQ(w.Assets().Load<eng::Object>("config/Other.json"), main->next.Get());
    EXPECT_EQ(w.Assets().PathOf(main), "config/Main.json");

    auto* fader = w.Assets().LoadResource<eng::Prefab>("Fader");
    ASSERT_NE(fader, nullptr);
    // A prefab takes its name from its root object, not from its file, Fader.json.
    EXPECT_EQ(fader->GetName(), "FaderRoot");
    auto* notes = w.Assets().Load<eng::TextAsset>("sounds/notes.txt");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->Text(), "plain text\n");
    EXPECT_EQ(w.log.Count(eng::LogLevel::Error), 0);
}

TEST(AssetDatabase, BrokenAssetsAreReportedAndNotLoaded) {
    TempAssets files;
    files.Write("config/Unknown.json", R"({"type": "Nope"})");
    files.Write("config/Component.json", R"({"type": "Door"})");
    files.Write("config/BadField.json", R"({"type": "Settings", "fields": {"lives": "many"}})");
    files.Write("config/Broken.json", R"({"type": )");
    files.Write("prefabs/Two.json", R"({"objects": [{"name": "A"}, {"name": "B"}]})");
    files.Write("prefabs/Hand.json", R"({"objects": [{"name": "Hand"}]})");
    // One bad request: the path, whether to ask for a Prefab or a Settings, and how the error must
    // begin.
    struct Case {
        const char* path;
        bool asPrefab;
        const char* error;
    };
    const Case cases[] = {
        {"config/Missing.json", false, "config/Missing.json: cannot read the file"},
        {"config/Unknown.json", false, "config/Unknown.json: field 'type': unknown type 'Nope'"},
        {"config/Component.json", false,
         "config/Component.json: field 'type': 'Door' is not a configuration asset type"},
        {"config/BadField.json", false,
         "config/BadField.json: Settings, field 'lives': expected a whole number"},
        {"config/Broken.json", false, "config/Broken.json: unreadable JSON: parse error"},
        {"prefabs/Two.json", true, "prefabs/Two.json: a prefab has exactly one root object, this file has 2"},
        {"prefabs/Hand.json", false, "prefabs/Hand.json: the asset is a Prefab, not a Settings"},
        {"../config/Main.json", false, "../config/Main.json: asset paths stay inside the assets folder"},
        {"/etc/passwd", true, "/etc/passwd: asset paths stay inside the assets folder"},
    };
    for (const Case& c : cases) {
        // A fresh world for each row keeps earlier errors out of the count below.
        eng::test::TestWorld w;
        w.Assets().SetRoot(files.Root());
        eng::Object* loaded = c.asPrefab ? static_cast<eng::Object*>(w.Assets().Load<eng::Prefab>(c.path))
                                         : static_cast<eng::Object*>(w.Assets().Load<Settings>(c.path));
        EXPECT_EQ(loaded, nullptr) << c.path;
        ASSERT_EQ(w.log.Count(eng::LogLevel::Error), 1) << c.path << ": " << w.log.Entries().back().text;
        // Searching backwards from position 0 can match just at the start, so this is a prefix
        // test. The text after the prefix, such as the parser's own details, is left free.
        EXPECT_EQ(w.log.Entries()[0].text.rfind(c.error, 0), 0u) << w.log.Entries()[0].text;
        // Asking again gives the same answer without reading the file again.
        EXPECT_EQ(w.Assets().Load<Settings>(c.path), nullptr);
    }
}

TEST(AssetDatabase, ErrorInAReferencedAssetNamesItsRootCauseFirstThenWhereItWasReached) {
    TempAssets files;
    // Used further down as an object name, long enough to overflow the limit on an error line.
    const std::string longName(1000, 'n');
    files.Write("prefabs/Room.json", R"({"objects": [{"id": 1, "name": "Room", "components": [
        {"id": 2, "type": "Lever", "fields": {"speed": "fast"}}]}]})");
    files.Write("config/Main.json",
                R"({"type": "Settings", "fields": {"next": {"asset": "config/Other.json"}}})");
    files.Write("config/Other.json",
                R"({"type": "Settings", "fields": {"prefab": {"asset": "prefabs/Room.json"}}})");
    eng::test::TestWorld w;
    w.Assets().SetRoot(files.Root());
    std::vector<eng::LoadError> errors;
    // With a list passed in, the errors come back to the caller as structured values, which lets
    // the cause and the path to it be checked apart.
    EXPECT_EQ(w.Assets().Load("config/Main.json", eng::RefRequestOf<Settings>(), &errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    // The chain runs from the fault outwards: Room holds the bad speed, Other refers to Room, and
    // Main refers to Other.
    EXPECT_EQ(
        errors[0].Text(),
        "prefabs/Room.json: object 'Room' (id 1), component Lever (id 2), field 'speed': expected a number, "
        "got a string\n"
        "  reached from config/Other.json: Settings, field 'prefab'\n"
        "  reached from config/Main.json: Settings, field 'next'");

    // However long the names in the file, the root cause stays one short line.
    files.Write("prefabs/Room.json", R"({"objects": [{"name": ")" + longName + R"(", "layer": 99}]})");
    // The first world has already tried Room.json, so the rewritten file is loaded through a new
    // one.
    eng::test::TestWorld again;
    again.Assets().SetRoot(files.Root());
    errors.clear();
    again.Assets().Load("config/Main.json", eng::RefRequestOf<Settings>(), &errors);
    ASSERT_EQ(errors.size(), 1u);
    // The line is cut to exactly the limit, and the cut falls at the end: the file and the start
    // of the name survive.
    EXPECT_EQ(errors[0].Line().size(), eng::LoadError::MaxLineChars);
    EXPECT_EQ(errors[0].Line().rfind("prefabs/Room.json: object 'nnn", 0), 0u);
    // The two referring files, Other and Main, are held outside the line, so shortening it does
    // not lose them.
    EXPECT_EQ(errors[0].reachedFrom.size(), 2u);
}

} // namespace
