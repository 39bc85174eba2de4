// Fuzzes loading the save groups from whatever a damaged or hand-edited
// prefs.sqlite may hold, and checks that what the registry then writes back
// loads again without a complaint.
//
// Input: "<main group text>\0<local group text>" stores the two group texts
// as they are; an input without a NUL byte is one entry text, stored under
// every registered class of both groups and under an unknown key.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/boot/SaveClasses.h"
#include "game/framework/SaveManager.h"
#include "game/level/StageSaveData.h"
#include "game/meta/MoneySaveData.h"

using eng::PlayerPrefs;
using game::SaveManager;

namespace {

const char* const kMain[] = {"MoneySaveData", "SkinsSaveData", "Unknown"};
const char* const kLocal[] = {"StageSaveData",        "MetaSaveData",  "RateUsSaveData", "BonusLevelSaveData",
                              "PopupManagerSaveData", "MergeSaveData", "Unknown"};

template <size_t N>
std::string GroupOf(const char* const (&keys)[N], std::string_view entry) {
    nlohmann::ordered_json group = nlohmann::ordered_json::object();
    for (const char* key : keys)
        group["SaveDatas"][key] = std::string(entry);
    return group.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool Complained(const eng::LogCapture& log) {
    return log.Count(eng::LogLevel::Warning) + log.Count(eng::LogLevel::Error) +
               log.Count(eng::LogLevel::Exception) >
           0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (eng::Log::SetStderrEnabled(false), true);
    (void)quiet;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    PlayerPrefs::Store().ResetToMemory();
    if (size_t nul = input.find('\0'); nul != std::string_view::npos) {
        PlayerPrefs::SetString(SaveManager::SaveDatasKey, input.substr(0, nul));
        PlayerPrefs::SetString(SaveManager::LocalSaveDatasKey, input.substr(nul + 1));
    } else {
        PlayerPrefs::SetString(SaveManager::SaveDatasKey, GroupOf(kMain, input));
        PlayerPrefs::SetString(SaveManager::LocalSaveDatasKey, GroupOf(kLocal, input));
    }

    SaveManager saves(game::GameSaveClasses());
    saves.Initialize();
    // Every object stays usable, whatever was stored.
    if (!saves.GetSaveData<game::MoneySaveData>() || !saves.GetSaveData<game::StageSaveData>())
        __builtin_trap();
    saves.Save();
    saves.Tick();

    // What the registry wrote is its own format: it loads back without a warning or an error.
    eng::LogCapture log;
    SaveManager again(game::GameSaveClasses());
    again.Initialize();
    if (Complained(log)) __builtin_trap();
    return 0;
}
