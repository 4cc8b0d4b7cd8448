#include "base/literal_scrambler.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "base/builtin_texts.h"
#include "base/files.h"
#include "base/gbk_text.h"

namespace qorvel {
namespace {

TEST(LiteralScrambler, AlphabetHoldsEachLetterAndDigitOnce) {
  std::set<char> seen(kScrambleAlphabet.begin(), kScrambleAlphabet.end());
  EXPECT_EQ(seen.size(), 62u);
  for (char c : kScrambleAlphabet) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)));
}

TEST(LiteralScrambler, RoundTripsRandomByteStrings) {
  std::mt19937 rng(2026);
  for (int n = 0; n < 300; ++n) {
    std::string plain(rng() % 40, '\0');
    for (char& c : plain) c = static_cast<char>(rng() & 0xFF);
    const std::string scrambled = Scramble(plain, static_cast<std::uint64_t>(n));
    ASSERT_EQ(scrambled.size(), plain.size() * 2);
    for (char c : scrambled) ASSERT_NE(kScrambleAlphabet.find(c), std::string_view::npos);
    ASSERT_EQ(Unscramble(scrambled), plain);
  }
  EXPECT_EQ(Scramble("", 1), "");
  EXPECT_EQ(Unscramble(""), "");
}

TEST(LiteralScrambler, ScramblesDifferentlyUnderDifferentSeedsAndAlikeUnderOne) {
  const std::string plain = Gbk("王梓");
  ASSERT_EQ(plain.size(), 4u);
  std::set<std::string> forms;
  for (std::uint64_t seed = 0; seed < 20; ++seed) {
    const std::string s = Scramble(plain, seed);
    EXPECT_EQ(s.size(), 8u);
    EXPECT_EQ(Unscramble(s), plain);
    EXPECT_EQ(Scramble(plain, seed), s);
    forms.insert(s);
  }
  EXPECT_GT(forms.size(), 1u);
}

TEST(LiteralScrambler, UnscramblesMalformedInputWithoutFailing) {
  // Odd length: the last character is paired with the alphabet's first.
  EXPECT_EQ(Unscramble("k").size(), 1u);
  EXPECT_EQ(Unscramble(std::string(1, kScrambleAlphabet[5])), std::string(1, '\x05'));
  // Characters outside the alphabet count as position 0.
  EXPECT_EQ(Unscramble("!!"), Unscramble(std::string(2, kScrambleAlphabet[0])));
  EXPECT_EQ(Unscramble("\xCD\xF5\xE8").size(), 2u);
}

TEST(BuiltinTexts, BinaryCarriesOnlyScrambledFormsThatUnscrambleToTheWording) {
  EXPECT_EQ(BuiltinTextUtf8(TextRole::BasicInfoIncomplete), "信息不完整!");
  EXPECT_EQ(BuiltinTextUtf8(TextRole::BasicInfoSaved), "信息保存成功!");
  EXPECT_EQ(BuiltinTextUtf8(TextRole::ProductTitle), "Qorvel取名");
  for (int i = 0; i < kTextRoleCount; ++i) {
    const auto role = static_cast<TextRole>(i);
    const std::string_view scrambled = ScrambledBuiltinText(role);
    EXPECT_EQ(scrambled.size() % 2, 0u) << TextRoleName(role);
    EXPECT_NE(scrambled, BuiltinText(role)) << TextRoleName(role);
    EXPECT_TRUE(GbkToUtf8(BuiltinText(role))) << TextRoleName(role);
  }
}

TEST(BuiltinTexts, ThePlainWordingIsNowhereInTheBinary) {
  const std::string binary = ReadWholeFile("/proc/self/exe").value_or("");
  ASSERT_GT(binary.size(), 100000u);
  for (TextRole role : {TextRole::BasicInfoSaved, TextRole::BasicInfoIncomplete, TextRole::CloudConfigMarker,
                        TextRole::PoolFileKey}) {
    const std::string plain = BuiltinText(role);
    ASSERT_GE(plain.size(), 8u);
    EXPECT_EQ(binary.find(plain), std::string::npos) << TextRoleName(role);
    EXPECT_NE(binary.find(ScrambledBuiltinText(role)), std::string::npos) << TextRoleName(role);
  }
}

}  // namespace
}  // namespace qorvel
