#pragma once
// SoundList: every sound the game can play, in one configuration asset
// (assets/config/SoundList.json) that the audio manager reads:
//
//   {"type": "SoundList", "fields": {
//     "groups": [{"group": "Effect", "bus": "Effect", "variations": [
//         {"variation": "put", "file": "sounds/Effect/put.ogg", "volume": 0.9}]}],
//     "playlists": [{"name": "BossStart", "clips": [
//         {"clip": "main", "file": "sounds/music/boss.ogg", "volume": 0.6}]}],
//     "customEvents": [{"customEvent": "Shoot", "group": "Crossbow", "variation": "shoot"}]}}
//
// Files are paths under the assets folder. A group without a bus is on the bus
// of its own name; a looping variation plays until it is stopped. A custom
// event plays its sounds where it is fired. Checked by `--check-assets`: every
// listed file exists, and every name the code uses (SoundCue.h) is listed.

#include <string>
#include <vector>

#include "engine/audio/SoundCue.h"
#include "engine/data/ConfigAsset.h"
#include "engine/data/Reflection.h"

namespace eng {

class Component;
class World;

struct SoundVariation : Record {
    ENG_TYPE(SoundVariation)
public:
    std::string variation;
    std::string file;
    float volume = 1.0f; // times the volume it is played with
    bool loop = false;
};

struct SoundGroup : Record {
    ENG_TYPE(SoundGroup)
public:
    std::string group;
    std::string bus; // empty: the bus of the group's own name
    std::vector<SoundVariation> variations;
};

struct MusicClip : Record {
    ENG_TYPE(MusicClip)
public:
    std::string clip;
    std::string file;
    float volume = 1.0f;
};

struct MusicPlaylist : Record {
    ENG_TYPE(MusicPlaylist)
public:
    std::string name;
    std::vector<MusicClip> clips; // played in order and round again; a single clip loops seamlessly
};

struct EventSound : Record {
    ENG_TYPE(EventSound)
public:
    std::string customEvent;
    std::string group;
    std::string variation; // empty: any
    float volume = 1.0f;
};

class SoundList : public ConfigAsset {
    ENG_TYPE(SoundList)
public:
    std::vector<SoundGroup> groups;
    std::vector<MusicPlaylist> playlists;
    std::vector<EventSound> customEvents;

    // Where the game's list is, under the assets folder.
    static constexpr const char* Path = "config/SoundList.json";
    // The list of a world's assets folder, or nullptr when it has none (or it does not load).
    static const SoundList* Of(World& world);

    // Lookup (nullptr when not listed)
    const SoundGroup* FindGroup(const std::string& group) const;
    const SoundVariation* Find(const std::string& group, const std::string& variation) const;
    const MusicPlaylist* FindPlaylist(const std::string& name) const;
    const MusicClip* FindClip(const std::string& playlist, const std::string& clip) const;
    // A clip of that name in any playlist (for playlists defined in scene data).
    const MusicClip* FindClipAnywhere(const std::string& clip) const;
    // The bus a group is on (its own name unless it names one).
    std::string BusOf(const std::string& group) const;
    bool HasBus(const std::string& bus) const;
    // Every listed effect file, each once.
    std::vector<std::string> EffectFiles() const;

    // Checks
    // Listed files that are missing, names the code uses that are not listed, entries without names.
    std::vector<DataIssue> CheckData(const AssetDatabase& assets) const override;
    // For components whose sound names are scene data: an issue on `field` when the world's list lacks
    // the group (or its variation; "" = any). Nothing when the name is empty or the world has no list.
    static void CheckSound(const Component& component, const std::string& field, const std::string& group,
                           const std::string& variation, std::vector<DataIssue>& issues);
    // The same for a playlist and a clip of it ("" = its first).
    static void CheckPlaylist(const Component& component, const std::string& field,
                              const std::string& playlist, const std::string& clip,
                              std::vector<DataIssue>& issues);

private:
    void CheckCodeName(const SoundCue& cue, std::vector<DataIssue>& issues) const;
};

} // namespace eng
