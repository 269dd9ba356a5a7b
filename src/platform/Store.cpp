// The save file is a small SQLite database with one table of integers, mirrored in memory so
// reads never touch the disk. Every change goes to the file at once (in write-ahead-log mode,
// without a sync); Commit() checkpoints the log into the main file with a full sync.
#include "platform/Store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <system_error>
#include <utility>

#include "platform/EngineContext.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/StoreSalvage.h"

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------
// MemoryStore

int MemoryStore::GetInt(std::string_view key) const {
    auto it = values_.find(std::string(key));
    return it == values_.end() ? 0 : it->second;
}

void MemoryStore::SetInt(std::string_view key, int value) {
    values_[std::string(key)] = value;
}

bool MemoryStore::HasKey(std::string_view key) const {
    return values_.find(std::string(key)) != values_.end();
}

void MemoryStore::DeleteKey(std::string_view key) {
    values_.erase(std::string(key));
}

void MemoryStore::DeleteAll() {
    values_.clear();
}

namespace {
template <class Map>
KeyValueStore::Entries SortedEntries(const Map& map) {
    KeyValueStore::Entries entries(map.begin(), map.end());
    std::sort(entries.begin(), entries.end());
    return entries;
}
}  // namespace

KeyValueStore::Entries MemoryStore::AllEntries() const {
    return SortedEntries(values_);
}

// ---------------------------------------------------------------------------------------------
// Prefs

KeyValueStore* Prefs::Install(KeyValueStore* store) {
    return std::exchange(EngineContext::Current().services.store, store);
}

KeyValueStore& Prefs::Get() {
    EngineContext& context = EngineContext::Current();
    if (KeyValueStore* store = context.services.store) return *store;
    // Nothing installed (a tool, or start-up went wrong): keep the game running on a store
    // that forgets everything when the context ends.
    struct Fallback {
        MemoryStore store;
        bool told = false;
    };
    Fallback& fallback = context.kept.Get<Fallback>();
    if (!std::exchange(fallback.told, true))
        Log::Warning("No save store installed: progress is kept in memory only");
    return *(context.services.store = &fallback.store);
}

// ---------------------------------------------------------------------------------------------
// SqliteStore

namespace {

constexpr int kBusyTimeoutMs = 500;

enum class Outcome { Ok, Broken, Unavailable };

// Errors that say the file's contents are bad, as opposed to the disk, permissions or another
// process being in the way.
bool IsBrokenContent(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

bool NonEmptyFile(const std::string& path) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    return !ec && size > 0;
}

// Where a log's pages begin: the header of a rollback journal and of a write-ahead log.
std::streamoff LogHeaderBytes(const std::string& suffix) {
    return suffix == "-wal" ? 32 : 28;
}

// A log with nothing but zeros after its header (left by a kill while SQLite was making it,
// before any page went in) holds nothing that could ever be played back.
bool HoldsAnything(const std::string& path, std::streamoff headerBytes) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(headerBytes);
    char block[4096];
    while (in.read(block, sizeof block) || in.gcount() > 0)
        for (std::streamsize i = 0; i < in.gcount(); ++i)
            if (block[i] != 0) return true;
    return false;
}

// The first bytes of every SQLite database file.
bool HasDatabaseHeader(const std::string& path) {
    static const char kMagic[16] = "SQLite format 3";
    std::ifstream in(path, std::ios::binary);
    char head[16] = {};
    return in.read(head, sizeof head) && std::equal(head, head + 16, kMagic);
}

// The save's path as an SQLite URI, so it can be opened with URI options.
std::string FileUri(const std::string& path) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X",
                          unsigned(static_cast<unsigned char>(c)));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri;
}

uintmax_t FileSize(const std::string& path) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

}  // namespace

struct SqliteStore::Impl {
    // Run-time problems, each logged once per session.
    enum Problem : unsigned { kWriteFailed = 1, kCommitFailed = 2, kFileMoved = 4 };
    using Cache = StoredRows;

    std::string path;
    sqlite3* db = nullptr;  // null: the session runs from memory only
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* clear = nullptr;
    sqlite3_stmt* checkpoint = nullptr;
    Cache cache;
    Cache salvaged;       // what could still be read from a broken file, for the new one
    bool dirty = false;   // written since the last checkpoint
    bool resync = false;  // a write failed: the file may lag behind the cache
    unsigned reported = 0;
    uintmax_t savedBytes = 0;  // the file's size after our last checkpoint
    bool freshNext = false;    // the file broke under the last commit: the next one starts anew
    // An open batch: its writes wait in one transaction until the outermost batch ends, and a
    // commit or a browser copy asked for meanwhile waits with them.
    int batchDepth = 0;
    bool batchBroken = false;  // a write in the batch failed: none of it goes to the file
    bool commitDue = false;
    bool syncDue = false;
    std::function<bool()> onCommitFailed;
    bool told = false;  // the player has heard that progress is not saved

    ~Impl() { Close(); }

    void Close() {
        for (sqlite3_stmt** stmt : {&upsert, &remove, &clear, &checkpoint}) {
            sqlite3_finalize(*stmt);
            *stmt = nullptr;
        }
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    std::string ErrorText(int rc) const {
        const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        return std::string(message ? message : sqlite3_errstr(rc));
    }

    void Report(Problem problem, const std::string& message) {
        if (reported & problem) return;
        reported |= problem;
        Log::Error(message);
        if (problem == kCommitFailed) Tell();
    }

    // The player hears once that progress is not being saved, as soon as there is a screen
    // to say it on.
    void Tell() {
        if (!told && onCommitFailed) told = onCommitFailed();
    }

    // A session that runs from memory was logged when the save was opened; the player hears
    // of it at the first change.
    void TellIfMemoryOnly() {
        if (!db) Tell();
    }

    // A file whose contents are bad keeps first what can still be read from it.
    Outcome Fail(int rc, std::string* reason) {
        *reason = ErrorText(rc);
        if (IsBrokenContent(rc)) salvaged = SalvageRows(db, path);
        Close();
        return IsBrokenContent(rc) ? Outcome::Broken : Outcome::Unavailable;
    }

    Outcome Unavailable(std::string why, std::string* reason) {
        *reason = std::move(why);
        Close();
        return Outcome::Unavailable;
    }

    Outcome Broken(std::string why, std::string* reason) {
        *reason = std::move(why);
        salvaged = SalvageRows(db, path);
        Close();
        return Outcome::Broken;
    }

    // Opens and checks the file at `path`, creating it if absent. With `load`, its rows replace
    // the cache; without, the cache is kept and will be written over the file.
    Outcome Attach(bool load, std::string* reason) {
        Close();
        std::error_code ec;
        auto status = fs::status(path, ec);
        bool existed = fs::exists(status);
        if (existed && !fs::is_regular_file(status))
            return Broken("there is a folder or special file in its place", reason);
        if (existed && !NonEmptyFile(path)) {
            // An empty file is a new save, unless a log lies next to it: SQLite would discard
            // that log, and it may be the only copy of someone's progress.
            for (const char* suffix : {"-wal", "-journal"})
                if (NonEmptyFile(path + suffix) &&
                    HoldsAnything(path + suffix, LogHeaderBytes(suffix)))
                    return Broken(
                        std::string("the file is empty but its ") + suffix + " file is not",
                        reason);
        }

        int rc =
            sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, reason);
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // Until the file has passed its checks, closing it must not write to it or remove its
        // log: a broken save is kept exactly as it was found.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

        std::string damage;
        rc = RunRows(db, "PRAGMA integrity_check(10)", [&](sqlite3_stmt* row) {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
            std::string line = text ? text : "";
            if (line == "ok") return;
            // One line per finding, under a heading for the database.
            std::string heading = "*** in database main ***\n";
            if (line.compare(0, heading.size(), heading) == 0) line.erase(0, heading.size());
            for (size_t at; (at = line.find('\n')) != std::string::npos;) line.replace(at, 1, "; ");
            damage += (damage.empty() ? "" : "; ") + line;
        });
        if (rc != SQLITE_OK) return Fail(rc, reason);
        if (!damage.empty()) return Broken("integrity check failed: " + damage, reason);

        // The one table this file may hold, as SQLite describes it back.
        const std::string expected = "key TEXT PRIMARY KEY, value INTEGER NOT NULL";
        std::string found;
        rc = RunRows(db, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* row) {
            auto name = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
            auto type = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            std::string upperType = type ? type : "";
            for (char& c : upperType) c = char(std::toupper(static_cast<unsigned char>(c)));
            std::string column = std::string(name ? name : "") + " " + upperType;
            if (sqlite3_column_int(row, 5) != 0) column += " PRIMARY KEY";
            if (sqlite3_column_int(row, 3) != 0) column += " NOT NULL";
            found += (found.empty() ? "" : ", ") + column;
        });
        if (rc != SQLITE_OK) return Fail(rc, reason);
        if (!found.empty() && found != expected)
            return Broken(
                "its prefs table has columns (" + found + ") instead of (" + expected + ")",
                reason);
        bool haveTable = !found.empty();
        int others = 0;
        rc = RunRows(db, "SELECT count(*) FROM sqlite_schema WHERE tbl_name <> 'prefs'",
                     [&](sqlite3_stmt* row) { others = sqlite3_column_int(row, 0); });
        if (rc != SQLITE_OK) return Fail(rc, reason);
        if (others > 0 && !haveTable) return Broken("it is a database of something else", reason);

        Cache loaded;
        int skipped = 0;
        if (load) {
            if (haveTable)
                rc = RunRows(db, "SELECT key, value FROM prefs", [&](sqlite3_stmt* row) {
                    std::string key;
                    int value = 0;
                    if (ReadStoredRow(row, &key, &value))
                        loaded[std::move(key)] = value;
                    else
                        ++skipped;
                });
            if (rc != SQLITE_OK) return Fail(rc, reason);
            // Kept even if the file then turns out to be read-only: the session still starts
            // with the player's progress.
            cache = std::move(loaded);
        }
        // SQLite opens a file it may not write (read-only, immutable) for reading without a
        // word; every write would then fail and the session be lost.
        if (sqlite3_db_readonly(db, "main") == 1)
            return Unavailable("the file can only be read", reason);

        // A browser copies each changed file whole to its storage: one small file with a
        // rollback journal copies far less than a growing write-ahead log.
        const std::string wanted = Host::InBrowser() ? "delete" : "wal";
        std::string mode;
        rc = RunRows(db, ("PRAGMA journal_mode=" + wanted).c_str(), [&](sqlite3_stmt* row) {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
            mode = text ? text : "";
        });
        if (rc != SQLITE_OK) return Fail(rc, reason);
        if (sqlite3_stricmp(mode.c_str(), wanted.c_str()) != 0)
            Log::Warning("Save file " + path + " stays in '" + mode +
                         "' journal mode instead of '" + wanted + "'");
        rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, reason);
        if (!haveTable) {
            rc = sqlite3_exec(db,
                              "CREATE TABLE IF NOT EXISTS prefs("
                              "key TEXT PRIMARY KEY, value INTEGER NOT NULL)",
                              nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) return Fail(rc, reason);
        }
        struct {
            sqlite3_stmt** stmt;
            const char* sql;
        } statements[] = {
            {&upsert,
             "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
             "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
            {&remove, "DELETE FROM prefs WHERE key = ?1"},
            {&clear, "DELETE FROM prefs"},
            {&checkpoint, "PRAGMA wal_checkpoint(FULL)"},
        };
        for (auto& s : statements) {
            rc = sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
            if (rc != SQLITE_OK) return Fail(rc, reason);
        }
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        if (!existed) SyncDirectory(fs::path(path).parent_path().string());
        savedBytes = FileSize(path);

        if (skipped > 0)
            Log::Warning("Save file " + path + ": skipped " + std::to_string(skipped) +
                         " entries that do not hold a whole number");
        return Outcome::Ok;
    }

    // Reads the save without writing beside it (no log, no shared-memory file), for a save in
    // a read-only folder, a read-only or immutable file, or on a full disk. A log beside it is
    // read where SQLite can, else the main file alone.
    bool LoadReadOnly() {
        for (const char* option : {"?mode=ro", "?immutable=1"}) {
            sqlite3* reader = nullptr;
            const std::string uri = FileUri(path) + option;
            int rc = sqlite3_open_v2(uri.c_str(), &reader, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                     nullptr);
            Cache rows;
            if (rc == SQLITE_OK)
                rc = RunRows(reader, "SELECT key, value FROM prefs", [&](sqlite3_stmt* row) {
                    std::string key;
                    int value = 0;
                    if (ReadStoredRow(row, &key, &value)) rows[std::move(key)] = value;
                });
            sqlite3_close_v2(reader);
            if (rc == SQLITE_OK) {
                cache = std::move(rows);
                return true;
            }
        }
        return false;
    }

    // Opens the save at `path`, setting a broken one aside; on failure the session runs from
    // memory, starting with what could be read. Returns where a broken file went, or empty.
    std::string OpenOrRecover(bool load) {
        const std::string memoryOnly = "; progress is kept in memory for this session only";
        std::error_code ec;
        fs::path parent = fs::path(path).parent_path();
        if (!parent.empty() && !fs::is_directory(parent, ec)) {
            fs::create_directories(parent, ec);
            if (ec) {
                Log::Error("Cannot create the save folder " + parent.string() + " (" +
                           ec.message() + ")" + memoryOnly);
                return {};
            }
        }
        std::string reason;
        Outcome outcome = Attach(load, &reason);
        if (outcome == Outcome::Ok) return {};
        if (outcome == Outcome::Unavailable) {
            const bool read = load && LoadReadOnly();
            Log::Error("Cannot write to the save file " + path + " (" + reason + ")" +
                       (read ? "; its progress is loaded and kept in memory for this session only"
                             : memoryOnly));
            return {};
        }
        std::string aside, error;
        if (!MoveSaveAside(path, &aside, &error)) {
            Log::Error("The save file " + path + " cannot be read (" + reason +
                       ") and could not be moved aside (" + error + "); it is left as it is" +
                       memoryOnly);
            if (load) cache = std::move(salvaged);
            return {};
        }
        Cache rescued = std::move(salvaged);
        Log::Error("The save file " + path + " cannot be read (" + reason + "); it was kept as " +
                   aside + " and a new save is started with the " + std::to_string(rescued.size()) +
                   " entries that could still be read from it");
        if (Attach(load, &reason) != Outcome::Ok) {
            Log::Error("Cannot create a new save file at " + path + " (" + reason + ")" +
                       memoryOnly);
            if (load) cache = std::move(rescued);
            return aside;
        }
        if (load && !rescued.empty()) {
            cache = std::move(rescued);
            Resync();
            Commit();
        }
        return aside;
    }

    void Write(sqlite3_stmt* stmt, std::string_view key, const int* value) {
        if (!db) return;
        if (key.data())
            sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_STATIC);
        else
            sqlite3_bind_text(stmt, 1, "", 0, SQLITE_STATIC);
        if (value) sqlite3_bind_int(stmt, 2, *value);
        Step(stmt);
    }

    void Step(sqlite3_stmt* stmt) {
        if (!db) return;
        if (batchBroken) {
            // The rest of a broken batch is left to the rewrite from memory, with what went
            // before it.
            resync = true;
            sqlite3_clear_bindings(stmt);
            return;
        }
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc == SQLITE_DONE) {
            dirty = true;
            return;
        }
        WriteFailed(ErrorText(rc));
        batchBroken = batchDepth > 0;
    }

    // The browser copies the file once the change it holds is whole.
    void Written() {
        if (batchDepth > 0)
            syncDue = true;
        else
            Host::SaveWritten();
    }

    void BeginBatch() {
        if (batchDepth++ > 0 || !db) return;
        int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) return;
        WriteFailed(ErrorText(rc));
        batchBroken = true;
    }

    void EndBatch() {
        if (batchDepth == 0 || --batchDepth > 0) return;
        if (db && !batchBroken && !sqlite3_get_autocommit(db)) {
            int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) WriteFailed(ErrorText(rc));
        }
        // Whatever could not be committed whole is dropped from the file, and written again
        // from memory on the next save.
        if (db && !sqlite3_get_autocommit(db)) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            resync = true;
        }
        batchBroken = false;
        if (std::exchange(commitDue, false)) Commit();
        if (std::exchange(syncDue, false)) Host::SaveWritten();
    }

    void WriteFailed(const std::string& error) {
        resync = true;
        Report(kWriteFailed, "Cannot write to the save file " + path + " (" + error +
                                 "); changes are kept in memory and written again on the "
                                 "next save");
    }

    // Rewrites the whole table from the cache in one transaction.
    void Resync() {
        int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(clear);
            sqlite3_reset(clear);
            rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        }
        for (auto it = cache.begin(); rc == SQLITE_OK && it != cache.end(); ++it) {
            sqlite3_bind_text(upsert, 1, it->first.data(), int(it->first.size()), SQLITE_STATIC);
            sqlite3_bind_int(upsert, 2, it->second);
            rc = sqlite3_step(upsert);
            sqlite3_reset(upsert);
            sqlite3_clear_bindings(upsert);
            rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        }
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            std::string error = ErrorText(rc);
            if (!sqlite3_get_autocommit(db))
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            WriteFailed(error);
            return;
        }
        resync = false;
        dirty = true;
    }

    // True when the file is no longer what our last checkpoint left: cut short or its header
    // overwritten by something outside the game. Writing pages into it would only fill a
    // file that can no longer be opened.
    bool DamagedUnderUs(std::string* how) const {
        const uintmax_t size = FileSize(path);
        if (size < savedBytes) {
            *how =
                "cut from " + std::to_string(savedBytes) + " to " + std::to_string(size) + " bytes";
            return true;
        }
        if (size > 0 && !HasDatabaseHeader(path)) {
            *how = "its header was overwritten";
            return true;
        }
        return false;
    }

    // Keeps the damaged file (and the log that went with it) aside and writes everything the
    // session holds into a new file at the same place.
    void StartAfresh() {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        Close();
        std::string aside, error;
        if (MoveSaveAside(path, &aside, &error))
            Log::Info("The damaged save file was kept as " + aside);
        else
            Log::Warning("The damaged save file stays where it is (" + error + ")");
        OpenOrRecover(/*load=*/false);
        resync = db != nullptr;
        freshNext = false;
    }

    void Commit() {
        if (!db) return;
        if (batchDepth > 0) {
            commitDue = true;
            return;
        }
        if (std::string how; freshNext || DamagedUnderUs(&how)) {
            Report(kCommitFailed, "Progress could not be saved to " + path + " (" +
                                      (how.empty() ? "the file is damaged" : how) +
                                      "); it is written again to a new file");
            StartAfresh();
            if (!db) return;
        }
        int moved = 0;
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
            moved) {
            Report(kFileMoved, "The save file " + path +
                                   " was removed or replaced while the game ran; writing it "
                                   "again from memory");
            // Whatever now lies at `path` is not ours to checkpoint into or clean up after.
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            Close();
            OpenOrRecover(/*load=*/false);
            if (!db) return;
            resync = true;
        }
        if (resync) Resync();
        if (!dirty) return;
        int rc = sqlite3_step(checkpoint);
        bool busy = rc == SQLITE_ROW && sqlite3_column_int(checkpoint, 0) != 0;
        sqlite3_reset(checkpoint);
        if (rc == SQLITE_ROW && !busy) {
            dirty = false;
            savedBytes = FileSize(path);
            return;
        }
        freshNext = IsBrokenContent(rc);
        Report(kCommitFailed,
               "Cannot save to " + path + " (" +
                   (busy ? std::string("the file is busy") : ErrorText(rc)) +
                   "); the game keeps its progress in memory and tries again on the next save");
    }
};

SqliteStore::SqliteStore(std::string path, std::unique_ptr<Impl> impl)
    : path_(std::move(path)), impl_(std::move(impl)) {}

SqliteStore::~SqliteStore() {
    if (impl_->dirty || impl_->resync) impl_->Commit();
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path) {
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    std::string aside = impl->OpenOrRecover(/*load=*/true);
    std::unique_ptr<SqliteStore> store(new SqliteStore(path, std::move(impl)));
    store->setAsidePath_ = std::move(aside);
    return store;
}

int SqliteStore::GetInt(std::string_view key) const {
    auto it = impl_->cache.find(key);
    return it == impl_->cache.end() ? 0 : it->second;
}

KeyValueStore::Entries SqliteStore::AllEntries() const {
    return SortedEntries(impl_->cache);
}

bool SqliteStore::HasKey(std::string_view key) const {
    return impl_->cache.find(key) != impl_->cache.end();
}

void SqliteStore::SetInt(std::string_view key, int value) {
    auto it = impl_->cache.find(key);
    if (it != impl_->cache.end()) {
        if (it->second == value) return;
        it->second = value;
    } else {
        impl_->cache.emplace(std::string(key), value);
    }
    impl_->TellIfMemoryOnly();
    impl_->Write(impl_->upsert, key, &value);
    impl_->Written();
}

void SqliteStore::DeleteKey(std::string_view key) {
    auto it = impl_->cache.find(key);
    if (it == impl_->cache.end()) return;
    impl_->cache.erase(it);
    impl_->TellIfMemoryOnly();
    impl_->Write(impl_->remove, key, nullptr);
    impl_->Written();
}

void SqliteStore::DeleteAll() {
    impl_->cache.clear();
    impl_->TellIfMemoryOnly();
    if (!impl_->db) return;
    impl_->Step(impl_->clear);
    impl_->Written();
}

void SqliteStore::OnCommitFailed(std::function<bool()> notify) {
    impl_->onCommitFailed = std::move(notify);
}

void SqliteStore::Commit() {
    impl_->TellIfMemoryOnly();
    impl_->Commit();
    impl_->Written();
}

void SqliteStore::BeginBatch() {
    impl_->BeginBatch();
}

void SqliteStore::EndBatch() {
    impl_->EndBatch();
}
