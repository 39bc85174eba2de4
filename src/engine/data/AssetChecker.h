#pragma once
// Loads every scene, prefab and configuration asset of an assets folder and
// collects each problem (`twohands --check-assets`, run by ./test).
//
// Scenes are the files under scenes/; any other JSON file whose top level has
// "objects" is a prefab, one with "type" a configuration asset. Other JSON
// files (solution scripts, localisation) are not assets of these kinds and are
// skipped, unless they sit under prefabs/, config/ or resources/, where a file
// that is not readable JSON is an error. Every scene and prefab that loads is
// then built without running it and each component's CheckData issue is an
// error too ("file: object/Component.field: message", see DataCheck.h), and so
// is each issue of a configuration asset's own CheckData ("file: field 'f': message"). Files the program
// cannot run without are registered with Require (from a static initialiser); a missing one is an error with
// the registered message.

#include <string>
#include <vector>

#include "engine/data/FieldCodec.h"

namespace eng {

class World;

class AssetChecker {
public:
    struct Report {
        int scenes = 0;
        int prefabs = 0;
        int configs = 0;
        std::vector<LoadError> errors;
        // "Checked 2 scenes, 5 prefabs and 3 configuration assets: no errors"
        std::string Summary() const;
    };

    // Checks the folder with `world`'s asset database (its root is set to `root`).
    static Report Run(World& world, const std::string& root);
    // A file every assets folder must hold (process-wide); returns true so it can initialise a static.
    static bool Require(std::string path, std::string messageWhenMissing);
};

} // namespace eng
