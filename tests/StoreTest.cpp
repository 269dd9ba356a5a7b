// The save store: values and their limits, restarts, a writer killed mid-write, broken save
// files kept aside, disk trouble while playing, and the Prefs facade the game talks to.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "LogLines.h"
#include "platform/EngineContext.h"
#include "platform/Log.h"
#include "platform/Store.h"

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// What lies at a path, contents included, so a moved file or folder can be compared.
std::string Snapshot(const fs::path& path) {
    if (fs::is_directory(path)) {
        std::vector<fs::path> entries(fs::directory_iterator(path), fs::directory_iterator{});
        std::sort(entries.begin(), entries.end());
        std::string text = "folder:";
        for (const auto& entry : entries)
            text += entry.filename().string() + "=" + Snapshot(entry) + ";";
        return text;
    }
    if (fs::is_regular_file(path)) return "file:" + ReadBytes(path);
    return "nothing";
}

class StoreTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "store-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // The save folder does not exist yet: opening must create it.
        path_ = (dir_ / "saves" / "prefs.db").string();
    }

    void TearDown() override { fs::remove_all(dir_); }

    std::vector<std::string> Errors() const { return log_.At(LogLevel::Error); }
    bool LoggedErrorMentioning(const std::string& a, const std::string& b) const {
        const std::vector<std::string> errors = Errors();
        return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
            return e.find(a) != std::string::npos && e.find(b) != std::string::npos;
        });
    }

    fs::path dir_;
    std::string path_;
    LogLines log_;
};

using StoreDeathTest = StoreTest;

TEST_F(StoreTest, BothStoresReadWriteAndDelete) {
    MemoryStore memory;
    auto sqlite = SqliteStore::Open(path_);
    for (KeyValueStore* store :
         {static_cast<KeyValueStore*>(&memory), static_cast<KeyValueStore*>(sqlite.get())}) {
        SCOPED_TRACE(store == &memory ? "memory" : "sqlite");
        EXPECT_EQ(store->GetInt("coins"), 0);
        EXPECT_FALSE(store->HasKey("coins"));

        store->SetInt("coins", 5);
        EXPECT_EQ(store->GetInt("coins"), 5);
        EXPECT_TRUE(store->HasKey("coins"));
        store->SetInt("coins", 12);
        EXPECT_EQ(store->GetInt("coins"), 12);

        store->SetInt("lowest", INT_MIN);
        store->SetInt("highest", INT_MAX);
        store->SetInt("debt", -3);
        store->SetInt("zero", 0);
        EXPECT_EQ(store->GetInt("lowest"), INT_MIN);
        EXPECT_EQ(store->GetInt("highest"), INT_MAX);
        EXPECT_EQ(store->GetInt("debt"), -3);
        EXPECT_TRUE(store->HasKey("zero"));  // a stored 0 is still a key

        store->DeleteKey("coins");
        EXPECT_EQ(store->GetInt("coins"), 0);
        EXPECT_FALSE(store->HasKey("coins"));
        EXPECT_EQ(store->GetInt("debt"), -3);

        store->DeleteAll();
        for (const char* key : {"lowest", "highest", "debt", "zero"}) {
            EXPECT_FALSE(store->HasKey(key)) << key;
            EXPECT_EQ(store->GetInt(key), 0) << key;
        }
        store->SetInt("coins", 1);
        EXPECT_EQ(store->GetInt("coins"), 1);
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(StoreTest, CommittedValuesSurviveARestart) {
    // Keys go to SQLite as bound text, so quotes and SQL in a key are just characters.
    const std::vector<std::pair<std::string, int>> values = {
        {"coins", 250}, {"lowest", INT_MIN}, {"highest", INT_MAX},
        {"debt", -41},  {"it's", 1},         {"x'); DROP TABLE prefs; --", 2},
        {"", 3},        {"m\xC3\xBCnze", 4},
    };
    {
        auto store = SqliteStore::Open(path_);
        for (const auto& [key, value] : values) store->SetInt(key, value);
        store->SetInt("coins", 999);
        store->SetInt("coins", 250);
        store->SetInt("gone", 7);
        store->DeleteKey("gone");
        store->Commit();
    }
    {
        auto store = SqliteStore::Open(path_);
        EXPECT_EQ(store->setAsidePath(), "");
        for (const auto& [key, value] : values) EXPECT_EQ(store->GetInt(key), value) << key;
        EXPECT_FALSE(store->HasKey("gone"));
        store->DeleteAll();
        store->Commit();
    }
    auto store = SqliteStore::Open(path_);
    for (const auto& [key, value] : values) EXPECT_FALSE(store->HasKey(key)) << key;
    EXPECT_TRUE(Errors().empty());
}

// A save edited by hand or by another tool may hold numbers no int can: they are held at the
// nearest end, like a number that just fits, and only what is no whole number is passed over.
TEST_F(StoreTest, NumbersBeyondAnIntAreHeldAtTheNearestEnd) {
    struct Case {
        const char* stored;  // as SQL writes it into the value column
        bool kept;
        int read;
    };
    const std::vector<Case> cases = {
        {"2147483647", true, INT_MAX},
        {"2147483648", true, INT_MAX},
        {"9e18", true, INT_MAX},
        {"9223372036854775807", true, INT_MAX},
        {"-2147483649", true, INT_MIN},
        {"-9e18", true, INT_MIN},
        {"1.5", false, 0},
        {"'many'", false, 0},
    };
    fs::create_directories(fs::path(path_).parent_path());
    {
        auto store = SqliteStore::Open(path_);
        store->SetInt("Level", 3);
        store->Commit();
    }
    sqlite3* db = nullptr;
    sqlite3_open(path_.c_str(), &db);
    for (size_t i = 0; i < cases.size(); ++i) {
        std::string sql =
            "INSERT INTO prefs VALUES('n" + std::to_string(i) + "', " + cases[i].stored + ")";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    sqlite3_close(db);
    auto store = SqliteStore::Open(path_);
    EXPECT_EQ(store->setAsidePath(), "");
    EXPECT_EQ(store->GetInt("Level"), 3);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].stored);
        EXPECT_EQ(store->HasKey("n" + std::to_string(i)), cases[i].kept);
        EXPECT_EQ(store->GetInt("n" + std::to_string(i)), cases[i].read);
    }
}

TEST_F(StoreTest, CommitPutsEverythingInTheMainFile) {
    auto store = SqliteStore::Open(path_);
    store->SetInt("gems", 9);
    store->SetInt("level", 4);
    store->Commit();
    // The main file alone, without the write-ahead log beside it, must hold what was committed.
    std::string copy = (dir_ / "copy.db").string();
    fs::copy_file(path_, copy);
    auto fromCopy = SqliteStore::Open(copy);
    EXPECT_EQ(fromCopy->setAsidePath(), "");
    EXPECT_EQ(fromCopy->GetInt("gems"), 9);
    EXPECT_EQ(fromCopy->GetInt("level"), 4);
}

TEST_F(StoreTest, WriterKilledMidWriteLeavesAReadableConsistentSave) {
    // The writer sets a then b to the same counter, commits every few rounds and reports each
    // committed counter through a pipe. After SIGKILL the save must open without being set
    // aside, keep every committed value, and show whole writes in order: a == b or a == b + 1.
    int next = 1;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int commitsBeforeKill = 3 + 2 * round;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            fcntl(fds[1], F_SETFL, O_NONBLOCK);  // never stall the writer on the pipe
            signal(SIGPIPE, SIG_IGN);
            auto store = SqliteStore::Open(path_);
            if (!store->setAsidePath().empty()) _exit(3);
            for (int i = next;; ++i) {
                store->SetInt("a", i);
                store->SetInt("b", i);
                if (i % 20 == 0) {
                    store->Commit();
                    [[maybe_unused]] ssize_t sent = write(fds[1], &i, sizeof i);
                }
            }
        }
        close(fds[1]);
        int committed = 0, reported = 0, value = 0;
        while (reported < commitsBeforeKill && read(fds[0], &value, sizeof value) == sizeof value) {
            committed = value;
            ++reported;
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, exit status "
                                         << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        ASSERT_EQ(reported, commitsBeforeKill);

        auto store = SqliteStore::Open(path_);
        EXPECT_EQ(store->setAsidePath(), "");
        EXPECT_TRUE(Errors().empty()) << Errors().front();
        int a = store->GetInt("a"), b = store->GetInt("b");
        EXPECT_GE(b, committed);
        EXPECT_TRUE(a == b || a == b + 1) << "a=" << a << " b=" << b;
        next = a + 1;
    }
}

TEST_F(StoreTest, ABatchKilledBeforeItEndsKeepsNoneOfItsWrites) {
    // A child writes a committed start, then one change over three keys in a batch holding a
    // nested batch and a commit, and is killed at a given point of it. The save keeps the whole
    // change or nothing of it.
    enum class KillAt { InsideInner, AfterInner, AfterOuter };
    const struct {
        KillAt at;
        bool whole;  // the change is in the save after the kill
    } cases[] = {
        {KillAt::InsideInner, false}, {KillAt::AfterInner, false}, {KillAt::AfterOuter, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("kill point " + std::to_string(int(c.at)));
        fs::remove_all(dir_ / "saves");
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto store = SqliteStore::Open(path_);
            Prefs::Install(store.get());
            Prefs::SetInt("Coin", 100);
            Prefs::Save();
            {
                Prefs::Batch purchase;
                Prefs::SetInt("Coin", 40);
                {
                    Prefs::Batch pack;
                    Prefs::SetInt("Freeze", 5);
                    Prefs::Save();
                    if (c.at == KillAt::InsideInner) raise(SIGKILL);
                }
                if (c.at == KillAt::AfterInner) raise(SIGKILL);
                Prefs::SetInt("Arrow1", 1);
            }
            raise(SIGKILL);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        auto store = SqliteStore::Open(path_);
        EXPECT_EQ(store->setAsidePath(), "");
        const KeyValueStore::Entries before = {{"Coin", 100}};
        const KeyValueStore::Entries after = {{"Arrow1", 1}, {"Coin", 40}, {"Freeze", 5}};
        EXPECT_EQ(store->AllEntries(), c.whole ? after : before);
    }
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(StoreTest, ABatchThatCannotBeWrittenIsWrittenWholeByTheNextSave) {
    auto store = SqliteStore::Open(path_);
    store->SetInt("Coin", 100);
    store->Commit();
    // Another connection holds the write lock: the batch cannot begin, nor any write in it.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->BeginBatch();
    store->SetInt("Coin", 40);
    store->SetInt("Freeze", 5);
    store->EndBatch();
    EXPECT_EQ(store->GetInt("Coin"), 40);
    EXPECT_TRUE(LoggedErrorMentioning("Cannot write to the save file", path_));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store->Commit();
    store.reset();
    auto reopened = SqliteStore::Open(path_);
    const KeyValueStore::Entries whole = {{"Coin", 40}, {"Freeze", 5}};
    EXPECT_EQ(reopened->AllEntries(), whole);
}

TEST_F(StoreTest, UnreadableSaveIsKeptAsideAndANewOneStarts) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        bool coinsReadable = false;  // the entry can still be read from the damaged file
    };
    const std::vector<Case> cases = {
        {"garbage bytes with a log beside them",
         [](const std::string& path) {
             WriteBytes(path, std::string("coins=250\n") + std::string(3000, '\x7f'));
             WriteBytes(path + "-wal", "not a log either");
         }},
        {"a real save cut in half",
         [](const std::string& path) {
             {
                 auto store = SqliteStore::Open(path);
                 for (int i = 0; i < 300; ++i)
                     store->SetInt("level-" + std::to_string(i) + "-stars", i % 4);
                 store->SetInt("coins", 250);
             }
             std::string bytes = ReadBytes(path);
             WriteBytes(path, bytes.substr(0, bytes.size() / 2));
         }},
        {"a save failing its integrity check",
         [](const std::string& path) {
             SqliteStore::Open(path)->SetInt("coins", 250);
             // Pages of a table that the schema no longer lists: every read works, but the
             // file is not sound.
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             sqlite3_exec(db,
                          "CREATE TABLE junk(x);"
                          "INSERT INTO junk VALUES(zeroblob(20000));"
                          "PRAGMA writable_schema=ON;"
                          "DELETE FROM sqlite_schema WHERE name = 'junk';",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         true},
        {"a folder in its place",
         [](const std::string& path) {
             fs::create_directory(path);
             WriteBytes(fs::path(path) / "note.txt", "somebody's files");
         }},
        {"a prefs table of another shape",
         [](const std::string& path) {
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             sqlite3_exec(db,
                          "CREATE TABLE prefs(key TEXT, value TEXT);"
                          "INSERT INTO prefs VALUES('coins', 'lots');",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"somebody else's database",
         [](const std::string& path) {
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE scores(coins INTEGER); INSERT INTO scores VALUES(9);",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    const std::regex asideName(R"(.*/prefs\.db\.broken-\d{8}-\d{6}(-\d+)?)");
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path folder = dir_ / ("case" + std::to_string(index++));
        fs::create_directories(folder);
        std::string path = (folder / "prefs.db").string();
        c.make(path);
        const std::string before = Snapshot(path);
        const std::string logBefore = Snapshot(path + "-wal");
        log_.Clear();

        std::string aside;
        {
            auto store = SqliteStore::Open(path);
            aside = store->setAsidePath();
            ASSERT_FALSE(aside.empty());
            EXPECT_TRUE(std::regex_match(aside, asideName)) << aside;
            EXPECT_EQ(Snapshot(aside), before);
            // Opening may leave an empty log of its own beside the old file; a log that was
            // there before must travel with it unchanged.
            if (logBefore != "nothing") {
                EXPECT_EQ(Snapshot(aside + "-wal"), logBefore);
            }
            EXPECT_TRUE(LoggedErrorMentioning(path, aside));
            EXPECT_EQ(store->GetInt("coins"), c.coinsReadable ? 250 : 0);
            store->SetInt("coins", 3);
            store->Commit();
        }
        // The new save is a working one.
        log_.Clear();
        auto store = SqliteStore::Open(path);
        EXPECT_EQ(store->setAsidePath(), "");
        EXPECT_EQ(store->GetInt("coins"), 3);
        EXPECT_TRUE(Errors().empty());
        EXPECT_EQ(Snapshot(aside), before);
    }
}

// A save of the game's size (its rows on one page, its key index on the next), damaged the
// way a bad sector, a cut copy or an old tool would: every row that can still be read goes
// into the new save, the count is logged, and no value is made up.
TEST_F(StoreTest, DamagedSaveIsSalvagedIntoTheNewOne) {
    auto key = [](int i) { return "property_" + std::to_string(i); };
    const int extra = 40;
    const size_t rows = extra + 2;
    // Without a table, the store makes the save; with one, the rows go into that table.
    auto make = [&](const std::string& path, const char* table) {
        if (!table) {
            auto store = SqliteStore::Open(path);
            store->SetInt("Level", 25);
            store->SetInt("Coin", 1675);
            for (int i = 0; i < extra; ++i) store->SetInt(key(i), i);
            store->Commit();
            return;
        }
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, table, nullptr, nullptr, nullptr);
        std::string name = std::string(table).substr(13);
        name = name.substr(0, name.find('('));
        std::string insert =
            "INSERT INTO " + name + "(key, value) VALUES('Level', 25), ('Coin', 1675)";
        for (int i = 0; i < extra; ++i) insert += ", ('" + key(i) + "', " + std::to_string(i) + ")";
        ASSERT_EQ(sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    };
    auto noise = [](size_t from, size_t to) {
        return [=](const std::string& path) {
            std::string bytes = ReadBytes(path);
            std::srand(3);
            for (size_t i = from; i < to && i < bytes.size(); ++i) bytes[i] = char(std::rand());
            WriteBytes(path, bytes);
        };
    };
    auto none = [](const std::string&) {};
    struct Case {
        const char* name;
        const char* table;  // the save's own table when null
        std::function<void(const std::string& path)> damage;
    };
    const std::vector<Case> cases = {
        {"4 KB of noise over page 3", nullptr, noise(2 * 4096, 3 * 4096)},
        {"cut to 8 KB", nullptr, [](const std::string& path) { fs::resize_file(path, 8192); }},
        {"noise over the 100-byte header", nullptr, noise(0, 100)},
        {"noise over the schema page", nullptr, noise(100, 4096)},
        {"noise over the whole first page", nullptr, noise(0, 4096)},
        {"an added column",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL, note TEXT)", none},
        {"value without NOT NULL", "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER)", none},
        {"the rows in a table of another name",
         "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)", none},
        {"an added column and noise over the header",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL, note TEXT)",
         noise(0, 100)},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path folder = dir_ / ("salvage" + std::to_string(index++));
        fs::create_directories(folder);
        const std::string path = (folder / "prefs.db").string();
        make(path, c.table);
        if (!c.table) {
            ASSERT_GE(fs::file_size(path), 3 * 4096u);
        }
        c.damage(path);
        log_.Clear();
        {
            auto store = SqliteStore::Open(path);
            ASSERT_FALSE(store->setAsidePath().empty());
            EXPECT_EQ(store->GetInt("Level"), 25);
            EXPECT_EQ(store->GetInt("Coin"), 1675);
            size_t kept = 0;
            for (int i = 0; i < extra; ++i) {
                if (!store->HasKey(key(i))) continue;
                ++kept;
                EXPECT_EQ(store->GetInt(key(i)), i) << key(i);
            }
            kept += store->HasKey("Level") + store->HasKey("Coin");
            EXPECT_EQ(kept, rows);
            EXPECT_EQ(store->AllEntries().size(), kept) << "a key was made up";
            EXPECT_TRUE(LoggedErrorMentioning(
                "with the " + std::to_string(kept) + " entries that could still be read",
                store->setAsidePath()))
                << (Errors().empty() ? "" : Errors().front());
        }
        // They are in the new file, which opens cleanly.
        log_.Clear();
        auto reopened = SqliteStore::Open(path);
        EXPECT_EQ(reopened->setAsidePath(), "");
        EXPECT_EQ(reopened->GetInt("Coin"), 1675);
        EXPECT_TRUE(Errors().empty());
    }
}

// The header SQLite writes first into the rollback journal of a brand-new save: no magic yet,
// no pages, then its nonce, sector size (512) and page size (4096).
std::string NewJournalHeader() {
    std::string header(512, '\0');
    const char fields[] = {'\x1c', '\xa8', '\x3e', '\xa7', 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0x10, 0};
    std::copy(std::begin(fields), std::end(fields), header.begin() + 12);
    return header;
}

TEST_F(StoreTest, EmptyFileIsANewSave) {
    // What a kill while SQLite was making the first log of a new save leaves: zeros, or a
    // header with no page after it. Nothing in it can be played back.
    const std::string magic = "\xd9\xd5\x05\xf9\x20\xa1\x63\xd7";
    const std::string walHeader = std::string("\x37\x7f\x06\x82\x00\x2d\xe2\x18", 8) +
                                  std::string("\x00\x00\x10\x00", 4) + std::string(20, '\x5a');
    const struct {
        const char* name;
        const char* suffix;
        std::string bytes;
    } cases[] = {
        {"a log of zeros", "-wal", std::string(32, '\0')},
        {"a journal header before its magic", "-journal", NewJournalHeader()},
        {"a journal header with its magic", "-journal", magic + NewJournalHeader().substr(8)},
        {"a write-ahead log header", "-wal", walHeader},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_ / "saves");
        log_.Clear();
        fs::create_directories(fs::path(path_).parent_path());
        WriteBytes(path_, "");
        WriteBytes(path_ + c.suffix, c.bytes);
        {
            auto store = SqliteStore::Open(path_);
            EXPECT_EQ(store->setAsidePath(), "");
            EXPECT_FALSE(store->HasKey("coins"));
            store->SetInt("coins", 8);
            store->Commit();
        }
        auto store = SqliteStore::Open(path_);
        EXPECT_EQ(store->GetInt("coins"), 8);
        EXPECT_TRUE(Errors().empty()) << Errors().front();
        for (const auto& entry : fs::directory_iterator(dir_ / "saves"))
            EXPECT_EQ(entry.path().string().find(".broken-"), std::string::npos) << entry.path();
    }
}

TEST_F(StoreTest, AnEmptyFileBesideAJournalWithPagesIsKeptAside) {
    // The journal may be the only copy of what the file held before something emptied it.
    fs::create_directories(fs::path(path_).parent_path());
    WriteBytes(path_, "");
    const std::string journal = NewJournalHeader() + std::string(4096, '\x21');
    WriteBytes(path_ + "-journal", journal);
    auto store = SqliteStore::Open(path_);
    ASSERT_NE(store->setAsidePath(), "");
    EXPECT_EQ(ReadBytes(store->setAsidePath() + "-journal"), journal);
    EXPECT_TRUE(LoggedErrorMentioning("cannot be read", "-journal file is not"));
}

TEST_F(StoreTest, EachBrokenSaveKeepsItsOwnCopy) {
    fs::create_directories(fs::path(path_).parent_path());
    std::vector<std::string> asides;
    for (const char* bytes : {"first broken save", "second broken save"}) {
        WriteBytes(path_, bytes);
        asides.push_back(SqliteStore::Open(path_)->setAsidePath());
    }
    ASSERT_NE(asides[0], asides[1]);
    EXPECT_EQ(ReadBytes(asides[0]), "first broken save");
    EXPECT_EQ(ReadBytes(asides[1]), "second broken save");
}

TEST_F(StoreTest, UnusableSaveFolderRunsFromMemory) {
    // A plain file where the save folder should be: no folder, no save file can be made there.
    WriteBytes(dir_ / "saves", "in the way");
    auto store = SqliteStore::Open(path_);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->setAsidePath(), "");
    EXPECT_TRUE(LoggedErrorMentioning((dir_ / "saves").string(), "memory"));
    // The player is told at the first change, and again until there was a screen to tell.
    int asked = 0;
    store->OnCommitFailed([&] { return ++asked == 2; });
    EXPECT_EQ(asked, 0);
    store->SetInt("coins", 4);
    EXPECT_EQ(asked, 1);
    store->Commit();
    store->SetInt("coins", 5);
    store->Commit();
    EXPECT_EQ(asked, 2);
    store->SetInt("coins", 4);
    EXPECT_EQ(store->GetInt("coins"), 4);
    EXPECT_EQ(ReadBytes(dir_ / "saves"), "in the way");
}

TEST_F(StoreTest, SaveRemovedWhilePlayingIsWrittenAgain) {
    auto store = SqliteStore::Open(path_);
    store->SetInt("coins", 5);
    store->Commit();
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path_ + suffix);
    store->SetInt("gems", 7);
    EXPECT_EQ(store->GetInt("coins"), 5);
    store->Commit();
    EXPECT_TRUE(fs::exists(path_));
    store->SetInt("gems", 8);
    store->Commit();
    EXPECT_EQ(Errors().size(), 1u);  // the loss is reported once
    store.reset();

    auto reopened = SqliteStore::Open(path_);
    EXPECT_EQ(reopened->GetInt("coins"), 5);
    EXPECT_EQ(reopened->GetInt("gems"), 8);
}

// The file cut to nothing, or its header overwritten, while the game holds it open: the
// commit says once that progress could not be saved there, and writes everything the
// session holds to a new file.
TEST_F(StoreTest, SaveDamagedWhilePlayingIsReportedOnceAndWrittenToANewFile) {
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> damages = {
        {"cut to 0 bytes", [](const std::string& path) { fs::resize_file(path, 0); }},
        {"header overwritten", [](const std::string& path) {
             std::string bytes = ReadBytes(path);
             std::fill(bytes.begin(), bytes.begin() + 100, 'x');
             WriteBytes(path, bytes);
         }}};
    int index = 0;
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        fs::path folder = dir_ / ("damaged" + std::to_string(index++));
        const std::string path = (folder / "prefs.db").string();
        log_.Clear();
        int notified = 0;
        {
            auto store = SqliteStore::Open(path);
            store->OnCommitFailed([&] {
                ++notified;
                return true;
            });
            store->SetInt("Level", 7);
            for (int i = 0; i < 200; ++i) store->SetInt("k" + std::to_string(i), i);
            store->Commit();
            ASSERT_EQ(notified, 0);
            damage(path);
            store->SetInt("Coin", 40);
            store->Commit();
            EXPECT_EQ(notified, 1);
            store->SetInt("Coin", 41);
            store->Commit();
            store->SetInt("Coin", 42);
        }
        EXPECT_EQ(notified, 1);
        EXPECT_EQ(Errors().size(), 1u);
        EXPECT_TRUE(LoggedErrorMentioning("Progress could not be saved to " + path,
                                          "written again to a new file"));
        log_.Clear();
        auto reopened = SqliteStore::Open(path);
        EXPECT_EQ(reopened->setAsidePath(), "");
        EXPECT_EQ(reopened->GetInt("Level"), 7);
        EXPECT_EQ(reopened->GetInt("k199"), 199);
        EXPECT_EQ(reopened->GetInt("Coin"), 42);
        EXPECT_TRUE(Errors().empty());
        int asides = 0;
        for (const auto& entry : fs::directory_iterator(folder))
            asides += entry.path().filename().string().find("prefs.db.broken-") == 0 &&
                      entry.path().extension() != ".db-wal";
        EXPECT_GE(asides, 1);  // the damaged file is kept
    }
}

// The main file alone, as a copy without its write-ahead log, opened by a store of its own.
std::unique_ptr<SqliteStore> OpenCopyOfMainFile(const std::string& path, const fs::path& dir) {
    const std::string copy = (dir / ("copy-" + std::to_string(rand()) + ".db")).string();
    fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
    return SqliteStore::Open(copy);
}

// Each guarantee at the store itself, with no save at exit to hide a missing one: the copy
// is read while the writing store is still open, or after its process was killed.
TEST_F(StoreTest, ACommitIsOnDiskTheMomentItReturns) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = SqliteStore::Open(path_);
        store->SetInt("coins", 41);
        store->Commit();
        store->SetInt("coins", 42);  // written, never committed
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    auto copy = OpenCopyOfMainFile(path_, dir_);
    EXPECT_EQ(copy->setAsidePath(), "");
    EXPECT_EQ(copy->GetInt("coins"), 41);
}

TEST_F(StoreTest, ASaveDeletedWhilePlayingIsWrittenByTheNextCommit) {
    auto store = SqliteStore::Open(path_);
    store->SetInt("coins", 5);
    store->Commit();
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path_ + suffix);
    store->SetInt("gems", 7);
    store->Commit();
    ASSERT_TRUE(fs::exists(path_));
    auto copy = OpenCopyOfMainFile(path_, dir_);
    EXPECT_EQ(copy->GetInt("coins"), 5);  // what was saved before is written again too
    EXPECT_EQ(copy->GetInt("gems"), 7);
}

TEST_F(StoreTest, ACommitHeldUpByAReaderIsTriedAgainNotCountedAsDone) {
    auto store = SqliteStore::Open(path_);
    store->SetInt("coins", 1);
    store->Commit();
    // Another reader (a backup tool, a second copy of the game) holds an old snapshot.
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &reader), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM prefs;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    store->SetInt("coins", 2);
    store->Commit();  // cannot finish while the reader holds on
    EXPECT_FALSE(Errors().empty());
    sqlite3_exec(reader, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
    store->Commit();  // nothing new written, but the held-up commit is still owed
    auto copy = OpenCopyOfMainFile(path_, dir_);
    EXPECT_EQ(copy->GetInt("coins"), 2);
}

TEST_F(StoreDeathTest, FullDiskKeepsTheSessionAndCatchesUpLater) {
    // A file size limit stands in for a full disk; it lives in a child process.
    auto scenario = [this] {
        auto fail = [](const char* what) {
            std::fprintf(stderr, "%s\n", what);
            std::_Exit(1);
        };
        signal(SIGXFSZ, SIG_IGN);
        auto key = [](int i) { return "level-" + std::to_string(i) + std::string(100, '.'); };
        const int count = 2000;
        auto store = SqliteStore::Open(path_);
        store->SetInt("coins", 1);
        store->Commit();

        rlimit normal{};
        getrlimit(RLIMIT_FSIZE, &normal);
        rlimit full = normal;
        full.rlim_cur = 64 * 1024;
        if (setrlimit(RLIMIT_FSIZE, &full) != 0) fail("cannot limit the file size");
        for (int i = 0; i < count; ++i) store->SetInt(key(i), i);
        store->Commit();
        for (int i = 0; i < count; ++i)
            if (store->GetInt(key(i)) != i) fail("a value written while full was lost");
        // Thousands of failed writes, one line per kind of trouble (writing, saving).
        if (Errors().empty()) fail("nothing logged while the disk was full");
        if (Errors().size() > 2) fail("the same trouble was logged again and again");

        setrlimit(RLIMIT_FSIZE, &normal);
        store->Commit();
        store.reset();
        auto reopened = SqliteStore::Open(path_);
        if (!reopened->setAsidePath().empty()) fail("the save was set aside");
        if (reopened->GetInt("coins") != 1) fail("coins lost");
        for (int i = 0; i < count; ++i)
            if (reopened->GetInt(key(i)) != i) fail("a value did not reach the disk later");
        std::_Exit(0);
    };
    EXPECT_EXIT(scenario(), testing::ExitedWithCode(0), "");
}

class CountingStore : public MemoryStore {
  public:
    void Commit() override { ++commits; }
    int commits = 0;
};

TEST_F(StoreTest, PrefsGoesToTheInstalledStore) {
    // Puts back whatever store the rest of the program had installed, however this test ends.
    EngineContext engine(EngineContext::Setup{});
    CountingStore store;
    Prefs::Install(&store);
    EXPECT_EQ(&Prefs::Get(), &store);
    Prefs::SetInt("coins", 30);
    EXPECT_EQ(store.GetInt("coins"), 30);
    store.SetInt("gems", 2);
    EXPECT_EQ(Prefs::GetInt("gems"), 2);
    EXPECT_TRUE(Prefs::HasKey("gems"));
    EXPECT_EQ(Prefs::GetInt("stars"), 0);
    Prefs::DeleteKey("gems");
    EXPECT_FALSE(store.HasKey("gems"));
    EXPECT_TRUE(store.HasKey("coins"));
    Prefs::Save();
    EXPECT_EQ(store.commits, 1);
    Prefs::DeleteAll();
    EXPECT_FALSE(store.HasKey("coins"));
}

TEST(PrefsFallback, WorksWithoutAStoreWarnsOnceAndForgetsWithItsRun) {
    LogLines log;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        EngineContext bare({.keepOuterServices = false});
        EXPECT_FALSE(Prefs::HasKey("coins")) << "the first run's memory outlived it";
        Prefs::SetInt("coins", 6);
        KeyValueStore* first = &Prefs::Get();
        Prefs::Install(nullptr);
        EXPECT_EQ(&Prefs::Get(), first);
        EXPECT_EQ(Prefs::GetInt("coins"), 6);
    }
    // Once a run.
    EXPECT_EQ(
        log.At(LogLevel::Warning),
        std::vector<std::string>(2, "No save store installed: progress is kept in memory only"));
}

}  // namespace
