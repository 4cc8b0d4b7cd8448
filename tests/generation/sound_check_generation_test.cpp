// Every way the program proposes names leaves out a name that sounds like an
// unwanted word, read with the surname it is proposed for.
#include <gtest/gtest.h>

#include <set>

#include "base/gbk_text.h"
#include "generation/generation_progress.h"
#include "generation/name_generator.h"
#include "generation/name_rows.h"
#include "generation/poems.h"
#include "numerology/name_score.h"

namespace qorvel {
namespace {

std::set<std::string> Utf8Set(const std::vector<std::string>& names) {
  std::set<std::string> out;
  for (const auto& n : names) out.insert(Utf8(n));
  return out;
}

// A pool of two-character names for 范: 仁 (犯人) and 彤 (饭桶, in any tone)
// fail with the surname, 怡书 (遗书) fails inside the given name.
constexpr const char* kPool = "仁|彤|怡书|明|思远|建|嘉懿";
const std::set<std::string> kClean = {"明", "思远", "嘉懿"};

TEST(SoundCheckInGeneration, NoGeneratorProposesARejectedName) {
  NullProgress progress;
  NamePools pools;
  for (PoolKind k :
       {PoolKind::BoyOneChar, PoolKind::BoyTwoChar, PoolKind::GirlOneChar, PoolKind::GirlTwoChar})
    pools.Get(k) = Gbk(kPool);
  GenerationRequest request;
  request.surname = Gbk("范");
  request.sex = SexCode::Boy;
  request.length = NameLengthCode::TwoChars;
  request.limit = 100;
  request.seed = 3;
  EXPECT_EQ(Utf8Set(GenerateNames(request, pools, progress)), kClean);
  // High-score mode: 范仁 scores 90 or more and is still left out.
  ASSERT_GE(ScoreName(Gbk("范"), Gbk("仁")), 90);
  request.highScore = true;
  for (const std::string& name : GenerateNames(request, pools, progress))
    EXPECT_TRUE(kClean.count(Utf8(name)));
  for (const FateCard& card :
       DrawFateCards(Gbk("范"), SexCode::Girl, NameLengthCode::OneChar, pools, 9, progress)) {
    EXPECT_NE(Utf8(card.fullName), "范仁");
  }
  // The same pool for 王 loses only the name that fails inside itself.
  request.surname = Gbk("王");
  request.highScore = false;
  EXPECT_EQ(Utf8Set(GenerateNames(request, pools, progress)).count("怡书"), 0u);
  EXPECT_EQ(Utf8Set(GenerateNames(request, pools, progress)).count("仁"), 1u);

  const std::vector<std::string> chosen = {Gbk("仁"), Gbk("彤"), Gbk("书"), Gbk("明"),
                                           Gbk("远"), Gbk("建"), Gbk("懿")};
  EXPECT_EQ(Utf8Set(SelectPoemNames(Gbk("范"), Gbk(kPool), chosen, false, 1, progress)), kClean);
  EXPECT_EQ(Utf8Set(SelectPoemNames(Gbk(kPool), chosen, false, 1, progress)).count("怡书"), 0u);

  std::vector<std::string> given;
  for (const char* g : {"仁", "彤", "明"}) given.push_back(Gbk(g));
  for (const ReportList& list :
       {PoemResultList(Gbk("范"), given), RecommendationList(Gbk("范"), given, {})}) {
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_EQ(Utf8(list.rows[0][1]), "范明");
    EXPECT_EQ(list.rows[0][0], "1");
  }

  EXPECT_EQ(Utf8Set(SelectNicknames(Gbk("书书|宝宝|舒舒|小米"), NicknameKind::All, 10, 1, progress)),
            (std::set<std::string>{"宝宝", "小米"}));
}

}  // namespace
}  // namespace qorvel
