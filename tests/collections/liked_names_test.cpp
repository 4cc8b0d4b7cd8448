/*
 * Exercises the liked-names list kept in server.ini: loading the "|"-separated value, writing each
 * change through at once, applying each change to whatever another holder stored, reporting failed
 * writes without touching memory, long values, and notes kept under their own key. The fixture
 * writes and reads the raw GBK value through the settings store, so each test can set up or
 * inspect the file directly beside a LikedNames instance.
 */
#include "collections/liked_names.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/gbk_text.h"
#include "settings/settings_store.h"
#include "support/temp_dir.h"

namespace qorvel {
namespace {

namespace fs = std::filesystem;

class LikedNamesTest : public ::testing::Test {
 protected:
  // ReadWholeValue returns values longer than kSettingsValueLimit in full, which the long-list
  // test asserts.
  std::string Stored() { return Utf8(ReadWholeValue(ini_, kSectionBasicSettings, kKeyLikedNames)); }
  void Store(const std::string& utf8) {
    ASSERT_TRUE(WriteValue(ini_, kSectionBasicSettings, kKeyLikedNames, Gbk(utf8)));
  }

  // Each test gets a fresh temporary folder, so server.ini starts out absent.
  testing::TempDir dir_{"liked"};
  fs::path ini_ = dir_ / "server.ini";
};

TEST_F(LikedNamesTest, LoadsTrimmedNonEmptyPieces) {
  // Empty pieces between separators are dropped and the trailing space of 李四 is trimmed, leaving
  // two names.
  Store("|张三||李四 |");
  LikedNames liked(ini_);
  ASSERT_TRUE(liked.LoadLikedNames());
  ASSERT_EQ(liked.Names().size(), 2u);
  EXPECT_EQ(Utf8(liked.Names()[0]), "张三");
  EXPECT_EQ(Utf8(liked.Names()[1]), "李四");
  EXPECT_EQ(Utf8(liked.ButtonCaption()), "喜欢的名字(2个)");
  EXPECT_TRUE(liked.IsLikedName(Gbk("李四")));
  // Lookup compares exactly; trimming happens only on load.
  EXPECT_FALSE(liked.IsLikedName(Gbk("李四 ")));

  // A missing file is not an error: the load succeeds with an empty list and the caption counts
  // zero.
  LikedNames none(dir_ / "missing.ini");
  EXPECT_TRUE(none.LoadLikedNames());
  EXPECT_TRUE(none.Names().empty());
  EXPECT_EQ(Utf8(none.ButtonCaption()), "喜欢的名字(0个)");
}

TEST_F(LikedNamesTest, EveryChangeIsWrittenThrough) {
  LikedNames liked(ini_);
  // Adding works without a prior load, since each change is applied to the stored value.
  EXPECT_EQ(liked.AddLikedName(Gbk("张三")), LikedChange::Saved);
  EXPECT_EQ(liked.AddLikedName(Gbk("李四")), LikedChange::Saved);
  EXPECT_EQ(Stored(), "张三|李四");
  EXPECT_EQ(liked.AddLikedName(Gbk("张三")), LikedChange::Saved);  // liked before: unchanged
  EXPECT_EQ(Stored(), "张三|李四");
  EXPECT_EQ(liked.Names().size(), 2u);
  // Position 0 is 张三, so only 李四 is written back.
  EXPECT_EQ(liked.DeleteLikedName(0), LikedChange::Saved);
  EXPECT_EQ(Stored(), "李四");
  // Position 5 is past the single remaining name, so nothing changes.
  EXPECT_EQ(liked.DeleteLikedName(5), LikedChange::Refused);
  EXPECT_EQ(liked.ClearLikedNames(), LikedChange::Saved);
  EXPECT_EQ(Stored(), "");
  // Clearing writes an empty value and keeps the file.
  EXPECT_TRUE(fs::exists(ini_));
  // A name holding the separator is refused, since the next load would split it in two; the list
  // stays empty.
  EXPECT_EQ(liked.AddLikedName(Gbk("张|三")), LikedChange::Refused);
  EXPECT_TRUE(liked.Names().empty());
}

TEST_F(LikedNamesTest, ChangesApplyToTheStoredListSoNoWriterLosesANameOfAnother) {
  // Two holders of the list, as the program and the command-line tool.
  LikedNames program(ini_), tool(ini_);
  ASSERT_TRUE(program.LoadLikedNames());
  ASSERT_TRUE(tool.LoadLikedNames());
  ASSERT_EQ(program.AddLikedName(Gbk("张三")), LikedChange::Saved);
  ASSERT_EQ(tool.AddLikedName(Gbk("李四")), LikedChange::Saved);
  // Each add writes on top of the value stored at that moment, not the holder's own copy, so the
  // tool's 李四 survives the program's later add and the program ends up with all three.
  ASSERT_EQ(program.AddLikedName(Gbk("王五")), LikedChange::Saved);
  EXPECT_EQ(Stored(), "张三|李四|王五");
  EXPECT_EQ(program.Names().size(), 3u);

  // Deleting removes that name (its same occurrence), wherever it now stands.
  Store("赵六|张三|李四|张三|王五");
  ASSERT_EQ(tool.DeleteLikedName(1), LikedChange::Saved);  // tool's list: 张三|李四; position 1 is 李四
  // 李四 is removed from its own place in the stored value, third there, not from whatever stands at
  // position 1 of the stored value.
  EXPECT_EQ(Stored(), "赵六|张三|张三|王五");
  ASSERT_TRUE(program.LoadLikedNames());
  ASSERT_EQ(program.DeleteLikedName(2), LikedChange::Saved);  // the second 张三
  EXPECT_EQ(Stored(), "赵六|张三|王五");
  // The caption counts the three names left after both deletes.
  EXPECT_EQ(Utf8(program.ButtonCaption()), "喜欢的名字(3个)");
}

TEST_F(LikedNamesTest, AFailedSaveIsReportedAndLeavesTheListAsItWas) {
  Store("张三");
  LikedNames liked(ini_);
  ASSERT_TRUE(liked.LoadLikedNames());
  fs::remove(ini_);
  fs::create_directories(ini_ / "inside");  // server.ini is now a folder
  // The add fails with SaveFailed, and the cause is kept for LastProblem as a folder.
  EXPECT_EQ(liked.AddLikedName(Gbk("李四")), LikedChange::SaveFailed);
  EXPECT_EQ(liked.LastProblem().kind, FileProblemKind::Folder);
  EXPECT_EQ(liked.DeleteLikedName(0), LikedChange::SaveFailed);
  EXPECT_EQ(liked.ClearLikedNames(), LikedChange::SaveFailed);
  // Every kind of change fails alike, the explicit save included.
  EXPECT_FALSE(liked.SaveLikedNames());
  // The failed add left memory untouched: still only 张三.
  ASSERT_EQ(liked.Names().size(), 1u);
  EXPECT_FALSE(liked.IsLikedName(Gbk("李四")));

  LikedNames reader(ini_);
  // Loading from a folder fails and leaves the reader empty, and no write replaced the folder.
  EXPECT_FALSE(reader.LoadLikedNames());
  EXPECT_TRUE(reader.Names().empty());
  EXPECT_TRUE(fs::is_directory(ini_ / "inside"));
}

TEST_F(LikedNamesTest, ALongListIsNeverCutOnLoadAndSave) {
  std::string stored;
  // Makes 1500 entries, 王100000 to 王101499. In GBK each entry is 8 bytes and each separator 1
  // byte, so the value is 8 + 1499 × 9 = 13499 bytes.
  for (int i = 0; i < 1500; ++i) stored += (i ? "|王" : "王") + std::to_string(100000 + i);
  Store(stored);
  // Guards the test itself: unless the value exceeds kSettingsValueLimit, a cut would go unseen.
  ASSERT_GT(ReadWholeValue(ini_, kSectionBasicSettings, kKeyLikedNames).size(), kSettingsValueLimit);
  LikedNames again(ini_);
  ASSERT_TRUE(again.LoadLikedNames());
  ASSERT_EQ(again.Names().size(), 1500u);
  EXPECT_EQ(Utf8(again.Names().back()), "王101499");
  // The save after the add writes all 1501 names back, checked by a fresh reader.
  ASSERT_EQ(again.AddLikedName(Gbk("李四")), LikedChange::Saved);
  LikedNames third(ini_);
  ASSERT_TRUE(third.LoadLikedNames());
  EXPECT_EQ(third.Names().size(), 1501u);
}

TEST_F(LikedNamesTest, NotesLiveBesideTheListWhichKeepsItsOwnValue) {
  Store("王梓轩|李思远");
  LikedNames liked(ini_);
  ASSERT_TRUE(liked.LoadLikedNames());
  // Texts that would break the stored entry, and a GBK character whose
  // trail byte is "|" (亅 is 0x81 0x7C).
  const std::string note = Gbk("奶奶说好听|50%=满意\n外公提的亅");
  ASSERT_EQ(liked.SetNote(1, note), LikedChange::Saved);
  // Surrounding spaces are trimmed, so the note reads back as 舅舅.
  ASSERT_EQ(liked.SetNote(0, Gbk("  舅舅  ")), LikedChange::Saved);
  EXPECT_EQ(Stored(), "王梓轩|李思远");  // what older versions and peers read

  LikedNames again(ini_);
  ASSERT_TRUE(again.LoadLikedNames());
  // The note comes back byte for byte, including the separator, the newline and the 0x7C trail
  // byte.
  EXPECT_EQ(again.NoteOf(Gbk("李思远")), note);
  EXPECT_EQ(Utf8(again.NoteOf(Gbk("王梓轩"))), "舅舅");
  EXPECT_EQ(again.NoteOf(Gbk("张三")), "");

  // An empty note removes it; a too long one or a wrong position is refused.
  EXPECT_EQ(again.SetNote(0, "  "), LikedChange::Saved);
  EXPECT_EQ(again.NoteOf(Gbk("王梓轩")), "");
  // With two names at positions 0 and 1, position 2 is out of range.
  EXPECT_EQ(again.SetNote(2, "x"), LikedChange::Refused);
  std::string tooLong;
  // Builds kLikedNoteMaxChars + 1 characters of 好.
  for (std::size_t i = 0; i <= kLikedNoteMaxChars; ++i) tooLong += Gbk("好");
  EXPECT_EQ(again.SetNote(0, tooLong), LikedChange::Refused);

  // A name that leaves the list takes its note along, also when another
  // writer removed it.
  LikedNames other(ini_);
  ASSERT_TRUE(other.LoadLikedNames());
  // other deletes 李思远 at position 1, while again still lists it in memory.
  ASSERT_EQ(other.DeleteLikedName(1), LikedChange::Saved);
  // Re-adding after that removal brings the name back without its old note. The notes key ends up
  // empty, since 王梓轩's note was cleared above.
  EXPECT_EQ(again.AddLikedName(Gbk("李思远")), LikedChange::Saved);
  EXPECT_EQ(again.NoteOf(Gbk("李思远")), "");
  EXPECT_EQ(ReadWholeValue(ini_, kSectionBasicSettings, kKeyLikedNotes), "");
}

TEST_F(LikedNamesTest, AFailedNoteWriteIsReportedAndKeepsTheOldNote) {
  Store("王梓轩");
  LikedNames liked(ini_);
  ASSERT_TRUE(liked.LoadLikedNames());
  ASSERT_EQ(liked.SetNote(0, Gbk("外婆取的")), LikedChange::Saved);
  fs::remove(ini_);
  fs::create_directories(ini_ / "inside");  // server.ini is now a folder
  // With a folder at the ini path, the new note fails with SaveFailed and the note in memory stays
  // as last saved.
  EXPECT_EQ(liked.SetNote(0, Gbk("改了")), LikedChange::SaveFailed);
  EXPECT_EQ(liked.LastProblem().kind, FileProblemKind::Folder);
  EXPECT_EQ(Utf8(liked.NoteOf(Gbk("王梓轩"))), "外婆取的");
  EXPECT_TRUE(fs::is_directory(ini_ / "inside"));
}

}  // namespace
}  // namespace qorvel
