/*
 * Keeps store transactions as rows of one SQLite table. Record inserts a row, Finish marks it as
 * finished, and Unfinished and Owned read rows back through Select. They share the connection db_,
 * which is null when the constructor could not open or set up the file; recording and finishing
 * then return false and the lists come back empty.
 */
#include "desktop/StoreLedger.h"

#include <sqlite3.h>

#include <filesystem>

#include "engine/core/Log.h"

namespace {

// These words are stored in the file and the queries below compare against 'purchased', so
// changing one cuts off the rows already written.
const char* StateName(engine::TransactionState _state) {
  switch (_state) {
    case engine::TransactionState::Purchased:
      return "purchased";
    case engine::TransactionState::Failed:
      return "failed";
    case engine::TransactionState::Restored:
      return "restored";
    case engine::TransactionState::Deferred:
      return "deferred";
  }
  // A value outside the cases above is stored as failed, so it can never be read back as a
  // purchase.
  return "failed";
}

// SQLite returns null for an SQL NULL, which std::string must not be built from. The text belongs
// to the statement and lasts only until its next step, hence the copy.
std::string Column(sqlite3_stmt* _stmt, int _index) {
  const unsigned char* text = sqlite3_column_text(_stmt, _index);
  return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

StoreLedger::StoreLedger(const std::string& _path) {
  std::error_code ec;
  // With ec given, a failure does not throw. If the folder is still missing, sqlite3_open fails
  // below and sets error_.
  std::filesystem::create_directories(std::filesystem::path(_path).parent_path(), ec);
  if (sqlite3_open(_path.c_str(), &db_) != SQLITE_OK) {
    // SQLite normally hands out a handle even when opening fails. It holds the message, so the
    // text is copied before the handle is closed.
    error_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  // Waits up to two seconds for another connection's lock before a statement fails. It is set
  // first so that the setup statements below wait too.
  sqlite3_busy_timeout(db_, 2000);
  // In WAL mode, FULL syncs the log at each commit, so a recorded transaction also survives a
  // power cut.
  if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=FULL") ||
      !Exec("CREATE TABLE IF NOT EXISTS transactions(id TEXT PRIMARY KEY, product TEXT NOT NULL, "
            "state TEXT NOT NULL, consumable INTEGER NOT NULL, finished INTEGER NOT NULL DEFAULT 0, "
            "error TEXT NOT NULL DEFAULT '', receipt TEXT NOT NULL DEFAULT '', signature TEXT NOT NULL DEFAULT '')")) {
    error_ = sqlite3_errmsg(db_);
    sqlite3_close(db_);
    db_ = nullptr;
  }
}

StoreLedger::~StoreLedger() {
  // Each method finalizes its own statement, which sqlite3_close needs: it refuses to close while
  // one is open.
  if (db_) sqlite3_close(db_);
}

bool StoreLedger::Exec(const char* _sql) {
  char* message = nullptr;
  const bool done = sqlite3_exec(db_, _sql, nullptr, nullptr, &message) == SQLITE_OK;
  if (!done) engine::log::Error("store ledger: {}: {}", _sql, message ? message : "?");
  sqlite3_free(message);
  return done;
}

// The id is the primary key and this is a plain INSERT, so a repeated id fails, returns false and
// leaves the first row unchanged.
bool StoreLedger::Record(const engine::StoreTransaction& _t, bool _consumable) {
  if (!db_) return false;
  sqlite3_stmt* stmt = nullptr;
  // A transaction that is over for the store (failed, declined) is finished as it is written.
  const bool open = _t.state == engine::TransactionState::Purchased || _t.state == engine::TransactionState::Deferred;
  sqlite3_prepare_v2(db_,
                     "INSERT INTO transactions(id, product, state, consumable, finished, error, receipt, signature) "
                     "VALUES(?, ?, ?, ?, ?, ?, ?, ?)",
                     -1, &stmt, nullptr);
  sqlite3_bind_text(stmt, 1, _t.id.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(stmt, 2, _t.productId.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(stmt, 3, StateName(_t.state), -1, SQLITE_STATIC);
  sqlite3_bind_int(stmt, 4, _consumable ? 1 : 0);
  // Purchased and Deferred are written as 0 and wait for Finish; Failed and Restored are written
  // as 1.
  sqlite3_bind_int(stmt, 5, open ? 0 : 1);
  sqlite3_bind_text(stmt, 6, _t.error.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(stmt, 7, _t.purchaseData.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(stmt, 8, _t.signature.c_str(), -1, SQLITE_TRANSIENT);
  const bool done = sqlite3_step(stmt) == SQLITE_DONE;
  if (!done) engine::log::Error("store ledger: transaction {} not recorded: {}", _t.id, sqlite3_errmsg(db_));
  sqlite3_finalize(stmt);
  return done;
}

// True means that the statement ran. An unknown id matches no row and still gives true, and
// finishing twice changes nothing.
bool StoreLedger::Finish(const std::string& _transactionId) {
  if (!db_) return false;
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db_, "UPDATE transactions SET finished = 1 WHERE id = ?", -1, &stmt, nullptr);
  sqlite3_bind_text(stmt, 1, _transactionId.c_str(), -1, SQLITE_TRANSIENT);
  const bool done = sqlite3_step(stmt) == SQLITE_DONE;
  if (!done) engine::log::Error("store ledger: transaction {} not finished: {}", _transactionId, sqlite3_errmsg(db_));
  sqlite3_finalize(stmt);
  return done;
}

// The query must yield id, product, receipt and signature in that order, as columns are read by
// position. The state is not read from the row: _as is stamped on each result, so the query has to
// filter to match it.
std::vector<engine::StoreTransaction> StoreLedger::Select(const char* _sql, engine::TransactionState _as) const {
  std::vector<engine::StoreTransaction> found;
  if (!db_) return found;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, _sql, -1, &stmt, nullptr) != SQLITE_OK) {
    engine::log::Error("store ledger: {}", sqlite3_errmsg(db_));
    return found;
  }
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    engine::StoreTransaction t;
    t.id = Column(stmt, 0);
    t.productId = Column(stmt, 1);
    t.purchaseData = Column(stmt, 2);
    t.signature = Column(stmt, 3);
    t.state = _as;
    found.push_back(std::move(t));
  }
  sqlite3_finalize(stmt);
  return found;
}

// Deferred rows are unfinished too, but the state test keeps them out.
std::vector<engine::StoreTransaction> StoreLedger::Unfinished() const {
  return Select(
      "SELECT id, product, receipt, signature FROM transactions WHERE state = 'purchased' AND finished = 0 "
      "ORDER BY rowid",
      engine::TransactionState::Purchased);
}

// The inner query picks the lowest rowid per product: bought in rows 3 and 7, a product is
// returned once, from row 3. Whether the purchase was finished does not matter.
std::vector<engine::StoreTransaction> StoreLedger::Owned() const {
  return Select(
      "SELECT id, product, receipt, signature FROM transactions WHERE rowid IN (SELECT MIN(rowid) FROM "
      "transactions WHERE state = 'purchased' AND consumable = 0 GROUP BY product) ORDER BY rowid",
      engine::TransactionState::Restored);
}
