#include "engine/prefs/PlatformSharedPrefs.h"

namespace eng {

PrefsStore& PlatformSharedPrefs::Store() {
    // Never destroyed, like PlayerPrefs::Store().
    static PrefsStore* store = new PrefsStore();
    return *store;
}

} // namespace eng
