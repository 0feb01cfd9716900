#pragma once
// The desktop store's record of its transactions, in SQLite in the data folder: each transaction
// is written with its id and state in one statement, so a kill leaves it either whole or absent.
// A transaction the game has not finished yet is reported to it again when the store starts.
#include <string>
#include <vector>

#include "engine/platform/Store.h"

struct sqlite3;

class StoreLedger {
 public:
  // Opens (creating) the ledger at `_path`; `error()` says why when it cannot.
  explicit StoreLedger(const std::string& _path);
  ~StoreLedger();
  StoreLedger(const StoreLedger&) = delete;
  StoreLedger& operator=(const StoreLedger&) = delete;

  bool ok() const { return db_ != nullptr; }
  const std::string& error() const { return error_; }

  // Records a transaction; false (logged) when it did not reach the file.
  bool Record(const engine::StoreTransaction& _transaction, bool _consumable);
  bool Finish(const std::string& _transactionId);
  // Purchased and not finished, in the order they were made.
  std::vector<engine::StoreTransaction> Unfinished() const;
  // One Restored transaction per non-consumable product ever purchased (its first purchase).
  std::vector<engine::StoreTransaction> Owned() const;

 private:
  bool Exec(const char* _sql);
  std::vector<engine::StoreTransaction> Select(const char* _sql, engine::TransactionState _as) const;
  sqlite3* db_ = nullptr;
  std::string error_;
};
