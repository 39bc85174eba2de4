#include "engine/prefs/PlayerPrefs.h"

namespace eng {

PrefsStore& PlayerPrefs::Store() {
    // Never destroyed: saving happens on quit through PrefsModule or Close(),
    // not during static destruction, when the log may already be gone.
    static PrefsStore* store = new PrefsStore();
    return *store;
}

} // namespace eng
