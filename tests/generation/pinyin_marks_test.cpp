#include "generation/pinyin_marks.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"

namespace qorvel {
namespace {

TEST(PinyinMarks, TheMarkSitsWhereTheRulesPutIt) {
  const struct {
    const char *toned, *marked;
  } cases[] = {
      {"lin2", "lín"}, {"si1", "sī"},    {"yuan3", "yuǎn"},  // the last vowel, or a before it
      {"hao3", "hǎo"}, {"xue2", "xué"},  {"lou2", "lóu"},    // a, e, the o of ou
      {"gui4", "guì"}, {"liu2", "liú"},  {"lv4", "lǜ"},      // iu, ui: the last vowel; ü
      {"nv3", "nǚ"},   {"lve4", "lüè"},  {"zi5", "zi"},      // neutral tone: no mark
      {"er2", "ér"},   {"ming", "ming"}, {"ng2", "ng"},      // no tone, no vowel
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8(MarkedSyllable(c.toned)), c.marked) << c.toned;
}

TEST(PinyinMarks, ANameReadsItsSurnameAsAFamilyName) {
  EXPECT_EQ(Utf8(MarkedNamePinyin(Gbk("林"), Gbk("思远"))), "lín sī yuǎn");
  EXPECT_EQ(Utf8(MarkedNamePinyin(Gbk("曾"), Gbk("子"))), "zēng zǐ");
  EXPECT_EQ(Utf8(MarkedNamePinyin(Gbk("单"), Gbk("绿"))), "shàn lǜ");
  EXPECT_EQ(Utf8(MarkedNamePinyin({}, Gbk("朵朵"))), "duǒ duǒ");
}

}  // namespace
}  // namespace qorvel
