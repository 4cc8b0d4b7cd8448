#include "settings/basic_info.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/gbk_text.h"
#include "support/temp_dir.h"

namespace qorvel {
namespace {

namespace fs = std::filesystem;

class BasicInfoTest : public ::testing::Test {
 protected:
  std::string Stored(const char* key) {
    return Utf8(ReadValue(store_.ServerIni(), kSectionCommon, Gbk(key)));
  }
  void WriteFile(const char* utf8) { std::ofstream(store_.ServerIni(), std::ios::binary) << Gbk(utf8); }
  BabyProfile Read() { return ReadBabyProfile(store_, FreshProfile(2024)); }

  testing::TempDir dir_{"basic"};
  SettingsStore store_{dir_.path()};
};

TEST_F(BasicInfoTest, FirstRunReadsTheFreshProfile) {
  const BabyProfile profile = Read();
  EXPECT_EQ(profile, FreshProfile(2024));
  EXPECT_EQ(profile.surname, "");
  EXPECT_FALSE(profile.sex);
  EXPECT_FALSE(profile.length);
  // A new profile is a 公历 date on the lists' first month, day and hour.
  EXPECT_EQ(profile.birth.kind, BirthDateKind::kGregorian);
  EXPECT_EQ(profile.birth.month, 1);
  EXPECT_EQ(profile.birth.hour, 1);
  EXPECT_FALSE(fs::exists(store_.ServerIni()));
}

TEST_F(BasicInfoTest, WritesTheFileFormatAsBefore) {
  BabyProfile profile = FreshProfile(2015);
  profile.surname = Gbk(" 王 ");  // stored as typed
  profile.birth = {BirthDateKind::kDueDate, 2015, 3, 5, 14};
  profile.sex = SexCode::Girl;
  profile.length = NameLengthCode::TwoChars;
  ASSERT_TRUE(WriteBabyProfile(store_, profile));
  // March 5, hour 14 as the 0-based list positions.
  EXPECT_EQ(Stored("年"), "2015");
  EXPECT_EQ(Stored("月"), "2");
  EXPECT_EQ(Stored("日"), "4");
  EXPECT_EQ(Stored("时"), "13");
  EXPECT_EQ(Stored("性别"), "2");
  EXPECT_EQ(Stored("个数"), "2");
  EXPECT_EQ(Stored("姓"), " 王 ");
  EXPECT_EQ(Stored("日期类型"), "预产期");
  EXPECT_EQ(Utf8(SaveBasicInfoMessage(SaveBasicInfoResult::Saved)), "信息保存成功!");
  EXPECT_EQ(Utf8(SaveBasicInfoMessage(SaveBasicInfoResult::Incomplete)), "信息不完整!");
}

TEST_F(BasicInfoTest, EveryProfileReadsBackAsWritten) {
  struct Case {
    const char* what;
    const char* surname;
    BabyBirth birth;
    std::optional<SexCode> sex;
    std::optional<NameLengthCode> length;
  };
  const Case cases[] = {
      {"公历 boy, one character",
       "林",
       {BirthDateKind::kGregorian, 2024, 6, 1, 9},
       SexCode::Boy,
       NameLengthCode::OneChar},
      {"农历 girl, compound surname",
       "欧阳",
       {BirthDateKind::kLunar, 2023, 12, 30, 24},
       SexCode::Girl,
       NameLengthCode::TwoChars},
      {"预产期 far ahead",
       "司马",
       {BirthDateKind::kDueDate, 2100, 12, 31, 1},
       SexCode::Boy,
       NameLengthCode::TwoChars},
      {"未知, first year",
       "张",
       {BirthDateKind::kUnknown, 1900, 1, 31, 12},
       SexCode::Girl,
       NameLengthCode::OneChar},
      {"hour not known",
       "李",
       {BirthDateKind::kGregorian, 1988, 8, 8, std::nullopt},
       SexCode::Boy,
       NameLengthCode::OneChar},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BabyProfile profile;
    profile.surname = Gbk(c.surname);
    profile.birth = c.birth;
    profile.sex = c.sex;
    profile.length = c.length;
    ASSERT_TRUE(WriteBabyProfile(store_, profile));
    EXPECT_EQ(Read(), profile);
  }
}

TEST_F(BasicInfoTest, AFileWithoutTheDateTypeReadsAsBefore) {
  // Written before the date type was kept: the naming tab showed 农历.
  WriteFile("[常用]\n姓=王\n年=2019\n月=4\n日=9\n时=7\n性别=1\n个数=2\n");
  BabyProfile profile = Read();
  EXPECT_EQ(profile.birth, (BabyBirth{BirthDateKind::kLunar, 2019, 5, 10, 8}));
  EXPECT_EQ(profile.sex, SexCode::Boy);
  EXPECT_EQ(profile.length, NameLengthCode::TwoChars);
  // Without a date either: a new profile's 公历.
  WriteFile("[常用]\n姓=王\n");
  EXPECT_EQ(Read().birth.kind, BirthDateKind::kGregorian);
  // A date type the program does not know counts as missing.
  WriteFile("[常用]\n年=2019\n日期类型=阴历\n");
  EXPECT_EQ(Read().birth.kind, BirthDateKind::kLunar);
}

TEST_F(BasicInfoTest, AFailedWriteIsReportedAndLeavesTheFolder) {
  fs::create_directories(store_.ServerIni());  // a folder where server.ini belongs
  BabyProfile profile = FreshProfile(2015);
  profile.surname = Gbk("王");
  EXPECT_FALSE(WriteBabyProfile(store_, profile));
  EXPECT_TRUE(fs::is_directory(store_.ServerIni()));
  EXPECT_EQ(Read(), FreshProfile(2024));  // the unreadable file reads as a first run

  const std::string message = Utf8(SaveBasicInfoMessage(SaveBasicInfoResult::Failed));
  EXPECT_NE(message.find("信息保存失败"), std::string::npos) << message;
  EXPECT_NE(message, Utf8(SaveBasicInfoMessage(SaveBasicInfoResult::Saved)));
}

TEST_F(BasicInfoTest, HandEditedValuesReadSafely) {
  WriteFile("[常用]\n姓=张\n年=\n月=5\n性别=男\n个数=0\n");
  const BabyProfile profile = Read();
  EXPECT_FALSE(profile.sex);                           // "男" is no number
  EXPECT_FALSE(profile.length);                        // nor is 0 a length
  EXPECT_EQ(profile.birth, FreshProfile(2024).birth);  // "年" empty: the month is not read

  WriteFile("[常用]\n年=2015\n月=99\n日=3\n时=-1\n性别=0\n");
  const BabyProfile again = Read();
  EXPECT_EQ(again.birth.year, 2015);
  EXPECT_EQ(again.birth.month, 1);  // no 100th month: left as it was
  EXPECT_EQ(again.birth.day, 4);
  EXPECT_EQ(again.birth.hour, 1);  // no position -1 either
  EXPECT_FALSE(again.sex);
}

}  // namespace
}  // namespace qorvel
