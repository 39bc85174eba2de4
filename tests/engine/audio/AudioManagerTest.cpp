#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/CustomEventSound.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {

class AudioManagerTest : public ::testing::Test {
protected:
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
    ASSERT_EQ(rec.Started().size(), 1u);
    EXPECT_EQ(rec.Started()[0].start.group, "click");
    world.StepFrames(3);
    EXPECT_EQ(rec.Started().size(), 2u);
    EXPECT_EQ(rec.Started()[1].start.variation, "footstepsNormal");
    EXPECT_FLOAT_EQ(rec.Started()[1].start.pitch, 1.2f);
}

TEST_F(AudioManagerTest, NoVariationPicksOneOfTheGroupsAndMissingFilesStaySilent) {
    rec.SetVariations("Effect", {"put", "take", "powerdUp"});
    rec.SetMissing("Effect", "ghost");
    for (int i = 0; i < 6; ++i)
        audio.PlaySound("Effect");
    audio.PlaySound("Effect", 1.0f, 1.0f, 0.0f, "ghost");
    world.StepFrames(1);
    ASSERT_EQ(rec.Started().size(), 6u);
    for (const auto& v : rec.Started())
        EXPECT_TRUE(v.start.variation == "put" || v.start.variation == "take" ||
                    v.start.variation == "powerdUp");
    EXPECT_EQ(audio.VoiceCount(), 6);
}

TEST_F(AudioManagerTest, StopByGroupTransformAndBus) {
    audio.SetGroupBus("put", "Effect");
    audio.PlaySoundAt("put", crane);
    audio.PlaySoundAt("Water", crane);
    audio.PlaySoundAt("put", door);
    audio.PlaySound("footstepsPlayer");
    world.StepFrames(1);
    EXPECT_EQ(rec.PlayingVoiceCount(), 4);

    audio.StopBusOfTransform("Effect", crane); // only put at the crane
    EXPECT_EQ(audio.VoiceCount(), 3);
    EXPECT_TRUE(audio.IsSoundGroupPlaying("put"));
    audio.StopSoundGroup("footstepsPlayer");
    audio.StopAllSoundsOfTransform(crane);
    EXPECT_EQ(audio.VoiceCount(), 1);
    EXPECT_EQ(rec.PlayingVoiceCount(), 1);

    world.StepSeconds(1.2f); // voices end on their own
    EXPECT_EQ(audio.VoiceCount(), 0);
    EXPECT_FALSE(audio.IsSoundGroupPlaying("put"));
}

TEST_F(AudioManagerTest, OldVoicesOfAGroupFadeOut) {
    rec.SetLength("BonusLevel", "", 10.0f);
    audio.PlaySound("BonusLevel");
    world.StepSeconds(1.5f);
    audio.PlaySound("BonusLevel");
    world.StepFrames(1);
    audio.FadeOutOldSoundGroupVoices("BonusLevel", 1.0f, 0.5f);
    world.StepSeconds(0.3f);
    EXPECT_EQ(audio.VoiceCount(), 2);
    world.StepSeconds(0.3f);
    EXPECT_EQ(audio.VoiceCount(), 1); // the young one plays on
}

TEST_F(AudioManagerTest, CustomEventsReachListenersAndEventSounds) {
    auto* shootSound = crane->GetGameObject()->AddComponent<CustomEventSound>();
    shootSound->customEvent = "Shoot";
    shootSound->group = "Crossbow";
    shootSound->onlyWhenFiredHere = true;
    std::vector<std::string> heard;
    audio.AddCustomEventListener("Shoot", [&](const std::string& name, Transform* at) {
        heard.push_back(name + "@" + (at ? at->GetGameObject()->GetName() : "none"));
    });

    audio.FireCustomEvent("Shoot", door); // not here: no sound
    audio.FireCustomEvent("Shoot", crane);
    audio.FireCustomEvent("ReturnToCrossbow", crane);
    EXPECT_EQ(heard, (std::vector<std::string>{"Shoot@door", "Shoot@crane"}));
    auto plays = rec.Calls("PlaySoundAt");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].group, "Crossbow");
    EXPECT_EQ(plays[0].transform, "crane");
    EXPECT_EQ(rec.Calls("FireCustomEvent").size(), 3u);
}

TEST_F(AudioManagerTest, PlaylistsStartOnANamedClipMoveOnAndStop) {
    world.BeginCreation(); // as a scene is loaded: fields first, then Awake
    auto* settings = GameObject::Create("audio")->AddComponent<AudioSettings>();
    PlaylistInfo boss;
    boss.name = "BossStart";
    boss.clips = {"main", "bonus", "outro"};
    settings->playlists.push_back(boss);
    world.EndCreation();
    rec.musicLength = 2.0f;

    audio.StartPlaylist("BossStart", "bonus");
    EXPECT_EQ(audio.CurrentClip(), "bonus");
    world.StepSeconds(2.05f);
    EXPECT_EQ(audio.CurrentClip(), "outro");
    world.StepSeconds(2.0f);
    EXPECT_EQ(audio.CurrentClip(), "main"); // round again
    EXPECT_EQ(rec.MusicPlayed(), (std::vector<std::string>{"bonus", "outro", "main"}));

    audio.PausePlaylist();
    world.StepSeconds(5.0f);
    EXPECT_EQ(audio.CurrentClip(), "main");
    audio.StopPlaylist();
    EXPECT_EQ(audio.CurrentPlaylist(), "");
    EXPECT_FALSE(rec.IsMusicPlaying());

    audio.StartPlaylist("new playlist");
    EXPECT_TRUE(
        world.log.Has(LogLevel::Error, "Audio: no playlist 'new playlist'; define it in the audio settings"));
}

TEST_F(AudioManagerTest, MuteEverythingAndThreeDimensionalVolume) {
    audio.MuteEverything();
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
    EXPECT_NEAR(rec.Started()[0].start.volume, 0.6f, 1e-4f);
    EXPECT_GT(rec.Started()[0].start.pan, 0.5f);
    EXPECT_FLOAT_EQ(rec.Started()[1].start.volume, 1.0f);
}
