// The tutorial window: its list, its size rule and the lazily made web view.
#include "pages/ui/tutorial_window.h"

#include <QApplication>
#include <QFrame>
#include <QProcess>
#include <QTest>
#include <QTreeWidget>
#include <QWebEngineView>

#include "base/files.h"
#include "base/gbk_text.h"
#include "cloud/cloud_config.h"
#include "support/temp_dir.h"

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

  // The configuration document of the site the publisher builds from the
  // repository's sources: its tutorial videos are the window's list.
  void listsTheVideosOfTheBuiltSite() {
    const testing::TempDir dir("tutorial-site");
    const QString site = QString::fromStdString((dir.path() / "site").string());
    QProcess build;
    build.start(QStringLiteral(QORVEL_PUBLISHER_EXE),
                {QStringLiteral("build-site"), site, QStringLiteral("--base"),
                 QStringLiteral("http://127.0.0.1:8641")});
    QVERIFY(build.waitForFinished(120000));
    QCOMPARE(build.exitCode(), 0);
    const CloudConfig config =
        ParseCloudConfig(ReadWholeFile(dir.path() / "site" / "cloud" / "config.txt").value_or(""));
    QVERIFY(config.videos.size() >= 6);

    TutorialWindow window(config.videos);
    auto* list = window.findChild<QTreeWidget*>(QStringLiteral("videoList"));
    QCOMPARE(list->topLevelItemCount(), static_cast<int>(config.videos.size()));
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("取名入门：三步生成好名字"));
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      const QString address = list->topLevelItem(i)->text(1);
      QVERIFY2(address.startsWith(QStringLiteral("http://127.0.0.1:8641/tutorials/")) &&
                   address.endsWith(QStringLiteral(".htm")),
               qPrintable(address));
      // Each page is in the site, and so is the video it plays.
      const QString page = address.mid(QStringLiteral("http://127.0.0.1:8641/").size());
      const QString video =
          page.section(QLatin1Char('/'), 0, 0) + QStringLiteral("/videos/") +
          page.section(QLatin1Char('/'), 1).replace(QStringLiteral(".htm"), QStringLiteral(".webm"));
      const auto html = ReadWholeFile(dir.path() / "site" / page.toStdString());
      QVERIFY2(html && html->find("<video src=\"videos/") != std::string::npos, qPrintable(page));
      QVERIFY2(std::filesystem::exists(dir.path() / "site" / video.toStdString()), qPrintable(video));
    }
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
