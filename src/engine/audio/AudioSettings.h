#pragma once
// AudioSettings: the audio set-up a scene adds to the sound list: playlists
// of listed clips, the bus of a sound group, and the playlist its music starts
// with. Handed to the audio manager when the component awakes; the start
// playlist begins in Start unless it is already playing.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace eng {

struct PlaylistInfo : Record {
    ENG_TYPE(PlaylistInfo)
public:
    std::string name;
    std::vector<std::string> clips; // music clips, played in order and round again
};

struct GroupBus : Record {
    ENG_TYPE(GroupBus)
public:
    std::string group;
    std::string bus;
};

class AudioSettings : public Component {
    ENG_TYPE(AudioSettings)
public:
    std::vector<PlaylistInfo> playlists;
    std::vector<GroupBus> buses;
    std::string startPlaylist; // empty: no music of its own

    void Awake() override;
    void Start() override;
    // Every clip and the start playlist are in the sound list.
    std::vector<DataIssue> CheckData() const override;
};

} // namespace eng
