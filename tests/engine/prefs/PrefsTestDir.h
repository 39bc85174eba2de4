/*
 * Gives each test a uniquely named folder and a path for a store file inside it, which is not
 * created until something writes there. The static helpers reach that file around the store, as
 * raw bytes or through a separate SQLite connection, so tests can prepare odd input and check what
 * was really written. They take a path, so they also work on copies and moved files.
 */
#pragma once
// A fresh folder per test, removed afterwards, and raw access to a store file.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace prefs_test {

class PrefsTestDir : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::path(::testing::TempDir()) / "prefs-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the string's own writable
        // buffer, and tmpl holds the real folder name afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        file = dir / "prefs.sqlite";
    }
    void TearDown() override {
        std::error_code ec;
        // The overload with an error code does not throw, so a failed removal cannot disturb the
        // test result.
        std::filesystem::remove_all(dir, ec);
    }

    static std::string ReadBytes(const std::filesystem::path& p) {
        // A missing file gives an empty string, not a failure.
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes can be read back
        // at once. Existing content is replaced.
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // Runs SQL on the file through a connection of its own, as another program would.
    static void Sql(const std::filesystem::path& p, const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
        char* err = nullptr;
        int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
        // Copied before the free, because the message belongs to SQLite. The check of rc waits
        // until the connection is closed, since a failing ASSERT returns at once. It leaves this
        // helper, not the calling test.
        std::string msg = err ? err : "";
        sqlite3_free(err);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << msg;
    }
    // "key|kind|typeof(value)|value" per row, in key order.
    static std::string Rows(const std::filesystem::path& p) {
        sqlite3* db = nullptr;
        std::string out;
        // Read-only mode keeps a look at a missing file from creating it. If the open or the query
        // fails, the result is an empty string.
        if (sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_exec(
                db, "SELECT key, kind, typeof(value), value FROM prefs ORDER BY key",
                [](void* o, int n, char** cols, char**) {
                    // Called once per row: values are joined by a bar and the last one is followed
                    // by a newline. A null value arrives as a null pointer and is shown as NULL.
                    auto& s = *static_cast<std::string*>(o);
                    for (int i = 0; i < n; ++i)
                        s += std::string(cols[i] ? cols[i] : "NULL") + (i + 1 < n ? "|" : "\n");
                    // Any other value would make SQLite stop after this row.
                    return 0;
                },
                &out, nullptr);
        }
        // Runs after a failed open too, as SQLite usually hands out a handle even then, and
        // closing a null one does nothing.
        sqlite3_close(db);
        return out;
    }

    std::filesystem::path dir;
    std::filesystem::path file;
};

} // namespace prefs_test
