// Salvage reads a damaged save without its index, as far as the damage lets it; a broken save
// is never deleted, only renamed next to where it was, with the logs that belong to it.
#include "platform/StoreSalvage.h"

#include <sqlite3.h>

#include <climits>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// Files SQLite keeps next to the save; they belong to it and travel with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

int RunRows(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& onRow) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        onRow(stmt);
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool ReadStoredRow(sqlite3_stmt* row, std::string* key, int* value) {
    // Check the type before reading: reading converts the value in place.
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return false;
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    sqlite3_int64 v = sqlite3_column_int64(row, 1);
    if (!text || v < INT_MIN || v > INT_MAX) return false;
    key->assign(text, size_t(sqlite3_column_bytes(row, 0)));
    *value = int(v);
    return true;
}

// The table walked from both ends without its index, each walk going as far as the damage
// lets it.
StoredRows SalvageRows(sqlite3* db) {
    StoredRows salvaged;
    // A file cut shorter than its header says is refused outright unless the schema may
    // be edited; nothing here writes, and the connection is closed right after.
    sqlite3_exec(db, "PRAGMA query_only=ON; PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
    for (const char* sql : {"SELECT key, value FROM prefs NOT INDEXED ORDER BY rowid",
                            "SELECT key, value FROM prefs NOT INDEXED ORDER BY rowid DESC"})
        RunRows(db, sql, [&](sqlite3_stmt* row) {
            std::string key;
            int value = 0;
            if (ReadStoredRow(row, &key, &value)) salvaged.emplace(std::move(key), value);
        });
    return salvaged;
}

bool MoveSaveAside(const std::string& path, std::string* aside, std::string* error) {
    std::string base = path + ".broken-" + TimeStamp();
    std::string target = base;
    auto taken = [](const std::string& name) {
        if (Exists(name)) return true;
        for (const char* suffix : kCompanions)
            if (Exists(name + suffix)) return true;
        return false;
    };
    for (int n = 1; taken(target); ++n) target = base + "-" + std::to_string(n);

    // Companions first: a stale log must never end up next to the fresh save.
    std::error_code ec;
    for (const char* suffix : kCompanions) {
        if (!Exists(path + suffix)) continue;
        fs::rename(path + suffix, target + suffix, ec);
        if (ec) {
            *error = "cannot rename " + path + suffix + ": " + ec.message();
            return false;
        }
    }
    fs::rename(path, target, ec);
    if (ec) {
        *error = "cannot rename " + path + " to " + target + ": " + ec.message();
        return false;
    }
    SyncDirectory(fs::path(path).parent_path().string());
    *aside = target;
    return true;
}

void SyncDirectory(const std::string& dir) {
#if defined(__unix__) || defined(__APPLE__)
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#else
    (void)dir;
#endif
}
