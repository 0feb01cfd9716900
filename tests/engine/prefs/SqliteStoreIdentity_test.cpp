// Files that are not a whole store of ours but are not corrupt either: another program's
// database, a store with an error that is not damage, a table that lost its key, a file that
// cannot be written. None of them is moved aside, and no saved value is lost.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "engine/core/Log.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "support/ScratchDir.h"

namespace {

using engine::SqlitePrefStore;

void Exec(const std::string& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
  std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

int Count(const std::string& file, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  int n = -1;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    n = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  sqlite3_close(db);
  return n;
}

void SaveCoins(const std::string& file, int coins) {
  SqlitePrefStore s(file);
  s.SetInt("coins", coins);
  s.SetString("user", "A0123");
  ASSERT_TRUE(s.Save());
}

class StoreIdentityTest : public ::testing::Test {
 protected:
  ScratchDir dir;
  std::string file = dir.File("prefs.db");
  engine::LogCapture capture;
};

// Another program's database stays byte for byte as it was; the store lives beside it, and the
// next start finds the store there again.
struct ForeignFile {
  const char* name;
  const char* sql;
};
void PrintTo(const ForeignFile& p, std::ostream* os) { *os << p.name; }

class ForeignFileTest : public ::testing::TestWithParam<ForeignFile> {
 protected:
  ScratchDir dir;
  std::string file = dir.File("prefs.db");
};

TEST_P(ForeignFileTest, IsLeftAloneAndTheStoreLivesBesideIt) {
  Exec(file, GetParam().sql);
  const std::string original = ScratchDir::Read(file);
  engine::LogCapture capture;
  {
    SqlitePrefStore s(file);
    ASSERT_TRUE(s.IsOpen());
    EXPECT_EQ(s.path(), dir.File("prefs-zandrift.db"));
    EXPECT_TRUE(s.movedAsidePath().empty());
    EXPECT_TRUE(s.values().empty());
    EXPECT_EQ(capture.Count("another program's SQLite database"), 1u);
    s.SetInt("coins", 7);
    ASSERT_TRUE(s.Save());
  }
  EXPECT_TRUE(ScratchDir::Read(file) == original) << "the foreign file was changed";
  EXPECT_TRUE(dir.Entries("prefs.db.corrupt-").empty());
  SqlitePrefStore again(file);
  EXPECT_EQ(again.GetInt("coins"), 7);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ForeignFileTest,
    ::testing::Values(ForeignFile{"TableOfTheSameName", "CREATE TABLE prefs(name TEXT, data BLOB);"},
                      ForeignFile{"OtherTables",
                                  "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT);"
                                  "INSERT INTO notes(body) VALUES('keep me');"}),
    [](const ::testing::TestParamInfo<ForeignFile>& p) { return p.param.name; });

TEST_F(StoreIdentityTest, AnErrorThatIsNotDamageNeverMovesTheStoreAside) {
  SaveCoins(file, 40);
  // Every write now fails with a plain SQLite error.
  Exec(file, "CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT no_such_function(); END;");
  SqlitePrefStore s(file);
  EXPECT_TRUE(s.movedAsidePath().empty());
  EXPECT_EQ(s.GetInt("coins"), 40);
  s.SetInt("coins", 41);
  EXPECT_FALSE(s.Save());
  EXPECT_FALSE(s.Save());
  EXPECT_EQ(s.GetInt("coins"), 41) << "a failed save keeps the change";
  EXPECT_TRUE(dir.Entries("prefs.db.corrupt-").empty());
  EXPECT_EQ(Count(file, "SELECT value FROM prefs WHERE key = 'coins'"), 40);
}

TEST_F(StoreIdentityTest, ATableWithoutItsKeyIsRebuiltKeepingTheLatestRows) {
  Exec(file,
       "CREATE TABLE prefs(key TEXT, kind INTEGER, value);"
       "INSERT INTO prefs VALUES('coins', 0, 10), ('user', 2, 'A0123'), ('coins', 0, 20), ('coins', 0, 30);");
  {
    SqlitePrefStore s(file);
    ASSERT_TRUE(s.IsOpen());
    EXPECT_TRUE(s.movedAsidePath().empty());
    EXPECT_EQ(s.GetInt("coins"), 30);
    EXPECT_EQ(s.GetString("user"), "A0123");
    EXPECT_EQ(capture.Count("lost its primary key"), 1u);
    for (int i = 0; i < 5; ++i) {
      s.SetInt("coins", 31 + i);
      ASSERT_TRUE(s.Save());
    }
  }
  EXPECT_EQ(Count(file, "SELECT count(*) FROM prefs"), 2);
  EXPECT_EQ(Count(file, "SELECT count(*) FROM pragma_table_info('prefs') WHERE name = 'key' AND pk = 1"), 1);
  SqlitePrefStore again(file);
  EXPECT_EQ(again.GetInt("coins"), 35);
  EXPECT_EQ(capture.Count("lost its primary key"), 1u);
}

TEST_F(StoreIdentityTest, UnchangedValuesWriteNothingAndTheWalHoldsOnlyTheLastSave) {
  SqlitePrefStore s(file);
  for (int i = 0; i < 200; ++i) s.SetString("key" + std::to_string(i), std::string(100, 'x'));
  ASSERT_TRUE(s.Save());
  const uint64_t whole = s.lastSaveWalBytes();
  EXPECT_GT(whole, 20000u);
  s.WaitForCheckpoint();

  for (int i = 0; i < 200; ++i) s.SetString("key" + std::to_string(i), std::string(100, 'x'));
  ASSERT_TRUE(s.Save());
  EXPECT_EQ(s.lastSaveWalBytes(), 0u);

  s.SetString("key7", "changed");
  ASSERT_TRUE(s.Save());
  EXPECT_GT(s.lastSaveWalBytes(), 0u);
  EXPECT_LT(s.lastSaveWalBytes(), whole / 3) << "one change rewrote much of the store";
  EXPECT_LE(std::filesystem::file_size(file + "-wal"), s.lastSaveWalBytes() + 32)
      << "the WAL kept saves the checkpoint had already copied";

  // Once checkpointed, the main file alone holds the save.
  s.WaitForCheckpoint();
  const std::string alone = dir.File("alone.db");
  std::filesystem::copy_file(file, alone);
  EXPECT_EQ(Count(alone, "SELECT count(*) FROM prefs WHERE key = 'key7' AND value = 'changed'"), 1);
}

// A store that cannot be written is still read. Each case runs in a child process, which can
// lose the right to write (root ignores file modes, so a root child runs as nobody) and meet a
// full disk (a file-size limit) without touching the test program.
struct Unwritable {
  const char* name;
  std::function<void(const ScratchDir& dir, const std::string& file)> before;  // in the parent
  bool dropRoot;
  rlim_t fileSizeLimit;  // RLIM_INFINITY: none
};
void PrintTo(const Unwritable& p, std::ostream* os) { *os << p.name; }

class UnwritableTest : public ::testing::TestWithParam<Unwritable> {
 protected:
  ScratchDir dir;
  std::string file = dir.File("prefs.db");
};

// The child's verdict as its exit status: 0 all good, else the number of the failed check.
int CheckUnwritable(const std::string& file) {
  SqlitePrefStore s(file);
  if (s.IsOpen()) return 1;
  if (!s.IsReadOnly()) return 2;
  if (s.GetInt("coins") != 40 || s.GetString("user") != "A0123") return 3;
  s.SetInt("coins", 45);
  if (s.Save()) return 4;
  if (s.GetInt("coins") != 45) return 5;
  if (!s.movedAsidePath().empty()) return 6;
  return 0;
}

TEST_P(UnwritableTest, IsReadAndLosesNothing) {
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "fork under ThreadSanitizer";
#endif
  SaveCoins(file, 40);
  GetParam().before(dir, file);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (GetParam().dropRoot && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
    if (GetParam().fileSizeLimit != RLIM_INFINITY) {
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{GetParam().fileSizeLimit, GetParam().fileSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(91);
    }
    _exit(CheckUnwritable(file));
  }
  int status = 0;
  waitpid(child, &status, 0);
  chmod(dir.path().c_str(), 0700);
  chmod(file.c_str(), 0600);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "failed check";
  SqlitePrefStore again(file);
  EXPECT_EQ(again.GetInt("coins"), 40);
  EXPECT_TRUE(dir.Entries("prefs.db.corrupt-").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, UnwritableTest,
    ::testing::Values(Unwritable{"ReadOnlyFolder",
                                 [](const ScratchDir& d, const std::string& f) {
                                   chmod(f.c_str(), 0444);
                                   chmod(d.path().c_str(), 0555);
                                 },
                                 true, RLIM_INFINITY},
                      Unwritable{"ReadOnlyFile",
                                 [](const ScratchDir& d, const std::string& f) {
                                   chmod(d.path().c_str(), 0777);
                                   chmod(f.c_str(), 0444);
                                 },
                                 true, RLIM_INFINITY},
                      Unwritable{"DiskFull", [](const ScratchDir&, const std::string&) {}, false, 0}),
    [](const ::testing::TestParamInfo<Unwritable>& p) { return p.param.name; });

}  // namespace
