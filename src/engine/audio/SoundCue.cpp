#include "engine/audio/SoundCue.h"

#include <algorithm>
#include <mutex>
#include <tuple>

namespace eng {

namespace {
struct Registry {
    std::mutex mutex;
    std::vector<SoundCue> cues;
};
// Built on first use: names register from static initialisers in any order.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}
} // namespace

SoundCue RegisterCodeSound(SoundCue cue) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    // Each library holding a name may register it once.
    if (std::find(r.cues.begin(), r.cues.end(), cue) == r.cues.end()) r.cues.push_back(cue);
    return cue;
}

std::vector<SoundCue> CodeSounds() {
    Registry& r = TheRegistry();
    std::vector<SoundCue> cues;
    {
        std::lock_guard lock(r.mutex);
        cues = r.cues;
    }
    std::sort(cues.begin(), cues.end(), [](const SoundCue& a, const SoundCue& b) {
        return std::tie(a.kind, a.name, a.part) < std::tie(b.kind, b.name, b.part);
    });
    return cues;
}

} // namespace eng
