#pragma once
// FileText: a whole file read into a string, for the formats the engine
// parses (assets, scripts, settings). One read straight into the text: no
// stream buffers and no copies on the way, since rooms are read during play.

#include <filesystem>
#include <string>

namespace eng {

class FileText {
public:
    // The file's bytes in `text`; false (text untouched) when it cannot be opened or read.
    static bool Read(const std::filesystem::path& file, std::string& text);
};

} // namespace eng
