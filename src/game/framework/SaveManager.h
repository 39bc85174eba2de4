#pragma once
// SaveManager: the registry of save objects, one live object per save class,
// keyed by the class's simple name, in the main group (store key
// "SaveDatas") and the local group ("LocalSaveDatas"). Initialize registers
// and loads both groups before any other service reads save data.
//
// Callers fetch the live object, change it in place and call Save; both
// groups are written at the next Tick, once however many Saves came before.
//
//   auto money = saveManager.GetSaveData<MoneySaveData>();
//   money->SetSoftMoney(money->SoftMoney() + 10);
//   saveManager.Save();

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/framework/ISaveData.h"
#include "game/framework/OrderedMap.h"
#include "game/framework/SaveClassList.h"
#include "game/framework/TypeName.h"

namespace eng {
class Container;
}

namespace game {

class SaveManager {
public:
    static constexpr const char* SaveDatasKey = "SaveDatas";
    static constexpr const char* LocalSaveDatasKey = "LocalSaveDatas";

    // The stored wrapper of one group: each registered class's name and its object's JSON text.
    struct HelpSaveDatas {
        OrderedMap<std::string, std::string> SaveDatas;

        template <class V>
        void Members(V& v) {
            v.Field("SaveDatas", SaveDatas);
        }
    };

    // A registry of these classes (the game's are GameSaveClasses()).
    explicit SaveManager(SaveClassList classes);
    // Bound in the container: the classes of the SaveClassList bound before it (an error without one).
    explicit SaveManager(eng::Container& container);

    // Lifecycle (container calls)
    // Registers both groups with fresh objects and loads them from the preference store.
    void Initialize();
    // Writes both groups (main first) when a save was asked for since the last write.
    void Tick();

    // Save objects
    // The live object of class T, main group first; nullptr with an error when T is not registered.
    template <class T>
    std::shared_ptr<T> GetSaveData() const;
    // Asks for both groups to be written at the next Tick.
    void Save() { _isNeedSave = true; }
    bool IsSavePending() const { return _isNeedSave; }

private:
    using Group = OrderedMap<std::string, std::shared_ptr<ISaveData>>;

    static void Register(Group& group, const std::vector<SaveClass>& classes);
    void InitSaveData();
    void InitLocalSaveData();
    // Loads a group from its stored text; a text that was not read whole is kept under "<key>.unreadable".
    void LoadSaveDates(Group& group, const std::string& storeKey, const std::string& text);
    // False when any part of the text could not be read (those objects keep their defaults).
    static bool ReadGroup(Group& group, const std::string& storeKey, const std::string& text);
    void SaveSaveDatas();
    void SaveLocalSaveDates();
    static HelpSaveDatas CreateHelpSaveDatas(const Group& group);
    static std::string WriteGroup(const Group& group);
    std::string GetRawSaveDatas() const;
    std::string GetRawLocalSaveDatas() const;
    void SetRawSaveDatas(const std::string& text);
    void SetRawLocalSaveDatas(const std::string& text);
    static void CheckSizeForICloud(std::string_view text);
    std::shared_ptr<ISaveData> Find(const std::string& name) const;

    SaveClassList _classes;
    Group _saveDates;      // main group
    Group _localSaveDates; // local group
    bool _isNeedSave = false;
};

template <class T>
std::shared_ptr<T> SaveManager::GetSaveData() const {
    const std::string& name = SimpleTypeName<T>();
    if (auto found = std::dynamic_pointer_cast<T>(Find(name))) return found;
    eng::Log::Error("SaveData type " + name + " isn't registered");
    return nullptr;
}

} // namespace game
