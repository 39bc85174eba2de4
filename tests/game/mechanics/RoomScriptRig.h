#pragma once
// A sample room from assets/ played by its own solution script: the level
// rig builds a level of that one room (a final room as the level's final),
// and the autoplay drives the hands through the scripted player, as
// `twohands --autoplay` does.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/data/AssetDatabase.h"
#include "engine/data/Prefab.h"
#include "engine/data/SceneFile.h"
#include "engine/platform/ScriptedPlayer.h"
#include "game/autoplay/RoomAutoplay.h"
#include "game/level/LevelTestRig.h"

namespace mechtest {

using namespace leveltest;

class RoomScriptRig {
public:
    // `room`: a prefab path under assets/, e.g. "prefabs/rooms/Room_1.json".
    explicit RoomScriptRig(const std::string& room) {
        rig.world.Assets().SetRoot(std::string(TWOHANDS_SOURCE_DIR) + "/assets");
        script = rig.world.AddModule<eng::ScriptedPlayer>();
        rig.world.AddModule<game::RoomAutoplay>(rig.world);
        script->SetControlHandler([this](const std::string& control, bool pressed) {
            Hand* hand = control == "blue" ? rig.blue : control == "red" ? rig.red : nullptr;
            if (!hand) return false;
            pressed ? hand->DownHand() : hand->UpHand();
            return true;
        });
        script->SetTapHandler([this](const std::string& path) {
            if (path != game::RoomAutoplay::NextButtonPath) return false;
            rig.next->Press();
            return true;
        });
        prefab = rig.world.Assets().Load<eng::Prefab>(room);
        if (!prefab) return;
        auto info = std::make_unique<StageInfo>();
        info->IdLevel = info->AnalitycsName = "Sample";
        info->stage = prefab;
        const bool final = IsFinal(*prefab);
        (final ? rig.container.StageConfig.FinalStageInfos : rig.container.StageConfig.CommonStageInfos)
            .emplace_back(info.get());
        rig.infos.push_back(std::move(info));
        if (final) {
            rig.Presets({{{}, "Sample"}});
        } else {
            rig.FinalRoom("End");
            rig.Presets({{{"Sample"}, "End"}});
        }
    }

    // Starts the level and plays until the room-complete panel opened, or `seconds` of play ran out.
    bool PlayUntilComplete(float seconds) {
        rig.Start();
        for (float t = 0; t < seconds; t += rig.world.FrameDt()) {
            rig.world.StepFrames(1);
            if (Completed()) return true;
        }
        return false;
    }
    bool Completed() const { return rig.popup->mainObj && rig.popup->mainObj->ActiveInHierarchy(); }

    LevelRig rig;
    eng::ScriptedPlayer* script = nullptr;
    eng::Prefab* prefab = nullptr;

private:
    // A final room: its root's Stage says so.
    static bool IsFinal(const eng::Prefab& prefab) {
        const eng::SceneFile& file = prefab.File();
        if (file.Roots().empty()) return false;
        for (const auto& c : file.Objects()[size_t(file.Roots().front())].components)
            if (c.typeName == "Stage" && c.fields && c.fields->contains("type"))
                return (*c.fields)["type"].get<int>() == int(StageType::Final);
        return false;
    }
};

} // namespace mechtest
