#pragma once
// Small texts of the identity package: its log lines, the validity of an id
// and time spans written as hours:minutes:seconds with seven decimals.

#include <chrono>
#include <string>
#include <string_view>

namespace game::identity {

// An id is valid when it is not blank, and still not blank without its hyphens (U+002D,
// U+2010 to U+2015) and its zeros: the all-zero UUID is not an identity.
bool IsValid(std::string_view id);
// Empty or only white space.
bool IsBlank(std::string_view text);
// "00:00:00.5000000" for 500 ms; "-00:00:00.0010000" for the infinite time-out.
std::string TimeSpanText(std::chrono::milliseconds span);
// Writes "[ApplicationIdentity]: " + text at info level.
void LogIdentity(std::string_view text);

} // namespace game::identity
