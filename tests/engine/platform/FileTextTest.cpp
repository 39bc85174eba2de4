/*
 * Writes files with awkward content to a temporary directory and reads them back whole, then shows
 * that a failed read leaves the caller's string as it was.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/FileText.h"

namespace fs = std::filesystem;

TEST(FileText, ReadsEveryByteAndLeavesTheTextAloneWhenItCannot) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("twohands-filetext-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Bytes a text stream could mangle, and a file larger than one read's buffer.
    const std::string binary("a\0b\r\n\x1a\xff", 7);
    const std::string large(100000, 'x');
    const struct {
        const char* name;
        std::string content;
    } files[] = {{"binary", binary}, {"large", large}, {"empty", ""}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        // The temporary stream is closed at the end of this statement, so the bytes are on file
        // before Read opens it.
        std::ofstream(dir / f.name, std::ios::binary) << f.content;
        std::string text = "old";
        ASSERT_TRUE(eng::FileText::Read(dir / f.name, text));
        EXPECT_EQ(text, f.content);
    }
    // The directory itself is the second bad path: it exists, but it cannot be read as a file.
    for (const fs::path& bad : {dir / "missing", dir}) {
        SCOPED_TRACE(bad.string());
        std::string text = "old";
        EXPECT_FALSE(eng::FileText::Read(bad, text));
        EXPECT_EQ(text, "old");
    }
    fs::remove_all(dir);
}
