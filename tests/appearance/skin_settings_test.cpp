/*
 * Tests the skin settings helpers. It covers how a colour packs into a BGR number and a decimal
 * file name, and how a transparency slider position maps to a percent, an opacity and the text
 * kept in the skin config. It also covers how the skin picture path is stored as GBK and how a
 * file name is chosen that does not clash with existing files. The pure-function cases need no
 * files. The fixture cases each get a fresh temporary directory with a SettingsStore rooted in it.
 */
#include "appearance/skin_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/gbk_text.h"
#include "support/temp_dir.h"

namespace qorvel {
namespace {

namespace fs = std::filesystem;

// The members are initialised in declaration order: temp_ creates the directory, dir_ refers to
// its path, and store_ is built from dir_. Moving store_ above either of them would build it from
// an unset path.
class SkinSettingsTest : public ::testing::Test {
 protected:
  qorvel::testing::TempDir temp_{"skin"};
  const fs::path& dir_ = temp_.path();
  SettingsStore store_{dir_};
};

TEST(SkinColourTest, FileNamesAndChannelsFollowTheBgrOrder) {
  struct Case {
    SkinColour colour;
    const char* fileName;
    int red, green, blue;
  };
  // Colours are 0xBBGGRR: 0x0060C0 gives red 0xC0, green 0x60 and blue 0x00, and its file name is
  // the decimal value 24768. kDefaultSkinColour is 0xFF8080, which is 16744576.
  const Case cases[] = {
      {0x000000, "0.PNG", 0, 0, 0},
      {kDefaultSkinColour, "16744576.PNG", 0x80, 0x80, 0xFF},
      {0x0060C0, "24768.PNG", 0xC0, 0x60, 0x00},
      {0x80E000, "8445952.PNG", 0x00, 0xE0, 0x80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName);
    EXPECT_EQ(ColourSkinFileName(c.colour), c.fileName);
    EXPECT_EQ(RedOf(c.colour), c.red);
    EXPECT_EQ(GreenOf(c.colour), c.green);
    EXPECT_EQ(BlueOf(c.colour), c.blue);
    EXPECT_EQ(ColourOf(c.red, c.green, c.blue), c.colour);
  }
}

TEST(SliderTest, StoredOpacityGivesPositionAndOpacity) {
  struct Case {
    const char* stored;
    int position;  // label shows position - 1 percent
    int opacity;
  };
  // The position is the percent plus one, and the opacity is the stored number truncated (229.5
  // gives 229). Text that does not parse, or that reads as zero, lands at the slider's end, 91,
  // with the lowest opacity. "200x" shows that a leading number is still read.
  const Case cases[] = {
      {"255", 1, 255},           {"127", 52, 127},         {"229.5", 11, 229},  // stored by the slider at 10
                                                                                // %: shows 10 % again
      {"124.95", 52, 124},                                                      // 51 %
      {"25.5", 91, 25},                                                         // the slider's end
      {"300", 1, 255},  // hand-edited values stay within the slider
      {"0", 91, kLowestOpacity}, {"", 91, kLowestOpacity}, {"abc", 91, kLowestOpacity}, {"200x", 23, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(SliderPositionFromText(c.stored), c.position);
    EXPECT_EQ(OpacityFromText(c.stored), c.opacity);
  }
}

TEST(SliderTest, MovedSliderGivesPercentOpacityAndStoredText) {
  struct Case {
    int position;
    int percent, opacity;
    const char* stored;
  };
  // The percent is position − 1, clamped to 0–90. The stored text keeps 255 × (100 − percent) /
  // 100 exactly, and the opacity truncates it: position 2 gives 1 %, 252.45 and 252. Position 0
  // clamps to 0 % and 101 to 90 %.
  const Case cases[] = {
      {1, 0, 255, "255"},      {2, 1, 252, "252.45"}, {11, 10, 229, "229.5"},
      {52, 51, 124, "124.95"}, {91, 90, 25, "25.5"},  {101, 90, 25, "25.5"},  // stops at its end
      {0, 0, 255, "255"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    const Transparency t = TransparencyAt(c.position);
    EXPECT_EQ(t.percent, c.percent);
    EXPECT_EQ(t.opacity, c.opacity);
    EXPECT_EQ(t.storedText, c.stored);
    // Every transparency the slider stores reads back at the same position.
    EXPECT_EQ(SliderPositionFromText(t.storedText), t.position);
  }
}

TEST_F(SkinSettingsTest, OpacityMissingReadsOpaqueAndStoredValueReadsBack) {
  // With no stored value, the opacity reads as fully opaque.
  EXPECT_EQ(OpacityFromText(StoredOpacityText(store_)), 255);
  ASSERT_TRUE(StoreTransparency(store_, TransparencyAt(11)));
  EXPECT_EQ(StoredOpacityText(store_), "229.5");
  // A numeric read of the stored text "229.5" yields 229.
  EXPECT_EQ(ReadNumber(store_.SkinConfig(), kOpacitySection, kOpacityKey), 229);
}

TEST_F(SkinSettingsTest, SkinPathIsStoredAsGbkAndReadBack) {
  const fs::path picture = SkinFoldersOf(store_).pictures / std::string(kDefaultPictureName);
  ASSERT_TRUE(StoreSkinPath(store_, picture));
  EXPECT_EQ(ReadValue(store_.SkinConfig(), kSkinPictureSection, kSkinPictureKey), Gbk(picture.string()));
  EXPECT_EQ(StoredSkinPath(store_), picture);
  // Colour skins live under Skin/纯色皮肤 and are named by their decimal colour number.
  EXPECT_EQ(ColourSkinPath(store_, kDefaultSkinColour), dir_ / "Skin" / "纯色皮肤" / "16744576.PNG");
  // A name GBK cannot hold is not stored, and the old value stays.
  EXPECT_FALSE(StoreSkinPath(store_, dir_ / "🌸.png"));
  EXPECT_EQ(StoredSkinPath(store_), picture);
}

TEST_F(SkinSettingsTest, FreeFileNameNeverNamesAnExistingFile) {
  // "花 (2).jpg" already exists, so the next free name is "花 (3).jpg". The number goes before the
  // extension, or at the end when there is none.
  for (const char* existing : {"花.jpg", "花 (2).jpg", "notes"}) std::ofstream(dir_ / existing) << "x";
  struct Case {
    const char* wanted;
    const char* free;
  };
  const Case cases[] = {{"月.jpg", "月.jpg"}, {"花.jpg", "花 (3).jpg"}, {"notes", "notes (2)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wanted);
    EXPECT_EQ(FreeFileName(dir_, c.wanted), c.free);
  }
}

}  // namespace
}  // namespace qorvel
