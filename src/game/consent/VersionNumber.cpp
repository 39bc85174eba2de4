/*
 * Turns versions into text and back. TryParse splits at the dots and hands each piece to
 * TryParseInt, and -1 marks a component left out in both directions, so "2.0" and "2.0.0" compare
 * as different.
 */
#include "game/consent/VersionNumber.h"

#include <climits>
#include <vector>

namespace game {

namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

} // namespace

VersionNumber::VersionNumber(int major, int minor, int build, int revision)
    : _major(major)
    , _minor(minor)
    , _build(build)
    , _revision(revision) {}

std::string VersionNumber::ToString() const {
    std::string text = std::to_string(_major) + "." + std::to_string(_minor);
    if (_build >= 0) {
        text += "." + std::to_string(_build);
        // Nested, so a revision is written only after a build.
        if (_revision >= 0) text += "." + std::to_string(_revision);
    }
    return text;
}

std::optional<int> VersionNumber::TryParseInt(std::string_view text) {
    size_t i = 0, end = text.size();
    while (i < end && IsSpace(text[i]))
        ++i;
    while (end > i && IsSpace(text[end - 1]))
        --end;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == end) return std::nullopt;
    long long value = 0;
    for (; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // Stopping here keeps the next multiplication from overflowing; the extra 1 lets
        // "-2147483648" through, and the check after the sign rejects it when positive.
        if (value > (long long)INT_MAX + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) return std::nullopt;
    return int(value);
}

std::optional<VersionNumber> VersionNumber::TryParse(std::string_view text) {
    std::vector<int> parts;
    size_t start = 0;
    while (true) {
        size_t dot = text.find('.', start);
        std::optional<int> part =
            TryParseInt(text.substr(start, dot == std::string_view::npos ? dot : dot - start));
        // An empty piece fails to parse, so "1..2" and "1." are refused, as is a fifth number.
        if (!part || *part < 0 || parts.size() == 4) return std::nullopt;
        parts.push_back(*part);
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (parts.size() < 2) return std::nullopt;
    // "7.0" becomes 7, 0, -1, -1.
    parts.resize(4, -1);
    return VersionNumber(parts[0], parts[1], parts[2], parts[3]);
}

} // namespace game
