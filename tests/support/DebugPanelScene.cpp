/*
 * Filters the parsed Game.json down to a smaller scene, in file order, and returns it as JSON
 * text; apart from id 1, the objects kept are copied whole.
 */
#include "support/DebugPanelScene.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace eng::test {

std::string DebugPanelScene() {
    std::ifstream in(std::string(TWOHANDS_SOURCE_DIR) + "/assets/scenes/Game.json");
    const nlohmann::ordered_json game = nlohmann::ordered_json::parse(in);
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    for (const auto& o : game["objects"]) {
        const int id = o["id"].get<int>();
        // Id 1 is built anew with just a name and one component, so its other data stays behind
        // while ids 1 and 2 remain there for references to find.
        if (id == 1)
            objects.push_back({{"id", 1},
                               {"name", "GameController"},
                               {"components", {{{"id", 2}, {"type", "GameController"}}}}});
        else if (o["name"] == "EventSystem" || (id >= 6000 && id < 7000))
            objects.push_back(o);
    }
    return nlohmann::ordered_json{{"objects", objects}}.dump();
}

} // namespace eng::test
