// The tutorial window: its list, its size rule and the lazily made web view.
#include "pages/ui/tutorial_window.h"

#include <QApplication>
#include <QFrame>
#include <QTest>
#include <QTreeWidget>
#include <QWebEngineView>

#include "base/gbk_text.h"

using namespace qorvel;

class TutorialWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void resizingFollowsTheSizeRule() {
    TutorialWindow window({Gbk("入门|http://127.0.0.1:9/v/1")});
    window.show();
    auto* list = window.findChild<QTreeWidget*>(QStringLiteral("videoList"));
    auto* frame = window.findChild<QFrame*>(QStringLiteral("videoFrame"));
    auto* hint = window.findChild<QWidget*>(QStringLiteral("videoHint"));
    struct Case {
      QSize window;
      QSize frame, view;
      int listHeight;
    };
    const Case cases[] = {
        {{900, 500}, {657, 426}, {655, 424}, 403},
        {{708, 446}, {465, 372}, {463, 370}, 349},
        {{600, 300}, {465, 372}, {463, 370}, 349},  // below the smallest size it stays at it
    };
    for (const Case& c : cases) {
      window.resize(c.window);
      QCOMPARE(window.size(), c.window.expandedTo(TutorialWindow::kMinimumSize));
      QCOMPARE(frame->size(), c.frame);
      QCOMPARE(hint->size(), c.view);
      QCOMPARE(list->height(), c.listHeight);
      // Nothing pokes out of the window.
      QVERIFY(window.rect().contains(frame->geometry()));
      QVERIFY(window.rect().contains(list->geometry()));
    }
  }

  void listShowsEntriesAndEmptyAddressesStayBlank() {
    TutorialWindow window({Gbk("起名入门|http://127.0.0.1:9/v/1"), Gbk("只有标题")});
    auto* list = window.findChild<QTreeWidget*>(QStringLiteral("videoList"));
    QCOMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("起名入门"));
    QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("http://127.0.0.1:9/v/1"));
    QCOMPARE(list->topLevelItem(1)->text(1), QString());

    list->setCurrentItem(list->topLevelItem(1));
    QCOMPARE(window.windowTitle(), QStringLiteral("视频教学  -  只有标题"));
    QCOMPARE(window.CurrentAddress(), QString());
    // No page to show: no web view is made.
    QVERIFY(!window.findChild<QWebEngineView*>());
  }

  void emptyListGivesABlankWindow() {
    TutorialWindow window({});
    QCOMPARE(window.findChild<QTreeWidget*>(QStringLiteral("videoList"))->topLevelItemCount(), 0);
    QCOMPARE(window.windowTitle(), QStringLiteral("教学视频"));
    QVERIFY(!window.findChild<QWebEngineView*>());
  }

  void choosingAVideoShowsItsPage() {
    TutorialWindow window({Gbk("起名入门|http://127.0.0.1:9/v/1"), Gbk("本地文件|file:///etc/passwd")});
    window.show();
    auto* list = window.findChild<QTreeWidget*>(QStringLiteral("videoList"));
    list->setCurrentItem(list->topLevelItem(0));
    auto* view = window.findChild<QWebEngineView*>(QStringLiteral("videoView"));
    QVERIFY(view);
    QCOMPARE(view->url(), QUrl(QStringLiteral("http://127.0.0.1:9/v/1")));
    QCOMPARE(view->size(), QSize(463, 370));
    QCOMPARE(window.windowTitle(), QStringLiteral("视频教学  -  起名入门"));

    // Only web addresses are shown.
    list->setCurrentItem(list->topLevelItem(1));
    QCOMPARE(window.CurrentAddress(), QStringLiteral("file:///etc/passwd"));
    QVERIFY(view->url().isEmpty());
  }
};

int main(int argc, char** argv) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  TutorialWindowTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "tutorial_window_test.moc"
