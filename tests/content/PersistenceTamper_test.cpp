// Stored progress that is not what the game wrote: each malformed or stale entry is skipped on
// its own, never crashes the load and never costs another entry its progress.
#include <gtest/gtest.h>

#include <functional>

#include "PersistenceFixture.h"
#include "content/Data.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPrefStore.h"

namespace {

using persistence_test::ContentWorld;

// One row of the table. `tamper` edits a store that already holds the baseline save, and `check`
// then looks at a fresh world loaded from that store. A null `logged` only means that no log line
// is asked for, not that the load must be silent.
struct TamperCase {
  const char* name;
  std::function<void(engine::MemoryPrefStore&)> tamper;
  std::function<void(const Data&)> check;
  const char* logged = nullptr;  ///< a fragment of the line the load logs, when it logs one
};

// The helpers look characters, levels and goals up by id, not by position, and dereference the
// result unchecked, so a case may only name ones the content has.
bool Head(const Data& d, int id) { return d.GetCharacter(id)->headUnlocked; }
bool Body(const Data& d, int id) { return d.GetCharacter(id)->bodyUnlocked; }
// The reference points into the world's Data and is good only while that world lives.
const Data::Level& L(const Data& d, const char* uid) { return *d.GetLevel(uid); }
bool Goal(const Data& d, const char* uid, int id) { return L(d, uid).GetChallenge(id)->completed; }
// These are positions in the character list, while the store holds ids: the stored text "7, 7, 74"
// comes back as 1, 1, 2.
std::vector<int> Worn(const Data& d) { return {d.selectedHeadIndex, d.selectedBodyIndex, d.selectedLegsIndex}; }
// One character per station in list order, so a whole road can be compared as text: "111" stored
// gives "111" and 38 zeros, for 41 stations.
std::string Claimed(const Data& d) {
  std::string s;
  for (const auto& r : d.starRoadRewards) s += r->collected ? '1' : '0';
  return s;
}

// A save of a played game: the head of character 9, a best score and a goal in the pirate world,
// the gate of location 2, station 5, the cat girl worn, location 2 selected.
void WriteBaseline(engine::MemoryPrefStore& store) {
  // The store is still empty here, so the world starts from its tables; the changes below reach
  // the store only through Save().
  ContentWorld w(&store);
  Data& d = *w.data;
  d.GetCharacter(9)->headUnlocked = true;
  d.GetLevel("100a-1-001")->highscore = 4242;
  d.GetLevel("100a-1-001")->challenges[0]->completed = true;
  // Tells an entry left alone from one that was replaced. Cases that spoil lo0le0linfo itself
  // expect 0, since this value is lost with it; cases that repeat 1-001 under a later key expect
  // 120.
  d.GetLevel("1-001")->highscore = 120;
  d.GetLocation(2)->unlocked = true;
  d.starRoadRewards[4]->collected = true;
  // Position 1 rather than 0, so that a refused worn entry, which leaves 0, 0, 0, can be told from
  // one that loaded.
  d.selectedHeadIndex = d.selectedBodyIndex = d.selectedLegsIndex = 1;
  d.selectedLocationId = 2;
  d.Save();
}

// Keys carry positions and values carry identities: lo0le3linfo is the fourth level entry of the
// first location entry, but the uid in its text decides which level it fills. Level text runs uid,
// unlocked, new, four best values, then pairs of goal id and completed flag. The list is static,
// so it is built once and the returned reference stays valid.
const std::vector<TamperCase>& Cases() {
  static const std::vector<TamperCase> cases = {
      // Characters.
      {"a character entry names its character by id, whatever the position",
       [](auto& s) { s.SetString("ch5info", "2,1,0,0"); s.SetString("ch70info", "1,0,1,0"); },
       [](const Data& d) {
         // The text is id, head, body, legs. "2,1,0,0" under ch5info opens only the head of
         // character 2, and "1,0,1,0" under ch70info opens the body of character 1.
         EXPECT_TRUE(Head(d, 2));
         EXPECT_FALSE(Body(d, 2));
         EXPECT_TRUE(Body(d, 1));
       }},
      {"a stored 0 never locks a part", [](auto& s) { s.SetString("ch0info", "0,0,0,0"); },
       [](const Data& d) { EXPECT_TRUE(Head(d, 0) && Body(d, 0) && d.GetCharacter(0)->legsUnlocked); }},
      {"three fields", [](auto& s) { s.SetString("ch4info", "1,1,1"); },
       [](const Data& d) { EXPECT_FALSE(Head(d, 1)); }, "skipped"},
      {"five fields", [](auto& s) { s.SetString("ch4info", "1,1,1,1,1"); },
       [](const Data& d) { EXPECT_FALSE(Head(d, 1)); }, "skipped"},
      {"a negative id", [](auto& s) { s.SetString("ch4info", "-1,1,1,1"); }, [](const Data&) {}, "skipped"},
      {"a non-numeric id", [](auto& s) { s.SetString("ch4info", "x,1,1,1"); },
       [](const Data& d) { EXPECT_FALSE(Head(d, 1)); }, "skipped"},
      {"a non-numeric flag", [](auto& s) { s.SetString("ch4info", "1,1,y,1"); },
       [](const Data& d) { EXPECT_FALSE(Head(d, 1)); }, "skipped"},
      {"an id no character has", [](auto& s) { s.SetString("ch4info", "500,1,1,1"); }, [](const Data&) {}},
      {"a character entry of the wrong kind", [](auto& s) { s.SetInt("ch4info", 1); },
       [](const Data& d) { EXPECT_FALSE(Head(d, 1)); }, "skipped"},
      // Worn parts.
      {"worn parts by id, with blanks", [](auto& s) { s.SetString("schinfo", "7, 7, 74"); },
       [](const Data& d) { EXPECT_EQ(Worn(d), (std::vector<int>{1, 1, 2})); }},
      {"an unknown worn id leaves its index", [](auto& s) { s.SetString("schinfo", "7, 999, 74"); },
       [](const Data& d) { EXPECT_EQ(Worn(d), (std::vector<int>{1, 0, 2})); }},
      {"two worn ids", [](auto& s) { s.SetString("schinfo", "7, 7"); },
       [](const Data& d) { EXPECT_EQ(Worn(d), (std::vector<int>{0, 0, 0})); }, "ignored"},
      {"a non-numeric worn id", [](auto& s) { s.SetString("schinfo", "7, x, 74"); },
       [](const Data& d) { EXPECT_EQ(Worn(d), (std::vector<int>{0, 0, 0})); }, "ignored"},
      // Selected location.
      {"a selected location without its check", [](auto& s) { s.SetInt("selectedLocationId", 3); },
       [](const Data& d) { EXPECT_EQ(d.selectedLocationId, 0); }, "selectedLocationId failed its check"},
      // Levels.
      {"a level entry with too few fields", [](auto& s) { s.SetString("lo0le0linfo", "1-001,1,0,500"); },
       [](const Data& d) { EXPECT_EQ(L(d, "1-001").highscore, 0); }, "too few or non-numeric"},
      {"a level entry with a non-numeric best", [](auto& s) { s.SetString("lo0le0linfo", "1-001,1,0,abc,0,0,0,"); },
       [](const Data& d) { EXPECT_EQ(L(d, "1-001").highscore, 0); }, "too few or non-numeric"},
      {"a level entry with a number out of range",
       [](auto& s) { s.SetString("lo0le0linfo", "1-001,1,0,99999999999,0,0,0,"); },
       [](const Data& d) { EXPECT_EQ(L(d, "1-001").highscore, 0); }, "too few or non-numeric"},
      {"a level entry of the wrong kind", [](auto& s) { s.SetInt("lo0le0linfo", 7); },
       [](const Data& d) { EXPECT_EQ(L(d, "1-001").highscore, 0); }},
      {"nine fields restore one goal; a stored 0 keeps the level open",
       [](auto& s) { s.SetString("lo0le0linfo", "1-001,0,0,10,0,0,0,1,1"); },
       [](const Data& d) {
         // The table opens 1-001, and the stored flag can add to that but not take it away.
         EXPECT_TRUE(L(d, "1-001").unlocked);
         EXPECT_EQ(L(d, "1-001").highscore, 10);
         // Seven fixed fields leave "1,1", a single pair: goal 1, completed.
         EXPECT_TRUE(Goal(d, "1-001", 1));
         EXPECT_FALSE(Goal(d, "1-001", 2));
       }},
      {"ten fields restore no goal", [](auto& s) { s.SetString("lo0le0linfo", "1-001,0,0,10,0,0,0,1,1,2"); },
       [](const Data& d) {
         // Seven fixed fields leave "1,1,2", which does not divide into pairs. The goals are then
         // dropped as a whole, even the complete first pair, while the best score of 10 is kept.
         EXPECT_EQ(L(d, "1-001").highscore, 10);
         EXPECT_FALSE(Goal(d, "1-001", 1));
         EXPECT_FALSE(Goal(d, "1-001", 2));
       }},
      {"a non-numeric goal is skipped alone",
       [](auto& s) { s.SetString("lo0le0linfo", "1-001,0,0,10,0,0,0,x,1,2,1"); },
       [](const Data& d) {
         // The pairs are "x,1" and "2,1"; the first is passed over without shifting the reading of
         // the second.
         EXPECT_EQ(L(d, "1-001").highscore, 10);
         EXPECT_TRUE(Goal(d, "1-001", 2));
       },
       "not numeric"},
      {"best values are replaced and flags laid over",
       [](auto& s) { s.SetString("lo0le1linfo", "1-002,1,1,10,1,2,3,"); },
       [](const Data& d) {
         // 1-002 is closed in the table, so the open state seen here can come only from the stored
         // flag.
         const auto& l = L(d, "1-002");
         EXPECT_TRUE(l.unlocked && l.isNew);
         EXPECT_EQ((std::vector<int>{l.highscore, l.highbones, l.highfrontflips, l.highbackflips}),
                   (std::vector<int>{10, 1, 2, 3}));
       }},
      {"an unknown uid", [](auto& s) { s.SetString("lo0le0linfo", "9-999,1,1,10,0,0,0,"); },
       [](const Data& d) { EXPECT_EQ(L(d, "1-001").highscore, 0); }, "location 1 has no level '9-999'"},
      {"a uid of another location", [](auto& s) { s.SetString("lo0le0linfo", "2-002,1,1,10,0,0,0,"); },
       [](const Data& d) { EXPECT_EQ(L(d, "2-002").highscore, 0); }, "location 1 has no level '2-002'"},
      {"an empty level entry", [](auto& s) { s.SetString("lo0le0linfo", ""); },
       [](const Data& d) { EXPECT_EQ(L(d, "1-001").highscore, 0); }, "stored level lo0le0linfo is empty"},
      {"a level entry repeating a level already restored",
       [](auto& s) { s.SetString("lo0le3linfo", "1-001,1,0,999,0,0,0,1,1,2,1,3,1"); },
       [](const Data& d) {
         // lo0le0linfo is read first and wins, so the 999 of the later entry is not applied.
         EXPECT_EQ(L(d, "1-001").highscore, 120);
         // The baseline left goal 3 open and the repeated entry marks it completed, so this shows
         // that its goals are dropped along with its score.
         EXPECT_FALSE(Goal(d, "1-001", 3));
         // The unlocked flag sits under the key of 1-004's position but names 1-001, so 1-004
         // gains nothing from it.
         EXPECT_FALSE(L(d, "1-004").unlocked);
       },
       "repeats level"},
      // Locations.
      {"a location id of the wrong kind", [](auto& s) { s.SetString("lo1id", "2"); },
       [](const Data& d) { EXPECT_FALSE(d.GetLocation(2)->unlocked); }, "names no location"},
      {"an unknown location id", [](auto& s) { s.SetInt("lo1id", 99); },
       [](const Data& d) { EXPECT_FALSE(d.GetLocation(2)->unlocked); }, "stored lo1id = 99 names no location"},
      {"a location entry repeating one already restored",
       [](auto& s) { s.SetInt("lo1id", 1); s.SetString("lo1le0linfo", "1-001,1,0,555,0,0,0,1,1,2,1,3,1"); },
       [](const Data& d) {
         // The second location entry now names location 1 again. The level entry stored beneath it
         // is passed over with it, so neither its 555 nor its goals arrive.
         EXPECT_EQ(L(d, "1-001").highscore, 120);
         EXPECT_FALSE(Goal(d, "1-001", 1));
       },
       "repeats an earlier entry"},
      {"a stored 0 never closes a gate the table opens", [](auto& s) { s.SetInt("lo0unlocked", 0); },
       [](const Data& d) { EXPECT_TRUE(d.GetLocation(1)->unlocked); }},
      {"a gate flag of the wrong kind", [](auto& s) { s.SetString("lo1unlocked", "1"); },
       [](const Data& d) { EXPECT_FALSE(d.GetLocation(2)->unlocked); }},
      // Star road.
      {"three claimed stations", [](auto& s) { s.SetString("srrinfo", "111"); },
       [](const Data& d) { EXPECT_EQ(Claimed(d), "111" + std::string(38, '0')); }},
      {"stations other than '1' are not claimed", [](auto& s) { s.SetString("srrinfo", "1x1"); },
       [](const Data& d) { EXPECT_EQ(Claimed(d), "101" + std::string(38, '0')); }},
      {"more characters than stations", [](auto& s) { s.SetString("srrinfo", std::string(50, '1')); },
       [](const Data& d) { EXPECT_EQ(Claimed(d), std::string(41, '1')); }},
      {"a star road of the wrong kind", [](auto& s) { s.SetInt("srrinfo", 111); },
       [](const Data& d) { EXPECT_EQ(Claimed(d), std::string(41, '0')); }},
  };
  return cases;
}

TEST(PersistenceTamper, EachBadEntryIsSkippedAloneAndTheRestLoads) {
  for (const TamperCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    // Each case gets its own store, so the damage of one cannot reach the next.
    engine::MemoryPrefStore store;
    WriteBaseline(store);
    c.tamper(store);
    // Created after the baseline is written, so a line logged by that first world cannot satisfy
    // the check below.
    engine::LogCapture log;
    // A second world on the same store stands for a restart; its constructor runs the load.
    ContentWorld w(&store);
    const Data& d = *w.data;
    c.check(d);
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged)) << "expected a log line with: " << c.logged;
    }
    // Entries the case did not touch still load.
    EXPECT_TRUE(Head(d, 9));
    // The pirate world is the third location entry, and no case writes a key that begins with lo2.
    EXPECT_EQ(L(d, "100a-1-001").highscore, 4242);
    EXPECT_TRUE(Goal(d, "100a-1-001", 1));
    // Bad entries must not leave the load counted as unfinished.
    EXPECT_TRUE(w.data->IsLoaded());
  }
}

TEST(PersistenceTamper, ProgressOfAUidSharedByTwoLevelsIsIgnored) {
  engine::MemoryPrefStore store;
  WriteBaseline(store);
  // Both level entries of location 2 now name 2-001, with different scores, so the result would
  // show which one had been applied.
  store.SetString("lo1le0linfo", "2-001,1,0,300,0,0,0,1,1,2,1");
  store.SetString("lo1le1linfo", "2-001,1,0,800,0,0,0,");
  // The start-up load is held back because the uid has to be changed after the content is built
  // but before the store is read.
  ContentWorld w(&store, /*load=*/false);
  w.Level(1, 1).uid = "2-001";  // content that the content check rejects
  engine::LogCapture log;
  w.data->LoadData();
  // With two levels answering to one uid, neither the 300 nor the 800 is given to either of them.
  EXPECT_EQ(w.Level(1, 0).highscore, 0);
  EXPECT_EQ(w.Level(1, 1).highscore, 0);
  EXPECT_FALSE(w.Level(1, 0).challenges[0]->completed);
  EXPECT_TRUE(log.Contains("does not name one level"));
  EXPECT_TRUE(w.data->GetLocation(2)->unlocked) << "the location's own entry still loads";
  EXPECT_EQ(w.data->GetLevel("100a-1-001")->highscore, 4242);
}

}  // namespace

TEST(PersistenceTamper, ASelectedLocationNamingNoLocationIsResetAndSaid) {
  engine::MemoryPrefStore store;
  {
    // The inner block ends the first world before the second one is made, as a restart would.
    ContentWorld w(&store);
    // Going through Save() matters: the stored number then passes its check, and the load gets as
    // far as looking the location up. The table's case writes the number directly and is turned
    // away at the check instead.
    w.data->selectedLocationId = 77;  // a location of content that is gone
    w.data->Save();
  }
  engine::LogCapture log;
  ContentWorld w(&store);
  EXPECT_EQ(w.data->selectedLocationId, 0);
  EXPECT_TRUE(log.Contains("selectedLocationId = 77 names no location"));
}
