#pragma once
// The record of every call the game makes into an SDK stand-in (--events):
// one JSON object per line, {"frame":N,"sdk":"...","call":"...","args":{...}}.
// Tests read the in-memory copy. Registered secrets (Secrets.h) are recorded as "***".

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {

struct SdkCall {
    int64_t frame = 0;
    std::string sdk;
    std::string call;
    nlohmann::ordered_json args;
};

class SdkEventLog {
public:
    // Appends lines to this file from now on; empty path stops writing. False when it cannot be opened.
    static bool Open(const std::string& path);
    static void Record(const std::string& sdk, const std::string& call,
                       nlohmann::ordered_json args = nlohmann::ordered_json::object());
    // Calls recorded since the last Clear (kept in memory for tests).
    static const std::vector<SdkCall>& Calls();
    static void Clear();
};

} // namespace eng
