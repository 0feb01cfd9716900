// The checksummed wrapper: its stored format, and what a tampered entry reads as.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>

#include "ProfileFixture.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPrefStore.h"

namespace {

// Gives each test an empty store that it can read and edit directly, beside the wrapper that
// writes to it. The store and the random source are declared before prefs because its constructor
// takes them, and members are built in declaration order.
class EncryptedPrefsTest : public ::testing::Test {
 protected:
  engine::MemoryPrefStore store;
  engine::Random random{11};
  EncryptedPlayerPrefs prefs{store, TestProfileKeys(), random};

  // The check the format prescribes for the entry as it is stored now.
  std::string ExpectedCheck(const std::string& key, const std::string& kind, const std::string& text) {
    // The index differs from write to write, so it is read back from the store, and the check is
    // computed from it instead of being a fixed text.
    int index = store.GetInt(key + "_used_key");
    // For coinsCount holding 42 the hashed text is coinsCount_int_, the private key, the secret
    // key at the index, then 42, all joined by underscores. Key name and kind are part of it, so a
    // check fits one entry and one type.
    return EncryptedPlayerPrefs::Md5(key + "_" + kind + "_" + TestProfileKeys().privateKey + "_" +
                                     TestProfileKeys().secretKeys[static_cast<size_t>(index)] + "_" + text);
  }
};

TEST(Md5, IsLowerCaseHexOfTheUtf8Bytes) {
  EXPECT_EQ(EncryptedPlayerPrefs::Md5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(EncryptedPlayerPrefs::Md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(EncryptedPlayerPrefs::Md5("The quick brown fox jumps over the lazy dog"),
            "9e107d9d372bb6826bd81d3542a419d6");
  // These two bytes are the UTF-8 form of a single accented letter; the digest is taken over the
  // bytes, not over a code point.
  EXPECT_EQ(EncryptedPlayerPrefs::Md5("\xC3\xA9"), "66ddcd97cfdeabb2f6fb8a999b4bc76f");
  EXPECT_EQ(EncryptedPlayerPrefs::Md5("363"), "00411460f7c92d2124a67ea0f4cb5f85");  // leading zero digits kept
}

// Floor rounds towards minus infinity, so -0.0001 becomes -0.1 and then -1, while 0.0004 becomes
// 0. Negative zero must give a plain 0 without a sign. The float 0.7f lies slightly below 0.7, so
// the product has to round to 700 before the floor, or the text would be 699.
TEST(FloatCheckText, IsFloorOfAThousandTimesTheValue) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {{1.5f, "1500"}, {0.0f, "0"}, {-0.0f, "0"}, {-0.0001f, "-1"}, {0.7f, "700"},
               {6.0f, "6000"}, {-2.25f, "-2250"}, {0.0004f, "0"}, {123456.0f, "123456000"}};
  for (const auto& c : cases) EXPECT_EQ(EncryptedPlayerPrefs::FloatCheckText(c.value), c.text) << c.value;
}

TEST_F(EncryptedPrefsTest, StoresTheValuePlainlyBesideItsCheckAndKeyIndex) {
  prefs.SetInt("coinsCount", 42);
  prefs.SetFloat("speed", 1.5f);
  prefs.SetString("userId", "A0123");

  EXPECT_EQ(store.GetInt("coinsCount"), 42);
  EXPECT_EQ(store.GetFloat("speed"), 1.5f);
  EXPECT_EQ(store.GetString("userId"), "A0123");
  for (const char* key : {"coinsCount", "speed", "userId"}) {
    // The default of -1 makes a missing index fail the range check below instead of passing as key
    // zero.
    int index = store.GetInt(std::string(key) + "_used_key", -1);
    EXPECT_GE(index, 0);
    EXPECT_LT(index, 5);
  }
  EXPECT_EQ(store.GetString("coinsCount_encryption_check"), ExpectedCheck("coinsCount", "int", "42"));
  // The check of a float covers its thousandfold floor text, so 1.5 is hashed as 1500 while the
  // store keeps 1.5 itself.
  EXPECT_EQ(store.GetString("speed_encryption_check"), ExpectedCheck("speed", "float", "1500"));
  EXPECT_EQ(store.GetString("userId_encryption_check"), ExpectedCheck("userId", "string", "A0123"));
  // Three keys with a value, a check and an index each make nine entries; a tenth would mean the
  // wrapper stores something more.
  EXPECT_EQ(store.values().size(), 9u);

  // The defaults differ from the stored values, so a failed check could not pass for a correct
  // read.
  EXPECT_EQ(prefs.GetInt("coinsCount", -1), 42);
  EXPECT_EQ(prefs.GetFloat("speed", -1.0f), 1.5f);
  EXPECT_EQ(prefs.GetString("userId", "none"), "A0123");
}

TEST_F(EncryptedPrefsTest, EachWriteDrawsOneOfTheFiveKeys) {
  std::set<int> used;
  for (int i = 0; i < 200; ++i) {
    // The value changes on every turn because writing an unchanged value keeps its old key index
    // and draws nothing.
    prefs.SetInt("k", i);
    used.insert(store.GetInt("k_used_key"));
    ASSERT_EQ(prefs.GetInt("k", -1), i);
  }
  EXPECT_EQ(used, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST_F(EncryptedPrefsTest, AbsentKeysGiveTheDefault) {
  EXPECT_FALSE(prefs.HasKey("nothing"));
  EXPECT_EQ(prefs.GetInt("nothing"), 0);
  EXPECT_EQ(prefs.GetInt("nothing", 25), 25);
  EXPECT_EQ(prefs.GetFloat("nothing", 2.0f), 2.0f);
  EXPECT_EQ(prefs.GetString("nothing", "--"), "--");
}

// Every way of editing a stored entry by hand reads back as the caller's default, leaves the
// entry in place, and a later write makes it good again.
struct Tamper {
  // One way of editing the raw store. The edit receives the store and not the wrapper, so it can
  // change an entry without its check being renewed.
  const char* name;
  std::function<void(engine::PrefStore&)> edit;
};
// GoogleTest finds this by name lookup and prints the case name instead of the bytes of the
// struct.
void PrintTo(const Tamper& p, std::ostream* os) { *os << p.name; }

// Uses WithParamInterface because EncryptedPrefsTest already derives from Test; TestWithParam
// would bring in a second Test base.
class TamperTest : public EncryptedPrefsTest, public ::testing::WithParamInterface<Tamper> {};

TEST_P(TamperTest, ReadsTheDefault) {
  prefs.SetInt("coinsCount", 500);
  prefs.SetString("userId", "Aabc");
  // The edit comes after both writes, since some cases change the existing check or copy from the
  // userId entry.
  GetParam().edit(store);
  engine::LogCapture log;
  EXPECT_EQ(prefs.GetInt("coinsCount", -7), -7);
  // The second read must give the default again but add no log line, which is why the count below
  // is one.
  EXPECT_EQ(prefs.GetInt("coinsCount", -7), -7);
  EXPECT_EQ(log.Count("stored value coinsCount failed its check"), 1u) << "said once, by key";
  EXPECT_TRUE(prefs.HasKey("coinsCount"));
  EXPECT_EQ(prefs.GetString("userId", "fallback"), "Aabc") << "other entries are untouched";
  // A write after the failure makes a new check, so the entry reads normally again without being
  // deleted first.
  prefs.SetInt("coinsCount", 501);
  EXPECT_EQ(prefs.GetInt("coinsCount", -7), 501);
}

// The edits cover all three stored entries: value, check and key index. The indexes 7, -1 and 1 <<
// 30 lie outside the five keys and must be refused before they select one.
INSTANTIATE_TEST_SUITE_P(
    Edits, TamperTest,
    ::testing::Values(
        Tamper{"ValueChanged", [](engine::PrefStore& s) { s.SetInt("coinsCount", 99999); }},
        Tamper{"CheckRemoved", [](engine::PrefStore& s) { s.DeleteKey("coinsCount_encryption_check"); }},
        Tamper{"CheckEdited",
               [](engine::PrefStore& s) {
                 std::string c = s.GetString("coinsCount_encryption_check");
                 // Swaps the first hex digit for a different one, so the check keeps its length
                 // and alphabet and just the comparison can reject it.
                 c[0] = c[0] == '0' ? '1' : '0';
                 s.SetString("coinsCount_encryption_check", c);
               }},
        Tamper{"KeyIndexChanged",
               [](engine::PrefStore& s) { s.SetInt("coinsCount_used_key", (s.GetInt("coinsCount_used_key") + 1) % 5); }},
        Tamper{"KeyIndexSeven", [](engine::PrefStore& s) { s.SetInt("coinsCount_used_key", 7); }},
        Tamper{"KeyIndexNegative", [](engine::PrefStore& s) { s.SetInt("coinsCount_used_key", -1); }},
        Tamper{"KeyIndexHuge", [](engine::PrefStore& s) { s.SetInt("coinsCount_used_key", 1 << 30); }},
        Tamper{"ValueOfAnotherKind", [](engine::PrefStore& s) { s.SetString("coinsCount", "500"); }},
        Tamper{"CheckCopiedFromAnotherKey",
               [](engine::PrefStore& s) {
                 // Check and index are copied together, so the pair is well formed and valid for
                 // userId. It still fails here because the hashed text contains the key name, the
                 // kind and the value.
                 s.SetString("coinsCount_encryption_check", s.GetString("userId_encryption_check"));
                 s.SetInt("coinsCount_used_key", s.GetInt("userId_used_key"));
               }}),
    [](const ::testing::TestParamInfo<Tamper>& p) { return p.param.name; });

TEST_F(EncryptedPrefsTest, AMissingKeyIndexMeansKeyZero) {
  // A new value draws a new key; write until key zero is drawn.
  int value = 3;
  prefs.SetInt("a", value);
  while (store.GetInt("a_used_key") != 0) prefs.SetInt("a", ++value);
  // The check was made with key zero, so the value still verifies once the missing index is read
  // as zero. With another key it would read as -1.
  store.DeleteKey("a_used_key");
  EXPECT_EQ(prefs.GetInt("a", -1), value);
}

TEST_F(EncryptedPrefsTest, DeleteKeyRemovesAllThreeEntries) {
  prefs.SetInt("a", 1);
  prefs.SetInt("b", 2);
  prefs.DeleteKey("a");
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_FALSE(store.HasKey("a_encryption_check"));
  EXPECT_FALSE(store.HasKey("a_used_key"));
  EXPECT_EQ(prefs.GetInt("b"), 2);
}

TEST(EncryptedPrefsKeys, ComeFromTheSettings) {
  engine::Config config(nlohmann::json::parse(R"({"profile": {"privateKey": "P", "secretKeys": ["a","b","c","d","e"]}})"));
  auto keys = EncryptedPlayerPrefs::Keys::FromConfig(config);
  EXPECT_TRUE(keys.Valid());
  EXPECT_EQ(keys.privateKey, "P");
  EXPECT_EQ(keys.secretKeys, (std::vector<std::string>{"a", "b", "c", "d", "e"}));

  // The environment may give them as a comma-separated list.
  setenv("ZANDRIFT_PROFILE_SECRET_KEYS", "v,w,x,y,z", 1);
  keys = EncryptedPlayerPrefs::Keys::FromConfig(config);
  // The variable belongs to the whole process, so it is removed before the expectation; otherwise
  // later tests that load keys would get this list.
  unsetenv("ZANDRIFT_PROFILE_SECRET_KEYS");
  EXPECT_EQ(keys.secretKeys, (std::vector<std::string>{"v", "w", "x", "y", "z"}));
}

TEST(EncryptedPrefsKeys, TheShippedSettingsHoldKeysOfTheRightShape) {
  // Reads the configuration from the source tree, so the test follows the settings file as it
  // stands there.
  auto config = engine::Config::Load(std::string(ZD_SOURCE_DIR) + "/config/default.json", "");
  auto keys = EncryptedPlayerPrefs::Keys::FromConfig(config);
  ASSERT_TRUE(keys.Valid());
  auto alnum = [](const std::string& s) {
    for (char c : s)
      if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
  };
  EXPECT_EQ(keys.privateKey.size(), 20u);
  EXPECT_TRUE(alnum(keys.privateKey));
  std::set<std::string> distinct(keys.secretKeys.begin(), keys.secretKeys.end());
  // A set drops duplicates, so five entries mean that no secret key is repeated.
  EXPECT_EQ(distinct.size(), 5u);
  for (const auto& k : keys.secretKeys) {
    EXPECT_EQ(k.size(), 8u);
    EXPECT_TRUE(alnum(k));
  }
}

// The rows are no profile at all, four secret keys instead of five, an empty private key, and a
// number among the secret keys. Each must give keys that are not valid and a log line naming the
// setting.
TEST(EncryptedPrefsKeys, MissingOrMalformedKeysVerifyNothingAndSaySo) {
  struct Case {
    const char* json;
  } cases[] = {{R"({})"},
               {R"({"profile": {"privateKey": "P", "secretKeys": ["a","b","c","d"]}})"},
               {R"({"profile": {"privateKey": "", "secretKeys": ["a","b","c","d","e"]}})"},
               {R"({"profile": {"privateKey": "P", "secretKeys": ["a","b",3,"d","e"]}})"}};
  for (const auto& c : cases) {
    engine::LogCapture capture;
    auto keys = EncryptedPlayerPrefs::Keys::FromConfig(engine::Config(nlohmann::json::parse(c.json)));
    EXPECT_FALSE(keys.Valid()) << c.json;
    EXPECT_TRUE(capture.Contains("profile.secretKeys")) << c.json;

    engine::MemoryPrefStore store;
    engine::Random random;
    EncryptedPlayerPrefs prefs(store, keys, random);
    prefs.SetInt("coinsCount", 10);
    // A wrapper without valid keys can still be built and called, but the value just set reads as
    // the default.
    EXPECT_EQ(prefs.GetInt("coinsCount", -1), -1);
  }
}

}  // namespace

namespace {

TEST_F(EncryptedPrefsTest, AnUnchangedValueKeepsItsKeyIndexAndWritesNothing) {
  prefs.SetInt("coinsCount", 42);
  prefs.SetString("userId", "A0123");
  // Snapshot of values, checks and indexes. If the repeated writes drew new keys, the indexes and
  // checks would differ from it.
  const auto before = store.values();
  for (int i = 0; i < 20; ++i) {
    prefs.SetInt("coinsCount", 42);
    prefs.SetString("userId", "A0123");
  }
  EXPECT_EQ(store.values(), before);
  // A value whose check went bad is written afresh, even when the value is the same.
  store.SetString("coinsCount_encryption_check", "0");
  // Skipping a write depends on the stored check being good, not just on the value being equal;
  // otherwise this entry would stay unreadable.
  prefs.SetInt("coinsCount", 42);
  EXPECT_EQ(prefs.GetInt("coinsCount", -1), 42);
}

TEST_F(EncryptedPrefsTest, ARejectedValueIsLoggedByKeyOnce) {
  prefs.SetInt("coinsCount", 500);
  prefs.SetString("userId", "Aabc");
  // Edited through the store itself, so the old check for 500 now stands beside 99999.
  store.SetInt("coinsCount", 99999);
  engine::LogCapture capture;
  EXPECT_EQ(prefs.GetInt("coinsCount", -7), -7);
  EXPECT_EQ(prefs.GetInt("coinsCount", -7), -7);
  EXPECT_EQ(capture.Count("stored value coinsCount failed its check"), 1u);
  EXPECT_FALSE(capture.Contains("99999")) << "the value itself stays out of the log";
  EXPECT_FALSE(capture.Contains(TestProfileKeys().privateKey));
}

// A store written with the right keys, opened with other keys: the keys are judged wrong, not
// the values, and nothing checked is written, so a run with the right keys finds every value.
struct OtherKeys {
  // One set of keys for reopening a store, with the verdict expected from the audit. The keys come
  // from a function, so they are made when the test runs.
  const char* name;
  std::function<EncryptedPlayerPrefs::Keys()> keys;
  bool wrong;  // judged wrong keys (else one tampered value among good ones)
};
void PrintTo(const OtherKeys& p, std::ostream* os) { *os << p.name; }

class OtherKeysTest : public ::testing::TestWithParam<OtherKeys> {};

TEST_P(OtherKeysTest, KeepEveryStoredValue) {
  engine::MemoryPrefStore store;
  engine::Random random{3};
  {
    // This wrapper lives just long enough to fill the store with 30 numbers and one string, the 31
    // values the audit counts later.
    EncryptedPlayerPrefs right(store, TestProfileKeys(), random);
    for (int i = 0; i < 30; ++i) right.SetInt("value" + std::to_string(i), 1000 + i);
    right.SetString("userId", "A0123456789abcdef0123456789abcdef");
  }
  if (!GetParam().wrong) store.SetInt("value3", 5);  // one edited value among good ones
  // Taken after the optional edit, so the comparison further down covers the store exactly as the
  // second wrapper finds it.
  const auto stored = store.values();

  engine::LogCapture capture;
  // The constructor itself audits the stored values; the results are ready before the first read
  // or write.
  EncryptedPlayerPrefs other(store, GetParam().keys(), random);
  EXPECT_EQ(other.audit().checked, 31);
  EXPECT_EQ(other.audit().keysWrong, GetParam().wrong);
  EXPECT_EQ(other.CanWrite(), !GetParam().wrong);
  if (!GetParam().wrong) {
    // One failure among 31 is blamed on the value, not on the keys, so writing stays allowed and
    // the entry is logged by its name.
    EXPECT_EQ(other.audit().failed, 1);
    EXPECT_EQ(capture.Count("stored value value3 failed its check"), 1u);
    return;
  }
  EXPECT_TRUE(capture.Contains("profile.privateKey, profile.secretKeys"));
  EXPECT_EQ(other.GetInt("value0", -1), -1);
  // With the keys judged wrong, writes are dropped for existing and new names alike. Had value0
  // been written, its check would no longer fit the right keys and 1000 would be lost.
  other.SetInt("value0", 0);
  other.SetString("userId", "Anew");
  other.SetInt("fresh", 1);
  EXPECT_EQ(store.values(), stored) << "a checked value was written with wrong keys";

  // Opening with the right keys again shows that the verdict belongs to the wrapper and leaves no
  // mark in the store.
  EncryptedPlayerPrefs again(store, TestProfileKeys(), random);
  EXPECT_FALSE(again.audit().keysWrong);
  EXPECT_EQ(again.GetInt("value0", -1), 1000);
  EXPECT_EQ(again.GetInt("value29", -1), 1029);
  EXPECT_EQ(again.GetString("userId"), "A0123456789abcdef0123456789abcdef");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, OtherKeysTest,
    ::testing::Values(
        OtherKeys{"OtherPrivateKey",
                  [] {
                    auto k = TestProfileKeys();
                    k.privateKey = "junk";
                    return k;
                  },
                  true},
        OtherKeys{"SecretKeysShuffled",
                  [] {
                    auto k = TestProfileKeys();
                    // Moves each key one place, so a stored index i selects the key that used to
                    // be at i + 1. The set of keys is the same, but the order counts.
                    std::rotate(k.secretKeys.begin(), k.secretKeys.begin() + 1, k.secretKeys.end());
                    return k;
                  },
                  true},
        OtherKeys{"OneSecretKeyJunk",
                  [] {
                    auto k = TestProfileKeys();
                    // Just the values written with index 2 fail, so part of the store still
                    // verifies; even so the keys are to be judged wrong.
                    k.secretKeys[2] = "junk";
                    return k;
                  },
                  true},
        OtherKeys{"EmptyPrivateKey",
                  [] {
                    auto k = TestProfileKeys();
                    k.privateKey.clear();
                    return k;
                  },
                  true},
        OtherKeys{"NoSecretKeys",
                  [] {
                    auto k = TestProfileKeys();
                    // An index from the store has no key to select here. The audit must still
                    // count all 31 values and refuse writing.
                    k.secretKeys.clear();
                    return k;
                  },
                  true},
        OtherKeys{"RightKeysOneValueEdited", [] { return TestProfileKeys(); }, false}),
    [](const ::testing::TestParamInfo<OtherKeys>& p) { return p.param.name; });

}  // namespace
