// The program by keyboard and screen reader: every control of each window has
// a name a screen reader can say, Enter presses buttons and navigation items,
// 生成姓名 is a few Tab presses from the surname box, Escape closes secondary
// windows.
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include "app/window_chrome.h"
#include "appearance/ui/app_style.h"
#include "pages/ui/about_window.h"
#include "pages/ui/dream_window.h"
#include "pages/ui/tutorial_window.h"
#include "support/shell_fixture.h"
#include "ui_support/accessible_names.h"
#include "ui_support/keyboard.h"

using namespace qorvel;
using namespace qorvel::testing;

namespace {

// The controls of `window` that a person can reach and that have no name.
QStringList Unnamed(QWidget* window) {
  // Collects one "objectName (ClassName)" entry per unnamed control, so a failure lists all of
  // them at once instead of stopping at the first.
  QStringList unnamed;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    // isVisibleTo is judged relative to the window, so controls on a stacked page that is not
    // current are skipped. IsControl decides which widgets count as something a person can reach.
    if (!IsControl(w) || !w->isVisibleTo(window)) continue;
    // Widgets whose parent is a QWebEngineView are left out of the check.
    if (w->parentWidget() && w->parentWidget()->inherits("QWebEngineView")) continue;
    if (AccessibleNameOf(w).isEmpty()) {
      unnamed << QStringLiteral("%1 (%2)").arg(w->objectName(),
                                               QString::fromLatin1(w->metaObject()->className()));
    }
  }
  return unnamed;
}

}  // namespace

class KeyboardAccessTest : public QObject {
  Q_OBJECT

 private slots:
  // Each page is made current before the check, because Unnamed only sees controls visible under
  // the window. Each entry is prefixed with its page index so the failure names the page.
  void everyControlOfEveryPageHasAName() {
    ShellFixture f;
    f.MarkVersionStarted();
    MainWindow& w = f.Make();
    w.Start();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* pages = w.findChild<QStackedWidget*>(QStringLiteral("pageStack"));
    QVERIFY(pages);
    QStringList unnamed;
    for (int i = 0; i < pages->count(); ++i) {
      pages->setCurrentIndex(i);
      // Names are assigned again after every page switch, so controls that only show on the new
      // page are covered before Unnamed looks.
      AssignAccessibleNames(&w);
      for (const QString& name : Unnamed(&w)) unnamed << QStringLiteral("page %1: ").arg(i) + name;
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
  }

  void everyControlOfTheWebWindowsHasAName() {
    AboutWindow about("");
    TutorialWindow tutorial({"http://127.0.0.1:9/a.mp4"});
    // The dream window takes its cloud, HTTP and message services from the fixture's context, so
    // the fixture must be made before the window is built. Being declared after the fixture, the
    // window is destroyed before it.
    ShellFixture f;
    f.Make();
    DreamWindow dream(f.context->Cloud(), f.context->HttpClients(), f.context->Messages());
    for (QWidget* window :
         {static_cast<QWidget*>(&about), static_cast<QWidget*>(&tutorial), static_cast<QWidget*>(&dream)}) {
      window->show();
      QVERIFY(QTest::qWaitForWindowExposed(window));
      const QStringList unnamed = Unnamed(window);
      QVERIFY2(unnamed.isEmpty(),
               qPrintable(window->objectName() + QStringLiteral(": ") + unnamed.join(QStringLiteral(", "))));
      window->close();
    }
  }

  void enterActivatesNavigationItemsAndButtons() {
    ShellFixture f;
    f.MarkVersionStarted();
    MainWindow& w = f.Make();
    w.Start();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The key presses wait until start-up has finished.
    QTRY_VERIFY(w.IsStartupFinished());
    auto* naming = w.findChild<NavigationItem*>(QStringLiteral("namingNavItem"));
    naming->setFocus(Qt::TabFocusReason);
    QTest::keyClick(naming, Qt::Key_Return);
    // Return on the naming item switches the page stack to index 1, the naming page.
    QTRY_COMPARE(w.findChild<QStackedWidget*>(QStringLiteral("pageStack"))->currentIndex(), 1);

    // From the surname box, 生成姓名 is the next stop; Enter there generates.
    auto* surname = w.findChild<QLineEdit*>(QStringLiteral("namingSurnameEdit"));
    auto* generate = w.findChild<QPushButton*>(QStringLiteral("generateButton"));
    surname->setFocus(Qt::TabFocusReason);
    surname->insert(QStringLiteral("林"));
    int presses = 0;
    // At most three Tab presses are allowed. The loop stops as soon as focus reaches the button,
    // and the comparison after it fails if three presses were not enough.
    while (QApplication::focusWidget() != generate && presses < 3) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      ++presses;
    }
    QCOMPARE(QApplication::focusWidget(), generate);
    QSignalSpy clicked(generate, &QPushButton::clicked);
    // Key_Enter is sent here while the navigation step used Key_Return, so both keys are
    // exercised.
    QTest::keyClick(generate, Qt::Key_Enter);
    QTRY_COMPARE(clicked.count(), 1);
  }

  void escapeClosesSecondaryWindowsButNotTheMainWindow() {
    ShellFixture f;
    f.MarkVersionStarted();
    MainWindow& w = f.Make();
    w.Start();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The main window is excluded from closing on Escape; the last check of this slot confirms it
    // stays visible.
    QVERIFY(!EscapeClosesWindow(&w));

    DreamWindow dream(f.context->Cloud(), f.context->HttpClients(), f.context->Messages(), &w);
    dream.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dream));
    auto* tree = dream.findChild<QTreeWidget*>(QStringLiteral("dreamKeywordTree"));
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Escape);
    // Polled, because the window may hide only after the key event has been processed.
    QTRY_VERIFY(!dream.isVisible());

    // A plain secondary window (not a dialog) closes too.
    QWidget plain(&w, Qt::Window);
    // The line edit is owned by plain and deleted with it. It gives the Escape key a focused child
    // to start from.
    auto* edit = new QLineEdit(&plain);
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Escape);
    QTRY_VERIFY(!plain.isVisible());
    QVERIFY(w.isVisible());
  }

  void textGrowsWithTheDesktopTextSize() {
    // Sizes of 9 and 11 points both give 10.5. The value 16.5 gives 15.75, which is 16.5 × 10.5 /
    // 11, so the rows agree with a scale of 10.5/11 and a floor of 10.5.
    QCOMPARE(InterfacePointSize(9.0), 10.5);
    QCOMPARE(InterfacePointSize(11.0), 10.5);
    QCOMPARE(InterfacePointSize(16.5), 15.75);
  }
};

int main(int argc, char** argv) {
  // Qt WebEngine needs shared OpenGL contexts, and the attribute must be set before the
  // QApplication exists. The about, tutorial and dream windows built here are the web windows of
  // everyThe control of the web windows slot.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  // The style is applied once before any slot runs, so every check sees the same fonts and metrics
  // as the program.
  ApplyApplicationStyle(app);
  KeyboardAccessTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "keyboard_access_test.moc"
