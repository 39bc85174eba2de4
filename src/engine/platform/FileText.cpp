#include "engine/platform/FileText.h"

#include <cstdio>
#include <memory>
#include <system_error>

namespace eng {

namespace {
struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
} // namespace

bool FileText::Read(const std::filesystem::path& file, std::string& text) {
    std::unique_ptr<std::FILE, CloseFile> f(std::fopen(file.c_str(), "rb"));
    if (!f) return false;
    std::setvbuf(f.get(), nullptr, _IONBF, 0); // read straight into the text
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    std::string out(ec ? 0 : size_t(size), '\0');
    size_t got = std::fread(out.data(), 1, out.size(), f.get());
    out.resize(got);
    // A file that grew since its size was read (or whose size is unknown) is read to its end.
    char more[4096];
    while (!std::ferror(f.get()) && !std::feof(f.get())) {
        got = std::fread(more, 1, sizeof more, f.get());
        out.append(more, got);
    }
    if (std::ferror(f.get())) return false;
    text = std::move(out);
    return true;
}

} // namespace eng
