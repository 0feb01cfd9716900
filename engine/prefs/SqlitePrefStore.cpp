#include "engine/prefs/SqlitePrefStore.h"

#include <sqlite3.h>

#include <cctype>
#include <ctime>
#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/prefs/WalCheckpointer.h"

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

constexpr uint64_t kWalFrameHeader = 24;  // bytes before each page in a WAL

}  // namespace

struct SqlitePrefStore::Db {
  sqlite3* handle = nullptr;
  Statement begin, commit, rollback, upsert, erase, eraseAll;

  // The connection closes once the statements (members, destroyed after this body) are
  // finalised.
  ~Db() { sqlite3_close_v2(handle); }
  std::string Message() const { return handle ? sqlite3_errmsg(handle) : "out of memory"; }
};

namespace {

// What a file holds, judged before anything in it is changed.
enum class Shape { Empty, Store, StoreWithoutKey, Foreign };

int RunAll(sqlite3* db, const char* sql) {
  Statement s;
  int code = s.Prepare(db, sql);
  if (code != SQLITE_OK) return code;
  while ((code = sqlite3_step(s.get())) == SQLITE_ROW) {
  }
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

// PRAGMA quick_check; SQLITE_CORRUPT when the file answers but is not whole.
int QuickCheck(sqlite3* db, std::string& why) {
  Statement check;
  int rc = check.Prepare(db, "PRAGMA quick_check");
  if (rc == SQLITE_OK) rc = sqlite3_step(check.get());
  if (rc != SQLITE_ROW) return rc;
  auto text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
  std::string verdict = text ? text : "";
  if (verdict == "ok") return SQLITE_OK;
  for (char& ch : verdict)
    if (ch == '\n') ch = ' ';
  if (verdict.size() > 160) verdict = verdict.substr(0, 160) + "...";
  why = "integrity check: " + verdict;
  return SQLITE_CORRUPT;
}

// Our store is one table `prefs(key PRIMARY KEY, kind, value)`; other objects beside it (a
// trigger someone added) do not make it foreign. A file with no objects at all is a new store.
int Inspect(sqlite3* db, Shape& shape) {
  Statement objects;
  int rc = objects.Prepare(db, "SELECT count(*) FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'");
  if (rc == SQLITE_OK) rc = sqlite3_step(objects.get());
  if (rc != SQLITE_ROW) return rc;
  const int count = sqlite3_column_int(objects.get(), 0);
  Statement columns;
  if ((rc = columns.Prepare(db, "SELECT name, pk FROM pragma_table_info('prefs')")) != SQLITE_OK) return rc;
  std::map<std::string, int> pk;
  while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
    auto name = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0));
    pk[name ? name : ""] = sqlite3_column_int(columns.get(), 1);
  }
  if (rc != SQLITE_DONE) return rc;
  if (pk.empty()) {
    shape = count == 0 ? Shape::Empty : Shape::Foreign;
  } else if (pk.size() != 3 || !pk.count("key") || !pk.count("kind") || !pk.count("value")) {
    shape = Shape::Foreign;
  } else {
    shape = pk["key"] == 1 && pk["kind"] == 0 && pk["value"] == 0 ? Shape::Store : Shape::StoreWithoutKey;
  }
  return SQLITE_OK;
}

// Rebuilds a table that lost its primary key, keeping the latest row of each key.
int RepairKey(sqlite3* db) {
  const char* sql =
      "BEGIN IMMEDIATE;"
      "CREATE TABLE prefs_rebuilt(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
      "INSERT INTO prefs_rebuilt(key, kind, value) SELECT key, kind, value FROM prefs WHERE rowid IN "
      "(SELECT max(rowid) FROM prefs WHERE key IS NOT NULL AND kind IS NOT NULL GROUP BY key);"
      "DROP TABLE prefs;"
      "ALTER TABLE prefs_rebuilt RENAME TO prefs;"
      "COMMIT;";
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return rc;
}

int ReadAll(sqlite3* db, const std::string& path, std::map<std::string, PrefValue>& loaded) {
  Statement select;
  int rc = select.Prepare(db, "SELECT key, kind, value FROM prefs");
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    sqlite3_stmt* s = select.get();
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                    static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    switch (sqlite3_column_int(s, 1)) {
      case kInt: loaded[key] = sqlite3_column_int(s, 2); break;
      case kFloat: loaded[key] = static_cast<float>(sqlite3_column_double(s, 2)); break;
      case kString: {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
        loaded[key] =
            text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, 2))) : std::string();
        break;
      }
      default: log::Error("prefs: {}: key {} has an unknown kind; skipped", path, key);
    }
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// "prefs.db" -> "prefs-zandrift.db": where the store lives when the file is another program's.
std::string BesidePath(const std::string& path) {
  fs::path p(path);
  return (p.parent_path() / (p.stem().string() + "-zandrift" + p.extension().string())).string();
}

std::string FileUri(const std::string& path, const char* query) {
  std::string uri = "file:";
  static const char* hex = "0123456789ABCDEF";
  for (unsigned char ch : fs::absolute(path).string()) {
    if (std::isalnum(ch) || ch == '/' || ch == '-' || ch == '_' || ch == '.' || ch == '~') {
      uri += static_cast<char>(ch);
    } else {
      uri += '%';
      uri += hex[ch >> 4];
      uri += hex[ch & 0x0f];
    }
  }
  return uri + "?" + query;
}

uint64_t FileSize(const std::string& path) {
  std::error_code ec;
  auto size = fs::file_size(path, ec);
  return ec ? 0 : static_cast<uint64_t>(size);
}

}  // namespace

SqlitePrefStore::SqlitePrefStore(std::string path) : path_(std::move(path)) {
  std::error_code ec;
  fs::path parent = fs::path(path_).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  OpenFile();
}

SqlitePrefStore::~SqlitePrefStore() { Close(); }

void SqlitePrefStore::Close() {
  checkpointer_.reset();
  db_.reset();
}

void SqlitePrefStore::WaitForCheckpoint() {
  if (checkpointer_) checkpointer_->WaitIdle();
}

void SqlitePrefStore::OpenFile() {
  std::string why;
  OpenResult result = Open(why);
  if (result == OpenResult::Foreign) {
    const std::string beside = BesidePath(path_);
    log::Error("prefs: {} is another program's SQLite database, not a preference store; left it alone and "
               "keeping the preferences in {}",
               path_, beside);
    Close();
    path_ = beside;
    result = Open(why);
    if (result == OpenResult::Foreign) {
      why = "not a preference store either";
      result = OpenResult::Unavailable;
    }
  }
  if (result == OpenResult::Corrupt) {
    Close();
    result = MoveAside(why) ? Open(why) : OpenResult::Unavailable;
  }
  if (result == OpenResult::Ok) return;
  Close();
  std::string readWhy;
  if (ReadOnlyLoad(readWhy)) {
    readOnly_ = true;
    log::Error("prefs: {} cannot be written ({}); its values were read, and changes are kept in memory only",
               path_, why);
  } else {
    log::Error("prefs: cannot open {} ({}); preferences are kept in memory only", path_, why);
  }
}

SqlitePrefStore::OpenResult SqlitePrefStore::Open(std::string& why) {
  auto db = std::make_unique<Db>();
  int rc = sqlite3_open_v2(path_.c_str(), &db->handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr);
  auto fail = [&](int code) {
    if (why.empty() || !IsCorruption(code)) why = db->Message();
    // Only a file that SQLite reads and finds damaged is moved aside; a file that is locked,
    // cannot be written or answers with any other error is left alone.
    return IsCorruption(code) ? OpenResult::Corrupt : OpenResult::Unavailable;
  };
  why.clear();
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(db->handle, 1);
  sqlite3_busy_timeout(db->handle, 1000);
  if (sqlite3_db_readonly(db->handle, "main") == 1) {
    why = "the file is read-only";
    return OpenResult::Unavailable;
  }

  // Look before changing anything, so that a file that is moved aside or left alone stays as
  // it was: the integrity check, then what the file holds.
  if ((rc = QuickCheck(db->handle, why)) != SQLITE_OK) return fail(rc);
  Shape shape = Shape::Empty;
  if ((rc = Inspect(db->handle, shape)) != SQLITE_OK) return fail(rc);
  if (shape == Shape::Foreign) return OpenResult::Foreign;
  if (shape == Shape::StoreWithoutKey) {
    if ((rc = RepairKey(db->handle)) != SQLITE_OK) return fail(rc);
    log::Error("prefs: {}: the table had lost its primary key; rebuilt it keeping the latest value of each key",
               path_);
  }
  // Small pages for a new store: a save rewrites the pages of the keys it changed, so a save of
  // a few values writes a few kilobytes.
  if (shape == Shape::Empty && (rc = RunAll(db->handle, "PRAGMA page_size=1024")) != SQLITE_OK) return fail(rc);
  for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA journal_size_limit=0",
                          "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"})
    if ((rc = RunAll(db->handle, sql)) != SQLITE_OK) return fail(rc);

  // Read every value; the cache takes them only when all rows were read.
  std::map<std::string, PrefValue> loaded;
  if ((rc = ReadAll(db->handle, path_, loaded)) != SQLITE_OK) return fail(rc);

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
  pageSize_ = 0;
  {
    Statement size;
    if (size.Prepare(db->handle, "PRAGMA page_size") == SQLITE_OK && sqlite3_step(size.get()) == SQLITE_ROW)
      pageSize_ = static_cast<uint64_t>(sqlite3_column_int64(size.get(), 0));
  }
  db_ = std::move(db);
  checkpointer_ = std::make_unique<WalCheckpointer>(path_);
  reportedClosed_ = false;
  readOnly_ = false;
  return OpenResult::Ok;
}

bool SqlitePrefStore::ReadOnlyLoad(std::string& why) {
  std::error_code ec;
  if (!fs::is_regular_file(path_, ec)) {
    why = "no file";
    return false;
  }
  // A WAL store in a folder that cannot be written cannot make its shared-memory file; read it
  // as it stands on disk then, unless a WAL beside it holds saves the file does not have yet.
  const bool walHoldsSaves = FileSize(path_ + "-wal") > 0;
  for (const char* query : {"mode=ro", "mode=ro&immutable=1"}) {
    if (walHoldsSaves && std::string(query).find("immutable") != std::string::npos) break;
    Db db;
    int rc = sqlite3_open_v2(FileUri(path_, query).c_str(), &db.handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                             nullptr);
    Shape shape = Shape::Empty;
    std::map<std::string, PrefValue> loaded;
    if (rc == SQLITE_OK) rc = QuickCheck(db.handle, why);
    if (rc == SQLITE_OK) rc = Inspect(db.handle, shape);
    if (rc == SQLITE_OK && (shape == Shape::Store || shape == Shape::StoreWithoutKey))
      rc = ReadAll(db.handle, path_, loaded);
    if (rc != SQLITE_OK) {
      why = db.Message();
      continue;
    }
    // Without its key a table may hold several rows of a key: the last one read is the latest.
    for (auto& [key, value] : loaded) mutableValues().try_emplace(key, std::move(value));
    return true;
  }
  return false;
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
    why = db.Message();
    db.rollback.Run();
    return rc;
  };
  int current = 0, highest = 0;
  sqlite3_db_status(db.handle, SQLITE_DBSTATUS_CACHE_WRITE, &current, &highest, 1);  // counts from here
  int rc = db.begin.Run();
  if (rc != SQLITE_OK) {
    why = db.Message();
    return rc;
  }
  if (cleared_ && (rc = db.eraseAll.Run()) != SQLITE_OK) return failed(rc);
  const auto& all = values();
  for (const std::string& key : dirty_) {
    auto it = all.find(key);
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
  dirty_.clear();
  cleared_ = false;
  // The save is in the WAL now, which is enough for it to outlive the program. The checkpoint
  // thread syncs it and copies it into the file, so the next saves reuse the WAL's space.
  sqlite3_db_status(db.handle, SQLITE_DBSTATUS_CACHE_WRITE, &current, &highest, 0);
  lastSaveWalBytes_ = static_cast<uint64_t>(current) * (pageSize_ + kWalFrameHeader);
  checkpointer_->Request();
  return SQLITE_OK;
}

bool SqlitePrefStore::Save() {
  MemoryPrefStore::Save();
  if (!db_ && readOnly_) {
    // A folder made writable again, or space freed: the pending changes go at this save point.
    std::string why;
    if (Open(why) == OpenResult::Ok) {
      log::Info("prefs: {} can be written again", path_);
    } else {
      Close();
    }
  }
  if (!db_) {
    if (!reportedClosed_)
      log::Error("prefs: {} is {}; preferences were not saved", path_, readOnly_ ? "read-only" : "not open");
    reportedClosed_ = true;
    return false;
  }
  lastSaveWalBytes_ = 0;
  if (dirty_.empty() && !cleared_) return true;

  std::string why;
  int rc = WriteChanges(why);
  if (rc == SQLITE_OK) return true;
  if (IsCorruption(rc)) {
    // The file went bad under us: keep it for inspection and write everything afresh.
    Close();
    std::string openWhy;
    if (MoveAside(why) && Open(openWhy) == OpenResult::Ok) {
      cleared_ = true;
      for (const auto& [key, value] : values()) dirty_.insert(key);
      rc = WriteChanges(why);
      if (rc == SQLITE_OK) return true;
    } else {
      Close();
      why = openWhy.empty() ? why : openWhy;
    }
  }
  log::Error("prefs: saving {} failed ({}); the changes are kept in memory", path_, why);
  return false;
}

}  // namespace engine
