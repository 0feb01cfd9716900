// The game program itself, run as a child process on a copy of a played profile, meets the
// faults of its store: wrong or missing profile keys, a second instance, a folder it cannot
// write, a full disk, another program's database, a table that lost its key, a balance near the
// limit. After each, every earlier save is still there (read back with the right keys), and the
// game's output says what happened.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <chrono>
#include <climits>
#include <functional>
#include <memory>
#include <thread>

#include "content/Economy.h"
#include "content/EncryptedPlayerPrefs.h"
#include "engine/core/Config.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "support/GameProcess.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

EncryptedPlayerPrefs::Keys ShippedKeys() {
  return EncryptedPlayerPrefs::Keys::FromConfig(
      engine::Config::Load(std::string(ZD_SOURCE_DIR) + "/config/default.json", ""));
}

// What a store holds of a profile, read with the shipped keys from a copy (the original is
// left as the game left it).
struct StoredProfile {
  int coins = 0;
  int spinCount = 0;
  std::string userId;
  int stars = 0;  // completed challenges over every stored level
};

StoredProfile ReadProfile(const std::string& storeFile) {
  ScratchDir copy;
  for (const char* suffix : {"", "-wal"})
    if (fs::exists(storeFile + suffix)) fs::copy_file(storeFile + suffix, copy.File(std::string("p.db") + suffix));
  engine::SqlitePrefStore store(copy.File("p.db"));
  engine::Random random;
  EncryptedPlayerPrefs secure(store, ShippedKeys(), random);
  StoredProfile p;
  p.coins = secure.GetInt("coinsCount", -1);
  p.spinCount = secure.GetInt("spinCount", 0);
  p.userId = secure.GetString("userId", "");
  for (const std::string& key : store.Keys()) {
    if (key.rfind("lo", 0) != 0 || !key.ends_with("linfo")) continue;
    // "<uid>,<unlocked>,<isNew>,<score>,<bones>,<front>,<back>," then "<id>,<completed>" pairs.
    std::vector<std::string> fields;
    std::string value = store.GetString(key);
    for (size_t start = 0;;) {
      size_t comma = value.find(',', start);
      fields.push_back(value.substr(start, comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    for (size_t i = 8; i < fields.size(); i += 2) p.stars += fields[i] == "1" ? 1 : 0;
  }
  return p;
}

void WriteCoins(const std::string& storeFile, int coins) {
  engine::SqlitePrefStore store(storeFile);
  engine::Random random;
  EncryptedPlayerPrefs secure(store, ShippedKeys(), random);
  secure.SetInt("coinsCount", coins);
  ASSERT_TRUE(store.Save());
}

void Sql(const std::string& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

bool LockHeld(const std::string& dir) {
  int fd = open((dir + "/zandrift.lock").c_str(), O_RDONLY);
  if (fd < 0) return false;
  bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
  close(fd);
  return held;
}

std::vector<std::string> Autoplay(int levels) {
  return {"--headless", "--autoplay", "--seed", "1", "--levels", std::to_string(levels)};
}
const std::vector<std::string> kFrames = {"--headless", "--frames", "600"};

// One fault: how the copy of the played profile is prepared and the game is started on it,
// and what the run must end with.
// The game's exit codes for these faults (app/Headless.h).
constexpr int kInUse = 5;     // another instance holds the data folder
constexpr int kNotSaved = 6;  // the run's progress did not reach the store

struct StoreFault {
  const char* name;
  std::function<void(const std::string& dir, GameLaunch& launch)> prepare;
  std::vector<std::string> mode;
  int exitCode;
  std::vector<const char*> says;  // fragments of the output
  bool savesNothing;              // the store must be exactly the played one afterwards
  bool showsProfile;              // a frames run prints the profile it read
  std::string storeFile = "prefs.db";
  // Started before the row's run and awaited after it: another instance on the same folder.
  bool firstInstance = false;
  int minCoins = 0;  // beside the played profile's coins
  std::function<void(const std::string& dir)> after = [](const std::string&) {};  // checks of its own
};
void PrintTo(const StoreFault& p, std::ostream* os) { *os << p.name; }

class StoreFaultTest : public ::testing::TestWithParam<StoreFault> {
 protected:
  static void SetUpTestSuite() {
    if (GameProgram().empty()) return;
    played_ = new ScratchDir;
    GameLaunch launch;
    launch.args = Autoplay(6);
    launch.args.insert(launch.args.end(), {"--data-dir", played_->path().string()});
    GameRun run = RunGame(launch);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    before_ = new StoredProfile(ReadProfile(played_->File("prefs.db")));
  }
  static void TearDownTestSuite() {
    delete played_;
    delete before_;
    played_ = nullptr;
    before_ = nullptr;
  }
  void SetUp() override {
    if (GameProgram().empty()) GTEST_SKIP() << "this build has no game program";
    ASSERT_TRUE(before_);
    ASSERT_GT(before_->coins, 0);
    ASSERT_GT(before_->stars, 0);
    ASSERT_EQ(before_->userId.size(), 33u);
    for (const auto& e : fs::directory_iterator(played_->path()))
      if (e.path().filename() != "zandrift.log") fs::copy_file(e.path(), dir.path() / e.path().filename());
  }
  void TearDown() override {
    chmod(dir.path().c_str(), 0700);
    for (const auto& e : fs::directory_iterator(dir.path())) chmod(e.path().c_str(), 0600);
  }

  static ScratchDir* played_;
  static StoredProfile* before_;
  ScratchDir dir;
};

ScratchDir* StoreFaultTest::played_ = nullptr;
StoredProfile* StoreFaultTest::before_ = nullptr;

TEST_P(StoreFaultTest, KeepsEveryEarlierSaveAndSaysWhatHappened) {
  const StoreFault& fault = GetParam();
  const std::string folder = dir.path().string();
  GameLaunch launch;
  launch.args = fault.mode;
  launch.args.insert(launch.args.end(), {"--data-dir", folder});
  fault.prepare(folder, launch);
  const std::string store = dir.File(fault.storeFile);
  const StoredProfile start = ReadProfile(store);

  std::unique_ptr<GameProcess> first;
  if (fault.firstInstance) {
    GameLaunch other;
    other.args = Autoplay(30);
    other.args.insert(other.args.end(), {"--data-dir", folder});
    first = std::make_unique<GameProcess>(GameProgram(), other);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!LockHeld(folder) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(LockHeld(folder)) << "the first instance never took the folder";
  }
  const GameRun run = RunGame(launch);
  if (first) {
    const GameRun firstRun = first->Wait();
    EXPECT_EQ(firstRun.exitCode, 0) << "the first instance: " << firstRun.err;
  }
  TearDown();

  EXPECT_EQ(run.signal, 0) << run.all();
  EXPECT_EQ(run.exitCode, fault.exitCode) << run.all();
  const std::string said = run.all() + ScratchDir::Read(dir.File("zandrift.log"));
  for (const char* fragment : fault.says) EXPECT_NE(said.find(fragment), std::string::npos) << fragment << "\n" << said;
  if (fault.showsProfile) {
    EXPECT_NE(run.out.find("userId=" + start.userId), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("coins=" + std::to_string(start.coins) + " "), std::string::npos) << run.out;
  }

  const StoredProfile after = ReadProfile(store);
  EXPECT_EQ(after.userId, start.userId);
  EXPECT_GE(after.stars, start.stars);
  // The bot pays for its prize-machine spins between the plays: coins spent, not lost.
  long long spent = 0;
  for (int s = start.spinCount; s < after.spinCount; ++s) spent += economy::SpinCost(s);
  EXPECT_GE(after.coins + spent, std::max<long long>(start.coins, fault.minCoins));
  if (fault.savesNothing) {
    EXPECT_EQ(after.coins, start.coins);
    EXPECT_EQ(after.spinCount, start.spinCount);
    EXPECT_EQ(after.stars, start.stars);
  }
  fault.after(folder);
}

void SetEnv(GameLaunch& launch, const char* name, const char* value) { launch.env.emplace_back(name, value); }

INSTANTIATE_TEST_SUITE_P(
    Faults, StoreFaultTest,
    ::testing::Values(
        StoreFault{"EmptyPrivateKey",
                   [](const std::string&, GameLaunch& l) { SetEnv(l, "ZANDRIFT_PROFILE_PRIVATE_KEY", ""); },
                   Autoplay(3), kNotSaved, {"missing or malformed", "progress is not being saved"}, true, false},
        StoreFault{"JunkSecretKeys",
                   [](const std::string&, GameLaunch& l) { SetEnv(l, "ZANDRIFT_PROFILE_SECRET_KEYS", "a,b,c,d,e"); },
                   Autoplay(3), kNotSaved, {"are wrong, not the values", "stored value coinsCount failed its check",
                                    "progress is not being saved"},
                   true, false},
        StoreFault{"NumberAsPrivateKeyInTheSettingsFile",
                   [](const std::string& d, GameLaunch&) {
                     ScratchDir::Write(d + "/config.json", R"({"profile":{"privateKey":12345}})");
                   },
                   Autoplay(3), kNotSaved, {"progress is not being saved"}, true, false},
        StoreFault{"SecondInstance", [](const std::string&, GameLaunch&) {}, Autoplay(3), kInUse,
                   {"another instance of the game is using the data folder"}, false, false, "prefs.db", true},
        StoreFault{"ReadOnlyFolder",
                   [](const std::string& d, GameLaunch& l) {
                     for (const auto& e : fs::directory_iterator(d)) chmod(e.path().c_str(), 0444);
                     chmod(d.c_str(), 0555);
                     l.dropRoot = true;
                   },
                   kFrames, kNotSaved, {"cannot be written", "progress is not being saved"}, true, true},
        StoreFault{"DiskFullAtStart", [](const std::string&, GameLaunch& l) { l.fileSizeLimit = 0; }, kFrames, kNotSaved,
                   {"cannot be written", "progress is not being saved"}, true, true},
        StoreFault{"ForeignSqliteFile",
                   [](const std::string& d, GameLaunch&) {
                     fs::rename(d + "/prefs.db", d + "/prefs-zandrift.db");
                     Sql(d + "/prefs.db", "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT);"
                                          "INSERT INTO notes(body) VALUES('not a game store');");
                     fs::copy_file(d + "/prefs.db", d + "/foreign-as-made");
                   },
                   Autoplay(3), 0, {"another program's SQLite database"}, false, false, "prefs-zandrift.db", false, 0,
                   [](const std::string& d) {
                     EXPECT_TRUE(ScratchDir::Read(d + "/prefs.db") == ScratchDir::Read(d + "/foreign-as-made"))
                         << "the foreign file was changed";
                     EXPECT_FALSE(fs::exists(d + "/prefs.db-wal"));
                   }},
        StoreFault{"PrefsTableWithoutItsKey",
                   [](const std::string& d, GameLaunch&) {
                     // Older rows of every key first, then the saved ones: the saved ones are the latest.
                     Sql(d + "/prefs.db",
                         "ALTER TABLE prefs RENAME TO saved;"
                         "CREATE TABLE prefs(key TEXT, kind INTEGER, value);"
                         "INSERT INTO prefs SELECT key, kind, CASE kind WHEN 2 THEN 'old' ELSE 1 END FROM saved;"
                         "INSERT INTO prefs SELECT key, kind, value FROM saved;"
                         "DROP TABLE saved;");
                   },
                   Autoplay(3), 0, {"lost its primary key"}, false, false},
        StoreFault{"CoinsNearTheLimit",
                   [](const std::string& d, GameLaunch&) { WriteCoins(d + "/prefs.db", INT_MAX - 30); },
                   Autoplay(3), 0, {}, false, false, "prefs.db", false, INT_MAX}),
    [](const ::testing::TestParamInfo<StoreFault>& p) { return p.param.name; });

}  // namespace
