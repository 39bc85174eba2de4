/*
 * Describes the sound list's records to reflection, looks entries up by name, and checks the list
 * against the files on disk and the names used in code. Lookups scan the vectors in list order and
 * hand back pointers into them, so a result is good only while the list lives and its vectors are
 * unchanged. CheckData walks the list itself and then the registered code names, while CheckSound
 * and CheckPlaylist start from a component and reach the list through its world. The checks append
 * to a vector of issues and go on, so one run can report many problems.
 */
#include "engine/audio/SoundList.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/data/AssetDatabase.h"

namespace eng {

// The fields in these blocks have the same names as the keys in the header's JSON example, so
// renaming a member means changing the asset too.
ENG_REFLECT(SoundVariation, eng::Record) {
    ENG_FIELD(variation);
    ENG_FIELD(file);
    ENG_FIELD(volume);
    ENG_FIELD(loop);
}

ENG_REFLECT(SoundGroup, eng::Record) {
    ENG_FIELD(group);
    ENG_FIELD(bus);
    ENG_FIELD(variations);
}

ENG_REFLECT(MusicClip, eng::Record) {
    ENG_FIELD(clip);
    ENG_FIELD(file);
    ENG_FIELD(volume);
}

ENG_REFLECT(MusicPlaylist, eng::Record) {
    ENG_FIELD(name);
    ENG_FIELD(clips);
}

ENG_REFLECT(EventSound, eng::Record) {
    ENG_FIELD(customEvent);
    ENG_FIELD(group);
    ENG_FIELD(variation);
    ENG_FIELD(volume);
}

ENG_REFLECT(SoundList, eng::ConfigAsset) {
    ENG_FIELD(groups);
    ENG_FIELD(playlists);
    ENG_FIELD(customEvents);
}

namespace {
std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }
// Builds the path shown with an issue, and nests: "groups" and 2 give "groups[2]"; that plus
// ".variations" and 0 gives "groups[2].variations[0]".
std::string Indexed(const std::string& field, size_t i) { return field + "[" + std::to_string(i) + "]"; }
} // namespace

const SoundList* SoundList::Of(World& world) {
    std::vector<LoadError> errors; // the manager and --check-assets report them
    // The cast gives nullptr both when nothing loads and when the asset is of another type, so
    // callers have a single case to test.
    return dynamic_cast<const SoundList*>(
        AssetDatabase::Of(world).Load(Path, RefRequestOf<SoundList>(), &errors));
}

// ---- lookup -------------------------------------------------------------------

const SoundGroup* SoundList::FindGroup(const std::string& group) const {
    // The first match wins, so a second group of the same name is out of reach; CheckData reports
    // such a pair.
    for (const SoundGroup& g : groups)
        if (g.group == group) return &g;
    return nullptr;
}

// Matches the variation exactly. An empty name does not mean "any" here, so callers test for it
// before they call.
const SoundVariation* SoundList::Find(const std::string& group, const std::string& variation) const {
    const SoundGroup* g = FindGroup(group);
    if (!g) return nullptr;
    for (const SoundVariation& v : g->variations)
        if (v.variation == variation) return &v;
    return nullptr;
}

const MusicPlaylist* SoundList::FindPlaylist(const std::string& name) const {
    for (const MusicPlaylist& p : playlists)
        if (p.name == name) return &p;
    return nullptr;
}

// As in Find, the clip must match exactly; the rule that "" stands for the first clip is left to
// the caller.
const MusicClip* SoundList::FindClip(const std::string& playlist, const std::string& clip) const {
    const MusicPlaylist* p = FindPlaylist(playlist);
    if (!p) return nullptr;
    for (const MusicClip& c : p->clips)
        if (c.clip == clip) return &c;
    return nullptr;
}

// When several playlists have a clip of this name, the one in the earliest playlist is returned.
const MusicClip* SoundList::FindClipAnywhere(const std::string& clip) const {
    for (const MusicPlaylist& p : playlists)
        for (const MusicClip& c : p.clips)
            if (c.clip == clip) return &c;
    return nullptr;
}

// An unlisted group also gets its own name back, so a caller needs no separate case for it. With
// the header's example, "Effect" gives "Effect"; a listed "Crossbow" with no bus gives "Crossbow".
std::string SoundList::BusOf(const std::string& group) const {
    const SoundGroup* g = FindGroup(group);
    return g && !g->bus.empty() ? g->bus : group;
}

// Buses have no entries of their own: one exists when some group plays on it. The rule for an
// empty bus is the same as in BusOf, and the two must change together.
bool SoundList::HasBus(const std::string& bus) const {
    return std::any_of(groups.begin(), groups.end(),
                       [&](const SoundGroup& g) { return (g.bus.empty() ? g.group : g.bus) == bus; });
}

// Keeps the order of the list, which a sorted set would lose. A file shared by two variations
// appears once, and entries without a file are skipped.
std::vector<std::string> SoundList::EffectFiles() const {
    std::vector<std::string> files;
    for (const SoundGroup& g : groups)
        for (const SoundVariation& v : g.variations)
            if (!v.file.empty() && std::find(files.begin(), files.end(), v.file) == files.end())
                files.push_back(v.file);
    return files;
}

// ---- checks -------------------------------------------------------------------

namespace {
// Reports at most one issue per file. The path test comes before the disk is touched, so a path
// that leaves the assets folder is not looked up.
void CheckFile(const AssetDatabase& assets, const std::string& field, const std::string& file,
               std::vector<DataIssue>& issues) {
    if (file.empty()) {
        issues.push_back({field, "set it to the sound's file under the assets folder"});
        return;
    }
    if (!AssetDatabase::IsSafePath(file)) {
        issues.push_back({field, "'" + file + "' leaves the assets folder; give a path under it"});
        return;
    }
    std::error_code ec;
    // With the error code argument a failed lookup returns false instead of throwing, so a file
    // that can't be examined is reported like a missing one. A folder of that name does not count
    // either.
    if (!std::filesystem::is_regular_file(std::filesystem::path(assets.Root()) / file, ec))
        issues.push_back(
            {field,
             "no file " + file + "; make the sounds again with tools/make_sounds.py, or correct the path"});
}
} // namespace

// Issues come out in the order groups, playlists, custom events, code names.
std::vector<DataIssue> SoundList::CheckData(const AssetDatabase& assets) const {
    std::vector<DataIssue> issues;
    std::set<std::string> seenGroups;
    for (size_t i = 0; i < groups.size(); ++i) {
        const SoundGroup& g = groups[i];
        const std::string at = Indexed("groups", i);
        if (g.group.empty()) issues.push_back({at + ".group", "name the group"});
        // The insert fails when the name was seen before, so the later entry is the one reported.
        // A second unnamed group gets this issue as well as the one above.
        if (!seenGroups.insert(g.group).second)
            issues.push_back({at + ".group", "group " + Quoted(g.group) + " is listed twice; merge the two"});
        if (g.variations.empty()) issues.push_back({at + ".variations", "give the group at least one sound"});
        // Starts empty for each group, since two groups may both have a variation of the same
        // name.
        std::set<std::string> seen;
        for (size_t j = 0; j < g.variations.size(); ++j) {
            const SoundVariation& v = g.variations[j];
            const std::string vat = Indexed(at + ".variations", j);
            if (v.variation.empty()) issues.push_back({vat + ".variation", "name the variation"});
            if (!seen.insert(v.variation).second)
                issues.push_back({vat + ".variation", "variation " + Quoted(v.variation) +
                                                          " is listed twice in the group; rename one"});
            CheckFile(assets, vat + ".file", v.file, issues);
        }
    }
    std::set<std::string> seenPlaylists;
    for (size_t i = 0; i < playlists.size(); ++i) {
        const MusicPlaylist& p = playlists[i];
        const std::string at = Indexed("playlists", i);
        if (p.name.empty()) issues.push_back({at + ".name", "name the playlist"});
        if (!seenPlaylists.insert(p.name).second)
            issues.push_back(
                {at + ".name", "playlist " + Quoted(p.name) + " is listed twice; merge the two"});
        if (p.clips.empty()) issues.push_back({at + ".clips", "give the playlist at least one clip"});
        for (size_t j = 0; j < p.clips.size(); ++j) {
            const std::string cat = Indexed(at + ".clips", j);
            if (p.clips[j].clip.empty()) issues.push_back({cat + ".clip", "name the clip"});
            CheckFile(assets, cat + ".file", p.clips[j].file, issues);
        }
    }
    for (size_t i = 0; i < customEvents.size(); ++i) {
        const EventSound& e = customEvents[i];
        const std::string at = Indexed("customEvents", i);
        if (e.customEvent.empty()) issues.push_back({at + ".customEvent", "name the custom event"});
        // The variation is looked at only when the group exists, so a wrong group name gives one
        // issue and not two. An empty variation means any and needs no check.
        if (!FindGroup(e.group))
            issues.push_back(
                {at + ".group", "no group " + Quoted(e.group) + " in the list; add it or correct the name"});
        else if (!e.variation.empty() && !Find(e.group, e.variation))
            issues.push_back({at + ".variation", "group " + Quoted(e.group) + " has no variation " +
                                                     Quoted(e.variation) + "; add it or correct the name"});
    }
    // Runs last and covers the names registered so far, which are those of the libraries already
    // loaded.
    for (const SoundCue& cue : CodeSounds())
        CheckCodeName(cue, issues);
    return issues;
}

void SoundList::CheckCodeName(const SoundCue& cue, std::vector<DataIssue>& issues) const {
    // The cue holds string views, while the lookups take std::string.
    const std::string name(cue.name), part(cue.part);
    switch (cue.kind) {
    case SoundCueKind::Group:
        // For the cue "Effect" with "put", a list without the group gives one issue that names
        // both; a list with the group but no "put" gives the second issue alone.
        if (!FindGroup(name))
            issues.push_back({"groups", "the game plays group " + Quoted(name) +
                                            (part.empty() ? "" : " variation " + Quoted(part)) +
                                            " from code; add the group" +
                                            (part.empty() ? "" : " with that variation")});
        else if (!part.empty() && !Find(name, part))
            issues.push_back({"groups", "the game plays group " + Quoted(name) + " variation " +
                                            Quoted(part) + " from code; add that variation to the group"});
        break;
    case SoundCueKind::Bus:
        // A group without a bus counts under its own name, so a listed group "Effect" is enough
        // for the bus "Effect".
        if (!HasBus(name))
            issues.push_back({"groups", "the game stops bus " + Quoted(name) +
                                            " from code; put the groups that play on it on that bus"});
        break;
    case SoundCueKind::Playlist:
        if (!FindPlaylist(name))
            issues.push_back(
                {"playlists", "the game starts playlist " + Quoted(name) + " from code; add it"});
        else if (!part.empty() && !FindClip(name, part))
            issues.push_back({"playlists", "the game starts playlist " + Quoted(name) + " on clip " +
                                               Quoted(part) + " from code; add that clip to the playlist"});
        break;
    case SoundCueKind::CustomEvent:
        // One entry with this name is enough. The cue's part is not used for events.
        if (std::none_of(customEvents.begin(), customEvents.end(),
                         [&](const EventSound& e) { return e.customEvent == name; }))
            issues.push_back({"customEvents", "the game fires custom event " + Quoted(name) +
                                                  " from code; add the sound it plays"});
        break;
    }
}

// The component must already be on a game object in a world, as both are dereferenced without a
// test. An empty name returns first, before the list is loaded.
void SoundList::CheckSound(const Component& component, const std::string& field, const std::string& group,
                           const std::string& variation, std::vector<DataIssue>& issues) {
    if (group.empty()) return;
    const SoundList* list = Of(*component.GetGameObject()->GetWorld());
    // Without a list every name would look wrong, so nothing is reported per component.
    if (!list) return;
    if (!list->FindGroup(group))
        issues.push_back({field, "the sound list (" + std::string(Path) + ") has no group " + Quoted(group) +
                                     "; add it there or correct the name"});
    else if (!variation.empty() && !list->Find(group, variation))
        issues.push_back({field, "sound group " + Quoted(group) + " has no variation " + Quoted(variation) +
                                     " in the sound list (" + Path + "); add it there or correct the name"});
}

// Has the same precondition and early returns as CheckSound. The clip is checked only once its
// playlist is found.
void SoundList::CheckPlaylist(const Component& component, const std::string& field,
                              const std::string& playlist, const std::string& clip,
                              std::vector<DataIssue>& issues) {
    if (playlist.empty()) return;
    const SoundList* list = Of(*component.GetGameObject()->GetWorld());
    if (!list) return;
    if (!list->FindPlaylist(playlist))
        issues.push_back({field, "the sound list (" + std::string(Path) + ") has no playlist " +
                                     Quoted(playlist) + "; add it there or correct the name"});
    else if (!clip.empty() && !list->FindClip(playlist, clip))
        issues.push_back({field, "playlist " + Quoted(playlist) + " has no clip " + Quoted(clip) +
                                     " in the sound list (" + Path + "); add it there or correct the name"});
}

} // namespace eng
