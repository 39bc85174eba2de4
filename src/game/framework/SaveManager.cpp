/*
 * Keeps two groups of save objects, main and local, and moves them between memory and PlayerPrefs.
 * Initialize fills each group with fresh objects and then replaces those whose stored text can be
 * read. Tick writes both groups back when _isNeedSave is set. Each group is stored as one JSON
 * text whose SaveDatas member maps a class name to that object's own text, so reading parses the
 * outer layer here and leaves the inner one to each object's Load.
 */
#include "game/framework/SaveManager.h"

#include <cstdio>
#include <exception>

#include "engine/data/JsonParse.h"
#include "engine/di/Container.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/framework/SaveReader.h"
#include "game/framework/SaveWriter.h"

namespace game {

SaveManager::SaveManager(SaveClassList classes)
    : _classes(std::move(classes)) {}

SaveManager::SaveManager(eng::Container& container) {
    // Without a binding both class lists stay empty, and Initialize then creates no save objects.
    if (container.HasBinding<SaveClassList>())
        _classes = *container.Resolve<SaveClassList>();
    else
        eng::Log::Error("SaveManager is bound without a SaveClassList: no save class is registered");
}

void SaveManager::Initialize() {
    // Objects must be registered before the stored text is read, because ReadGroup fills in only
    // names it finds in the group.
    InitSaveData();
    LoadSaveDates(_saveDates, SaveDatasKey, GetRawSaveDatas());
    InitLocalSaveData();
    LoadSaveDates(_localSaveDates, LocalSaveDatasKey, GetRawLocalSaveDatas());
}

void SaveManager::InitSaveData() {
    _saveDates.Clear();
    Register(_saveDates, _classes.main);
}

void SaveManager::InitLocalSaveData() {
    _localSaveDates.Clear();
    Register(_localSaveDates, _classes.local);
}

void SaveManager::Register(Group& group, const std::vector<SaveClass>& classes) {
    // A name listed twice keeps its first position but ends up with the later object.
    for (const SaveClass& saveClass : classes)
        group.Set(saveClass.name, saveClass.make());
}

void SaveManager::LoadSaveDates(Group& group, const std::string& storeKey, const std::string& text) {
    // Empty text means nothing is stored yet: the fresh objects stay and no backup is written.
    if (text.empty()) return;
    if (ReadGroup(group, storeKey, text)) return;
    // Kept aside, since the next write replaces the group with what could be read.
    std::string backupKey = storeKey + ".unreadable";
    eng::PlayerPrefs::SetString(backupKey, text);
    eng::Log::Info("Save group " + storeKey + ": its stored text is kept under " + backupKey);
}

// Returns false when the group or one of its registered entries could not be read, which makes the
// caller keep a backup. One bad entry does not stop the others from loading.
bool SaveManager::ReadGroup(Group& group, const std::string& storeKey, const std::string& text) {
    SaveReader::Json stored;
    try {
        stored = eng::ParseJson<SaveReader::Json>(text);
        // The shape is checked before any entry is touched, so a malformed group leaves its
        // objects as registered.
        if (!stored.is_object()) throw SaveFormatError("the group is not a JSON object");
        auto it = stored.find("SaveDatas");
        if (it != stored.end() && !it->is_object() && !it->is_null())
            throw SaveFormatError("its SaveDatas member is not an object");
    } catch (const std::exception& e) {
        eng::Log::Error("Save group " + storeKey +
                        " is unreadable, its objects keep their defaults: " + eng::Log::Quote(e.what()));
        return false;
    }
    auto entries = stored.find("SaveDatas");
    // A missing or null SaveDatas counts as an empty group, not as a failure.
    if (entries == stored.end() || entries->is_null()) return true;
    bool complete = true;
    for (const auto& [key, value] : entries->items()) {
        std::shared_ptr<ISaveData>* registered = group.Find(key);
        if (!registered) {
            eng::Log::Warning(
                "Unknow key " + key + ", value : " +
                eng::Log::Quote(value.is_string() ? value.get_ref<const std::string&>() : value.dump()));
            // An unknown key is only logged; it does not make the group count as incomplete.
            continue;
        }
        // Null is let through and reaches Load as an empty text.
        if (!value.is_string() && !value.is_null()) {
            eng::Log::Error("Save Exception the stored entry " + key +
                            " is not a text: " + eng::Log::Quote(value.dump()));
            complete = false;
            continue;
        }
        // Holding the old object keeps it alive during the comparison below, so a new object
        // cannot reuse its address and look like a failed load.
        std::shared_ptr<ISaveData> before = *registered;
        *registered = before->Load(value.is_string() ? value.get_ref<const std::string&>() : "");
        // Load hands back the same object when it could not read the text.
        if (*registered == before) complete = false;
    }
    return complete;
}

SaveManager::HelpSaveDatas SaveManager::CreateHelpSaveDatas(const Group& group) {
    HelpSaveDatas help;
    for (const auto& [name, data] : group)
        help.SaveDatas.Set(name, data->Save());
    return help;
}

std::string SaveManager::WriteGroup(const Group& group) {
    std::string text = SaveWriter::Write(CreateHelpSaveDatas(group));
    // The size check only logs; the text is returned and stored whatever its size.
    CheckSizeForICloud(text);
    return text;
}

void SaveManager::Tick() {
    if (!_isNeedSave) return;
    SaveSaveDatas();
    SaveLocalSaveDates();
    // Cleared after both writes, so if one throws, the request stays set for the next Tick.
    // Several requests before a Tick cost one write.
    _isNeedSave = false;
}

void SaveManager::SaveSaveDatas() { SetRawSaveDatas(WriteGroup(_saveDates)); }
void SaveManager::SaveLocalSaveDates() { SetRawLocalSaveDatas(WriteGroup(_localSaveDates)); }

std::string SaveManager::GetRawSaveDatas() const { return eng::PlayerPrefs::GetString(SaveDatasKey, ""); }
std::string SaveManager::GetRawLocalSaveDatas() const {
    return eng::PlayerPrefs::GetString(LocalSaveDatasKey, "");
}
void SaveManager::SetRawSaveDatas(const std::string& text) {
    eng::PlayerPrefs::SetString(SaveDatasKey, text);
}
void SaveManager::SetRawLocalSaveDatas(const std::string& text) {
    eng::PlayerPrefs::SetString(LocalSaveDatasKey, text);
}

void SaveManager::CheckSizeForICloud(std::string_view text) {
    // Size as the platform counts it: UTF-16 code units of two bytes each, in KiB.
    size_t units = 0;
    // Continuation bytes add nothing. A two-byte letter counts as 1 unit, a four-byte emoji as 2.
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) ++units; // a code point starts here
        if ((c & 0xF8) == 0xF0) ++units; // four-byte sequences need a surrogate pair
    }
    float size = float(units * 2) / 1024.0f;
    // 262144 units make exactly 512 KiB and pass silently; more gives a warning, and beyond 393216
    // units (768 KiB) an error.
    if (size <= 512.0f) return;
    char number[32];
    std::snprintf(number, sizeof number, "%.7g", double(size));
    std::string message =
        std::string("SaveData have size ") + number + "!!! IOS have limits total 1Mb for iCloud";
    if (size > 768.0f)
        eng::Log::Error(message);
    else
        eng::Log::Warning(message);
}

std::shared_ptr<ISaveData> SaveManager::Find(const std::string& name) const {
    // The main group is searched first, so it wins when both hold the name; an unknown name gives
    // nullptr.
    if (const auto* data = _saveDates.Find(name)) return *data;
    if (const auto* data = _localSaveDates.Find(name)) return *data;
    return nullptr;
}

} // namespace game
