#pragma once
// AudioSettings: the audio set-up kept in scene data (the bootstrap scene):
// music playlists and the bus of each sound group. Handed to the audio
// manager when the component awakes.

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

    void Awake() override;
};

} // namespace eng
