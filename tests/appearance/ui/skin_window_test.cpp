// The skin window, driven by its controls in a fresh run directory.
#include "appearance/ui/skin_window.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "appearance/skin_settings.h"
#include "appearance/ui/skin_pictures.h"
#include "appearance/ui/startup_skin.h"
#include "support/scripted_messages.h"

namespace fs = std::filesystem;
using namespace qorvel;

namespace {

// A small picture file with one colour, standing for a user's photo.
void WritePicture(const fs::path& file, QColor colour, const char* format = "PNG") {
  // A single-colour picture lets CentreOf tell which file's content ended up at a path.
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(colour);
  QVERIFY(image.save(PathText(file), format));
}

// Returns an invalid QColor when the file does not load as a picture, so the comparison fails
// instead of reading pixels from an empty image.
QColor CentreOf(const fs::path& file) {
  const QImage image = LoadSkinPicture(file);
  return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

}  // namespace

class SkinWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before each case: a new directory, a new store, and the startup skin prepared in it. Each
  // case therefore starts with the skin folders and the default picture already in place.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    store_ = std::make_unique<SettingsStore>(PathOf(dir_->path()));
    PrepareStartupSkin(*store_);
    folders_ = SkinFoldersOf(*store_);
  }

  void openingWritesPresetsAndShowsTheDefaultPicture() {
    // An old preset file with other content is replaced.
    WritePicture(folders_.colours / "0.PNG", Qt::white);
    // Building the window rewrites every preset colour file, so the white 0.PNG written above now
    // has the preset's colour at its centre.
    SkinWindow window(*store_, messages_);
    for (SkinColour colour : kPresetColours) {
      const fs::path file = folders_.colours / ColourSkinFileName(colour);
      QCOMPARE(CentreOf(file), QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)));
    }
    // With only the default picture, that picture is at index 1. Stepping past the last picture
    // reaches index 2, and stepping before the first reaches index 0; each arrow button hides at
    // its end.
    QCOMPARE(window.PicturePaths().size(), 1);
    QCOMPARE(window.PreviewIndex(), 1);
    auto* previous = window.findChild<QPushButton*>(QStringLiteral("previousPictureButton"));
    auto* next = window.findChild<QPushButton*>(QStringLiteral("nextPictureButton"));
    window.show();
    QVERIFY(previous->isVisible() && next->isVisible());

    // ">" past the last picture shows the invitation and hides ">".
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(window.PreviewIndex(), 2);
    QVERIFY(!next->isVisible() && previous->isVisible());
    QTest::mouseClick(previous, Qt::LeftButton);
    QTest::mouseClick(previous, Qt::LeftButton);
    QCOMPARE(window.PreviewIndex(), 0);
    QVERIFY(!previous->isVisible() && next->isVisible());
  }

  void defaultPictureHasNoCross() {
    SkinWindow window(*store_, messages_);
    QSignalSpy changed(&window, &SkinWindow::skinPictureChanged);
    auto* preview = window.findChild<QWidget*>(QStringLiteral("skinPreview"));
    // A click where the cross would be only chooses the default picture again.
    QTest::mouseClick(preview, Qt::LeftButton, {}, QPoint(230, 10));
    QVERIFY(fs::exists(folders_.pictures / "默认皮肤.jpg"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(StoredSkinPath(*store_), folders_.pictures / "默认皮肤.jpg");
  }

  void sliderStoresTransparencyAndEmitsOpacity() {
    // Written before the window is built, so the slider starts from the stored "127": position 52
    // and label "51%".
    QVERIFY(WriteValue(store_->SkinConfig(), kOpacitySection, kOpacityKey, "127"));
    SkinWindow window(*store_, messages_);
    auto* slider = window.findChild<QSlider*>(QStringLiteral("transparencySlider"));
    auto* label = window.findChild<QLabel*>(QStringLiteral("transparencyLabel"));
    QCOMPARE(slider->value(), 52);
    QCOMPARE(label->text(), QStringLiteral("51%"));
    QSignalSpy opacity(&window, &SkinWindow::opacityChanged);

    struct Case {
      int moveTo, position;
      const char* label;
      int opacity;
      const char* stored;
    };
    // Moving to 200 clamps to the slider maximum, 91. Each move must emit opacityChanged exactly
    // once and write the matching stored text.
    const Case cases[] = {
        {11, 11, "10%", 229, "229.5"}, {1, 1, "0%", 255, "255"}, {200, 91, "90%", 25, "25.5"}};
    for (const Case& c : cases) {
      opacity.clear();
      slider->setValue(c.moveTo);
      QCOMPARE(slider->value(), c.position);
      QCOMPARE(label->text(), QString::fromLatin1(c.label));
      QCOMPARE(opacity.count(), 1);
      QCOMPARE(opacity.last().at(0).toInt(), c.opacity);
      QCOMPARE(StoredOpacityText(*store_), std::string(c.stored));
    }
  }

  void swatchAndPickedColourBecomeTheSkin() {
    SkinWindow window(*store_, messages_);
    QSignalSpy changed(&window, &SkinWindow::skinPictureChanged);
    window.show();
    // The stored path is the colours folder plus the swatch colour's decimal number, 32896
    // (0x008080). The same path text goes out with skinPictureChanged.
    QTest::mouseClick(window.findChild<QWidget*>(QStringLiteral("colourSwatch1")), Qt::LeftButton);
    const fs::path teal = folders_.colours / "32896.PNG";
    QCOMPARE(StoredSkinPath(*store_), teal);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last().at(0).toString(), PathText(teal));

    // The chooser is replaced by a function, so no dialog opens. Red 0x12, green 0x34 and blue
    // 0x56 pack as BGR into the file name 5649426.
    window.SetColourChooser(
        [](QWidget*, const QColor&) { return std::optional<QColor>(QColor(0x12, 0x34, 0x56)); });
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("customColourButton")), Qt::LeftButton);
    const fs::path picked = folders_.colours / "5649426.PNG";  // 0x563412
    QCOMPARE(StoredSkinPath(*store_), picked);
    QCOMPARE(CentreOf(picked), QColor(0x12, 0x34, 0x56));

    // Cancelling the colour dialog changes nothing.
    window.SetColourChooser([](QWidget*, const QColor&) { return std::optional<QColor>(); });
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("customColourButton")), Qt::LeftButton);
    QCOMPARE(StoredSkinPath(*store_), picked);
    // Two emissions, one for the swatch and one for the picked colour; the cancelled chooser emits
    // nothing.
    QCOMPARE(changed.count(), 2);
  }

  void addingAPictureWithATakenNameKeepsBoth() {
    // Both files share a name but differ in colour, so CentreOf can tell the original from the
    // added copy.
    const fs::path mine = folders_.pictures / "宝宝.png";
    WritePicture(mine, Qt::red);
    QTemporaryDir elsewhere;
    const fs::path other = PathOf(elsewhere.path()) / "宝宝.png";
    WritePicture(other, Qt::blue);

    SkinWindow window(*store_, messages_);
    QSignalSpy changed(&window, &SkinWindow::skinPictureChanged);
    window.SetPictureChooser([&](QWidget*) { return PathText(other); });
    window.show();
    QCOMPARE(window.PicturePaths().size(), 2);
    auto* next = window.findChild<QPushButton*>(QStringLiteral("nextPictureButton"));
    QTest::mouseClick(next, Qt::LeftButton);
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(window.PreviewIndex(), 3);  // the invitation: a click opens the file dialog
    auto* preview = window.findChild<QWidget*>(QStringLiteral("skinPreview"));
    // (120, 84) is inside the preview but away from the corner cross. On the invitation, this
    // click calls the picture chooser.
    QTest::mouseClick(preview, Qt::LeftButton, {}, QPoint(120, 84));

    // "宝宝.png" is already taken, so the added copy gets "宝宝 (2).png" and the original keeps its
    // red content.
    const fs::path copy = folders_.pictures / "宝宝 (2).png";
    QCOMPARE(CentreOf(mine), QColor(Qt::red));
    QCOMPARE(CentreOf(copy), QColor(Qt::blue));
    QCOMPARE(window.PicturePaths().size(), 3);
    QCOMPARE(window.PreviewIndex(), 3);
    QCOMPARE(StoredSkinPath(*store_), copy);
    QCOMPARE(changed.count(), 1);

    // Cancelling the file dialog changes nothing.
    window.SetPictureChooser([](QWidget*) { return QString(); });
    // The next click moves past the pictures again, so the click on the preview calls the chooser,
    // which now returns an empty path.
    QTest::mouseClick(next, Qt::LeftButton);
    QTest::mouseClick(preview, Qt::LeftButton, {}, QPoint(120, 84));
    QCOMPARE(window.PicturePaths().size(), 3);
    QCOMPARE(changed.count(), 1);
    QVERIFY(messages_.shown.isEmpty());
  }

  void notAPictureIsRefused() {
    QTemporaryDir elsewhere;
    const fs::path fake = PathOf(elsewhere.path()) / "fake.png";
    QVERIFY(WriteWholeFile(fake, QByteArray("not a picture")));
    SkinWindow window(*store_, messages_);
    window.SetPictureChooser([&](QWidget*) { return PathText(fake); });
    // Stepping back from index 1 to 0, where a click on the preview also calls the picture
    // chooser.
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("previousPictureButton")),
                      Qt::LeftButton);
    QTest::mouseClick(window.findChild<QWidget*>(QStringLiteral("skinPreview")), Qt::LeftButton, {},
                      QPoint(120, 84));
    // messages_ is kept for the whole run (init does not clear it), so this count also covers any
    // earlier case.
    QCOMPARE(messages_.Count(testing::ShownMessage::Kind::Warning), 1);
    QVERIFY(!fs::exists(folders_.pictures / "fake.png"));
  }

  void deletingTheCurrentSkinMovesToTheNextPicture() {
    const fs::path a = folders_.pictures / "a.png";
    const fs::path b = folders_.pictures / "b.png";
    WritePicture(a, Qt::green);
    WritePicture(b, Qt::yellow);
    // b is made the current skin. Thumbs.db is not a picture and is left out of PicturePaths
    // below.
    QVERIFY(StoreSkinPath(*store_, b));
    QVERIFY(WriteWholeFile(folders_.pictures / "Thumbs.db", QByteArray("cache")));

    SkinWindow window(*store_, messages_);
    QSignalSpy changed(&window, &SkinWindow::skinPictureChanged);
    QCOMPARE(window.PicturePaths(),
             QStringList({PathText(a), PathText(b), PathText(folders_.pictures / "默认皮肤.jpg")}));
    auto* preview = window.findChild<QWidget*>(QStringLiteral("skinPreview"));
    auto* next = window.findChild<QPushButton*>(QStringLiteral("nextPictureButton"));

    // Deleting a picture that is not the current skin leaves the skin alone.
    QTest::mouseClick(preview, Qt::LeftButton, {}, QPoint(230, 10));
    QVERIFY(!fs::exists(a));
    QCOMPARE(window.PicturePaths().size(), 2);
    QCOMPARE(window.PreviewIndex(), 1);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(StoredSkinPath(*store_), b);

    // Deleting the current skin puts the picture now on show in its place.
    QTest::mouseClick(preview, Qt::LeftButton, {}, QPoint(225, 15));
    QVERIFY(!fs::exists(b));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(StoredSkinPath(*store_), folders_.pictures / "默认皮肤.jpg");
    QVERIFY(!fs::exists(folders_.pictures / "Thumbs.db"));
    QTest::mouseClick(next, Qt::LeftButton);
    // With one picture left, index 2 is the invitation past it.
    QCOMPARE(window.PreviewIndex(), 2);  // only the default picture is left
  }

 private:
  // Held by pointer so that init can replace them with fresh ones before each case.
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<SettingsStore> store_;
  SkinFolders folders_;
  testing::ScriptedMessages messages_;
};

QTEST_MAIN(SkinWindowTest)
#include "skin_window_test.moc"
