#include "engine/audio/AudioSettings.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {

ENG_REFLECT(PlaylistInfo, eng::Record) {
    ENG_FIELD(name);
    ENG_FIELD(clips);
}

ENG_REFLECT(GroupBus, eng::Record) {
    ENG_FIELD(group);
    ENG_FIELD(bus);
}

ENG_REFLECT(AudioSettings, eng::Component) {
    ENG_FIELD(playlists);
    ENG_FIELD(buses);
}

void AudioSettings::Awake() {
    AudioManager& audio = AudioManager::Of(*GetGameObject()->GetWorld());
    for (const PlaylistInfo& p : playlists) {
        if (p.name.empty() || p.clips.empty()) {
            Log::Error("AudioSettings on '" + GetGameObject()->GetName() +
                       "': a playlist needs a name and at least one clip");
            continue;
        }
        audio.DefinePlaylist(p.name, p.clips);
    }
    for (const GroupBus& b : buses)
        audio.SetGroupBus(b.group, b.bus);
}

} // namespace eng
