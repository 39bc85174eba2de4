/*
 * Decides whether an id holds a meaningful character, formats time spans and prefixes log lines.
 * IsValid walks the bytes and steps over a three-byte hyphen as one character.
 */
#include "game/integrations/identity/IdentityText.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace game::identity {

namespace {
// The UTF-8 hyphens U+2010 to U+2015: E2 80 90 to E2 80 95.
bool IsWideHyphenAt(std::string_view s, size_t i) {
    // The casts matter where char is signed, since the byte 0xE2 would otherwise compare as a
    // negative number.
    return i + 2 < s.size() && static_cast<unsigned char>(s[i]) == 0xE2 &&
           static_cast<unsigned char>(s[i + 1]) == 0x80 && static_cast<unsigned char>(s[i + 2]) >= 0x90 &&
           static_cast<unsigned char>(s[i + 2]) <= 0x95;
}
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
} // namespace

bool IsBlank(std::string_view text) {
    for (char c : text)
        if (!IsSpace(c)) return false;
    return true;
}

bool IsValid(std::string_view id) {
    if (IsBlank(id)) return false;
    for (size_t i = 0; i < id.size(); ++i) {
        if (id[i] == '-' || id[i] == '0' || IsSpace(id[i])) continue;
        if (IsWideHyphenAt(id, i)) {
            i += 2;
            continue;
        }
        // The first other byte settles it: "00-0a" is valid at its last character, while "00-00"
        // runs to the end and is not.
        return true;
    }
    return false;
}

std::string TimeSpanText(std::chrono::milliseconds span) {
    long long ms = span.count();
    const char* sign = ms < 0 ? "-" : "";
    if (ms < 0) ms = -ms;
    // One tick is 100 ns, so 61,500 ms gives 1 minute, 1 second and 500 * 10,000 = 5,000,000
    // ticks: "00:01:01.5000000".
    long long hours = ms / 3'600'000, minutes = ms / 60'000 % 60, seconds = ms / 1000 % 60,
              ticks = ms % 1000 * 10'000;
    return fmt::format("{}{:02}:{:02}:{:02}.{:07}", sign, hours, minutes, seconds, ticks);
}

void LogIdentity(std::string_view text) { eng::Log::Info(fmt::format("[ApplicationIdentity]: {}", text)); }

} // namespace game::identity
