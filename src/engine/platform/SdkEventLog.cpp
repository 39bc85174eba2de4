/*
 * Masks a call's arguments, stamps it with the current world's frame number, writes it as one JSON
 * line if a file is open, then stores it in memory. The file and the list live in one
 * function-local state, and Open, Record and Clear lock its mutex.
 */
#include "engine/platform/SdkEventLog.h"

#include <cstdio>
#include <mutex>

#include "engine/core/Secrets.h"
#include "engine/core/World.h"

namespace eng {
namespace {
struct State {
    std::mutex mutex;
    std::FILE* file = nullptr;
    std::vector<SdkCall> calls;
};
State& S() {
    static State s;
    return s;
}
} // namespace

bool SdkEventLog::Open(const std::string& path) {
    std::lock_guard lock(S().mutex);
    // The previous file is closed even when the new one cannot be opened; calls already in memory
    // stay.
    if (S().file) std::fclose(S().file);
    S().file = nullptr;
    if (path.empty()) return true;
    S().file = std::fopen(path.c_str(), "a");
    return S().file != nullptr;
}

void SdkEventLog::Record(const std::string& sdk, const std::string& call, nlohmann::ordered_json args) {
    World* w = World::Current();
    // Masking comes before both outputs, so neither the file nor the in-memory copy gets the raw
    // values.
    Secrets::Mask(args);
    SdkCall c{w ? w->GetClock().frameCount : 0, sdk, call, std::move(args)};
    std::lock_guard lock(S().mutex);
    if (S().file) {
        nlohmann::ordered_json line;
        line["frame"] = c.frame;
        line["sdk"] = c.sdk;
        line["call"] = c.call;
        line["args"] = c.args;
        // The replace handler substitutes invalid UTF-8, where the default one would throw.
        std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        std::fwrite(text.data(), 1, text.size(), S().file);
        std::fflush(S().file);
    }
    S().calls.push_back(std::move(c));
}

const std::vector<SdkCall>& SdkEventLog::Calls() { return S().calls; }

void SdkEventLog::Clear() {
    std::lock_guard lock(S().mutex);
    S().calls.clear();
}

} // namespace eng
