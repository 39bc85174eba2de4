#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Log.h"

using namespace eng;

namespace {

// A short 16-bit stereo sine tone.
void WriteWav(const std::filesystem::path& path, float seconds) {
    std::filesystem::create_directories(path.parent_path());
    const uint32_t rate = 44100, frames = uint32_t(float(rate) * seconds), bytes = frames * 4;
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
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
        auto s = int16_t(8000.0 * std::sin(double(i) * 0.05));
        u16(uint16_t(s));
        u16(uint16_t(s));
    }
}

} // namespace

// Without a usable device (here: a driver that does not exist) the backend plays to SDL's dummy driver.
TEST(SdlAudioBackend, FallsBackToTheDummyDriverAndPlaysFilesByGroupAndVariation) {
    auto root = std::filesystem::path(TWOHANDS_BINARY_DIR) / "test-audio-assets";
    std::filesystem::remove_all(root);
    WriteWav(root / "sounds" / "Effect" / "put.wav", 2.0f);
    WriteWav(root / "sounds" / "Effect" / "take.wav", 2.0f);
    WriteWav(root / "sounds" / "music" / "main.wav", 2.0f);
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    Log::SetStderrEnabled(false);
    {
        SdlAudioBackend sdl(root.string());
        ASSERT_TRUE(sdl.IsOpen());
        EXPECT_TRUE(sdl.UsesDummyDriver());
        EXPECT_EQ(sdl.Variations("Effect"), (std::vector<std::string>{"put", "take"}));

        EXPECT_TRUE(sdl.Play({1, "Effect", "put", 1.0f, 0.0f, 1.0f}));
        EXPECT_TRUE(sdl.Play({2, "Effect", "take", 0.5f, -1.0f, 1.5f})); // resampled for the pitch
        EXPECT_TRUE(sdl.IsPlaying(1));
        EXPECT_TRUE(sdl.IsPlaying(2));
        sdl.SetMuted(true);
        sdl.Stop(1);
        EXPECT_FALSE(sdl.IsPlaying(1));
        EXPECT_TRUE(sdl.IsPlaying(2));

        EXPECT_FALSE(sdl.Play({3, "Effect", "ghost", 1.0f, 0.0f, 1.0f}));
        EXPECT_FALSE(sdl.Play({4, "Effect", "ghost", 1.0f, 0.0f, 1.0f}));
        EXPECT_EQ(log.Count(LogLevel::Warning), 1); // logged once

        EXPECT_TRUE(sdl.PlayMusic("main"));
        EXPECT_TRUE(sdl.IsMusicPlaying());
        EXPECT_FALSE(sdl.PlayMusic("none"));
        EXPECT_FALSE(sdl.IsMusicPlaying());
    }
    Log::SetStderrEnabled(true);
    unsetenv("SDL_AUDIODRIVER");
    std::filesystem::remove_all(root);
}
