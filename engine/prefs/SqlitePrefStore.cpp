/*
 * Backs the inherited in-memory map with one SQLite table. Opening checks the file, loads its rows
 * into the map and prepares the write statements; a file judged corrupt is renamed away and a new
 * one is opened in its place. Save then writes the keys listed in dirty_, after a full delete if
 * cleared_ is set, as one transaction. Both marks are reset only after the commit, so a failed
 * save can be repeated. A null db_ means no file is open, and the values live in memory alone.
 */
#include "engine/prefs/SqlitePrefStore.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <map>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// One prepared statement, finalised with its owner.
class Statement {
 public:
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt_); }

  int Prepare(sqlite3* db, const char* sql) {
    // Finalising a null statement is a no-op, so this serves the first use as well as a
    // re-prepare.
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    return sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  }
  sqlite3_stmt* get() const { return stmt_; }
  // Runs a statement that returns no rows; leaves it ready for the next use.
  int Run() {
    int rc = sqlite3_step(stmt_);
    // Without the reset the statement could not be bound again, and clearing the bindings keeps a
    // value from leaking into the next run. The step's result is taken first because it decides
    // the outcome.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

bool IsCorruption(int rc) {
  // Extended result codes carry the primary code in their low byte: 267 & 0xff is 11, which is
  // SQLITE_CORRUPT.
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// These numbers are stored in the kind column and must equal the alternative's index in PrefValue,
// which is what WriteChanges writes. Reordering the variant would make existing files read back
// wrongly.
constexpr int kInt = 0;
constexpr int kFloat = 1;
constexpr int kString = 2;

}  // namespace

struct SqlitePrefStore::Db {
  sqlite3* handle = nullptr;
  Statement begin, commit, rollback, upsert, erase, eraseAll;

  // The connection closes once the statements (members, destroyed after this body) are
  // finalised.
  ~Db() { sqlite3_close_v2(handle); }
  std::string Message() const { return handle ? sqlite3_errmsg(handle) : "out of memory"; }
};

SqlitePrefStore::SqlitePrefStore(std::string path) : path_(std::move(path)) {
  std::error_code ec;
  fs::path parent = fs::path(path_).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);

  std::string why;
  OpenResult result = Open(why);
  if (result == OpenResult::Corrupt) {
    Close();
    // Recovery is tried once. If the fresh file also fails to open, whatever the reason, the store
    // falls through to running from memory.
    result = MoveAside(why) ? Open(why) : OpenResult::Unavailable;
  }
  if (result != OpenResult::Ok) {
    log::Error("prefs: cannot open {} ({}); preferences are kept in memory only", path_, why);
    Close();
  }
}

SqlitePrefStore::~SqlitePrefStore() { Close(); }

void SqlitePrefStore::Close() { db_.reset(); }

SqlitePrefStore::OpenResult SqlitePrefStore::Open(std::string& why) {
  auto db = std::make_unique<Db>();
  int rc = sqlite3_open_v2(path_.c_str(), &db->handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr);
  auto fail = [&](int code) {
    // The message belongs to the connection, which is destroyed when Open returns, so it is copied
    // out here.
    why = db->Message();
    // A file that is locked or cannot be read is left alone; only a file that SQLite reads
    // and rejects is moved aside.
    return IsCorruption(code) || (code & 0xff) == SQLITE_ERROR ? OpenResult::Corrupt
                                                               : OpenResult::Unavailable;
  };
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(db->handle, 1);
  // Waits up to 1000 ms for another connection's lock before a call reports the database as busy.
  sqlite3_busy_timeout(db->handle, 1000);

  auto runAll = [&](const char* sql) {
    Statement s;
    int code = s.Prepare(db->handle, sql);
    if (code != SQLITE_OK) return code;
    while ((code = sqlite3_step(s.get())) == SQLITE_ROW) {
    }
    return code == SQLITE_DONE ? SQLITE_OK : code;
  };

  // Look before changing anything, so that a file that is moved aside stays as it was: the
  // integrity check, then the shape of an existing table.
  {
    // The block ends this statement before the journal mode is set below; SQLite refuses to switch
    // to WAL while another read is in progress on the connection.
    Statement check;
    if ((rc = check.Prepare(db->handle, "PRAGMA quick_check")) != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return fail(rc);
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    std::string verdict = text ? text : "";
    if (verdict != "ok") {
      // The verdict goes into a log message, so it is flattened to one line and cut to 160
      // characters plus the dots.
      for (char& ch : verdict)
        if (ch == '\n') ch = ' ';
      if (verdict.size() > 160) verdict = verdict.substr(0, 160) + "...";
      why = "integrity check: " + verdict;
      return OpenResult::Corrupt;
    }
  }
  {
    Statement exists;
    if ((rc = exists.Prepare(db->handle,
                             "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'")) != SQLITE_OK)
      return fail(rc);
    rc = sqlite3_step(exists.get());
    if (rc == SQLITE_ROW) {
      Statement shape;
      // Preparing is enough to test the shape, as SQLite resolves column names then. A missing
      // column gives SQLITE_ERROR, which fail turns into Corrupt.
      if ((rc = shape.Prepare(db->handle, "SELECT key, kind, value FROM prefs LIMIT 0")) != SQLITE_OK)
        return fail(rc);
    } else if (rc != SQLITE_DONE) {
      return fail(rc);
    }
  }
  for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
                          "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"})
    if ((rc = runAll(sql)) != SQLITE_OK) return fail(rc);

  // Read every value; the cache takes them only when all rows were read.
  std::map<std::string, PrefValue> loaded;
  {
    Statement select;
    if ((rc = select.Prepare(db->handle, "SELECT key, kind, value FROM prefs")) != SQLITE_OK)
      return fail(rc);
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
      sqlite3_stmt* s = select.get();
      std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                      static_cast<size_t>(sqlite3_column_bytes(s, 0)));
      switch (sqlite3_column_int(s, 1)) {
        case kInt: loaded[key] = sqlite3_column_int(s, 2); break;
        // Floats are stored as doubles; widening a finite float is exact, so narrowing it here
        // gives back the same value.
        case kFloat: loaded[key] = static_cast<float>(sqlite3_column_double(s, 2)); break;
        case kString: {
          auto text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
          loaded[key] = text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, 2)))
                             : std::string();
          break;
        }
        default: log::Error("prefs: {}: key {} has an unknown kind; skipped", path_, key);
      }
    }
    if (rc != SQLITE_DONE) return fail(rc);
  }

  // Prepared only now because a statement naming prefs cannot be prepared until the table exists.
  struct {
    Statement& stmt;
    const char* sql;
  } prepared[] = {
      {db->begin, "BEGIN IMMEDIATE"},
      {db->commit, "COMMIT"},
      {db->rollback, "ROLLBACK"},
      {db->upsert, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)"},
      {db->erase, "DELETE FROM prefs WHERE key = ?1"},
      {db->eraseAll, "DELETE FROM prefs"},
  };
  for (auto& p : prepared)
    if ((rc = p.stmt.Prepare(db->handle, p.sql)) != SQLITE_OK) return fail(rc);

  // Keys written before the file opened (none on a first open, all of them after a recovery)
  // stay pending and win over what the file held.
  for (auto& [key, value] : loaded) mutableValues().try_emplace(key, std::move(value));
  // db_ is set only when everything has succeeded. On an earlier return the local connection
  // closes itself, which leaves the file free to be renamed.
  db_ = std::move(db);
  reportedClosed_ = false;
  return OpenResult::Ok;
}

bool SqlitePrefStore::MoveAside(const std::string& why) {
  std::string target = path_ + ".corrupt-" + UtcStamp();
  std::error_code ec;
  // The stamp is only precise to a second, so a name already taken gets "-2", then "-3" and so on,
  // rather than overwriting an earlier copy.
  for (int n = 2; fs::exists(target, ec); ++n) target = path_ + ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
  fs::rename(path_, target, ec);
  if (ec) {
    log::Error("prefs: {} is corrupt or not a preference store ({}) and could not be moved to {} ({})",
               path_, why, target, ec.message());
    return false;
  }
  // A journal left beside the bad file belongs to it, never to the fresh store.
  for (const char* suffix : {"-wal", "-journal"}) {
    std::error_code ignored;
    if (fs::exists(path_ + suffix, ignored)) fs::rename(path_ + suffix, target + suffix, ignored);
  }
  // The -shm file is only an index that SQLite can rebuild from the -wal file, so it is removed
  // instead of kept.
  std::error_code ignored;
  fs::remove(path_ + "-shm", ignored);
  movedAside_ = target;
  log::Error("prefs: {} is corrupt or not a preference store ({}); moved it to {} and started a fresh store",
             path_, why, target);
  return true;
}

void SqlitePrefStore::OnCleared() {
  // The full delete covers every key touched before it, so only keys marked from now on need work
  // of their own.
  dirty_.clear();
  cleared_ = true;
}

int SqlitePrefStore::WriteChanges(std::string& why) {
  Db& db = *db_;
  auto failed = [&](int rc) {
    // The message is read before the rollback, which would replace it with its own result.
    why = db.Message();
    db.rollback.Run();
    return rc;
  };
  int rc = db.begin.Run();
  // BEGIN IMMEDIATE takes the write lock at once, so a busy database is met here, before any
  // change and with no transaction to roll back.
  if (rc != SQLITE_OK) {
    why = db.Message();
    return rc;
  }
  // The full delete has to precede the loop, or it would wipe the rows the loop writes.
  if (cleared_ && (rc = db.eraseAll.Run()) != SQLITE_OK) return failed(rc);
  const auto& all = values();
  for (const std::string& key : dirty_) {
    auto it = all.find(key);
    // dirty_ holds names only, so the map decides: a key no longer in it was deleted, and one
    // still there is written with its latest value.
    if (it == all.end()) {
      sqlite3_bind_text(db.erase.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      if ((rc = db.erase.Run()) != SQLITE_OK) return failed(rc);
      continue;
    }
    sqlite3_stmt* s = db.upsert.get();
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 2, static_cast<int>(it->second.index()));
    if (const int* i = std::get_if<int>(&it->second)) {
      sqlite3_bind_int(s, 3, *i);
    } else if (const float* f = std::get_if<float>(&it->second)) {
      sqlite3_bind_double(s, 3, static_cast<double>(*f));
    } else {
      const auto& text = std::get<std::string>(it->second);
      sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    if ((rc = db.upsert.Run()) != SQLITE_OK) return failed(rc);
  }
  if ((rc = db.commit.Run()) != SQLITE_OK) return failed(rc);
  // Reached only after the commit; an earlier failure leaves both marks standing for the next
  // Save.
  dirty_.clear();
  cleared_ = false;
  return SQLITE_OK;
}

bool SqlitePrefStore::Save() {
  MemoryPrefStore::Save();
  if (!db_) {
    // Logged once while the store stays closed, not on every Save; a successful Open arms it
    // again.
    if (!reportedClosed_) log::Error("prefs: {} is not open; preferences were not saved", path_);
    reportedClosed_ = true;
    return false;
  }
  if (dirty_.empty() && !cleared_) return true;

  std::string why;
  int rc = WriteChanges(why);
  if (rc == SQLITE_OK) return true;
  if (IsCorruption(rc)) {
    // The file went bad under us: keep it for inspection and write everything afresh.
    Close();
    std::string openWhy;
    if (MoveAside(why) && Open(openWhy) == OpenResult::Ok) {
      // The new file holds none of the earlier rows, so every key in the map is marked, not just
      // those that were pending.
      cleared_ = true;
      for (const auto& [key, value] : values()) dirty_.insert(key);
      rc = WriteChanges(why);
      if (rc == SQLITE_OK) return true;
    } else {
      Close();
      // openWhy stays empty when the move itself failed, and then the original reason is reported.
      why = openWhy.empty() ? why : openWhy;
    }
  }
  log::Error("prefs: saving {} failed ({}); the changes are kept in memory", path_, why);
  return false;
}

}  // namespace engine
