/*
 * Checks the SDL audio backend against real files, with SDL's driver choice steered through the
 * SDL_AUDIODRIVER environment variable. The first test writes its own tones into a scratch assets
 * folder and follows one backend through preparing, playing, muting, stopping, refused paths and
 * music. The second points file descriptor 2 at a file while a backend opens and closes, then
 * searches what was written. The last decodes what the game's own sound list names. The variable,
 * the log's stderr switch and descriptor 2 belong to the whole process, so each test puts back
 * what it changed.
 */
#include <SDL_mixer.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/SoundList.h"
#include "engine/core/Log.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {

// A short 16-bit stereo sine tone.
void WriteWav(const std::filesystem::path& path, float seconds) {
    // The parent folders are made first because opening an ofstream does not create them.
    std::filesystem::create_directories(path.parent_path());
    // A frame is two channels of two bytes, hence the 4: two seconds give 88200 frames and 352800
    // bytes.
    const uint32_t rate = 44100, frames = uint32_t(float(rate) * seconds), bytes = frames * 4;
    std::ofstream f(path, std::ios::binary);
    // Numbers go out in the machine's own byte order, which fits WAV's little-endian fields only
    // on a little-endian host.
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: the header is 44 bytes long, so 36 of them
    // count along with the samples.
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(rate);
    u32(rate * 4);
    u16(4);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    for (uint32_t i = 0; i < frames; ++i) {
        // A step of 0.05 radians a frame at 44100 frames a second is a tone of about 351 Hz, and
        // the peak of 8000 stays well inside the 16-bit range.
        auto s = int16_t(8000.0 * std::sin(double(i) * 0.05));
        u16(uint16_t(s));
        u16(uint16_t(s));
    }
}

} // namespace

// Without a usable device (here: a driver that does not exist) the backend plays to SDL's dummy driver.
TEST(SdlAudioBackend, FallsBackToTheDummyDriverDecodesEffectsOnFirstPlayOnceAndPlaysListedFiles) {
    auto root = std::filesystem::path(TWOHANDS_BINARY_DIR) / "test-audio-assets";
    std::filesystem::remove_all(root);
    WriteWav(root / "sounds" / "put.wav", 2.0f);
    WriteWav(root / "sounds" / "take.wav", 2.0f);
    WriteWav(root / "sounds" / "main.wav", 2.0f);
    // This file really exists beside the root, so the refusal further down comes from its path and
    // not from a missing file.
    WriteWav(root.parent_path() / "test-audio-outside.wav", 0.5f);
    // Set before the backend is built, because the driver is chosen while it opens.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    Log::SetStderrEnabled(false);
    {
        SdlAudioBackend sdl(root.string());
        ASSERT_TRUE(sdl.IsOpen());
        EXPECT_TRUE(sdl.UsesDummyDriver());
        // put.wav is named twice here, and preparing still decodes nothing.
        sdl.Prepare({"sounds/put.wav", "sounds/take.wav", "sounds/put.wav", "sounds/main.wav"});
        EXPECT_EQ(sdl.DecodedCount(), 0); // nothing held before it plays

        EXPECT_TRUE(sdl.Play({1, "Effect", "put", "sounds/put.wav", 1.0f, 0.0f, 1.0f, false}));
        EXPECT_TRUE(sdl.Play({2, "Effect", "take", "sounds/take.wav", 0.5f, -1.0f, 1.5f, true})); // resampled
        EXPECT_TRUE(sdl.Play({7, "Effect", "put", "sounds/put.wav", 1.0f, 0.0f, 1.0f, false}));
        EXPECT_TRUE(sdl.IsPlaying(1));
        EXPECT_TRUE(sdl.IsPlaying(2));
        EXPECT_TRUE(sdl.IsPlaying(7));
        EXPECT_EQ(sdl.DecodedCount(), 2); // put decoded once for both of its voices
        // Voices 1 and 7 share one decoded put.wav, yet each is stopped by its own number. Muting
        // ends no voice: 2 still counts as playing afterwards, and 1 can still be stopped.
        sdl.Stop(7);
        sdl.SetMuted(true);
        sdl.Stop(1);
        EXPECT_FALSE(sdl.IsPlaying(1));
        EXPECT_TRUE(sdl.IsPlaying(2));

        EXPECT_FALSE(sdl.Play({3, "Effect", "ghost", "sounds/ghost.wav", 1.0f, 0.0f, 1.0f, false}));
        EXPECT_FALSE(sdl.Play({4, "Effect", "ghost", "sounds/ghost.wav", 1.0f, 0.0f, 1.0f, false}));
        // Not in the list: the manager has said so, the backend stays silent.
        EXPECT_FALSE(sdl.Play({5, "Ghost", "", "", 1.0f, 0.0f, 1.0f, false}));
        // The capture began before the backend was built, so this total also shows that falling
        // back to the dummy driver logs no warning.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1); // the missing file, logged once
        // A listed path that leaves the assets folder is never opened, even where a file is.
        EXPECT_FALSE(sdl.Play({6, "Effect", "out", "../test-audio-outside.wav", 1.0f, 0.0f, 1.0f, false}));
        EXPECT_TRUE(log.Has(
            LogLevel::Warning,
            "Audio: sound file '../test-audio-outside.wav' leaves the assets folder; it stays silent"));
        // Still put and take: neither the missing file nor the refused one was added.
        EXPECT_EQ(sdl.DecodedCount(), 2);

        EXPECT_TRUE(sdl.PlayMusic({"main", "sounds/main.wav", 0.5f, true}));
        EXPECT_TRUE(sdl.IsMusicPlaying());
        // A failed request also ends the music already playing, so main.wav does not run on under
        // a playlist that could not start.
        EXPECT_FALSE(sdl.PlayMusic({"none", "sounds/none.ogg", 1.0f, false}));
        EXPECT_FALSE(sdl.IsMusicPlaying());
    }
    Log::SetStderrEnabled(true);
    unsetenv("SDL_AUDIODRIVER");
    std::filesystem::remove_all(root);
    std::filesystem::remove(root.parent_path() / "test-audio-outside.wav");
}

// On a machine without a sound card ALSA itself would print its configuration errors while SDL probes it.
TEST(SdlAudioBackend, AnUnusableDeviceLeavesNoAlsaLinesOnStderr) {
    auto capture = std::filesystem::path(TWOHANDS_BINARY_DIR) / "test-audio-stderr.txt";
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    // Keeps the engine's own log lines out of the captured text.
    Log::SetStderrEnabled(false);
    // Text still buffered is written out while descriptor 2 leads to the old target; otherwise it
    // would land in the capture file.
    std::fflush(stderr);
    // The C library prints through descriptor 2, so redirecting a C++ stream would not catch it.
    // This copy keeps the old target for the way back.
    int saved = dup(2);
    int file = open(capture.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
    ASSERT_GE(file, 0);
    dup2(file, 2);
    {
        // The inner block makes the backend close while stderr is still captured, so lines printed
        // on shutdown are caught too.
        SdlAudioBackend sdl(TWOHANDS_BINARY_DIR);
        EXPECT_TRUE(sdl.IsOpen());
    }
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    close(file);
    Log::SetStderrEnabled(true);
    unsetenv("SDL_AUDIODRIVER");
    std::ifstream in(capture);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("ALSA"), std::string::npos) << text;
    std::filesystem::remove(capture);
}

// Every effect and music file the game's sound list names decodes in full.
TEST(SdlAudioBackend, EveryShippedSoundDecodes) {
    test::TestWorld world;
    const std::string assets = std::string(TWOHANDS_SOURCE_DIR) + "/assets";
    world.Assets().SetRoot(assets);
    const SoundList* list = SoundList::Of(world);
    ASSERT_NE(list, nullptr);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudioBackend sdl(assets);
    // The variable matters only while the backend is built, so it can be cleared before the checks
    // that might leave the test early.
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(sdl.IsOpen());
    std::vector<std::string> files = list->EffectFiles();
    sdl.Decode(files);
    // A file is decoded once however often it is asked for, so the counts agree only if
    // EffectFiles names each file once.
    EXPECT_EQ(sdl.DecodedCount(), int(files.size()));
    for (const MusicPlaylist& p : list->playlists)
        for (const MusicClip& c : p.clips) {
            EXPECT_TRUE(sdl.PlayMusic({c.clip, c.file, c.volume, true})) << c.file;
            // Starting music reads only the beginning of a stream, so damage further in would go
            // unseen; loading it as a chunk decodes all of it. The mixer must already be open for
            // this, which the backend above sees to.
            Mix_Chunk* whole = Mix_LoadWAV((assets + "/" + c.file).c_str()); // the stream to its end
            ASSERT_NE(whole, nullptr) << c.file << ": " << Mix_GetError();
            EXPECT_GT(whole->alen, 0u);
            Mix_FreeChunk(whole);
        }
    EXPECT_EQ(world.log.Count(LogLevel::Warning), 0);
}
