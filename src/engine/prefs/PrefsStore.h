#pragma once
// A key-value preference store: integers, floats and strings by key.
//
// Sets and deletes are kept in memory and written to the SQLite file in one
// transaction by Save() (and by Tick, at most once per second while changes
// are pending). The file holds one table:
//
//   prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)
//   kind 0 = integer, 1 = float, 2 = string
//
// The file runs in WAL mode with synchronous=FULL: a committed Save() survives
// a crash of the process and a power cut, and a transaction interrupted by a
// crash is rolled back whole, so no value is ever half-written. Other
// processes see each Save() as a whole; a Get notices their commits and picks
// them up, keeping this store's own unsaved changes on top.
//
// A file that is not a preference store (corrupt, or another program's
// database) is reported, moved aside as "<file>.corrupt-<time>", and the store
// starts empty on a fresh file. A file that can be read but not written (a
// read-only folder) is opened read-only: its values are read, changes stay in
// memory and nothing is written. Until Open() succeeds the store lives in
// memory only, which is what tests use.
//
// Close() checkpoints the write-ahead log into the file itself, so after a
// normal quit the file alone holds every saved value.
//
// Main thread only.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class PrefsStore {
public:
    // Stored kinds; the numbers are the file's `kind` column.
    enum class Kind { Int = 0, Float = 1, String = 2 };

    // Starts empty, in memory.
    PrefsStore();
    // Saves pending changes to the file, if one is open.
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Backing
    // Saves and closes the current file, then loads `path` (created with its
    // folders when missing). A corrupt or foreign file is moved aside and a
    // fresh one started; a file that cannot be written is opened read-only.
    // False when no file could be opened at all; the store then keeps working
    // in memory.
    bool Open(const std::filesystem::path& path);
    // Loads `path` without ever writing to it; false when it cannot be read.
    bool OpenReadOnly(const std::filesystem::path& path);
    // Saves pending changes, closes the file and goes back to an empty in-memory store.
    void Close();
    // Drops everything, unsaved changes included, and goes back to an empty in-memory store (tests).
    void ResetToMemory();
    bool IsOpen() const { return _db != nullptr; }
    // The open file is read-only: Save() writes nothing and changes stay pending in memory.
    bool IsReadOnly() const { return _readOnly; }
    // The open file; empty while in memory.
    const std::filesystem::path& Path() const { return _path; }

    // Values; a missing key, or a key holding another kind, gives the default
    int GetInt(std::string_view key, int defaultValue = 0);
    float GetFloat(std::string_view key, float defaultValue = 0.0f);
    std::string GetString(std::string_view key, std::string_view defaultValue = {});
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writing
    // Writes every pending change in one transaction. True when nothing is
    // left pending; on failure the changes stay pending for the next try.
    bool Save();
    // Call once per frame with a clock in seconds: saves when changes are
    // pending and the last write was at least a second ago.
    void Tick(double nowSeconds);
    bool HasUnsavedChanges() const { return _clearAll || !_dirty.empty(); }
    // How long a write waits for another process's write lock before failing (default 2000 ms).
    void SetBusyTimeoutMs(int ms);

private:
    using Value = std::variant<int, float, std::string>;
    using ValueMap = std::map<std::string, Value, std::less<>>;

    const Value* Find(std::string_view key);
    void Put(std::string_view key, Value value);
    bool OpenFile(const std::filesystem::path& path, std::string& error, bool& corrupt,
                  bool readOnly = false);
    bool CheckSchema(std::string& error, bool& corrupt, bool& needsTable);
    bool LoadAll(ValueMap& out, std::string& error);
    bool WritePending(std::string& error);
    void RefreshIfChangedElsewhere();
    void CloseFile();
    static std::filesystem::path MoveAside(const std::filesystem::path& path);

    ValueMap _values; // what Get sees: the file's state with the unsaved changes on top
    std::set<std::string, std::less<>> _dirty; // keys set or deleted since the last write
    bool _clearAll = false;                    // DeleteAll pending
    std::filesystem::path _path;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _dataVersion = nullptr;
    long long _knownDataVersion = 0;
    int _busyTimeoutMs = 2000;
    double _lastWriteTime = -1e300;
    bool _saveFailing = false; // one error line per run of failed writes
    bool _readOnly = false;
};

} // namespace eng
