#pragma once
// The save classes a SaveManager registers, in order, in its two groups. The
// game's own list lives with start-up (boot/SaveClasses), so the registry knows
// no save class of its own.
//
//   SaveClassList list;
//   list.main.push_back(SaveClass::Of<MoneySaveData>());

#include <memory>
#include <string>
#include <vector>

#include "game/framework/ISaveData.h"
#include "game/framework/TypeName.h"

namespace game {

// One save class: its simple name (the stored key) and how to make a fresh object.
struct SaveClass {
    std::string name;
    std::shared_ptr<ISaveData> (*make)() = nullptr;

    template <class T>
    static SaveClass Of() {
        return {SimpleTypeName<T>(), [] { return std::shared_ptr<ISaveData>(std::make_shared<T>()); }};
    }
};

struct SaveClassList {
    std::vector<SaveClass> main;  // stored under "SaveDatas"
    std::vector<SaveClass> local; // stored under "LocalSaveDatas"
};

} // namespace game
