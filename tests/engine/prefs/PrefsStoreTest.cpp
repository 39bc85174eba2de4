/*
 * Exercises a key-value store that works purely in memory until a file is opened, then against
 * real SQLite files in a fresh folder. Several tests open two stores, or a store and a raw
 * connection, on one path, so what is committed can be told from what is still pending. Reads put
 * a store's own unsaved changes over the last commit, and Save, Tick, Close or the destructor
 * moves those changes to the file. The later tests cover damaged, locked, unopenable and read-only
 * files, where the store must keep answering from memory or start again empty. Captured log
 * entries show which problems are reported.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "PrefsTestDir.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"

using eng::LogCapture;
using eng::LogLevel;
using eng::PrefsStore;
using prefs_test::PrefsTestDir;

namespace {

// Adds nothing to the fixture, but gives these tests a suite name of their own. The memory test
// needs no folder and uses plain TEST under another name, because one suite cannot mix TEST and
// TEST_F.
class PrefsStoreTest : public PrefsTestDir {};

// Matches on a fragment because the full messages can hold changing parts, such as the suffix
// after "corrupt-". Entries below error level are ignored even if their text matches.
bool HasErrorContaining(const LogCapture& log, const std::string& part) {
    for (const auto& e : log.Entries())
        if (e.level == LogLevel::Error && e.text.find(part) != std::string::npos) return true;
    return false;
}

} // namespace

TEST(PrefsStoreMemory, ValuesByKindWithDefaults) {
    PrefsStore s;
    EXPECT_EQ(s.GetInt("missing"), 0);
    EXPECT_EQ(s.GetInt("missing", 7), 7);
    EXPECT_EQ(s.GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(s.GetString("missing", "dflt"), "dflt");
    // The reads with defaults above must not have created the key.
    EXPECT_FALSE(s.HasKey("missing"));

    s.SetInt("i", -42);
    s.SetFloat("f", 0.1f);
    // The explicit length 7 keeps the text past the zero byte: a, zero, b, space and three UTF-8
    // bytes for the tick. Without it the string would end after "a" and the test would prove
    // nothing about embedded zeros.
    s.SetString("s", std::string("a\0b ✓", 7));
    EXPECT_EQ(s.GetInt("i"), -42);
    EXPECT_EQ(s.GetFloat("f"), 0.1f);
    EXPECT_EQ(s.GetString("s"), std::string("a\0b ✓", 7));

    // Another kind reads as the default, and a set replaces the kind.
    EXPECT_EQ(s.GetFloat("i", 3.0f), 3.0f);
    EXPECT_EQ(s.GetString("i", "x"), "x");
    EXPECT_EQ(s.GetInt("s", 5), 5);
    s.SetString("i", "now text");
    EXPECT_EQ(s.GetInt("i", 9), 9);
    EXPECT_EQ(s.GetString("i"), "now text");

    s.DeleteKey("i");
    EXPECT_FALSE(s.HasKey("i"));
    EXPECT_TRUE(s.HasKey("f"));
    s.DeleteAll();
    EXPECT_FALSE(s.HasKey("f"));
    EXPECT_FALSE(s.HasKey("s"));
    // With no file open Save still succeeds and clears the unsaved state, so callers need no
    // special case for a memory store.
    EXPECT_TRUE(s.Save());
    EXPECT_FALSE(s.HasUnsavedChanges());
}

TEST_F(PrefsStoreTest, SavedValuesSurviveAndUnsavedOnesDoNot) {
    {
        PrefsStore s;
        ASSERT_TRUE(s.Open(file));
        s.SetInt("coins", 120);
        s.SetFloat("volume", 0.75f);
        s.SetString("skin", "gold");
        s.SetInt("gone", 1);
        ASSERT_TRUE(s.Save());
        s.SetInt("coins", 999); // not saved
        s.DeleteKey("skin");    // not saved
        // Drops the pending changes before the destructor runs. Otherwise the destructor would
        // save coins as 999 and delete skin, and the checks below would fail.
        s.ResetToMemory();      // as a crash would: nothing more is written
    }
    {
        PrefsStore s;
        ASSERT_TRUE(s.Open(file));
        EXPECT_EQ(s.GetInt("coins"), 120);
        EXPECT_EQ(s.GetFloat("volume"), 0.75f);
        EXPECT_EQ(s.GetString("skin"), "gold");
        s.DeleteKey("gone");
        s.SetInt("coins", 130);
    } // the destructor saves
    // Kind 0 is an int, 1 a float and 2 a string. The row for "gone" is missing because the
    // pending delete was saved together with coins. 0.75 is exact in binary, so widening the float
    // to SQLite's real adds no stray digits to the text.
    EXPECT_EQ(Rows(file), "coins|0|integer|130\n"
                          "skin|2|text|gold\n"
                          "volume|1|real|0.75\n");

    PrefsStore s;
    ASSERT_TRUE(s.Open(file));
    // Order matters here: the delete covers the keys known so far, and the set that follows must
    // not be swept away when both reach the file in one Save.
    s.DeleteAll();
    s.SetInt("after", 1); // a set after DeleteAll survives the same save
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(Rows(file), "after|0|integer|1\n");
}

TEST_F(PrefsStoreTest, ReadsFilesWrittenByOtherPrograms) {
    // The table has the shape the store accepts, but holds values it would not write itself: an
    // integer beyond 32 bits, a null where text is expected and a kind it does not know.
    Sql(file, "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value);"
              "INSERT INTO prefs VALUES('i', 0, 5), ('big', 0, 9999999999), ('f', 1, 2.5), ('s', 2, 'text'),"
              "('nulltext', 2, NULL), ('future', 7, 'x');");
    PrefsStore s;
    ASSERT_TRUE(s.Open(file));
    EXPECT_EQ(s.GetInt("i"), 5);
    // 9999999999 does not fit an int, so it is clamped to the largest one rather than wrapped.
    EXPECT_EQ(s.GetInt("big"), 2147483647);
    EXPECT_EQ(s.GetFloat("f"), 2.5f);
    EXPECT_EQ(s.GetString("s"), "text");
    // The key exists with the string kind, so a null value reads as empty text and the default "d"
    // is not used.
    EXPECT_EQ(s.GetString("nulltext", "d"), "");
    // A row of unknown kind is hidden from readers, yet it has to survive a later Save, which the
    // last check confirms.
    EXPECT_FALSE(s.HasKey("future"));
    s.SetInt("i", 6);
    ASSERT_TRUE(s.Save());
    EXPECT_NE(Rows(file).find("future|7|text|x\n"), std::string::npos); // untouched
}

TEST_F(PrefsStoreTest, TickWritesAtMostOncePerSecond) {
    // The reader is a separate connection, so it sees a value once the writer has committed it.
    // That makes it a probe for when Tick really wrote.
    PrefsStore writer, reader;
    ASSERT_TRUE(writer.Open(file));
    ASSERT_TRUE(reader.Open(file));

    writer.SetInt("a", 1);
    writer.Tick(10.0); // first change after a quiet spell goes out at once
    EXPECT_EQ(reader.GetInt("a"), 1);
    writer.SetInt("a", 2);
    // The last write was at 10.0, so 10.5 and 10.99 fall inside the same second and the change
    // stays pending. At 11.0 the full second has passed and the boundary itself counts, so the
    // value 2 goes out.
    writer.Tick(10.5);
    writer.Tick(10.99);
    EXPECT_EQ(reader.GetInt("a"), 1);
    EXPECT_TRUE(writer.HasUnsavedChanges());
    writer.Tick(11.0);
    EXPECT_EQ(reader.GetInt("a"), 2);
    EXPECT_FALSE(writer.HasUnsavedChanges());
}

// Each key plays one part: x is changed by a alone, y by both, z is deleted by b and changed by a,
// and w is new from a. The outcome shows that pending changes are kept per key and not as a whole
// snapshot.
TEST_F(PrefsStoreTest, SecondConnectionSeesLastCommitWithItsOwnChangesOnTop) {
    PrefsStore a, b;
    ASSERT_TRUE(a.Open(file));
    a.SetInt("x", 1);
    a.SetInt("y", 1);
    a.SetInt("z", 1);
    ASSERT_TRUE(a.Save());
    ASSERT_TRUE(b.Open(file));
    EXPECT_EQ(b.GetInt("x"), 1);

    b.SetInt("y", 20); // b's unsaved change
    b.DeleteKey("z");  // b's unsaved delete
    a.SetInt("x", 2);
    a.SetInt("y", 2);
    a.SetInt("z", 2);
    a.SetInt("w", 2);
    EXPECT_EQ(b.GetInt("x"), 1); // a has not committed yet
    ASSERT_TRUE(a.Save());
    // No reopening or explicit refresh is needed: b notices the new commit on its next read.
    EXPECT_EQ(b.GetInt("x"), 2);
    EXPECT_EQ(b.GetInt("w"), 2);
    // For y and z the pending change in b wins over the newer commit, so b reads 20 and not 2, and
    // z stays deleted.
    EXPECT_EQ(b.GetInt("y"), 20);
    EXPECT_FALSE(b.HasKey("z"));

    ASSERT_TRUE(b.Save()); // writes only b's own changes
    // x and w keep the value 2 that a committed. Had b written back all it knew from its opening,
    // x would have returned to 1 and w might be lost.
    EXPECT_EQ(Rows(file), "w|0|integer|2\nx|0|integer|2\ny|0|integer|20\n");
    EXPECT_EQ(a.GetInt("y"), 20);
    EXPECT_FALSE(a.HasKey("z"));
}

// Four kinds of bad file go through the same steps: the store must open anyway, put the old file
// aside byte for byte, and leave a working new one in its place.
TEST_F(PrefsStoreTest, UnreadableFileIsMovedAsideAndStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    const Case cases[] = {
        {"garbage", [](const auto& p) { WriteBytes(p, std::string(5000, 'x') + "not a database"); }},
        {"another program's database", [](const auto& p) { Sql(p, "CREATE TABLE scores(name, points);"); }},
        {"prefs table of another shape",
         [](const auto& p) { Sql(p, "CREATE TABLE prefs(name TEXT, data);"); }},
        {"damaged pages",
         [](const auto& p) {
             // Rollback journal mode puts the rows in the main file itself, so the bytes
             // overwritten below are the ones a later open will read.
             Sql(p, "PRAGMA journal_mode=DELETE; CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT "
                    "NULL, "
                    "value); INSERT INTO prefs VALUES('a', 0, 1);");
             std::string bytes = ReadBytes(p);
             // With pages of 4096 bytes, the first page holds the header and the schema. Leaving
             // it whole makes the file look like a valid store until the table's own pages are
             // read, which a header check alone would miss.
             ASSERT_GT(bytes.size(), 4096u);
             for (size_t i = 4096; i < bytes.size(); ++i)
                 bytes[i] = char(0xA5);
             WriteBytes(p, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so it is emptied each time. A moved file from the case
        // before would otherwise break the count of one below.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        c.make(file);
        // Taken before Open, since afterwards this path belongs to the new, empty database.
        std::string original = ReadBytes(file);

        LogCapture log;
        {
            PrefsStore s;
            ASSERT_TRUE(s.Open(file));
            EXPECT_TRUE(HasErrorContaining(log, "moved aside as prefs.sqlite.corrupt-"));
            EXPECT_FALSE(s.HasKey("a"));
            s.SetInt("fresh", 1);
            ASSERT_TRUE(s.Save());
        }
        std::vector<std::filesystem::path> aside;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0)
                aside.push_back(e.path());
        // Stops here if nothing was moved, because aside[0] below would then be out of range.
        ASSERT_EQ(aside.size(), 1u);
        // Compared inside EXPECT_TRUE so that a mismatch does not print thousands of binary bytes.
        EXPECT_TRUE(ReadBytes(aside[0]) == original) << "the moved file differs from what was found";

        PrefsStore again;
        // Forgets the errors of the first open, so the count below covers the second one alone:
        // the replacement must open without complaint.
        log.Clear();
        ASSERT_TRUE(again.Open(file));
        EXPECT_EQ(again.GetInt("fresh"), 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

TEST_F(PrefsStoreTest, UnopenablePathKeepsWorkingInMemory) {
    // A plain file stands where the path needs a folder, so SQLite can neither open nor create the
    // database, whatever rights the user has.
    WriteBytes(dir / "not-a-folder", "x");
    LogCapture log;
    PrefsStore s;
    EXPECT_FALSE(s.Open(dir / "not-a-folder" / "prefs.sqlite"));
    EXPECT_TRUE(HasErrorContaining(log, "cannot be opened"));
    EXPECT_FALSE(s.IsOpen());
    s.SetInt("k", 3);
    // After a failed Open the store behaves as a memory store, where Save reports success although
    // nothing reaches a disk.
    EXPECT_TRUE(s.Save());
    EXPECT_EQ(s.GetInt("k"), 3);
    EXPECT_EQ(ReadBytes(dir / "not-a-folder"), "x");
}

TEST_F(PrefsStoreTest, FailedSaveKeepsChangesForTheNextTry) {
    PrefsStore s, locker;
    ASSERT_TRUE(s.Open(file));
    ASSERT_TRUE(locker.Open(file));
    // Kept short because both Saves below wait it out before they fail.
    s.SetBusyTimeoutMs(20);
    s.SetInt("k", 1);

    // Another connection holds the write lock longer than the busy timeout allows.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Starts an exclusive transaction and leaves it open, so the store's writes find the database
    // busy until the rollback.
    ASSERT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture log;
    EXPECT_FALSE(s.Save());
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(log.Count(LogLevel::Error), 1); // once per run of failures
    EXPECT_TRUE(s.HasUnsavedChanges());
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    // Nothing is set again in between, so this succeeds with the change kept from the failed
    // tries. The second store then proves that it was committed.
    EXPECT_TRUE(s.Save());
    EXPECT_EQ(locker.GetInt("k"), 1);
}

TEST_F(PrefsStoreTest, AfterCloseTheFileAloneHoldsEverySavedValue) {
    PrefsStore s;
    ASSERT_TRUE(s.Open(file));
    s.SetInt("coins", 120);
    s.SetString("save", std::string(20000, 's')); // more than one page
    ASSERT_TRUE(s.Save());
    s.SetInt("coins", 130); // pending: written by Close
    s.Close();
    // SQLite folds the write-ahead log into the database and deletes it when the last connection
    // closes. A log left here could hold values that a copy of the main file would lack.
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.sqlite-wal"));

    // A copy of the file without its log, as a backup would take it.
    std::filesystem::create_directory(dir / "copy");
    std::filesystem::copy_file(file, dir / "copy" / "prefs.sqlite");
    PrefsStore copy;
    ASSERT_TRUE(copy.Open(dir / "copy" / "prefs.sqlite"));
    EXPECT_EQ(copy.GetInt("coins"), 130);
    EXPECT_EQ(copy.GetString("save").size(), 20000u);
}

TEST_F(PrefsStoreTest, ReadOnlyFileIsPlayedFromAndNeverWritten) {
    {
        PrefsStore s;
        ASSERT_TRUE(s.Open(file));
        s.SetInt("coins", 120);
        s.SetString("skin", "gold");
    } // saved and closed
    // The bytes are taken after the first store has closed, so any later difference comes from the
    // read-only one.
    const std::string before = ReadBytes(file);
    LogCapture log;
    PrefsStore s;
    ASSERT_TRUE(s.OpenReadOnly(file));
    EXPECT_TRUE(s.IsReadOnly());
    EXPECT_EQ(s.GetInt("coins"), 120);
    s.SetInt("coins", 150);
    s.DeleteKey("skin");
    // Save reports failure because the changes cannot be written, but this is an expected state
    // and must not log an error or a warning.
    EXPECT_FALSE(s.Save());
    // A first Tick with pending changes would normally write at once, so this is a second chance
    // for an unwanted write.
    s.Tick(10.0);
    EXPECT_EQ(s.GetInt("coins"), 150); // kept in memory
    EXPECT_FALSE(s.HasKey("skin"));
    s.Close();
    EXPECT_EQ(ReadBytes(file), before);
    // Counts the folder's entries: a journal, log or shared-memory file next to the database would
    // make it more than one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "nothing beside the file";
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0);

    // A folder that cannot be written is opened that way by itself (root may write anywhere).
    if (geteuid() == 0) return;
    std::filesystem::permissions(dir, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    PrefsStore fallback;
    // EXPECT and not ASSERT from here on: an early return would skip restoring the permission, and
    // TearDown could then not delete the folder's contents.
    EXPECT_TRUE(fallback.Open(file));
    EXPECT_TRUE(fallback.IsReadOnly());
    EXPECT_EQ(fallback.GetString("skin"), "gold");
    std::filesystem::permissions(dir, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}
