#pragma once
// The preference store in an SQLite file. Every value is cached in memory; Save writes the
// changes since the last save in one transaction (WAL journal, synchronous FULL), so when Save
// returns true the saved state survives a crash, and a crash during Save leaves the previous
// saved state whole. A file that is corrupt or not a store is moved aside to
// "<file>.corrupt-<UTC time>" and a fresh store begins. Main thread only.
#include <memory>
#include <set>
#include <string>

#include "engine/prefs/MemoryPrefStore.h"

namespace engine {

class SqlitePrefStore : public MemoryPrefStore {
 public:
  // Opens the store at `path`, creating it (and its folder) when missing. When the file cannot
  // be opened at all (no permission, locked by another process) it is left untouched and the
  // store lives in memory only: reads give defaults and Save returns false.
  explicit SqlitePrefStore(std::string path);
  ~SqlitePrefStore() override;  // closes without saving
  SqlitePrefStore(const SqlitePrefStore&) = delete;
  SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

  bool Save() override;

  bool IsOpen() const { return db_ != nullptr; }
  const std::string& path() const { return path_; }
  // Where the last unreadable file was moved to; empty when none was.
  const std::string& movedAsidePath() const { return movedAside_; }

 protected:
  void OnChanged(const std::string& key) override { dirty_.insert(key); }
  void OnCleared() override;

 private:
  struct Db;
  enum class OpenResult { Ok, Corrupt, Unavailable };

  OpenResult Open(std::string& why);
  void Close();
  bool MoveAside(const std::string& why);
  // Writes the pending changes in one transaction; returns the SQLite result code.
  int WriteChanges(std::string& why);

  std::string path_;
  std::string movedAside_;
  std::unique_ptr<Db> db_;
  std::set<std::string> dirty_;  // keys written or deleted since the last save
  bool cleared_ = false;         // DeleteAll since the last save
  bool reportedClosed_ = false;
};

}  // namespace engine
