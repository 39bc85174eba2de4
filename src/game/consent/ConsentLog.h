#pragma once
// The consent library's log: every line carries the library's prefix.

#include <string_view>

namespace game {

class ConsentLog {
public:
    static constexpr std::string_view Prefix = "[Orvel User Consent Manager] ";

    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
};

} // namespace game
