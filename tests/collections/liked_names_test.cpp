#include "collections/liked_names.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/gbk_text.h"
#include "settings/settings_store.h"

namespace qorvel {
namespace {

namespace fs = std::filesystem;

class LikedNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_);
    fs::remove(ini_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Stored() { return Utf8(ReadWholeValue(ini_, kSectionBasicSettings, kKeyLikedNames)); }
  void Store(const std::string& utf8) { WriteValue(ini_, kSectionBasicSettings, kKeyLikedNames, Gbk(utf8)); }

  fs::path dir_ = fs::temp_directory_path() / ("qorvel-liked-" + std::to_string(::getpid()));
  fs::path ini_ = dir_ / "server.ini";
};

TEST_F(LikedNamesTest, LoadsTrimmedNonEmptyPieces) {
  Store("|张三||李四 |");
  LikedNames liked(ini_);
  liked.LoadLikedNames();
  ASSERT_EQ(liked.Names().size(), 2u);
  EXPECT_EQ(Utf8(liked.Names()[0]), "张三");
  EXPECT_EQ(Utf8(liked.Names()[1]), "李四");
  EXPECT_EQ(Utf8(liked.ButtonCaption()), "喜欢的名字(2个)");
  EXPECT_TRUE(liked.IsLikedName(Gbk("李四")));
  EXPECT_FALSE(liked.IsLikedName(Gbk("李四 ")));

  LikedNames none(dir_ / "missing.ini");
  none.LoadLikedNames();
  EXPECT_TRUE(none.Names().empty());
  EXPECT_EQ(Utf8(none.ButtonCaption()), "喜欢的名字(0个)");
}

TEST_F(LikedNamesTest, EveryChangeIsWrittenThrough) {
  LikedNames liked(ini_);
  liked.AddLikedName(Gbk("张三"));
  liked.AddLikedName(Gbk("李四"));
  EXPECT_EQ(Stored(), "张三|李四");
  Store("tampered");
  liked.AddLikedName(Gbk("张三"));  // liked before: unchanged, but rewritten
  EXPECT_EQ(Stored(), "张三|李四");
  EXPECT_EQ(liked.Names().size(), 2u);
  EXPECT_TRUE(liked.DeleteLikedName(0));
  EXPECT_EQ(Stored(), "李四");
  EXPECT_FALSE(liked.DeleteLikedName(5));
  liked.ClearLikedNames();
  EXPECT_EQ(Stored(), "");
  EXPECT_TRUE(fs::exists(ini_));
  EXPECT_FALSE(liked.AddLikedName(Gbk("张|三")));
  EXPECT_TRUE(liked.Names().empty());
}

TEST_F(LikedNamesTest, ALongListIsNeverCutOnLoadAndSave) {
  std::string stored;
  for (int i = 0; i < 1500; ++i) stored += (i ? "|王" : "王") + std::to_string(100000 + i);
  Store(stored);
  ASSERT_GT(ReadWholeValue(ini_, kSectionBasicSettings, kKeyLikedNames).size(), kSettingsValueLimit);
  LikedNames again(ini_);
  again.LoadLikedNames();
  ASSERT_EQ(again.Names().size(), 1500u);
  EXPECT_EQ(Utf8(again.Names().back()), "王101499");
  again.AddLikedName(Gbk("李四"));
  LikedNames third(ini_);
  third.LoadLikedNames();
  EXPECT_EQ(third.Names().size(), 1501u);
}

}  // namespace
}  // namespace qorvel
