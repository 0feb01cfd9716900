// The file store: what survives a reopen, what does not, and bad files.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cfloat>
#include <climits>
#include <cmath>

#include "support/ScratchDir.h"
#include "engine/core/Log.h"
#include "engine/prefs/SqlitePrefStore.h"

namespace {

using engine::SqlitePrefStore;

class SqlitePrefStoreTest : public ::testing::Test {
 protected:
  ScratchDir dir;
  // Must stay below dir: members are initialised in the order of declaration, and this one uses
  // dir.
  std::string file = dir.File("prefs.db");
};

TEST_F(SqlitePrefStoreTest, SavedValuesSurviveAReopenExactly) {
  // The quotes would end a string literal early if the key were pasted into the SQL text.
  const std::string awkwardKey = "it's\"; DROP TABLE prefs; --";
  // The length is given because the constructor that takes only a pointer would stop at the NUL
  // and keep just "a".
  const std::string withNul("a\0b", 3);
  {
    SqlitePrefStore s(file);
    ASSERT_TRUE(s.IsOpen());
    s.SetInt("min", INT_MIN);
    s.SetInt("max", INT_MAX);
    s.SetFloat("half", 1.5f);
    s.SetFloat("tiny", FLT_MIN);
    s.SetFloat("big", -FLT_MAX);
    // One third has no exact binary or short decimal form, so the exact comparison below fails if
    // the value passes through text with too few digits.
    s.SetFloat("third", 1.0f / 3.0f);
    s.SetString("empty", "");
    s.SetString("utf8", "Zand\xC3\xBCr \xE2\x98\x85");
    s.SetString("nul", withNul);
    s.SetString(awkwardKey, "'); DELETE FROM prefs; --");
    ASSERT_TRUE(s.Save());
  }
  SqlitePrefStore s(file);
  EXPECT_EQ(s.GetInt("min"), INT_MIN);
  EXPECT_EQ(s.GetInt("max"), INT_MAX);
  EXPECT_EQ(s.GetFloat("half"), 1.5f);
  EXPECT_EQ(s.GetFloat("tiny"), FLT_MIN);
  EXPECT_EQ(s.GetFloat("big"), -FLT_MAX);
  EXPECT_EQ(s.GetFloat("third"), 1.0f / 3.0f);
  EXPECT_TRUE(s.HasKey("empty"));
  // The fallback "x" tells a stored empty string from a missing key, which would return "x".
  EXPECT_EQ(s.GetString("empty", "x"), "");
  EXPECT_EQ(s.GetString("utf8"), "Zand\xC3\xBCr \xE2\x98\x85");
  EXPECT_EQ(s.GetString("nul"), withNul);
  EXPECT_EQ(s.GetString(awkwardKey), "'); DELETE FROM prefs; --");
  // One entry for each of the ten keys set above, so a lost, merged or extra row shows up here.
  EXPECT_EQ(s.values().size(), 10u);
}

TEST_F(SqlitePrefStoreTest, OnlySavedChangesReachTheFile) {
  {
    SqlitePrefStore s(file);
    s.SetInt("kept", 1);
    s.SetInt("gone", 2);
    ASSERT_TRUE(s.Save());
    s.SetInt("kept", 99);  // never saved
    s.SetInt("unsaved", 3);
  }
  {
    SqlitePrefStore s(file);
    EXPECT_EQ(s.GetInt("kept"), 1);
    EXPECT_FALSE(s.HasKey("unsaved"));
    // A delete is a change like any other and needs the Save below to reach the file.
    s.DeleteKey("gone");
    ASSERT_TRUE(s.Save());
  }
  SqlitePrefStore s(file);
  EXPECT_FALSE(s.HasKey("gone"));
  EXPECT_EQ(s.GetInt("kept"), 1);
}

TEST_F(SqlitePrefStoreTest, DeleteAllThenWritesSaveOnlyTheNewValues) {
  {
    SqlitePrefStore s(file);
    for (int i = 0; i < 50; ++i) s.SetInt("k" + std::to_string(i), i);
    ASSERT_TRUE(s.Save());
    // The clearing and the new value go out in one Save: the 50 saved rows must go while the key
    // written after DeleteAll stays.
    s.DeleteAll();
    s.SetString("after", "yes");
    ASSERT_TRUE(s.Save());
  }
  SqlitePrefStore s(file);
  EXPECT_EQ(s.values().size(), 1u);
  EXPECT_EQ(s.GetString("after"), "yes");
}

TEST_F(SqlitePrefStoreTest, TheFileIsInWalMode) {
  {
    SqlitePrefStore s(file);
    s.SetInt("a", 1);
    ASSERT_TRUE(s.Save());
  }
  // WAL mode is recorded in the database file itself, so a separate plain connection can see it
  // after the store has closed.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
  // The statement goes first, since sqlite3_close refuses to close a connection with unfinalized
  // statements.
  sqlite3_finalize(st);
  sqlite3_close(db);
}

// Bad files of several shapes: each is moved aside whole, logged once naming both files, and a
// fresh store takes its place and saves.
struct BadFile {
  const char* name;
  std::function<void(const std::string& file)> make;
};
// gtest finds this by argument-dependent lookup and prints the name in place of the raw bytes of
// the struct.
void PrintTo(const BadFile& p, std::ostream* os) { *os << p.name; }

class BadFileTest : public ::testing::TestWithParam<BadFile> {
 protected:
  ScratchDir dir;
  std::string file = dir.File("prefs.db");
};

// 400 values of 100 characters make at least 40000 bytes, enough for many pages, so the callers
// can damage some and leave others. The store is closed on return, before a caller reads the file.
void MakeStoreWithManyKeys(const std::string& file) {
  SqlitePrefStore s(file);
  for (int i = 0; i < 400; ++i) s.SetString("key" + std::to_string(i), std::string(100, char('a' + i % 26)));
  s.Save();
}

TEST_P(BadFileTest, IsMovedAsideAndAFreshStoreStarts) {
  GetParam().make(file);
  // Read before any store opens the file, so the comparison below covers whatever opening does to
  // it.
  const std::string original = ScratchDir::Read(file);
  engine::LogCapture capture;
  {
    SqlitePrefStore s(file);
    ASSERT_TRUE(s.IsOpen());
    EXPECT_TRUE(s.values().empty());
    ASSERT_FALSE(s.movedAsidePath().empty());
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(s.movedAsidePath().rfind(file + ".corrupt-", 0), 0u) << s.movedAsidePath();
    // Compared inside EXPECT_TRUE so that a failure prints the message and not two whole binary
    // files.
    EXPECT_TRUE(ScratchDir::Read(s.movedAsidePath()) == original) << "the bad file was changed";
    EXPECT_EQ(capture.Count("moved it to"), 1u);
    // Both paths must be on the same line; two lines naming one each don't count.
    bool named = false;
    for (const auto& line : capture.Lines())
      if (line.find(file) != std::string::npos && line.find(s.movedAsidePath()) != std::string::npos) named = true;
    EXPECT_TRUE(named);
    s.SetInt("fresh", 5);
    ASSERT_TRUE(s.Save());
  }
  SqlitePrefStore again(file);
  EXPECT_EQ(again.GetInt("fresh"), 5);
  EXPECT_TRUE(again.movedAsidePath().empty());
  // Still one entry after the second open: the fresh store was accepted and not moved aside in
  // turn.
  EXPECT_EQ(dir.Entries("prefs.db.corrupt-").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, BadFileTest,
    ::testing::Values(
        BadFile{"Garbage",
                [](const std::string& f) {
                  std::string bytes;
                  // A fixed formula gives the same bytes on each run: 13 for i = 0, then 7932 %
                  // 251 = 151 for i = 1.
                  for (int i = 0; i < 9000; ++i) bytes += static_cast<char>((i * 7919 + 13) % 251);
                  ScratchDir::Write(f, bytes);
                }},
        BadFile{"Text", [](const std::string& f) { ScratchDir::Write(f, "coinsCount=99999\n"); }},
        BadFile{"TruncatedDatabase",
                [](const std::string& f) {
                  MakeStoreWithManyKeys(f);
                  std::string bytes = ScratchDir::Read(f);
                  // Above 8192 bytes, the half that is kept is at least 4096 bytes, so the start
                  // of the database survives and only later content is missing.
                  ASSERT_GT(bytes.size(), 8192u);
                  ScratchDir::Write(f, bytes.substr(0, bytes.size() / 2));
                }},
        BadFile{"OverwrittenPages",
                [](const std::string& f) {
                  MakeStoreWithManyKeys(f);
                  std::string bytes = ScratchDir::Read(f);
                  // Starts at 4096 to leave the first block, with the SQLite header, intact: the
                  // file still looks like a database and the damage lies further in. Each later
                  // 4096-byte block has bytes 8 to 71 overwritten, and the file keeps its size.
                  for (size_t i = 4096; i < bytes.size(); i += 4096) bytes.replace(i + 8, 64, std::string(64, '\xff'));
                  ScratchDir::Write(f, bytes);
                }}),
    [](const ::testing::TestParamInfo<BadFile>& p) { return p.param.name; });

TEST_F(SqlitePrefStoreTest, AnEmptyFileIsAFreshStoreNotACorruptOne) {
  // SQLite takes a zero-length file as a new, empty database.
  ScratchDir::Write(file, "");
  SqlitePrefStore s(file);
  EXPECT_TRUE(s.IsOpen());
  EXPECT_TRUE(s.movedAsidePath().empty());
}

TEST_F(SqlitePrefStoreTest, AnUnopenablePathKeepsValuesInMemoryAndLeavesThePathAlone) {
  std::filesystem::create_directory(file);  // a folder where the file should be
  engine::LogCapture capture;
  SqlitePrefStore s(file);
  EXPECT_FALSE(s.IsOpen());
  EXPECT_TRUE(std::filesystem::is_directory(file));
  EXPECT_TRUE(dir.Entries("prefs.db.corrupt-").empty());
  s.SetInt("a", 3);
  EXPECT_EQ(s.GetInt("a"), 3);
  EXPECT_FALSE(s.Save());
  // The second failure must not log again: the count below stays at 1 for two failed saves.
  EXPECT_FALSE(s.Save());
  EXPECT_EQ(capture.Count("not saved"), 1u);
}

TEST_F(SqlitePrefStoreTest, ALockedFileIsNotMovedAside) {
  {
    SqlitePrefStore s(file);
    s.SetInt("a", 1);
    ASSERT_TRUE(s.Save());
  }
  // Another connection holds an exclusive lock for longer than the store waits.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // The update proves the write lock is really held and leaves an uncommitted 2 that no other
  // connection may see.
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = 2;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  {
    SqlitePrefStore s(file);
    EXPECT_FALSE(s.IsOpen());
    EXPECT_TRUE(dir.Entries("prefs.db.corrupt-").empty());
  }
  // Rolling back drops the 2, and closing the connection ends its exclusive locking, so the last
  // open finds the saved 1.
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  SqlitePrefStore s(file);
  EXPECT_EQ(s.GetInt("a"), 1);
}

}  // namespace
