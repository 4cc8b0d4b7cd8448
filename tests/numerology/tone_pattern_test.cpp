#include "numerology/tone_pattern.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"

namespace qorvel {
namespace {

TEST(NameTonePattern, VerdictsOfTableCases) {
  struct Case {
    const char* surname;
    const char* given;
    const char* digits;
    ToneVerdict verdict;
    int sandhiAt;
  };
  const Case cases[] = {
      {"王", "梓轩", "2-3-1", ToneVerdict::Varied, -1},
      {"陈", "文韬", "2-2-1", ToneVerdict::Varied, -1},  // two alike, then a change
      {"刘", "明阳", "2-2-2", ToneVerdict::Level, -1},
      {"张", "天星", "1-1-1", ToneVerdict::Level, -1},
      {"李", "小雨", "3-3-3", ToneVerdict::Level, 0},   // level wins; the text adds the sandhi
      {"李", "想", "3-3", ToneVerdict::Sandhi, 0},      // two characters in all
      {"王", "雨婉", "2-3-3", ToneVerdict::Sandhi, 1},  // inside the given name
      {"许", "可", "3-3", ToneVerdict::Sandhi, 0},
      {"刘", "明", "2-2", ToneVerdict::Even, -1},
      // Surnames read as surnames: 单 shan4 (not dan1), 曾 zeng1.
      {"单", "明", "4-2", ToneVerdict::Varied, -1},
      {"曾", "子腾", "1-3-2", ToneVerdict::Varied, -1},
      {"欧阳", "明", "1-2-2", ToneVerdict::Varied, -1},
      // A character without a reading: no verdict.
      {"王", "a", "2-?", ToneVerdict::Unknown, -1},
      {"王", "", "2", ToneVerdict::Unknown, -1},
  };
  for (const Case& c : cases) {
    const TonePattern p = NameTonePattern(Gbk(c.surname), Gbk(c.given));
    EXPECT_EQ(ToneDigits(p), c.digits) << c.surname << c.given;
    EXPECT_EQ(p.verdict, c.verdict) << c.surname << c.given;
    EXPECT_EQ(p.sandhiAt, c.sandhiAt) << c.surname << c.given;
  }
}

TEST(NameTonePattern, TextsNameTheHardPatternsAndPraiseTheVaried) {
  const auto text = [](const char* surname, const char* given) {
    return Utf8(ToneReportText(NameTonePattern(Gbk(surname), Gbk(given))));
  };
  // The sandhi names its two characters and the changed reading.
  const std::string sandhi = text("王", "雨婉");
  EXPECT_NE(sandhi.find("「雨」和「婉」"), std::string::npos) << sandhi;
  EXPECT_NE(sandhi.find("第二声"), std::string::npos) << sandhi;
  EXPECT_NE(text("刘", "明阳").find("第二声"), std::string::npos);
  EXPECT_NE(text("李", "小雨").find("变调"), std::string::npos);  // three third tones
  EXPECT_EQ(text("刘", "明阳").find("变调"), std::string::npos);
  EXPECT_NE(text("王", "梓轩").find("抑扬顿挫"), std::string::npos);  // 平 and 仄 mixed
  EXPECT_NE(text("王", "a").find("无法判断"), std::string::npos);

  EXPECT_TRUE(HarderToSay(ToneVerdict::Level));
  EXPECT_TRUE(HarderToSay(ToneVerdict::Sandhi));
  EXPECT_FALSE(HarderToSay(ToneVerdict::Varied));
  EXPECT_FALSE(HarderToSay(ToneVerdict::Even));
  EXPECT_EQ(Utf8(ToneRemark(NameTonePattern(Gbk("王"), Gbk("梓轩")))), "平仄相间");
  EXPECT_EQ(Utf8(ToneRemark(NameTonePattern(Gbk("陈"), Gbk("文韬")))), "起伏有致");
  EXPECT_TRUE(ToneRemark(NameTonePattern(Gbk("王"), Gbk("a"))).empty());
}

}  // namespace
}  // namespace qorvel
