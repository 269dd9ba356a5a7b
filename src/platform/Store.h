// The persistent integer store: progress, purchases and settings live here.
//
// Absent keys read 0. Writes go through to the backend at once; Commit() makes everything
// written so far durable on disk immediately (a crash after Commit() loses nothing). The writes
// of one change that spans several keys go in a batch (Prefs::Batch), which reaches the backend
// whole or not at all.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;
    virtual int GetInt(std::string_view key) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    virtual void Commit() = 0;
    // Writes between BeginBatch() and its EndBatch() are kept together or not at all, also when
    // the process is killed between them. Batches nest; the outermost one writes them.
    virtual void BeginBatch() {}
    virtual void EndBatch() {}
    // Every key with its value, by key (what a replay starts from and compares).
    using Entries = std::vector<std::pair<std::string, int>>;
    virtual Entries AllEntries() const = 0;
};

// Keeps values in memory only: tests and tools that must not touch the player's save.
class MemoryStore : public KeyValueStore {
  public:
    int GetInt(std::string_view key) const override;
    void SetInt(std::string_view key, int value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Commit() override {}
    Entries AllEntries() const override;

  private:
    std::unordered_map<std::string, int> values_;
};

// The save file on disk (SQLite). A file that cannot be opened or read is moved aside under
// a new name next to it (never deleted), the error is logged with both paths and the number
// of entries that could still be read from it, and the store starts with those entries.
// A file damaged while the game runs is set aside the same way at the next commit, and
// everything the session holds is written to a new file.
class SqliteStore : public KeyValueStore {
  public:
    static std::unique_ptr<SqliteStore> Open(const std::string& path);
    ~SqliteStore() override;

    int GetInt(std::string_view key) const override;
    void SetInt(std::string_view key, int value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Commit() override;
    void BeginBatch() override;
    void EndBatch() override;
    Entries AllEntries() const override;

    const std::string& path() const { return path_; }
    // Where a broken save was moved to when this store was opened, or empty.
    const std::string& setAsidePath() const { return setAsidePath_; }
    // Called when progress cannot be made durable: a commit fails, or the session runs from
    // memory (at its first change). `notify` says whether the player was told; it is called
    // again at the next such moment until they were. The store keeps everything in memory and
    // tries again.
    void OnCommitFailed(std::function<bool()> notify);

  private:
    struct Impl;
    SqliteStore(std::string path, std::unique_ptr<Impl> impl);
    std::string path_;
    std::string setAsidePath_;
    std::unique_ptr<Impl> impl_;
};

// The game reads and writes its keys through this one store, installed at start-up.
class Prefs {
  public:
    // Installs a store (null: none, so the next read falls back to memory) and returns the one
    // installed before.
    static KeyValueStore* Install(KeyValueStore* store);
    static KeyValueStore& Get();
    static int GetInt(std::string_view key) { return Get().GetInt(key); }
    static void SetInt(std::string_view key, int value) { Get().SetInt(key, value); }
    static bool HasKey(std::string_view key) { return Get().HasKey(key); }
    static void DeleteKey(std::string_view key) { Get().DeleteKey(key); }
    static void DeleteAll() { Get().DeleteAll(); }
    static void Save() { Get().Commit(); }

    // The writes of one change that spans keys (a price and what it bought, a claim and its
    // bonus, a level and its reward) for as long as this lives: a kill between them keeps all
    // or none. Batches inside it fold into it.
    class Batch {
      public:
        Batch() : store_(Get()) { store_.BeginBatch(); }
        ~Batch() { store_.EndBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        KeyValueStore& store_;
    };
};
