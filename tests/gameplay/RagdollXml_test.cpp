/*
 * Pins down how vectors, numbers and Ragdoll records turn into text and back. The XML round trip
 * needs the same exactness as the number tests, because records are compared with plain equality.
 * One Ragdoll is built in memory and another is read from the shipped description, and both are
 * written and read again. The last test repeats the work under a comma-decimal locale, which is
 * process-wide state and so has to be put back afterwards.
 */
#include "engine/core/Log.h"
#include "gameplay/MathHelper.h"
#include "gameplay/XMLSerializer.h"
#include "RagdollTestFiles.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <locale>

using namespace ragdolltest;

namespace {

TEST(MathHelper, VectorNotationsAllReadTheSame) {
  // Parentheses and spaces are optional, exponents are allowed and a fourth component is dropped,
  // so "(0, 1, 0, 7)" gives (0, 1, 0). The "-0" passes because negative zero compares equal to
  // zero.
  for (const char* text : {"0,1,0", "(0,1,0)", "(0, 1, 0)", "( 0 , 1 , 0 )", "  (0,1,0)  ",
                           "(0.0, 1.0, -0)", "(0, 1, 0, 7)", "(0,1e0,0)"}) {
    std::optional<engine::Vec3> v = MathHelper::FromString(text);
    ASSERT_TRUE(v) << text;
    EXPECT_EQ(*v, engine::Vec3(0, 1, 0)) << text;
  }
  EXPECT_EQ(*MathHelper::FromString("(0.1, 0, -0.25)"), engine::Vec3(0.1f, 0, -0.25f));
  for (const char* text : {"", "(0, 1)", "(0,,1)", "(a, b, c)", "(0, 1, 2x)", "(0;1;0)"}) {
    EXPECT_FALSE(MathHelper::FromString(text)) << text;
  }
}

TEST(MathHelper, NumbersReadBackExactlyFromTheirShortestText) {
  struct Case {
    float value;
    const char* text;
  };
  for (Case c : std::vector<Case>{{0.1f, "0.1"}, {225, "225"}, {-0.0225f, "-0.0225"},
                                  {1.5e-5f, "1.5e-05"}, {-0.0f, "-0"}}) {
    // This text comparison is what pins the sign of -0; the numeric check below would accept plain
    // 0 as well.
    EXPECT_EQ(MathHelper::FormatFloat(c.value), c.text);
    EXPECT_EQ(*MathHelper::ParseFloat(c.text), c.value);
  }
  for (float v : {3.14159274f, 1.0f / 3.0f, 16777216.0f, 1e-30f}) {
    EXPECT_EQ(*MathHelper::ParseFloat(MathHelper::FormatFloat(v)), v);
  }
  EXPECT_TRUE(std::isinf(*MathHelper::ParseFloat("-INF")));
  EXPECT_TRUE(std::isnan(*MathHelper::ParseFloat("NaN")));
  // "1e99" is beyond the range of float and is refused instead of becoming infinity. Lower-case
  // "nan" and "inf" fail although the spellings above pass.
  for (const char* bad : {"", "0,5", "1.5kg", "0x10", "nan", "inf", "1e99"}) {
    EXPECT_FALSE(MathHelper::ParseFloat(bad)) << bad;
  }
  EXPECT_EQ(*MathHelper::ParseInt(" 2 "), 2);
  EXPECT_FALSE(MathHelper::ParseInt("1.5"));
}

// The joints differ in the optional records they hold: the root has no character joint or capsule,
// the limb has no box or sphere, and the last has none. Vectors are kept as strings with uneven
// spacing, so equality after a round trip also shows that their text was not tidied.
Ragdoll FullRecord() {
  RagdollJoint root;
  root.boneName = "Hüfte";  // Latin-1 survives
  root.boxColliderSettings = BoxColliderSettings{"(0, 0, 0)", "(0.2, 0.13, 0.13)"};
  root.sphereColliderSettings = SphereColliderSettings{"(0, 0.1, 0)", 0.1f};
  root.rigidbodySettings = RigidbodySettings{1.42f};
  RagdollJoint limb;
  // These characters have a meaning in XML and need escaping inside an attribute, or the name
  // could end early or break the document.
  limb.boneName = "Arm <&\"'>";
  CharacterJointSettings j;
  j.connectedBody = "Hüfte";
  j.anchor = "(0, 0, 0)";
  j.axis = "(1,0,0)";
  j.connectedAnchor = "( -0.1 , 0.12 , 0 )";
  j.swingAxis = "(0, 0, 1)";
  j.lowTwistLimit_Limit = -70;
  j.lowTwistLimit_Bounciness = 0.25f;
  j.highTwistLimit_Limit = 70.5f;
  j.highTwistLimit_Bounciness = 0.1f;
  j.swing1Limit_Limit = 100;
  j.swing1Limit_Bounciness = 1e-7f;
  j.swing2Limit_Limit = 95;
  j.swing2Limit_Bounciness = 0.3333333f;
  limb.characterJointSettings = j;
  limb.capsuleColliderSettings = CapsuleColliderSettings{"(-0.085, 0, 0)", 0.17f, 0.03f, 2};
  limb.rigidbodySettings = RigidbodySettings{0.28f};
  RagdollJoint bare;  // every record missing
  bare.boneName = "Bare";
  return Ragdoll{{root, limb, bare}};
}

TEST(XMLSerializer, RoundTripGivesEqualRecords) {
  Ragdoll full = FullRecord();
  std::optional<std::string> text = XMLSerializer::SerializeObject(full);
  ASSERT_TRUE(text);
  // A backward search from position 0 can match only at the very start, so this is a prefix test.
  EXPECT_EQ(text->rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", 0), 0u) << *text;
  EXPECT_NE(text->find("highTwistLimit_Limit=\"70.5\""), std::string::npos) << *text;
  std::optional<Ragdoll> back = XMLSerializer::DeserializeObject<Ragdoll>(*text);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, full);
  // A missing record must stay missing, not come back as one with mass 0.
  EXPECT_FALSE(back->ragdollJoints[2].rigidbodySettings);

  // The shipped description: load, write, load again gives the same records and the same text.
  std::optional<Ragdoll> shipped = XMLSerializer::DeserializeObject<Ragdoll>(ReadText(kRagdollPath));
  ASSERT_TRUE(shipped);
  ASSERT_EQ(shipped->ragdollJoints.size(), 14u);
  std::string written = XMLSerializer::WriteRagdoll(*shipped);
  std::optional<Ragdoll> again = XMLSerializer::DeserializeObject<Ragdoll>(written);
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *shipped);
  EXPECT_EQ(XMLSerializer::WriteRagdoll(*again), written);
}

TEST(XMLSerializer, TextIsSingleByteLatin1) {
  EXPECT_EQ(XMLSerializer::StringToByteArray("Aé"), (std::vector<std::uint8_t>{0x41, 0xE9}));
  EXPECT_EQ(XMLSerializer::ByteArrayToString({0x41, 0xE9}), "Aé");
  // U+982D keeps its low 8 bits; a stray Latin-1 byte is taken as it is.
  EXPECT_EQ(XMLSerializer::StringToByteArray("頭"), (std::vector<std::uint8_t>{0x2D}));
  // 0xE9 would open a three-byte UTF-8 sequence, but 't' cannot continue one and the last byte has
  // nothing after it.
  EXPECT_EQ(XMLSerializer::StringToByteArray("\xE9t\xE9"),
            (std::vector<std::uint8_t>{0xE9, 't', 0xE9}));

  Ragdoll r;
  r.ragdollJoints.push_back(RagdollJoint{"頭骨", {}, {}, {}, {}, RigidbodySettings{1}});
  std::optional<Ragdoll> back = XMLSerializer::DeserializeObject<Ragdoll>(XMLSerializer::WriteRagdoll(r));
  ASSERT_TRUE(back);
  // A name outside Latin-1 is lost in writing, yet the document still reads.
  EXPECT_NE(back->ragdollJoints[0].boneName, "頭骨");
  // A file saved as Latin-1 bytes reads as the same name.
  std::optional<Ragdoll> latin1 = XMLSerializer::DeserializeObject<Ragdoll>(
      "<Ragdoll><ragdollJoints boneName=\"H\xFC\x66te\" /></Ragdoll>");
  // The literal above spells 'f' as \x66 because a plain f after \xFC would be taken as another
  // hex digit.
  ASSERT_TRUE(latin1);
  EXPECT_EQ(latin1->ragdollJoints[0].boneName, "Hüfte");
  // So does a UTF-8 file, with or without a byte-order mark.
  for (const char* text : {"<Ragdoll><ragdollJoints boneName=\"Hüfte\" /></Ragdoll>",
                           "\xEF\xBB\xBF<Ragdoll><ragdollJoints boneName=\"Hüfte\" /></Ragdoll>"}) {
    std::optional<Ragdoll> utf8 = XMLSerializer::DeserializeObject<Ragdoll>(text);
    ASSERT_TRUE(utf8) << text;
    EXPECT_EQ(utf8->ragdollJoints[0].boneName, "Hüfte");
  }
}

TEST(XMLSerializer, UnreadableTextIsAWarningAndNothing) {
  // The capture has to exist before the call so that the warning lands in it.
  engine::LogCapture log;
  EXPECT_FALSE(XMLSerializer::DeserializeObject<Ragdoll>("<Ragdoll><ragdollJoints"));
  EXPECT_TRUE(log.Contains("XMLSerializer: cannot read a Ragdoll: malformed XML at line 1"));
}

// Switches the process to a comma-decimal locale for one test, generating it into the build
// folder when the system has none; restores the C locale afterwards.
class GermanLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
      std::filesystem::path dir = std::filesystem::path(ZD_BINARY_DIR) / "locale";
      std::filesystem::create_directories(dir);
      if (!std::filesystem::exists(dir / "de_DE.UTF-8")) {
        std::string command = "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() +
                              "' >/dev/null 2>&1";
        // The exit status is not consulted; the second setlocale call decides whether the locale
        // is usable.
        [[maybe_unused]] int rc = std::system(command.c_str());
      }
      // LOCPATH tells the C library where to look, so it must be set before setlocale is tried
      // again.
      setenv("LOCPATH", dir.c_str(), 1);
      if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE locale to test with";
    }
    // Without a comma as decimal point the test would pass without proving anything.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    // This makes C++ streams created from now on use the locale too, not just the C functions.
    std::locale::global(std::locale("de_DE.UTF-8"));
  }
  void TearDown() override {
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
  }
};

TEST_F(GermanLocale, NumbersAreStillReadAndWrittenWithADecimalPoint) {
  std::optional<Ragdoll> shipped = XMLSerializer::DeserializeObject<Ragdoll>(ReadText(kRagdollPath));
  ASSERT_TRUE(shipped);
  EXPECT_FLOAT_EQ(shipped->ragdollJoints[0].rigidbodySettings->mass, 1.42f);
  EXPECT_EQ(*MathHelper::FromString("(0.5, 1, -0.25)"), engine::Vec3(0.5f, 1, -0.25f));
  EXPECT_EQ(MathHelper::FormatFloat(0.055f), "0.055");
  std::string written = XMLSerializer::WriteRagdoll(*shipped);
  EXPECT_NE(written.find("mass=\"1.42\""), std::string::npos);
  EXPECT_EQ(written.find("1,42"), std::string::npos);
  // Comma-decimal text is not a number here either.
  EXPECT_FALSE(MathHelper::ParseFloat("0,5"));
}

}  // namespace
