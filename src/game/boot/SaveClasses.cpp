/*
 * Builds the table of save classes once, on the first call, and hands out the same one afterwards.
 */
#include "game/boot/SaveClasses.h"

#include "game/level/BonusLevelSaveData.h"
#include "game/level/MetaSaveData.h"
#include "game/level/StageSaveData.h"
#include "game/meta/MergeSaveData.h"
#include "game/meta/MoneySaveData.h"
#include "game/meta/PopupManagerSaveData.h"
#include "game/meta/RateUsSaveData.h"
#include "game/meta/SkinsSaveData.h"

namespace game {

const SaveClassList& GameSaveClasses() {
    // Position decides the group: the first inner list is the main group, the second the local
    // one. Moving a class across changes where it is stored.
    static const SaveClassList list{
        {SaveClass::Of<MoneySaveData>(), SaveClass::Of<SkinsSaveData>()},
        {SaveClass::Of<StageSaveData>(), SaveClass::Of<MetaSaveData>(), SaveClass::Of<RateUsSaveData>(),
         SaveClass::Of<BonusLevelSaveData>(), SaveClass::Of<PopupManagerSaveData>(),
         SaveClass::Of<MergeSaveData>()},
    };
    return list;
}

} // namespace game
