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

  testing::TempDir dir_{"basic"};
  SettingsStore store_{dir_.path()};
};

TEST_F(BasicInfoTest, FirstRunRestoresDefaults) {
  BasicInfoControls controls;
  controls.home.sexPosition = 1;
  controls.tab.boy = false;
  controls.tab.twoChars = false;
  const BasicInfo info = RestoreBasicInfo(store_, controls);
  EXPECT_EQ(info.surname, "");
  EXPECT_EQ(info.sex, 0);
  EXPECT_EQ(info.nameLength, 0);
  EXPECT_TRUE(controls.tab.boy);
  EXPECT_TRUE(controls.tab.twoChars);
  EXPECT_EQ(controls.home.sexPosition, 0);
  EXPECT_EQ(controls.home.month, 0);
  EXPECT_FALSE(fs::exists(store_.ServerIni()));
}

TEST_F(BasicInfoTest, SaveFromHomeWritesPositionsAndShowsOnTheNamingTab) {
  BasicInfoControls controls;
  controls.home = {Gbk(" 王 "), "2015", 2, 4, 13, 1, 1};  // March 5, hour 14, 女, 三字
  BasicInfo info;
  ASSERT_EQ(SaveBasicInfo(store_, controls, info), SaveBasicInfoResult::Saved);
  EXPECT_EQ(Stored("月"), "2");
  EXPECT_EQ(Stored("日"), "4");
  EXPECT_EQ(Stored("时"), "13");
  EXPECT_EQ(Stored("性别"), "2");
  EXPECT_EQ(Stored("个数"), "2");
  EXPECT_EQ(Stored("姓"), " 王 ");  // stored as typed
  EXPECT_FALSE(controls.tab.boy);
  EXPECT_FALSE(controls.tab.twoChars);
  EXPECT_EQ(controls.tab.surname, Gbk(" 王 "));
  EXPECT_EQ(controls.tab.year, "2015");
  EXPECT_EQ(controls.tab.month, 2);
  EXPECT_EQ(controls.tab.hour, 13);
  EXPECT_EQ(info.sex, 2);
  EXPECT_EQ(info.nameLength, 2);
  EXPECT_EQ(info.month, "2");
  EXPECT_EQ(Utf8(SaveBasicInfoMessage(SaveBasicInfoResult::Saved)), "信息保存成功!");
}

TEST_F(BasicInfoTest, EmptySurnameWritesNothing) {
  BasicInfoControls controls;
  controls.home.year = "2015";
  BasicInfo info;
  info.surname = Gbk("李");
  EXPECT_EQ(SaveBasicInfo(store_, controls, info), SaveBasicInfoResult::Incomplete);
  EXPECT_FALSE(fs::exists(store_.ServerIni()));
  EXPECT_EQ(info.surname, Gbk("李"));
  EXPECT_EQ(Utf8(SaveBasicInfoMessage(SaveBasicInfoResult::Incomplete)), "信息不完整!");
}

TEST_F(BasicInfoTest, SaveFromNamingTabWritesTheRadioButtons) {
  BasicInfoControls controls;
  controls.tab = {Gbk("欧阳"), "2024", 11, 30, 23, false, true};
  BasicInfo info;
  ASSERT_TRUE(SaveBasicInfoFromNamingTab(store_, controls, info));
  EXPECT_EQ(Stored("性别"), "2");
  EXPECT_EQ(Stored("个数"), "1");
  EXPECT_EQ(controls.home.surname, Gbk("欧阳"));
  EXPECT_EQ(controls.home.sexPosition, 1);
  EXPECT_EQ(controls.home.lengthPosition, 0);
  EXPECT_EQ(controls.home.day, 30);
  EXPECT_EQ(info.surname, Gbk("欧阳"));
}

TEST_F(BasicInfoTest, AFailedSaveIsReportedAndChangesNothing) {
  fs::create_directories(store_.ServerIni());  // a folder where server.ini belongs
  BasicInfoControls controls;
  controls.home = {Gbk("王"), "2015", 2, 4, 13, 1, 1};
  controls.tab = {Gbk("欧阳"), "2024", 11, 30, 23, true, true};
  const BasicInfoControls typed = controls;
  BasicInfo info;
  info.surname = Gbk("李");
  EXPECT_EQ(SaveBasicInfo(store_, controls, info), SaveBasicInfoResult::Failed);
  EXPECT_FALSE(SaveBasicInfoFromNamingTab(store_, controls, info));
  EXPECT_EQ(controls.home.surname, typed.home.surname);  // no restore from the unreadable file
  EXPECT_EQ(controls.tab.surname, typed.tab.surname);
  EXPECT_EQ(controls.tab.month, typed.tab.month);
  EXPECT_EQ(info.surname, Gbk("李"));
  EXPECT_TRUE(fs::is_directory(store_.ServerIni()));

  const std::string message = Utf8(SaveBasicInfoMessage(SaveBasicInfoResult::Failed));
  EXPECT_NE(message.find("信息保存失败"), std::string::npos) << message;
  EXPECT_NE(message, Utf8(SaveBasicInfoMessage(SaveBasicInfoResult::Saved)));
}

TEST_F(BasicInfoTest, HandEditedValuesRestoreSafely) {
  std::ofstream(store_.ServerIni(), std::ios::binary) << Gbk("[常用]\n姓=张\n年=\n月=5\n性别=男\n个数=0\n");
  BasicInfoControls controls;
  controls.tab.month = controls.home.month = 7;
  controls.tab.boy = false;
  const BasicInfo info = RestoreBasicInfo(store_, controls);
  EXPECT_EQ(info.sex, 0);  // "男" is no number
  EXPECT_TRUE(controls.tab.boy);
  EXPECT_EQ(controls.home.sexPosition, 0);
  EXPECT_EQ(controls.tab.month, 7);  // "年" empty: the month is not restored
  EXPECT_EQ(info.month, "5");

  std::ofstream(store_.ServerIni(), std::ios::binary) << Gbk("[常用]\n年=2015\n月=99\n日=3\n性别=0\n");
  const BasicInfo again = RestoreBasicInfo(store_, controls);
  EXPECT_EQ(controls.tab.month, 7);  // no 100th month: left as it is
  EXPECT_EQ(controls.tab.day, 3);
  EXPECT_EQ(again.sex, 0);
  EXPECT_TRUE(controls.tab.boy);
}

}  // namespace
}  // namespace qorvel
