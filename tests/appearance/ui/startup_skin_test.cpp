// The skin the main window starts with, in a fresh run directory each case.
#include "appearance/ui/startup_skin.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "appearance/skin_settings.h"
#include "appearance/ui/skin_pictures.h"
#include "base/gbk_text.h"

namespace fs = std::filesystem;
using namespace qorvel;

class StartupSkinTest : public QObject {
  Q_OBJECT

 private slots:
  // Unlike the skin window test, init does not prepare the skin, so each case sees a first start.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    store_ = std::make_unique<SettingsStore>(PathOf(dir_->path()));
  }

  // A first start creates both skin folders, writes the default picture, and records its path (as
  // GBK) and the opacity "255".
  void firstStartWritesDefaultPictureAndOpacity() {
    const StartupSkin skin = PrepareStartupSkin(*store_);
    const fs::path run = PathOf(dir_->path());
    QVERIFY(fs::is_directory(run / "Skin" / "图片皮肤"));
    QVERIFY(fs::is_directory(run / "Skin" / "纯色皮肤"));
    const fs::path picture = run / "Skin" / "图片皮肤" / "默认皮肤.jpg";
    QVERIFY(IsDefaultPicture(picture));
    QCOMPARE(ReadValue(store_->SkinConfig(), kSkinPictureSection, kSkinPictureKey), Gbk(picture.string()));
    QCOMPARE(ReadValue(store_->SkinConfig(), kOpacitySection, kOpacityKey), std::string("255"));
    QCOMPARE(skin.path, PathText(picture));
    QCOMPARE(skin.opacity, 255);
    QCOMPARE(skin.picture.size(), DefaultPicture().size());

    // The second start keeps what the first wrote.
    const StartupSkin again = PrepareStartupSkin(*store_);
    QCOMPARE(again.path, skin.path);
  }

  void lostSkinFileFallsBackToTheDefaultColour() {
    PrepareStartupSkin(*store_);
    const fs::path picture = StoredSkinPath(*store_);
    // Removing the picture makes the next start fall back to the default colour. The opacity is
    // set to 127 to show that it is read independently of the fallback.
    QVERIFY(fs::remove(picture));
    QVERIFY(WriteValue(store_->SkinConfig(), kOpacitySection, kOpacityKey, "127"));

    const StartupSkin skin = PrepareStartupSkin(*store_);
    // The default colour 16744576 is 0xFF8080 in BGR, so the 100×100 file it writes is red 0x80,
    // green 0x80, blue 0xFF.
    const fs::path colour = PathOf(dir_->path()) / "Skin" / "纯色皮肤" / "16744576.PNG";
    QCOMPARE(StoredSkinPath(*store_), colour);
    QCOMPARE(skin.path, PathText(colour));
    const QImage written(PathText(colour));
    QCOMPARE(written.size(), QSize(100, 100));
    QCOMPARE(written.pixelColor(50, 50), QColor(0x80, 0x80, 0xFF));
    QCOMPARE(skin.picture.pixelColor(0, 0), QColor(0x80, 0x80, 0xFF));
    QCOMPARE(skin.opacity, 127);
  }

  void configWithoutOpacityIsOpaque() {
    PrepareStartupSkin(*store_);
    const std::string picture = ReadValue(store_->SkinConfig(), kSkinPictureSection, kSkinPictureKey);
    // The config file is rewritten with only the picture key, leaving the opacity key missing; a
    // missing opacity reads as 255.
    QVERIFY(fs::remove(store_->SkinConfig()));
    QVERIFY(WriteValue(store_->SkinConfig(), kSkinPictureSection, kSkinPictureKey, picture));
    QCOMPARE(PrepareStartupSkin(*store_).opacity, 255);
  }

  void unwritableRunDirectoryStillGivesAPicture() {
    // A run directory that is a file: nothing can be created under it.
    const fs::path blocked = PathOf(dir_->path()) / "blocked";
    {
      QFile f(PathText(blocked));
      QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Every folder or file creation under the blocked path fails, yet the start still returns a
    // non-null picture and full opacity.
    const StartupSkin skin = PrepareStartupSkin(SettingsStore(blocked));
    QVERIFY(!skin.picture.isNull());
    QCOMPARE(skin.opacity, 255);
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<SettingsStore> store_;
};

QTEST_MAIN(StartupSkinTest)
#include "startup_skin_test.moc"
