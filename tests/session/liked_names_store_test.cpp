/*
 * Tests the liked-names store against a real server.ini in a temporary folder. Each test starts
 * from the GBK list 张三|李四, loads it, and counts every changed signal. A successful change must be
 * saved and announced exactly once. A failure, from an unwritable file or a refused input, must
 * leave the list in memory and on disk as it was, announce nothing and give a reason. A second
 * LikedNames on the same file shows that names added from outside appear in the store when it next
 * saves.
 */
#include "session/liked_names_store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/builtin_texts.h"
#include "base/gbk_text.h"
#include "settings/settings_store.h"
#include "support/temp_dir.h"

namespace qorvel {
namespace {

namespace fs = std::filesystem;

class LikedNamesStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WriteValue(ini_, kSectionBasicSettings, kKeyLikedNames, Gbk("张三|李四")));
    ASSERT_TRUE(store_.Load());
    // Connected after Load, so loading the seeded list is not counted and changes_ starts at 0.
    QObject::connect(&store_, &LikedNamesStore::changed, [this] { ++changes_; });
  }
  std::string Stored() const { return Utf8(ReadWholeValue(ini_, kSectionBasicSettings, kKeyLikedNames)); }
  // server.ini becomes a folder: nothing can be written any more.
  void BreakTheFile() {
    fs::remove(ini_);
    fs::create_directories(ini_ / "inside");
  }

  // Members are built in declaration order: dir_, then ini_ inside it, then store_, which needs
  // ini_.
  testing::TempDir dir_{"liked-store"};
  fs::path ini_ = dir_ / "server.ini";
  LikedNamesStore store_{ini_};
  int changes_ = 0;
};

TEST_F(LikedNamesStoreTest, LikeTellsAddedFromAlreadyLikedAndAnnouncesOnlyTheChange) {
  EXPECT_EQ(store_.Like(Gbk("王五")).result, LikeResult::Added);
  EXPECT_EQ(changes_, 1);
  const LikeOutcome again = store_.Like(Gbk("王五"));
  EXPECT_EQ(again.result, LikeResult::AlreadyLiked);
  EXPECT_TRUE(again.reason.isEmpty());
  EXPECT_EQ(changes_, 1);
  EXPECT_EQ(Stored(), "张三|李四|王五");
  EXPECT_TRUE(store_.IsLiked(Gbk("王五")));
}

TEST_F(LikedNamesStoreTest, EveryOtherChangeIsAnnouncedOnce) {
  ASSERT_TRUE(store_.SetNote(0, Gbk("外婆取的")));
  EXPECT_EQ(changes_, 1);
  EXPECT_EQ(Utf8(store_.NoteOf(Gbk("张三"))), "外婆取的");
  ASSERT_TRUE(store_.Remove(0));
  EXPECT_EQ(changes_, 2);
  EXPECT_EQ(Stored(), "李四");
  EXPECT_EQ(store_.NoteOf(Gbk("张三")), "");
  ASSERT_TRUE(store_.Clear());
  EXPECT_EQ(changes_, 3);
  EXPECT_TRUE(store_.Names().empty());
}

TEST_F(LikedNamesStoreTest, ANameAnotherProgramAddedIsAnnouncedWithTheNextSave) {
  LikedNames other(ini_);
  ASSERT_TRUE(other.LoadLikedNames());
  ASSERT_EQ(other.AddLikedName(Gbk("赵六")), LikedChange::Saved);
  // Nothing new from this side, yet the list in memory changed.
  EXPECT_EQ(store_.Like(Gbk("张三")).result, LikeResult::AlreadyLiked);
  EXPECT_EQ(changes_, 1);
  EXPECT_TRUE(store_.IsLiked(Gbk("赵六")));
}

TEST_F(LikedNamesStoreTest, AFailedWriteKeepsTheListSaysWhyAndAnnouncesNothing) {
  BreakTheFile();
  const QString why = QString::fromStdString(BuiltinTextUtf8(TextRole::LikedNamesSaveFailed));
  const LikeOutcome like = store_.Like(Gbk("王五"));
  EXPECT_EQ(like.result, LikeResult::Failed);
  EXPECT_EQ(like.reason, why);
  for (const ListChange& change : {store_.Remove(0), store_.SetNote(0, Gbk("改了")), store_.Clear()}) {
    EXPECT_FALSE(change);
    EXPECT_EQ(change.reason, why);
  }
  ASSERT_EQ(store_.Names().size(), 2u);
  EXPECT_EQ(Utf8(store_.Names()[0]), "张三");
  EXPECT_FALSE(store_.IsLiked(Gbk("王五")));
  EXPECT_EQ(changes_, 0);
}

TEST_F(LikedNamesStoreTest, ARefusedChangeGivesItsOwnReason) {
  // "|" separates names in the stored value, so a name containing it is refused with a reason of
  // its own.
  const LikeOutcome bar = store_.Like(Gbk("王|五"));
  EXPECT_EQ(bar.result, LikeResult::Failed);
  EXPECT_FALSE(bar.reason.isEmpty());
  // Index 5 is outside the two-name list. Its reason must differ from the one for the "|" name.
  const ListChange outside = store_.Remove(5);
  EXPECT_FALSE(outside);
  EXPECT_NE(outside.reason, bar.reason);
  EXPECT_EQ(changes_, 0);
  EXPECT_EQ(Stored(), "张三|李四");
}

}  // namespace
}  // namespace qorvel
