#pragma once
// A version of two to four numbers (major.minor[.build[.revision]]), as the
// consent library stores its own version and the accepted terms version.

#include <optional>
#include <string>
#include <string_view>

namespace game {

class VersionNumber {
public:
    // Components left out are -1 and are not written.
    VersionNumber(int major, int minor, int build = -1, int revision = -1);

    int Major() const { return _major; }
    int Minor() const { return _minor; }
    int Build() const { return _build; }
    int Revision() const { return _revision; }

    // "7.0.0", "2.0".
    std::string ToString() const;
    // Two to four dot-separated numbers, each non-negative and optionally padded
    // with white space or signed ("+2.0"); nothing for any other text.
    static std::optional<VersionNumber> TryParse(std::string_view text);
    // A whole number with optional white space and sign, as integers are read from text.
    static std::optional<int> TryParseInt(std::string_view text);

    friend bool operator==(const VersionNumber&, const VersionNumber&) = default;

private:
    int _major;
    int _minor;
    int _build;
    int _revision;
};

} // namespace game
