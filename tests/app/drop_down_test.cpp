// Drop-down lists show their items whole: every list of the main window's
// pages and of the birth chart window opens a popup that shows each item
// (no scroll arrow over a short list) and is wide enough for its longest
// one, and the closed list has room for each item. ctest runs this at 100 %,
// and under Xvfb at 150 % and 200 % scale.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include "appearance/ui/app_style.h"
#include "calendar/ui/birth_chart_window.h"
#include "support/shell_fixture.h"

using namespace qorvel;
using namespace qorvel::testing;

namespace {

// Room an item's text needs beside its advance: the style's text margins on
// both sides and the list's own item padding.
constexpr int kItemRoom = 2 * 3 + 6;

// The lists of `window` whose popup cuts an item, each with the item.
QStringList CutPopups(QWidget* window) {
  QStringList cut;
  for (QComboBox* combo : window->findChildren<QComboBox*>()) {
    if (!combo->isVisibleTo(window) || combo->count() == 0) continue;
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    if (!QTest::qWaitFor([view] { return view->isVisible(); }, 2000)) {
      cut << QStringLiteral("%1: the popup does not open").arg(combo->objectName());
      continue;
    }
    // A list short enough to show whole shows every item, with no scroll
    // arrow lying over the first or the last one.
    if (combo->count() <= combo->maxVisibleItems()) {
      for (QWidget* part : view->window()->findChildren<QWidget*>()) {
        if (part->inherits("QComboBoxPrivateScroller") && part->isVisible()) {
          cut << QStringLiteral("%1: a scroll arrow over the items").arg(combo->objectName());
          break;
        }
      }
      for (int i = 0; i < combo->count(); ++i) {
        const QRect item = view->visualRect(combo->model()->index(i, 0));
        if (item.top() < 0 || item.bottom() > view->viewport()->rect().bottom()) {
          cut << QStringLiteral("%1: %2 out of sight (%3 to %4 of %5)")
                     .arg(combo->objectName(), combo->itemText(i))
                     .arg(item.top())
                     .arg(item.bottom())
                     .arg(view->viewport()->height());
          break;
        }
      }
    }
    const QFontMetrics metrics(view->font());
    const int free = view->viewport()->width();
    for (int i = 0; i < combo->count(); ++i) {
      const QString text = combo->itemText(i);
      if (metrics.horizontalAdvance(text) + kItemRoom > free) {
        cut << QStringLiteral("%1: %2 (%3 px)").arg(combo->objectName(), text).arg(free);
        break;
      }
    }
    if (!qEnvironmentVariableIsEmpty("QORVEL_POPUP_PICTURES")) {
      const QString dir = qEnvironmentVariable("QORVEL_POPUP_PICTURES");
      QDir().mkpath(dir);
      view->window()->grab().save(dir + QLatin1Char('/') + combo->objectName() + QStringLiteral(".png"));
    }
    combo->hidePopup();
  }
  return cut;
}

// The closed lists of `window` whose current item does not fit their box.
QStringList CutBoxes(QWidget* window) {
  QStringList cut;
  for (QComboBox* combo : window->findChildren<QComboBox*>()) {
    if (!combo->isVisibleTo(window) || combo->count() == 0) continue;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    const QFontMetrics metrics(combo->font());
    for (int i = 0; i < combo->count(); ++i) {
      if (metrics.horizontalAdvance(combo->itemText(i)) > field.width()) {
        cut << QStringLiteral("%1: %2 (%3 px)")
                   .arg(combo->objectName(), combo->itemText(i))
                   .arg(field.width());
        break;
      }
    }
  }
  return cut;
}

}  // namespace

class DropDownTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { ApplyApplicationStyle(*qApp); }

  void listsOfEveryPageShowTheirItemsWhole() {
    ShellFixture f;
    f.MarkVersionStarted();
    MainWindow& w = f.Make();
    w.Start();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* pages = w.findChild<QStackedWidget*>(QStringLiteral("pageStack"));
    QVERIFY(pages);
    QStringList cut;
    for (int i = 0; i < pages->count(); ++i) {
      pages->setCurrentIndex(i);
      QTest::qWait(20);
      cut << CutPopups(&w) << CutBoxes(&w);
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
  }

  void listsOfTheBirthChartShowTheirItemsWhole() {
    BirthChartWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QStringList cut = CutPopups(&window) + CutBoxes(&window);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
  }
};

QTEST_MAIN(DropDownTest)
#include "drop_down_test.moc"
