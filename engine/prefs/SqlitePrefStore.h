#pragma once
// The preference store in an SQLite file. Every value is cached in memory; Save writes the
// changes since the last save in one transaction to the WAL journal, so when Save returns true
// the saved state survives the program being killed, and a crash during Save leaves the previous
// saved state whole. The disk sync and the copy into the main file (the checkpoint) run on a
// thread of their own right after each save (WalCheckpointer): a save never waits on the disk,
// and the state survives a power cut once that checkpoint is done. Files that are not ours are
// told apart:
// - a corrupt file (SQLite reports corruption, or the integrity check fails) is moved aside to
//   "<file>.corrupt-<UTC time>" and a fresh store begins;
// - another program's SQLite database is left alone: the store lives beside it, in
//   "<file stem>-zandrift<ext>", and says so;
// - a store whose table lost its primary key is rebuilt keeping the latest row of each key;
// - a store that can be read but not written (a read-only file or folder, a full disk) is read
//   anyway; saves then fail (each save point tries to open it again) and nothing is lost from
//   memory.
// Any other SQLite error is only an error: a readable store is never moved aside for it.
// Main thread only.
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "engine/prefs/MemoryPrefStore.h"
#include "engine/prefs/WalCheckpointer.h"

namespace engine {

class SqlitePrefStore : public MemoryPrefStore {
 public:
  // Opens the store at `path`, creating it (and its folder) when missing. When the file cannot
  // be written it is read; when it cannot even be read (no permission, locked by another
  // process) it is left untouched and the store lives in memory only: reads give defaults and
  // Save returns false.
  explicit SqlitePrefStore(std::string path);
  ~SqlitePrefStore() override;  // closes without saving
  SqlitePrefStore(const SqlitePrefStore&) = delete;
  SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

  bool Save() override;
  bool Writable() const override { return db_ != nullptr; }

  // Open for writing.
  bool IsOpen() const { return db_ != nullptr; }
  // The file was read but cannot be written: its values are here, saves fail.
  bool IsReadOnly() const { return readOnly_; }
  // The file in use: the path given, or the store beside another program's database.
  const std::string& path() const { return path_; }
  // Waits until the saves so far are synced and copied into the main file.
  void WaitForCheckpoint();
  // Bytes the last successful save appended to the WAL (0 when nothing had changed).
  uint64_t lastSaveWalBytes() const { return lastSaveWalBytes_; }
  // Where the last unreadable file was moved to; empty when none was.
  const std::string& movedAsidePath() const { return movedAside_; }

 protected:
  void OnChanged(const std::string& key) override { dirty_.insert(key); }
  void OnCleared() override;

 private:
  struct Db;
  enum class OpenResult { Ok, Corrupt, Foreign, Unavailable };

  void OpenFile();
  OpenResult Open(std::string& why);
  // Reads the values of a file that cannot be written; false when it cannot be read either.
  bool ReadOnlyLoad(std::string& why);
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
  bool readOnly_ = false;
  uint64_t lastSaveWalBytes_ = 0;
  uint64_t pageSize_ = 0;
  std::unique_ptr<WalCheckpointer> checkpointer_;  // declared after db_: stops before it closes
};

}  // namespace engine
