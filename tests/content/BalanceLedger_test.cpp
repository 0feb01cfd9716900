// The ledger counts what each change actually moved, by reason, so start + sources - sinks is
// the balance whatever the limits cut off; and no code but the ledger and the profile's load
// writes a balance.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ProfileFixture.h"
#include "content/BalanceLedger.h"
#include "content/PlayerProfile.h"
#include "engine/prefs/MemoryPrefStore.h"

namespace {

// Drives balance changes through the ledger on an in-memory profile, then compares its books with
// the balances the profile holds. A test sets the balances directly, opens the ledger at those
// values, and only then makes changes by reason, since a direct write after the opening is in no
// book. The last test leaves the fixture aside and searches the source text for writes that would
// go round the ledger. The store is declared before the rig and the rig before the profile,
// because each is built from the one above it.
struct LedgerFixture : ::testing::Test {
  engine::MemoryPrefStore store;
  ProfileRig rig{store};
  std::unique_ptr<PlayerProfile> p = rig.NewProfile();
  const BalanceLedger::Book& book(currency c) const { return p->ledger.book(c); }
  // Sources and sinks are both kept as positive amounts, indexed by the reason's enum value; a
  // spend of 25 reads as a sink of 25.
  long long source(currency c, balanceReason r) const { return book(c).sources[static_cast<size_t>(r)]; }
  long long sink(currency c, balanceReason r) const { return book(c).sinks[static_cast<size_t>(r)]; }
  // Holds only if the ledger was opened at the profile's current balances and each later change
  // went through it.
  void ExpectBalanced() const {
    EXPECT_EQ(p->ledger.Expected(currency::Coins), p->coinsCount);
    EXPECT_EQ(p->ledger.Expected(currency::Bones), p->bonesCount);
    EXPECT_EQ(p->ledger.Expected(currency::Energy), p->energyCount);
  }
};

TEST_F(LedgerFixture, CountsWhatEachChangeAppliedUnderItsReason) {
  p->coinsCount = 100;
  p->bonesCount = 3;
  p->energyCount = 7;
  p->ledger.Open(p->coinsCount, p->bonesCount, p->energyCount);
  EXPECT_EQ(ChangeBalance(*p, currency::Coins, balanceReason::PlayReward, 40), 40);
  EXPECT_EQ(ChangeBalance(*p, currency::Coins, balanceReason::PlayReward, 10), 10);
  EXPECT_EQ(ChangeBalance(*p, currency::Coins, balanceReason::SpinCost, -25), -25);
  EXPECT_EQ(ChangeBalance(*p, currency::Bones, balanceReason::StarRoad, 5), 5);
  // Setting a balance books the difference: bones stand at 3 + 5 = 8, so setting 0 is a sink of 8.
  // Energy going from 7 to 25 is likewise a source of 18.
  SetBalance(*p, currency::Bones, balanceReason::PirateWorld, 0);
  SetBalance(*p, currency::Energy, balanceReason::Refill, 25);
  EXPECT_EQ(ChangeBalance(*p, currency::Energy, balanceReason::EnergySpend, 0), 0);
  EXPECT_EQ(p->coinsCount, 125);
  EXPECT_EQ(source(currency::Coins, balanceReason::PlayReward), 50);
  EXPECT_EQ(sink(currency::Coins, balanceReason::SpinCost), 25);
  EXPECT_EQ(sink(currency::Bones, balanceReason::PirateWorld), 8);
  EXPECT_EQ(source(currency::Energy, balanceReason::Refill), 18);
  EXPECT_EQ(sink(currency::Energy, balanceReason::EnergySpend), 0);
  EXPECT_EQ(book(currency::Coins).start, 100);
  ExpectBalanced();
}

TEST_F(LedgerFixture, CountsOnlyWhatTheLimitsLeftOfAChange) {
  p->coinsCount = INT_MAX - 5;
  p->energyCount = INT_MIN + 2;
  p->ledger.Open(p->coinsCount, 0, p->energyCount);
  EXPECT_EQ(ChangeBalance(*p, currency::Coins, balanceReason::Purchase, 1000), 5);
  EXPECT_EQ(ChangeBalance(*p, currency::Energy, balanceReason::Debug, -10), -2);
  // Coins stand at INT_MAX by now, so the drop to INT_MIN is 4294967295, which only a wider type
  // can hold.
  SetBalance(*p, currency::Coins, balanceReason::Reset, INT_MIN);  // a difference past int
  EXPECT_EQ(source(currency::Coins, balanceReason::Purchase), 5);
  EXPECT_EQ(sink(currency::Coins, balanceReason::Reset), static_cast<long long>(INT_MAX) - INT_MIN);
  ExpectBalanced();
}

TEST_F(LedgerFixture, TheLoadOpensTheLedgerAtTheStoredBalances) {
  p->LoadBase();
  ChangeBalance(*p, currency::Coins, balanceReason::GateGift, 30);
  // Written past the ledger on purpose: the reload must start from the stored 70, not from a sum
  // of the earlier session's books.
  p->coinsCount = 70;
  ASSERT_TRUE(p->SaveBase());
  auto again = rig.NewProfile();
  again->LoadBase();
  EXPECT_EQ(again->ledger.book(currency::Coins).start, 70);
  EXPECT_EQ(again->ledger.book(currency::Energy).start, again->energyCount);
  // The gift of 30 belongs to the first profile's session; a fresh load begins with empty books.
  EXPECT_EQ(again->ledger.book(currency::Coins).sources[static_cast<size_t>(balanceReason::GateGift)], 0);
}

// A write of a profile balance (`x.coinsCount = `, `+=`, `++` ...) anywhere in the game's code
// but the ledger and the profile's load.
TEST(BalanceLedger, NoCodeButTheLedgerAndTheLoadWritesABalance) {
  namespace fs = std::filesystem;
  const fs::path root(ZD_SOURCE_DIR);
  const std::vector<std::string> allowed = {"content/BalanceLedger.cpp", "content/PlayerProfile.cpp"};
  // The `=[^=]` part lets comparisons with `==` through, and the second alternative catches a
  // prefix `++` or `--`, as in `++p->coinsCount`.
  const std::regex write(
      R"((\.|->|\b)(coinsCount|bonesCount|energyCount)\s*(=[^=]|\+=|-=|\*=|/=|\+\+|--)|(\+\+|--)\s*[\w.>-]*\b(coinsCount|bonesCount|energyCount)\b)");
  // The fields' own declarations, `int coinsCount = 0;`, look like writes and are exempted.
  const std::regex declaration(R"(^\s*int\s+(coinsCount|bonesCount|energyCount)\s*=\s*0;)");
  std::vector<std::string> found;
  int scanned = 0;
  for (const char* layer : {"engine", "sdk", "content", "services", "gameplay", "screens", "game", "autoplay", "app",
                            "desktop"}) {
    if (!fs::exists(root / layer)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / layer)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      // Forward slashes on every platform, so the path can match the allowed list.
      const std::string rel = fs::relative(entry.path(), root).generic_string();
      ++scanned;
      if (std::find(allowed.begin(), allowed.end(), rel) != allowed.end()) continue;
      std::ifstream in(entry.path());
      std::string line;
      for (int n = 1; std::getline(in, line); ++n)
        if (std::regex_search(line, write) && !std::regex_search(line, declaration)) found.push_back(rel + ":" + std::to_string(n) + ": " + line);
    }
  }
  // Absent folders are skipped above, so a wrong root would find no writes and pass; the count
  // prevents that.
  EXPECT_GT(scanned, 100) << "the game's sources were not found under " << root;
  std::string all;
  for (const auto& f : found) all += f + "\n";
  EXPECT_TRUE(found.empty()) << "balances written around the ledger:\n" << all;
}

}  // namespace
