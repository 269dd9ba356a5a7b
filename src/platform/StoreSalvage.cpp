// Salvage reads a damaged save without its index, as far as the damage lets it; a broken save
// is never deleted, only renamed next to where it was, with the logs that belong to it.
#include "platform/StoreSalvage.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unordered_set>
#include <utility>
#include <vector>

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

std::string QuotedName(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

int ClampedToInt(sqlite3_int64 v) {
    return int(std::clamp<sqlite3_int64>(v, INT_MIN, INT_MAX));
}

// Reading a database file's pages by hand, for when SQLite can no longer find them.
constexpr unsigned char kTableLeafPage = 0x0d;
constexpr size_t kFileHeaderBytes = 100;
constexpr uintmax_t kLargestScannedFile = 64u << 20;  // far beyond any save

uint64_t BigEndian(const unsigned char* p, size_t bytes) {
    uint64_t v = 0;
    for (size_t i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

// A variable-length integer as SQLite writes it; returns its length, 0 when it runs past `end`.
size_t ReadVarint(const unsigned char* p, const unsigned char* end, uint64_t* value) {
    uint64_t v = 0;
    for (size_t i = 0; i < 9 && p + i < end; ++i) {
        if (i == 8) {
            *value = (v << 8) | p[i];
            return 9;
        }
        v = (v << 7) | (p[i] & 0x7f);
        if (!(p[i] & 0x80)) {
            *value = v;
            return i + 1;
        }
    }
    return 0;
}

constexpr uint64_t kNotAColumn = UINT64_MAX;

// Bytes a column of the given serial type takes in a record's body.
uint64_t ColumnBytes(uint64_t type) {
    static const uint64_t kFixed[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0, kNotAColumn, kNotAColumn};
    return type < 12 ? kFixed[type] : (type - 12) / 2;
}

bool IsIntegerColumn(uint64_t type) {
    return (type >= 1 && type <= 6) || type == 8 || type == 9;
}

sqlite3_int64 ReadIntegerColumn(uint64_t type, const unsigned char* p) {
    if (type == 8 || type == 9) return sqlite3_int64(type - 8);
    const size_t bytes = size_t(ColumnBytes(type));
    uint64_t v = BigEndian(p, bytes);
    if (bytes < 8 && (p[0] & 0x80)) v |= ~uint64_t(0) << (8 * bytes);
    return sqlite3_int64(v);
}

// A cell of a table's leaf page, kept when its record is exactly what it claims to be and
// starts with a text key and an integer value. A cell that spills onto overflow pages holds
// a key far longer than any of the game's, and is passed over.
bool ReadLeafCell(const unsigned char* cell, const unsigned char* end, uint64_t maxLocal,
                  std::string* key, int* value) {
    uint64_t payload = 0, rowid = 0;
    size_t n = ReadVarint(cell, end, &payload);
    if (n == 0) return false;
    cell += n;
    if ((n = ReadVarint(cell, end, &rowid)) == 0) return false;
    cell += n;
    if (payload > maxLocal || payload > uint64_t(end - cell)) return false;
    const unsigned char* record = cell;
    uint64_t headerBytes = 0;
    n = ReadVarint(record, record + payload, &headerBytes);
    if (n == 0 || headerBytes < n || headerBytes > payload) return false;
    std::vector<uint64_t> types;
    uint64_t bodyBytes = 0;
    for (const unsigned char* p = record + n; p < record + headerBytes;) {
        uint64_t type = 0;
        size_t length = ReadVarint(p, record + headerBytes, &type);
        if (length == 0 || ColumnBytes(type) == kNotAColumn) return false;
        types.push_back(type);
        bodyBytes += ColumnBytes(type);
        p += length;
    }
    if (types.size() < 2 || headerBytes + bodyBytes != payload) return false;
    const bool textFirst = types[0] >= 13 && types[0] % 2 == 1;
    if (!textFirst || !IsIntegerColumn(types[1])) return false;
    const unsigned char* text = record + headerBytes;
    const size_t textBytes = size_t(ColumnBytes(types[0]));
    if (textBytes == 0) return false;
    for (size_t i = 0; i < textBytes; ++i)
        if (text[i] < 0x20 || text[i] == 0x7f) return false;
    key->assign(reinterpret_cast<const char*>(text), textBytes);
    *value = ClampedToInt(ReadIntegerColumn(types[1], text + textBytes));
    return true;
}

// The pages the file's free list names: they may still hold rows deleted long ago.
std::unordered_set<uint64_t> FreePages(const std::vector<unsigned char>& file, size_t pageSize) {
    std::unordered_set<uint64_t> pages;
    const uint64_t pageCount = file.size() / pageSize;
    std::unordered_set<uint64_t> trunks;
    for (uint64_t trunk = BigEndian(&file[32], 4);
         trunk >= 1 && trunk <= pageCount && trunks.insert(trunk).second;) {
        const unsigned char* p = &file[(trunk - 1) * pageSize];
        pages.insert(trunk);
        const uint64_t leaves = std::min<uint64_t>(BigEndian(p + 4, 4), pageSize / 4 - 2);
        for (uint64_t i = 0; i < leaves; ++i) pages.insert(BigEndian(p + 8 + 4 * i, 4));
        trunk = BigEndian(p, 4);
    }
    return pages;
}

StoredRows ScanPages(const std::vector<unsigned char>& file, size_t pageSize, size_t usable,
                     const std::unordered_set<uint64_t>& freePages) {
    StoredRows rows;
    for (uint64_t page = 1, at = 0; at < file.size(); ++page, at += pageSize) {
        if (freePages.count(page)) continue;
        const unsigned char* start = &file[at];
        const unsigned char* end = start + std::min<size_t>(usable, file.size() - at);
        const unsigned char* header = start + (page == 1 ? kFileHeaderBytes : 0);
        if (header + 8 > end || header[0] != kTableLeafPage) continue;
        const size_t cells = size_t(BigEndian(header + 3, 2));
        const unsigned char* pointers = header + 8;
        if (pointers + 2 * cells > end) continue;
        for (size_t i = 0; i < cells; ++i) {
            const size_t offset = size_t(BigEndian(pointers + 2 * i, 2));
            if (offset < size_t(pointers + 2 * cells - start) || start + offset >= end) continue;
            std::string key;
            int value = 0;
            if (ReadLeafCell(start + offset, end, usable - 35, &key, &value))
                rows.emplace(std::move(key), value);
        }
    }
    return rows;
}

std::vector<unsigned char> ReadFile(const std::string& path) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    if (ec || size > kLargestScannedFile) return {};
    std::vector<unsigned char> bytes(size_t(size), 0);
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    bytes.resize(size_t(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

// Rows on the file's table leaf pages, whether or not the header or the schema still leads
// to them. A header that no longer gives the page size: each size is tried, and the one that
// finds the most rows is what the file was written with.
StoredRows ScanLeafPages(const std::string& path) {
    const std::vector<unsigned char> file = ReadFile(path);
    if (file.size() < kFileHeaderBytes) return {};
    static const char kMagic[16] = "SQLite format 3";
    size_t pageSize = size_t(BigEndian(&file[16], 2));
    if (pageSize == 1) pageSize = 65536;
    const bool headerHolds = std::equal(kMagic, kMagic + 16, file.begin()) && pageSize >= 512 &&
                             pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0 &&
                             file[20] < pageSize - 480;
    if (headerHolds)
        return ScanPages(file, pageSize, pageSize - file[20], FreePages(file, pageSize));
    StoredRows best;
    for (size_t size = 512; size <= 65536; size *= 2) {
        StoredRows rows = ScanPages(file, size, size, {});
        if (rows.size() > best.size()) best = std::move(rows);
    }
    return best;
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
    if (!text) return false;
    key->assign(text, size_t(sqlite3_column_bytes(row, 0)));
    *value = ClampedToInt(sqlite3_column_int64(row, 1));
    return true;
}

namespace {

// Every table's rows: the columns named key and value (else its first two), each table
// walked from both ends without its index, as far as the damage lets it. The game's own
// table comes first, so its rows win over a copy elsewhere.
void ReadTables(sqlite3* db, StoredRows* rows) {
    std::vector<std::string> tables;
    RunRows(db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name <> 'prefs'",
            [&](sqlite3_stmt* row) {
                auto name = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
                if (name) tables.emplace_back(name);
            });
    auto keep = [&](sqlite3_stmt* row) {
        std::string key;
        int value = 0;
        if (ReadStoredRow(row, &key, &value)) rows->emplace(std::move(key), value);
    };
    for (const std::string& table : tables) {
        std::vector<std::string> columns;
        std::string key, value;
        std::string info = "PRAGMA table_info(" + QuotedName(table) + ")";
        RunRows(db, info.c_str(), [&](sqlite3_stmt* row) {
            auto name = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
            columns.emplace_back(name ? name : "");
            if (sqlite3_stricmp(columns.back().c_str(), "key") == 0) key = columns.back();
            if (sqlite3_stricmp(columns.back().c_str(), "value") == 0) value = columns.back();
        });
        if (key.empty() || value.empty()) {
            if (columns.size() < 2) continue;
            key = columns[0];
            value = columns[1];
        }
        const std::string select = "SELECT " + QuotedName(key) + ", " + QuotedName(value) +
                                   " FROM " + QuotedName(table) + " NOT INDEXED";
        // A table without row ids has no order to walk from the end; read it as it comes.
        if (RunRows(db, (select + " ORDER BY rowid").c_str(), keep) == SQLITE_ERROR)
            RunRows(db, select.c_str(), keep);
        RunRows(db, (select + " ORDER BY rowid DESC").c_str(), keep);
    }
}

}  // namespace

StoredRows SalvageRows(sqlite3* db, const std::string& path) {
    StoredRows rows;
    if (db) {
        // A file cut shorter than its header says is refused outright unless the schema may
        // be edited; nothing here writes, and the connection is closed right after.
        sqlite3_exec(db, "PRAGMA query_only=ON; PRAGMA writable_schema=ON", nullptr, nullptr,
                     nullptr);
        ReadTables(db, &rows);
    }
    // Rows whose table the file no longer describes (its header or schema is gone) are still
    // on their pages.
    for (auto& [key, value] : ScanLeafPages(path)) rows.emplace(key, value);
    return rows;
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
