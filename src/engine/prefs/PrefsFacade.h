#pragma once
// The static preference calls shared by PlayerPrefs and PlatformSharedPrefs;
// each acts on its own process-wide PrefsStore (Self::Store()), which stays in
// memory until Open() is called, so tests need no files.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/prefs/PrefsStore.h"

namespace eng {

template <class Self>
class PrefsFacade {
public:
    // Values; a missing key, or a key holding another kind, gives the default
    static int GetInt(std::string_view key, int defaultValue = 0) {
        return Self::Store().GetInt(key, defaultValue);
    }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return Self::Store().GetFloat(key, defaultValue);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Self::Store().GetString(key, defaultValue);
    }
    static void SetInt(std::string_view key, int value) { Self::Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Self::Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) {
        Self::Store().SetString(key, value);
    }
    static bool HasKey(std::string_view key) { return Self::Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Self::Store().DeleteKey(key); }
    static void DeleteAll() { Self::Store().DeleteAll(); }
    // Writes pending changes now (they are also written once a second by PrefsModule and on quit).
    static bool Save() { return Self::Store().Save(); }

    // Backing
    // Opens the store's file in a data folder (Self::FileName inside it).
    static bool OpenInDataDir(const std::filesystem::path& dataDir) {
        return Self::Store().Open(dataDir / Self::FileName);
    }
    // Opens the store over a file of any name.
    static bool Open(const std::filesystem::path& path) { return Self::Store().Open(path); }
    // Saves, closes the file and returns to an empty in-memory store.
    static void Close() { Self::Store().Close(); }
};

} // namespace eng
