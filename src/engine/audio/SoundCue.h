#pragma once
// The sound names the code uses, known before anything plays, so that
// `--check-assets` can check every one against the sound list. Write them
// where they play:
//
//   audio.PlaySoundAt(eng::Sound<"Effect", "put">, GetTransform());
//   audio.StopBusOfTransform(eng::SoundBus<"Effect">, GetTransform());
//   audio.StartPlaylist(eng::Playlist<"BossStart", "main">);
//   audio.FireCustomEvent(eng::AudioEvent<"Shoot">, GetTransform());
//
// Each use registers its name when the library holding it loads. Names that
// come from scene data are checked by their component instead
// (SoundList::CheckSound); any name the list lacks is kept by the manager
// (AudioManager::Unlisted), so a test that plays it on the game's list fails.

#include <cstddef>
#include <string_view>
#include <vector>

namespace eng {

// What a name stands for.
enum class SoundCueKind { Group, Bus, Playlist, CustomEvent };

// A name the code uses: a sound group with a variation ("" = any), a bus, a
// playlist with a clip ("" = its first), or a custom event.
struct SoundCue {
    SoundCueKind kind = SoundCueKind::Group;
    std::string_view name;
    std::string_view part;

    friend bool operator==(const SoundCue&, const SoundCue&) = default;
};

// A string literal as a template argument.
template <size_t N>
struct SoundName {
    char text[N]{};
    consteval SoundName(const char (&s)[N]) {
        for (size_t i = 0; i < N; ++i)
            text[i] = s[i];
    }
    constexpr std::string_view View() const { return {text, N - 1}; }
};

// Registry
// Adds a name used by the code (at load time) and hands it back.
SoundCue RegisterCodeSound(SoundCue cue);
// Every name registered so far, each once, sorted by kind, name and part.
std::vector<SoundCue> CodeSounds();

// The names
template <SoundName Group, SoundName Variation = "">
inline const SoundCue Sound = RegisterCodeSound({SoundCueKind::Group, Group.View(), Variation.View()});
template <SoundName Bus>
inline const SoundCue SoundBus = RegisterCodeSound({SoundCueKind::Bus, Bus.View(), {}});
template <SoundName Name, SoundName Clip = "">
inline const SoundCue Playlist = RegisterCodeSound({SoundCueKind::Playlist, Name.View(), Clip.View()});
template <SoundName Name>
inline const SoundCue AudioEvent = RegisterCodeSound({SoundCueKind::CustomEvent, Name.View(), {}});

} // namespace eng
