// The standard look: every standard window takes the style sheet, the
// windows drawn by the window chrome do not, and the interface font has
// Chinese glyphs.
#include "appearance/ui/app_style.h"

#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTest>

#include "ui_support/palette.h"

using namespace qorvel;

class AppStyleTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { ApplyApplicationStyle(*qApp); }

  void standardWindowsTakeTheSheetChromeWindowsDoNot() {
    QDialog standard;
    QMenu menu;
    QMainWindow main;
    main.setObjectName(QStringLiteral("MainWindow"));
    QDialog marked;
    MarkChromeWindow(&marked);
    for (QWidget* window : {static_cast<QWidget*>(&standard), static_cast<QWidget*>(&menu),
                            static_cast<QWidget*>(&main), static_cast<QWidget*>(&marked)}) {
      window->ensurePolished();
    }
    QCOMPARE(standard.styleSheet(), StandardStyleSheet());
    QCOMPARE(menu.styleSheet(), StandardStyleSheet());
    QVERIFY(main.styleSheet().isEmpty());
    QVERIFY(marked.styleSheet().isEmpty());

    // A window's own sheet is left as it is.
    QDialog own;
    own.setStyleSheet(QStringLiteral("QDialog { background: black; }"));
    own.ensurePolished();
    QCOMPARE(own.styleSheet(), QStringLiteral("QDialog { background: black; }"));
  }

  void fusionWithTheProgramsPaletteAndAChineseFont() {
    QCOMPARE(qApp->style()->name().toLower(), QStringLiteral("fusion"));
    QCOMPARE(qApp->palette().color(QPalette::Window), QColor(0xFF, 0xFA, 0xF5));
    const QString family = qApp->font().family();
    QVERIFY2(QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese),
             qPrintable(family));
  }

  // Style sheets name the palette's colours (@coral); a name the palette
  // does not know would stay in the sheet, and Qt drops such a rule without
  // a word, so the control shows the wrong colour.
  void styleSheetsNameOnlyPaletteColours() {
    QCOMPARE(palette::Themed(u"a{color:@coral;background:@veilBar}b{color:@corall}"),
             QStringLiteral("a{color:#E8615A;background:rgba(255,255,255,150)}b{color:@corall}"));
    QVERIFY2(!StandardStyleSheet().contains(u'@'), "a colour name the palette lacks");
    QCOMPARE(qApp->palette().color(QPalette::Highlight), palette::kCoralSoft);

    // Every window's own sheet, as written in the sources.
    const QRegularExpression name(QStringLiteral("@([A-Za-z]+)"));
    int files = 0;
    for (QDirIterator it(QStringLiteral(QORVEL_SOURCE_DIR "/src"), {QStringLiteral("*.cpp")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
      QFile file(it.next());
      QVERIFY(file.open(QIODevice::ReadOnly));
      const QString source = QString::fromUtf8(file.readAll());
      if (!source.contains(QStringLiteral("palette::Themed("))) continue;
      ++files;
      for (auto m = name.globalMatch(source); m.hasNext();) {
        const QString used = m.next().captured(0);
        QVERIFY2(!palette::Themed(used).startsWith(u'@'), qPrintable(file.fileName() + QStringLiteral(": ") + used));
      }
    }
    QVERIFY(files > 10);
  }

  // An emoji typed into a box (👶 as a surname) or quoted back in a message
  // is drawn in colour from the emoji font, never as an empty box. The
  // boxes that save text refuse it afterwards with their usual message.
  void emojiShowInColour() {
    QVERIFY2(QFontDatabase::families().contains(QStringLiteral("Noto Color Emoji")),
             "fonts-noto-color-emoji is missing (scripts/setup.sh installs it)");
    QDialog window;
    auto* edit = new QLineEdit(QStringLiteral("👶"), &window);
    auto* label = new QLabel(QStringLiteral("宝宝姓氏里的“👶”无法使用，请换一个写法。"), &window);
    edit->setGeometry(0, 0, 120, 32);
    label->setGeometry(0, 40, 400, 32);
    window.resize(420, 80);
    window.ensurePolished();
    for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(label)}) {
      const QImage picture = w->grab().toImage();
      int coloured = 0;
      for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
          const QColor c = picture.pixelColor(x, y);
          // The baby's skin and hair: far from the greys, the ink and the paper.
          if (c.hsvSaturation() > 120 && c.value() > 120) ++coloured;
        }
      }
      QVERIFY2(coloured > 20, qPrintable(w->metaObject()->className()));
    }
  }

  void buttonsAreAtLeast28PixelsHigh() {
    QDialog dialog;
    auto* button = new QPushButton(QStringLiteral("保存"), &dialog);
    dialog.ensurePolished();
    button->ensurePolished();
    QVERIFY(button->sizeHint().height() >= 28);
  }
};

QTEST_MAIN(AppStyleTest)
#include "app_style_test.moc"
