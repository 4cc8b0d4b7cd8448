// The standard look: every standard window takes the style sheet, the
// windows drawn by the window chrome do not, and the interface font has
// Chinese glyphs.
#include "appearance/ui/app_style.h"

#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTest>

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
