/*
 * Checks the AudioManager against a backend that records instead of making sound. The recorder
 * keeps two views: Calls holds each request with its arguments as it was made, and Started holds
 * the voices that really began, after list lookup and delay. Sounds begin when the world is
 * stepped, so the tests request, step, and then look at voices. Groups, buses, playlists and
 * custom events come from the small sound list below, which the fixture stores under the path the
 * manager reads.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/CustomEventSound.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SoundList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {

// A small sound list in place of the game's.
constexpr const char* List = R"({"type": "SoundList", "fields": {
 "groups": [
  {"group": "footstepsPlayer", "variations": [
   {"variation": "footstepsNormal", "file": "sounds/steps.ogg", "loop": true}]},
  {"group": "click", "variations": [{"variation": "click", "file": "sounds/click.ogg", "volume": 0.5}]},
  {"group": "Effect", "bus": "Fx", "variations": [
   {"variation": "put", "file": "sounds/put.ogg"}, {"variation": "take", "file": "sounds/take.ogg"},
   {"variation": "powerdUp", "file": "sounds/powerdUp.ogg"}]},
  {"group": "put", "variations": [{"variation": "put", "file": "sounds/put.ogg"}]},
  {"group": "Water", "bus": "Fx", "variations": [{"variation": "rain", "file": "sounds/rain.ogg"}]},
  {"group": "BonusLevel", "variations": [{"variation": "start", "file": "sounds/start.ogg"}]},
  {"group": "Crossbow", "variations": [
   {"variation": "shoot", "file": "sounds/shoot.ogg"}, {"variation": "reload", "file": "sounds/reload.ogg"}]}],
 "playlists": [
  {"name": "BossStart", "clips": [
   {"clip": "main", "file": "sounds/main.ogg"}, {"clip": "bonus", "file": "sounds/bonus.ogg", "volume": 0.4},
   {"clip": "outro", "file": "sounds/outro.ogg"}]},
  {"name": "new playlist", "clips": [{"clip": "elevator", "file": "sounds/elevator.ogg"}]}],
 "customEvents": [{"customEvent": "ReturnToCrossbow", "group": "Crossbow", "variation": "reload", "volume": 0.5}]}})";

// The world comes first because the manager, the recorder and the two transforms are all taken
// from it.
class AudioManagerTest : public ::testing::Test {
protected:
    // The constructor body runs after the members are set up, so the list is added when the
    // manager already exists; the tests rely on it being read later than that.
    AudioManagerTest() { world.Assets().AddFileText(SoundList::Path, List); }

    test::TestWorld world{0.1f};
    AudioManager& audio = AudioManager::Of(world);
    RecordingAudioBackend& rec = world.Audio();
    Transform* crane = GameObject::Create("crane")->GetTransform();
    Transform* door = GameObject::Create("door")->GetTransform();
};

} // namespace

TEST_F(AudioManagerTest, CallsAreRecordedWithTheirArgumentsAndDelaysWaitInGameTime) {
    audio.PlaySoundAt("footstepsPlayer", crane, 0.8f, 1.2f, 0.35f, "footstepsNormal");
    audio.PlaySound("click", 1.0f, 1.0f, 0.0f, "click");
    // Both requests are recorded at once, before a frame has run and even though one of them is
    // delayed.
    ASSERT_EQ(rec.Calls().size(), 2u);
    const AudioCall& c = rec.Calls()[0];
    EXPECT_EQ(c.call, "PlaySoundAt");
    EXPECT_EQ(c.group, "footstepsPlayer");
    EXPECT_EQ(c.variation, "footstepsNormal");
    EXPECT_EQ(c.transform, "crane");
    EXPECT_FLOAT_EQ(c.volume, 0.8f);
    EXPECT_FLOAT_EQ(c.pitch, 1.2f);
    EXPECT_FLOAT_EQ(c.delay, 0.35f);
    EXPECT_EQ(rec.Calls()[1].transform, "");

    world.StepFrames(1);
    // After 0.1 s just the click has started. The footsteps wait 0.35 s and so begin in the fourth
    // frame, at 0.4 s.
    ASSERT_EQ(rec.Started().size(), 1u);
    EXPECT_EQ(rec.Started()[0].start.group, "click");
    EXPECT_EQ(rec.Started()[0].start.file, "sounds/click.ogg");
    // The requested volume 1.0 is multiplied by the 0.5 from the list.
    EXPECT_FLOAT_EQ(rec.Started()[0].start.volume, 0.5f); // the listed volume
    world.StepFrames(3);
    ASSERT_EQ(rec.Started().size(), 2u);
    const VoiceStart& steps = rec.Started()[1].start;
    EXPECT_EQ(steps.variation, "footstepsNormal");
    EXPECT_FLOAT_EQ(steps.pitch, 1.2f);
    EXPECT_TRUE(steps.loop);
    world.StepSeconds(30.0f);
    // After 30 s the click has ended by itself, which leaves the loop as the one voice.
    EXPECT_EQ(rec.PlayingVoiceCount(), 1); // a looping sound plays until it is stopped
    audio.StopSoundGroup(Sound<"footstepsPlayer">);
    EXPECT_EQ(rec.PlayingVoiceCount(), 0);
}

TEST_F(AudioManagerTest, NoVariationPicksAListedOneAndUnlistedNamesAreLoggedOnce) {
    for (int i = 0; i < 12; ++i)
        audio.PlaySound("Effect");
    audio.PlaySound("Effect", 1.0f, 1.0f, 0.0f, "ghost");
    audio.PlaySound("Effect", 1.0f, 1.0f, 0.0f, "ghost");
    audio.PlaySound("Ghosts");
    world.StepFrames(1);
    // Twelve picks, two ghosts and one unknown group make 15. Unlisted sounds still reach the
    // backend, just without a file.
    ASSERT_EQ(rec.Started().size(), 15u);
    std::set<std::string> picked;
    // Voices start in the order they were requested, so the first twelve are those that left the
    // variation open.
    for (size_t i = 0; i < 12; ++i) {
        const VoiceStart& v = rec.Started()[i].start;
        picked.insert(v.variation);
        EXPECT_EQ(v.file, "sounds/" + v.variation + ".ogg");
    }
    // Twelve plays have to bring up all three variations at least once, so a picker that favours
    // one would fail here.
    EXPECT_EQ(picked, (std::set<std::string>{"put", "take", "powerdUp"}));
    EXPECT_EQ(rec.Started()[12].start.file, ""); // a device backend stays silent on these
    EXPECT_EQ(rec.Started()[14].start.file, "");
    // The repeated ghost adds no second warning: one is for the variation and one for the group.
    EXPECT_EQ(world.log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(world.log.Has(LogLevel::Warning,
                              "Audio: no sound 'Effect'/'ghost' in config/SoundList.json; it stays silent"));
    EXPECT_TRUE(world.log.Has(LogLevel::Warning,
                              "Audio: no sound group 'Ghosts' in config/SoundList.json; it stays silent"));
}

TEST_F(AudioManagerTest, StopByGroupTransformAndBus) {
    // Groups and buses are named separately: here the bus "Effect" carries put and Water, while
    // the group "Effect" stays on the bus "Fx".
    audio.SetGroupBus("put", "Effect"); // over the list, where "put" is on its own bus and "Water" on "Fx"
    audio.SetGroupBus("Water", "Effect");
    audio.PlaySoundAt("put", crane);
    audio.PlaySoundAt("Effect", crane); // on "Fx"
    audio.PlaySoundAt("Water", crane);
    audio.PlaySoundAt("put", door);
    audio.PlaySound("footstepsPlayer");
    world.StepFrames(1);
    EXPECT_EQ(rec.PlayingVoiceCount(), 5);

    // Both the bus and the transform have to match, so this ends one voice, the Effect sound at
    // the crane.
    audio.StopBusOfTransform("Fx", crane);
    EXPECT_EQ(audio.VoiceCount(), 4);
    audio.StopBusOfTransform(SoundBus<"Effect">, crane); // put and Water at the crane
    EXPECT_EQ(audio.VoiceCount(), 2);
    // The put voice at the door is still playing; with the footsteps it makes the two that are
    // left.
    EXPECT_TRUE(audio.IsSoundGroupPlaying("put"));
    audio.StopSoundGroup("footstepsPlayer");
    // A new crane voice brings the count back to two, so the next stop has something to end while
    // the door's voice stays.
    audio.PlaySoundAt("put", crane);
    world.StepFrames(1);
    audio.StopAllSoundsOfTransform(crane);
    // The manager and the backend each keep a count; both are compared, so that a voice dropped by
    // one and kept by the other would show.
    EXPECT_EQ(audio.VoiceCount(), 1);
    EXPECT_EQ(rec.PlayingVoiceCount(), 1);

    world.StepSeconds(1.2f); // voices end on their own
    EXPECT_EQ(audio.VoiceCount(), 0);
    EXPECT_FALSE(audio.IsSoundGroupPlaying("put"));
}

TEST_F(AudioManagerTest, OldVoicesOfAGroupFadeOut) {
    // Ten seconds keep both voices from ending by themselves, so a drop in the count can come just
    // from the fade.
    rec.SetLength("BonusLevel", "", 10.0f);
    audio.PlaySound("BonusLevel");
    world.StepSeconds(1.5f);
    audio.PlaySound("BonusLevel");
    world.StepFrames(1);
    // Voices older than 1.0 s fade over 0.5 s. The first is about 1.5 s old by now and the second
    // has barely begun.
    audio.FadeOutOldSoundGroupVoices("BonusLevel", 1.0f, 0.5f);
    world.StepSeconds(0.3f);
    // At 0.3 s the fading voice still counts; at 0.6 s the fade is over and the voice is gone.
    EXPECT_EQ(audio.VoiceCount(), 2);
    world.StepSeconds(0.3f);
    EXPECT_EQ(audio.VoiceCount(), 1); // the young one plays on
}

TEST_F(AudioManagerTest, CustomEventsReachListenersAndEventSounds) {
    auto* shootSound = crane->GetGameObject()->AddComponent<CustomEventSound>();
    shootSound->customEvent = "Shoot";
    shootSound->group = "Crossbow";
    // This ties the sound to events fired at the crane, the object that carries the component.
    shootSound->onlyWhenFiredHere = true;
    std::vector<std::string> heard;
    audio.AddCustomEventListener("Shoot", [&](const std::string& name, Transform* at) {
        heard.push_back(name + "@" + (at ? at->GetGameObject()->GetName() : "none"));
    });

    audio.FireCustomEvent("Shoot", door); // not here: no sound
    audio.FireCustomEvent("Shoot", crane);
    audio.FireCustomEvent(AudioEvent<"ReturnToCrossbow">, door); // its listed sound plays where it is fired
    // The listener hears its event wherever it is fired, but not ReturnToCrossbow, which has
    // another name.
    EXPECT_EQ(heard, (std::vector<std::string>{"Shoot@door", "Shoot@crane"}));
    auto plays = rec.Calls("PlaySoundAt");
    // Three events give two sounds: the component's at the crane and the listed one at the door.
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].group, "Crossbow");
    EXPECT_EQ(plays[0].transform, "crane");
    EXPECT_EQ(plays[1].variation, "reload");
    EXPECT_EQ(plays[1].transform, "door");
    // This volume comes from the custom event's own entry in the list; the reload variation sets
    // none.
    EXPECT_FLOAT_EQ(plays[1].volume, 0.5f);
    EXPECT_EQ(rec.Calls("FireCustomEvent").size(), 3u);
}

TEST_F(AudioManagerTest, PlaylistsStartOnANamedClipMoveOnAndStop) {
    // Each clip lasts 2 s, so the steps below cross one clip end at a time.
    rec.musicLength = 2.0f;
    // Starting on the second of three clips makes the order bonus, outro, main, which also tests
    // the wrap to the front.
    audio.StartPlaylist(Playlist<"BossStart", "bonus">);
    EXPECT_EQ(audio.CurrentClip(), "bonus");
    world.StepSeconds(2.05f);
    EXPECT_EQ(audio.CurrentClip(), "outro");
    world.StepSeconds(2.0f);
    EXPECT_EQ(audio.CurrentClip(), "main"); // round again
    EXPECT_EQ(rec.MusicPlayed(), (std::vector<std::string>{"bonus", "outro", "main"}));
    const MusicStart& bonus = rec.MusicStarted()[0];
    EXPECT_EQ(bonus.file, "sounds/bonus.ogg");
    EXPECT_FLOAT_EQ(bonus.volume, 0.4f);
    // In a playlist of several clips a looping stream would never end, and the next clip would not
    // get its turn.
    EXPECT_FALSE(bonus.loop);

    audio.PausePlaylist();
    // Five seconds are more than two clip lengths, so a playlist that was not paused would have
    // moved on.
    world.StepSeconds(5.0f);
    EXPECT_EQ(audio.CurrentClip(), "main");
    audio.StopPlaylist();
    EXPECT_EQ(audio.CurrentPlaylist(), "");
    EXPECT_FALSE(rec.IsMusicPlaying());

    // A single clip loops in the stream itself.
    audio.StartPlaylist("new playlist");
    world.StepSeconds(10.0f);
    // Three starts came from BossStart and one from here. Ten seconds are five clip lengths, yet
    // no further start is recorded.
    EXPECT_EQ(rec.MusicStarted().size(), 4u);
    EXPECT_TRUE(rec.MusicStarted().back().loop);

    audio.StartPlaylist("nothing");
    EXPECT_TRUE(
        world.log.Has(LogLevel::Error, "Audio: no playlist 'nothing'; add it to config/SoundList.json"));
}

TEST_F(AudioManagerTest, SceneSettingsDefinePlaylistsOfListedClipsAndStartTheMusicOnce) {
    auto build = [&] {
        // Between the two creation calls Awake is held back. Without them it would run before the
        // playlist and its start name are filled in.
        world.BeginCreation(); // as a scene is loaded: fields first, then Awake
        auto* settings = GameObject::Create("audio")->AddComponent<AudioSettings>();
        PlaylistInfo short_;
        short_.name = "short";
        // Clips are given by name alone; outro and elevator come from two different playlists of
        // the list.
        short_.clips = {"outro", "elevator"};
        settings->playlists.push_back(short_);
        settings->startPlaylist = "short";
        world.EndCreation();
        world.StepFrames(1);
    };
    build();
    EXPECT_EQ(audio.CurrentPlaylist(), "short");
    build(); // the scene again: the music goes on
    // A second settings object asks for the playlist that is already playing, and the clip is not
    // started again.
    EXPECT_EQ(rec.MusicPlayed(), (std::vector<std::string>{"outro"}));
    EXPECT_EQ(rec.MusicStarted()[0].file, "sounds/outro.ogg"); // found in the list's other playlist
}

TEST_F(AudioManagerTest, MuteEverythingAndThreeDimensionalVolume) {
    audio.MuteEverything();
    // Muting reaches the backend at once, with no frame in between.
    EXPECT_TRUE(rec.Muted());
    audio.UnmuteEverything();
    EXPECT_FALSE(rec.Muted());

    auto* ear = GameObject::Create("camera")->AddComponent<AudioListener>();
    ear->maxDistance = 11.0f;
    crane->SetPosition({5, 0, 0}); // half-way to silence, on the right
    audio.PlaySoundAt("put", crane);
    audio.PlaySoundAt("put", door); // at the listener
    world.StepFrames(1);
    ASSERT_EQ(rec.Started().size(), 2u);
    // The calls keep their order, so index 0 is the crane: 5 units away with a limit of 11 it
    // plays at 0.6, while the door keeps the full volume.
    EXPECT_NEAR(rec.Started()[0].start.volume, 0.6f, 1e-4f);
    // The crane lies on the positive x side, which gives a positive pan.
    EXPECT_GT(rec.Started()[0].start.pan, 0.5f);
    EXPECT_FLOAT_EQ(rec.Started()[1].start.volume, 1.0f);
}
