/*
 * Keeps one process-wide list of strings to hide and replaces them in text or in JSON string
 * values. Register and Clear swap the whole list under a mutex, while Mask takes a shared snapshot
 * and scans it unlocked, so a list in use stays alive and unchanged.
 */
#include "engine/core/Secrets.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace eng {
namespace {
constexpr size_t MinLength = 6;
constexpr std::string_view Hidden = "***";

// Copy-on-write list: readers take a snapshot without holding the lock while they scan.
struct State {
    std::mutex mutex;
    std::shared_ptr<const std::vector<std::string>> values;
    // Lets Snapshot return without taking the mutex while nothing is registered.
    std::atomic<bool> any{false};
};
State& S() {
    static State s;
    return s;
}
std::shared_ptr<const std::vector<std::string>> Snapshot() {
    if (!S().any.load(std::memory_order_acquire)) return nullptr;
    std::lock_guard lock(S().mutex);
    // Null when Clear ran after the flag was read; both Mask overloads then leave the input as it
    // is.
    return S().values;
}
bool MaskInPlace(std::string& text, const std::vector<std::string>& values) {
    bool changed = false;
    // The search resumes just past the inserted marker, so replaced text is not scanned again for
    // the same value.
    for (const std::string& v : values)
        for (size_t at = text.find(v); at != std::string::npos; at = text.find(v, at + Hidden.size())) {
            text.replace(at, v.size(), Hidden);
            changed = true;
        }
    return changed;
}
void MaskJson(nlohmann::ordered_json& value, const std::vector<std::string>& values) {
    if (value.is_string()) {
        MaskInPlace(value.get_ref<std::string&>(), values);
    } else if (value.is_structured()) {
        for (auto& child : value)
            MaskJson(child, values);
    }
}
} // namespace

void Secrets::Register(std::string_view value) {
    if (value.size() < MinLength) return;
    std::lock_guard lock(S().mutex);
    // Edits a copy, because readers may still be scanning the current list.
    auto next =
        std::make_shared<std::vector<std::string>>(S().values ? *S().values : std::vector<std::string>{});
    if (std::find(next->begin(), next->end(), value) != next->end()) return;
    next->emplace_back(value);
    // Longer values first, so one that contains another is hidden whole.
    std::sort(next->begin(), next->end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    S().values = std::move(next);
    S().any.store(true, std::memory_order_release);
}

std::string Secrets::Mask(std::string_view text) {
    std::string out(text);
    if (auto values = Snapshot()) MaskInPlace(out, *values);
    return out;
}

void Secrets::Mask(nlohmann::ordered_json& value) {
    if (auto values = Snapshot()) MaskJson(value, *values);
}

void Secrets::Clear() {
    std::lock_guard lock(S().mutex);
    S().values.reset();
    S().any.store(false, std::memory_order_release);
}

} // namespace eng
