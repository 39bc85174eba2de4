/*
 * Holds preferences in a map in memory and mirrors them to an SQLite file. Reads use the map after
 * checking whether another connection changed the file; writes change the map and note the key as
 * dirty, or set the clear-all flag. Save turns those notes into one transaction and keeps them if
 * it fails, and Tick calls it at most once per interval. Opening checks a file before writing to
 * it: a damaged or foreign one is moved aside and replaced, an unwritable one is only read, and if
 * nothing works the store lives in memory alone.
 */
#include "engine/prefs/PrefsStore.h"

#include <sqlite3.h>

#include <cctype>
#include <climits>
#include <ctime>
#include <fmt/format.h>
#include <system_error>

#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr double kAutoSaveInterval = 1.0; // seconds between automatic writes

bool IsCorruptCode(int rc) {
    // Extended codes keep the primary code in their low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xff is
    // 11, SQLITE_CORRUPT.
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string ErrorText(sqlite3* db, int rc) {
    // A failed open can leave no handle at all; then only the code itself can be put into words.
    if (db) return sqlite3_errmsg(db);
    return sqlite3_errstr(rc);
}

// Runs SQL that returns no rows we need.
int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Owns a prepared statement for one query.
class Statement {
public:
    // A failed prepare leaves _stmt null and its code in _rc, which Step then returns, so callers
    // check for errors in one place.
    Statement(sqlite3* db, const char* sql) { _rc = sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // SQLITE_ROW, SQLITE_DONE or an error.
    int Step() { return _rc == SQLITE_OK ? sqlite3_step(_stmt) : _rc; }
    sqlite3_stmt* Get() const { return _stmt; }

private:
    sqlite3_stmt* _stmt = nullptr;
    int _rc;
};

std::string ColumnText(sqlite3_stmt* stmt, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    // The byte count is asked for after the text, so it matches the UTF-8 form, and it keeps zero
    // bytes inside a value. SQL NULL becomes an empty string.
    return text ? std::string(text, size_t(sqlite3_column_bytes(stmt, col))) : std::string();
}

// SQLite integers have 64 bits: a stored 3000000000 reads as 2147483647 instead of wrapping round.
int ClampToInt(sqlite3_int64 v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return int(v);
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// The URI of a file that nothing will change while it is open: SQLite then reads it without the
// write-ahead log's shared-memory file, which a read-only folder cannot hold.
std::string ImmutableUri(const std::filesystem::path& path) {
    std::string uri = "file:";
    // Bytes outside the plain set are percent-encoded, so a question mark or hash in a folder name
    // is not read as URI syntax; a space becomes %20. The unsigned type keeps isalnum within its
    // allowed range and the hex at two digits.
    for (unsigned char c : std::filesystem::absolute(path).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            uri += char(c);
        else
            uri += fmt::format("%{:02X}", c);
    }
    return uri + "?immutable=1";
}

// Appends to the full name and keeps the extension: prefs.sqlite with -wal gives prefs.sqlite-wal,
// the name SQLite uses for its log.
std::filesystem::path WithSuffix(const std::filesystem::path& p, std::string_view suffix) {
    std::filesystem::path out = p;
    out += std::string(suffix);
    return out;
}

} // namespace

PrefsStore::PrefsStore() = default;

PrefsStore::~PrefsStore() {
    if (_db) Save();
    CloseFile();
}

// ---- backing ----

bool PrefsStore::Open(const std::filesystem::path& path) {
    // Saves and drops whatever was open. Values set while the store had no file are dropped too
    // and do not carry over into the new one.
    Close();
    std::error_code ec;
    // The error is not looked at here: a folder that could not be made shows up as a failed open
    // below.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);

    std::string error;
    bool corrupt = false;
    if (OpenFile(path, error, corrupt)) return true;
    // A save we may read but not write (a read-only folder): play from it.
    if (!corrupt && std::filesystem::exists(path, ec) && OpenReadOnly(path)) return true;
    if (!corrupt) {
        Log::Error(
            fmt::format("Preference store {} cannot be opened ({}); preferences are kept in memory only",
                        path.string(), error));
        return false;
    }
    std::filesystem::path aside = MoveAside(path);
    if (aside.empty()) {
        Log::Error(
            fmt::format("Preference store {} is unreadable ({}) and cannot be moved aside; preferences "
                        "are kept in memory only",
                        path.string(), error));
        return false;
    }
    Log::Error(fmt::format("Preference store {} is unreadable ({}); moved aside as {} and starting empty",
                           path.string(), error, aside.filename().string()));
    if (OpenFile(path, error, corrupt)) return true;
    Log::Error(fmt::format("Preference store {} cannot be created ({}); preferences are kept in memory only",
                           path.string(), error));
    return false;
}

bool PrefsStore::OpenReadOnly(const std::filesystem::path& path) {
    Close();
    std::string error;
    bool corrupt = false;
    if (!OpenFile(path, error, corrupt, true)) {
        Log::Error(fmt::format("Preference store {} cannot be read ({}); preferences are kept in memory only",
                               path.string(), error));
        return false;
    }
    Log::Info(fmt::format("Preference store {} is read-only: changes stay in memory", path.string()));
    return true;
}

void PrefsStore::Close() {
    // Saving comes before the checkpoint, which moves only committed changes. A read-only store
    // can do neither.
    if (_db && !_readOnly) {
        Save();
        // Moves everything into the file itself, so a copy of it alone holds every saved value.
        sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
    ResetToMemory();
}

void PrefsStore::ResetToMemory() {
    CloseFile();
    _path.clear();
    _values.clear();
    _dirty.clear();
    _clearAll = false;
    _saveFailing = false;
    _readOnly = false;
    // Far in the past, so the first Tick that finds a change writes at once, whatever the clock
    // counts from.
    _lastWriteTime = -1e300;
}

// On failure the connection is closed and error is filled; corrupt additionally tells Open to move
// the file aside, where other failures leave it in place. The map, path and mode are assigned only
// at the end, so a failed attempt does not touch them.
bool PrefsStore::OpenFile(const std::filesystem::path& path, std::string& error, bool& corrupt,
                          bool readOnly) {
    corrupt = false;
    // NOMUTEX turns off SQLite's own locking of the connection, so one store must not be used from
    // two threads at once.
    int flags =
        (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_NOMUTEX;
    // Read-only without a log beside it: the file is read as it stands, and nothing is created next to it.
    std::error_code ec;
    // An immutable open ignores the log, which may hold commits that are not in the file yet, so
    // it is the first choice only when there is no log.
    bool immutable = readOnly && !std::filesystem::exists(WithSuffix(path, "-wal"), ec);
    int rc = immutable ? sqlite3_open_v2(ImmutableUri(path).c_str(), &_db, flags | SQLITE_OPEN_URI, nullptr)
                       : sqlite3_open_v2(path.c_str(), &_db, flags, nullptr);
    auto fail = [&](int code) {
        // The message belongs to the connection, so it is copied before CloseFile.
        error = ErrorText(_db, code);
        corrupt = IsCorruptCode(code);
        CloseFile();
        return false;
    };
    if (rc != SQLITE_OK) return fail(rc);
    if (!readOnly && sqlite3_db_readonly(_db, "main") == 1) {
        // SQLite opens a write-protected file read-only without saying so.
        error = "the file cannot be written";
        CloseFile();
        return false;
    }
    sqlite3_extended_result_codes(_db, 1);
    // Makes SQLite wait this long for another connection's lock before it reports busy.
    sqlite3_busy_timeout(_db, _busyTimeoutMs);
    // Checked before anything is written, so a file moved aside stays as it was found.
    bool needsTable = false;
    bool checked = CheckSchema(error, corrupt, needsTable);
    if (!checked && readOnly && !immutable && !corrupt) {
        // The log's shared-memory file cannot be set up beside it: read the file as it stands.
        CloseFile();
        rc = sqlite3_open_v2(ImmutableUri(path).c_str(), &_db, flags | SQLITE_OPEN_URI, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        sqlite3_extended_result_codes(_db, 1);
        checked = CheckSchema(error, corrupt, needsTable);
    }
    if (!checked) {
        CloseFile();
        return false;
    }
    if (!readOnly) {
        // WAL keeps readers in other processes unblocked; FULL syncs every commit,
        // so a Save() that returned survives a power cut too.
        if ((rc = Exec(_db, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(rc);
        if ((rc = Exec(_db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc);
        if (needsTable &&
            (rc = Exec(_db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, "
                            "value)")) != SQLITE_OK)
            return fail(rc);
        // Prepared once per connection and reused by each save. The parameter numbers must match
        // the binds in WritePending: 1 key, 2 kind, 3 value; the delete uses only 1.
        const char* upsert = "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                             "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
        if ((rc = sqlite3_prepare_v2(_db, upsert, -1, &_upsert, nullptr)) != SQLITE_OK) return fail(rc);
        if ((rc = sqlite3_prepare_v2(_db, "DELETE FROM prefs WHERE key = ?1", -1, &_delete, nullptr)) !=
            SQLITE_OK)
            return fail(rc);
    }
    // This number changes when another connection commits, not through our own writes, so saving
    // does not cause a reload. Read-only stores prepare it too.
    if ((rc = sqlite3_prepare_v2(_db, "PRAGMA data_version", -1, &_dataVersion, nullptr)) != SQLITE_OK)
        return fail(rc);

    ValueMap loaded;
    // An empty read-only file has no table to read.
    if (!(readOnly && needsTable) && !LoadAll(loaded, error)) {
        // A table that passed the schema check but cannot be read counts as damaged, whatever the
        // code.
        corrupt = true;
        CloseFile();
        return false;
    }
    _values = std::move(loaded);
    // The starting point that RefreshIfChangedElsewhere compares with.
    if (sqlite3_step(_dataVersion) == SQLITE_ROW) _knownDataVersion = sqlite3_column_int64(_dataVersion, 0);
    sqlite3_reset(_dataVersion);
    _path = path;
    _readOnly = readOnly;
    return true;
}

// Ends in one of three ways: true with a usable prefs table, true with needsTable set when the
// database has no tables, as with a newly created file, or false with error filled.
bool PrefsStore::CheckSchema(std::string& error, bool& corrupt, bool& needsTable) {
    auto failWith = [&](int rc) {
        error = ErrorText(_db, rc);
        corrupt = IsCorruptCode(rc);
        return false;
    };
    {
        // A sound file gives the single row "ok"; otherwise the rows describe the damage.
        Statement check(_db, "PRAGMA quick_check");
        int rc = check.Step();
        if (rc != SQLITE_ROW) return failWith(rc);
        std::string result = ColumnText(check.Get(), 0);
        if (result != "ok") {
            error = "damaged: " + result.substr(0, result.find('\n'));
            corrupt = true;
            return false;
        }
    }
    bool anyTable = false;
    bool hasPrefs = false;
    {
        Statement tables(_db, "SELECT name FROM sqlite_schema WHERE type = 'table'");
        int rc;
        while ((rc = tables.Step()) == SQLITE_ROW) {
            anyTable = true;
            if (ColumnText(tables.Get(), 0) == "prefs") hasPrefs = true;
        }
        if (rc != SQLITE_DONE) return failWith(rc);
    }
    if (!hasPrefs) {
        if (anyTable) {
            error = "another program's database: no prefs table";
            // Marked corrupt so that Open moves the file aside instead of adding a table to
            // someone else's database.
            corrupt = true;
            return false;
        }
        needsTable = true;
        return true;
    }
    std::set<std::string> columns;
    Statement info(_db, "PRAGMA table_info(prefs)");
    int rc;
    // Column 1 of table_info is the column's name. Extra columns are accepted.
    while ((rc = info.Step()) == SQLITE_ROW)
        columns.insert(ColumnText(info.Get(), 1));
    if (rc != SQLITE_DONE) return failWith(rc);
    if (!columns.count("key") || !columns.count("kind") || !columns.count("value")) {
        error = "another program's database: the prefs table lacks key, kind or value";
        corrupt = true;
        return false;
    }
    return true;
}

bool PrefsStore::LoadAll(ValueMap& out, std::string& error) {
    Statement rows(_db, "SELECT key, kind, value FROM prefs");
    int rc;
    while ((rc = rows.Step()) == SQLITE_ROW) {
        sqlite3_stmt* s = rows.Get();
        std::string key = ColumnText(s, 0);
        // WritePending stores the variant's index as the kind, so the numbers of Kind must equal
        // the positions of the types in Value, and changing either would misread existing files.
        switch (sqlite3_column_int64(s, 1)) {
        case int(Kind::Int):
            out.insert_or_assign(std::move(key), ClampToInt(sqlite3_column_int64(s, 2)));
            break;
        case int(Kind::Float):
            out.insert_or_assign(std::move(key), float(sqlite3_column_double(s, 2)));
            break;
        case int(Kind::String):
            out.insert_or_assign(std::move(key), ColumnText(s, 2));
            break;
        default:
            break; // a kind this build does not know: left in the file, invisible here
        }
    }
    if (rc == SQLITE_DONE) return true;
    error = ErrorText(_db, rc);
    return false;
}

// Works in any state: finalising a null statement does nothing, and the cleared pointers allow a
// second call. Statements go first, because sqlite3_close_v2 keeps a connection alive while some
// remain. The values in memory are untouched.
void PrefsStore::CloseFile() {
    sqlite3_finalize(_upsert);
    sqlite3_finalize(_delete);
    sqlite3_finalize(_dataVersion);
    _upsert = _delete = _dataVersion = nullptr;
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

std::filesystem::path PrefsStore::MoveAside(const std::filesystem::path& path) {
    std::filesystem::path aside = WithSuffix(path, ".corrupt-" + UtcStamp());
    // Files moved aside within the same second share a stamp, so the second one ends in -2 and the
    // third in -3.
    for (int n = 2; std::filesystem::exists(aside); ++n)
        aside = WithSuffix(path, fmt::format(".corrupt-{}-{}", UtcStamp(), n));
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec) return {};
    // The journal files belong to the moved file; a fresh file must not pick them up.
    std::filesystem::rename(WithSuffix(path, "-wal"), WithSuffix(aside, "-wal"), ec);
    std::filesystem::rename(WithSuffix(path, "-journal"), WithSuffix(aside, "-journal"), ec);
    // This file is only an index that SQLite rebuilds from the log, so it can go. Errors for these
    // companions are ignored, as they often do not exist.
    std::filesystem::remove(WithSuffix(path, "-shm"), ec);
    return aside;
}

// ---- values ----

const PrefsStore::Value* PrefsStore::Find(std::string_view key) {
    // May replace the whole map, so a pointer from an earlier Find must not be used after this;
    // the getters copy the value straight away.
    RefreshIfChangedElsewhere();
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

void PrefsStore::Put(std::string_view key, Value value) {
    auto it = _values.find(key);
    if (it == _values.end())
        _values.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    // The note holds just the key; the save looks up the value, so ten changes to one key cost one
    // write.
    if (_dirty.find(key) == _dirty.end()) _dirty.emplace(key);
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) {
    const Value* v = Find(key);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) {
    const Value* v = Find(key);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) {
    const Value* v = Find(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v)
                                                        : std::string(defaultValue);
}

void PrefsStore::SetInt(std::string_view key, int value) { Put(key, value); }
void PrefsStore::SetFloat(std::string_view key, float value) { Put(key, value); }
void PrefsStore::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

bool PrefsStore::HasKey(std::string_view key) { return Find(key) != nullptr; }

void PrefsStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it != _values.end()) _values.erase(it);
    // Noted even if the map has no such key: the file may hold it with a kind that LoadAll
    // skipped. A dirty key missing from the map means its row is to be deleted.
    if (_dirty.find(key) == _dirty.end()) _dirty.emplace(key);
}

void PrefsStore::DeleteAll() {
    _values.clear();
    _dirty.clear();
    // The flag covers all earlier changes, so their notes can go. Setting a, DeleteAll, then
    // setting b is saved as a wipe followed by one upsert of b.
    _clearAll = true;
}

// ---- writing ----

bool PrefsStore::Save() {
    if (!HasUnsavedChanges()) return true;
    if (_readOnly) return false; // said once when it was opened
    // Without a file the notes are just dropped and the save counts as done; the values stay in
    // the map.
    if (_db) {
        std::string error;
        if (!WritePending(error)) {
            // Logged once per series of failures, since Tick keeps retrying; the next success
            // re-arms the message.
            if (!_saveFailing)
                Log::Error(
                    fmt::format("Preference store {}: saving failed ({}); the changes are kept for the "
                                "next try",
                                _path.string(), error));
            _saveFailing = true;
            return false;
        }
        _saveFailing = false;
    }
    _dirty.clear();
    _clearAll = false;
    return true;
}

void PrefsStore::SetBusyTimeoutMs(int ms) {
    // Kept for connections opened later as well.
    _busyTimeoutMs = ms;
    if (_db) sqlite3_busy_timeout(_db, ms);
}

void PrefsStore::Tick(double nowSeconds) {
    if (!HasUnsavedChanges()) return;
    // After an automatic write at 10.0, a change at 10.2 waits for the first tick at 11.0 or
    // later, along with any others made by then.
    if (nowSeconds - _lastWriteTime < kAutoSaveInterval) return;
    // Set before the outcome is known, so a failing save is also retried once per interval and not
    // on every tick.
    _lastWriteTime = nowSeconds;
    Save();
}

bool PrefsStore::WritePending(std::string& error) {
    // IMMEDIATE takes the write lock now, so a competing writer is met here and not halfway
    // through the rows.
    int rc = Exec(_db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        error = ErrorText(_db, rc);
        return false;
    }
    auto rollback = [&](int code) {
        // Read before the ROLLBACK, which would replace the connection's message.
        error = ErrorText(_db, code);
        Exec(_db, "ROLLBACK");
        return false;
    };
    // The wipe must come before the loop, because the dirty keys hold what was set after
    // DeleteAll.
    if (_clearAll && (rc = Exec(_db, "DELETE FROM prefs")) != SQLITE_OK) return rollback(rc);
    for (const std::string& key : _dirty) {
        auto it = _values.find(key);
        // Deleting a row that does not exist also ends in SQLITE_DONE, so a key set and deleted
        // between two saves is no error.
        sqlite3_stmt* stmt = it == _values.end() ? _delete : _upsert;
        // SQLITE_STATIC makes no copy: the key in _dirty and the text in _values must stay
        // unchanged until the bindings are cleared below.
        sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_STATIC);
        if (it != _values.end()) {
            const Value& v = it->second;
            sqlite3_bind_int(stmt, 2, int(v.index()));
            if (auto* i = std::get_if<int>(&v))
                sqlite3_bind_int(stmt, 3, *i);
            else if (auto* f = std::get_if<float>(&v))
                sqlite3_bind_double(stmt, 3, double(*f));
            else {
                const auto& s = std::get<std::string>(v);
                sqlite3_bind_text(stmt, 3, s.data(), int(s.size()), SQLITE_STATIC);
            }
        }
        rc = sqlite3_step(stmt);
        // Done before the result is judged, so the statement is ready for the next key or the next
        // try even after a failure.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc != SQLITE_DONE) return rollback(rc);
    }
    // A commit can fail too, for instance on a full disk; the rollback ends the transaction so
    // that a later BEGIN can work.
    if ((rc = Exec(_db, "COMMIT")) != SQLITE_OK) return rollback(rc);
    return true;
}

void PrefsStore::RefreshIfChangedElsewhere() {
    if (!_dataVersion) return;
    int rc = sqlite3_step(_dataVersion);
    // A failed check counts as no change, and reads go on from the map.
    long long version = rc == SQLITE_ROW ? sqlite3_column_int64(_dataVersion, 0) : _knownDataVersion;
    sqlite3_reset(_dataVersion);
    if (version == _knownDataVersion) return;

    ValueMap fresh;
    std::string error;
    if (!LoadAll(fresh, error)) return; // keep what we have; the next Get tries again
    _knownDataVersion = version;
    // Lays the unsaved local changes over the fresh rows in the order a save would apply them.
    // With a=1 unsaved here and a=5, b=2 now in the file, the map becomes a=1, b=2.
    if (_clearAll) fresh.clear();
    for (const std::string& key : _dirty) {
        auto mine = _values.find(key);
        if (mine == _values.end())
            fresh.erase(key);
        else
            fresh.insert_or_assign(key, mine->second);
    }
    _values = std::move(fresh);
}

} // namespace eng
