// Inside the save store: reading what can still be read from a damaged save file, and setting
// a broken one aside under a new name. Only Store.cpp and StoreSalvage.cpp include this.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

// The save's rows as the game uses them: a text key and a 32-bit whole number.
using StoredRows = std::unordered_map<std::string, int, KeyHash, std::equal_to<>>;

// Steps a constant statement to the end, handing each row to `onRow`.
int RunRows(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& onRow);

// Reads a row of (key, value) as the game can use it, a number beyond an int held at the
// nearest end; false for any other kind of row.
bool ReadStoredRow(sqlite3_stmt* row, std::string* key, int* value);

// Every row with a text key and an integer value that can still be read from the damaged
// file at `path`, through SQLite on `db` (may be null) and from the pages themselves.
StoredRows SalvageRows(sqlite3* db, const std::string& path);

// Renames the file at `path` and its companions to the first free `<path>.broken-<time>[-n]`.
bool MoveSaveAside(const std::string& path, std::string* aside, std::string* error);

// Makes a rename or a new file in `dir` durable.
void SyncDirectory(const std::string& dir);
