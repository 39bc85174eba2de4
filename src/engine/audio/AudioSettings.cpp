/*
 * Passes a scene's playlists, group buses and start playlist to the world's AudioManager. Awake
 * defines the playlists and buses, and Start begins the music afterwards, so a start playlist
 * defined by this same component is already known when it is asked for. CheckData compares the
 * same fields with the sound list and leaves the manager alone.
 */
#include "engine/audio/AudioSettings.h"

#include <algorithm>

#include "engine/audio/AudioManager.h"
#include "engine/audio/SoundList.h"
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
    ENG_FIELD(startPlaylist);
}

void AudioSettings::Awake() {
    AudioManager& audio = AudioManager::Of(*GetGameObject()->GetWorld());
    for (const PlaylistInfo& p : playlists) {
        // One incomplete entry is logged and skipped; the remaining playlists and the buses still
        // go in.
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

void AudioSettings::Start() {
    // Without a start playlist, whatever already plays is left running.
    if (startPlaylist.empty()) return;
    AudioManager& audio = AudioManager::Of(*GetGameObject()->GetWorld());
    // A scene loaded again keeps the music going.
    if (audio.CurrentPlaylist() == startPlaylist && audio.IsPlaylistPlaying()) return;
    audio.StartPlaylist(startPlaylist);
}

// Each issue carries the path of its field, so the first clip of the second playlist is reported
// as "playlists[1].clips[0]". A world without a sound list yields no issues.
std::vector<DataIssue> AudioSettings::CheckData() const {
    std::vector<DataIssue> issues;
    const SoundList* list = SoundList::Of(*GetGameObject()->GetWorld());
    if (!list) return issues;
    for (size_t i = 0; i < playlists.size(); ++i)
        for (size_t j = 0; j < playlists[i].clips.size(); ++j)
            if (!list->FindClipAnywhere(playlists[i].clips[j]))
                issues.push_back({"playlists[" + std::to_string(i) + "].clips[" + std::to_string(j) + "]",
                                  "no clip '" + playlists[i].clips[j] + "' in the sound list (" +
                                      SoundList::Path + "); add it there or correct the name"});
    // A start playlist defined by this component need not be in the sound list as well.
    bool defined = std::any_of(playlists.begin(), playlists.end(),
                               [&](const PlaylistInfo& p) { return p.name == startPlaylist; });
    if (!defined) SoundList::CheckPlaylist(*this, "startPlaylist", startPlaylist, "", issues);
    return issues;
}

} // namespace eng
