// Windows that show web pages keep their native window and their place when
// the first page loads: no black flash, no jump, no new X id. Meaningful on
// a real X server (ctest runs it under Xvfb when it is there).
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QWebEngineView>

#include "app/app_context.h"
#include "app/home_page.h"
#include "base/gbk_text.h"
#include "pages/ui/about_window.h"
#include "pages/ui/dream_window.h"
#include "pages/ui/tutorial_window.h"
#include "support/loopback_server.h"
#include "support/scripted_messages.h"
#include "support/shell_fixture.h"

using namespace qorvel;
using namespace qorvel::testing;

namespace {

// Captured once the window is exposed and compared after the first page loads; a different WId
// means the native window was destroyed and re-created, and a different pos means the window
// moved.
struct Place {
  WId id;
  QPoint pos;
};
Place PlaceOf(QWidget& w) { return {w.winId(), w.pos()}; }

// Waits for `view` (found by name once it exists) to finish loading a page.
bool WaitForLoad(QWidget& window, const QString& viewName) {
  // Polls every 20 ms for up to 20000 ms (at most 1000 tries), because some views exist only after
  // an action such as selecting a video or searching.
  QWebEngineView* view = nullptr;
  for (int waited = 0; view == nullptr && waited < 20000; waited += 20) {
    view = window.findChild<QWebEngineView*>(viewName);
    if (view == nullptr) QTest::qWait(20);
  }
  if (!view) return false;
  // The spy is attached only once the view is found, so the test depends on loadFinished arriving
  // after that; otherwise the wait gives up after 30 s and the case fails.
  QSignalSpy loaded(view, &QWebEngineView::loadFinished);
  if (!loaded.wait(30000)) return false;
  QTest::qWait(300);  // a re-created window would show by now
  return true;
}

}  // namespace

class WebWindowIdTest : public QObject {
  Q_OBJECT

 private slots:
  // Routes are registered once on the shared server and serve every case that follows.
  void initTestCase() {
    server_.server().Get("/page.html", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html><body style='background:#fff'><p>page</p></body></html>", "text/html");
    });
    // A dream page found: the lookup and the web view read the same answer.
    server_.server().Get("/dream", [](const httplib::Request&, httplib::Response& res) {
      // The body is encoded as GBK and labelled with that charset, so the web view and the lookup
      // decode the same bytes.
      res.set_content(Gbk("<html><body><h1>周公解梦：手</h1></body></html>"), "text/html; charset=gbk");
    });
  }

  void aboutWindowKeepsItsNativeWindow() {
    AboutWindow window(server_.Url("/page.html"));
    window.SetExternalOpener([](const QUrl&) {});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const Place before = PlaceOf(window);
    QVERIFY(WaitForLoad(window, QStringLiteral("aboutView")));
    QCOMPARE(window.winId(), before.id);
    QCOMPARE(window.pos(), before.pos);
  }

  void tutorialWindowKeepsItsNativeWindow() {
    // The window is built with a single entry, which shows up as the one top-level item checked
    // below.
    TutorialWindow window({"Video|" + server_.Url("/page.html")});
    window.SetExternalOpener([](const QUrl&) {});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const Place before = PlaceOf(window);
    auto* list = window.findChild<QTreeWidget*>(QStringLiteral("videoList"));
    QVERIFY(list && list->topLevelItemCount() == 1);
    // Selecting the item is what starts the video view loading, so the native id is captured
    // before this line.
    list->setCurrentItem(list->topLevelItem(0));
    QVERIFY(WaitForLoad(window, QStringLiteral("videoView")));
    QCOMPARE(window.winId(), before.id);
    QCOMPARE(window.pos(), before.pos);
  }

  void dreamWindowKeepsItsNativeWindowWhenAPageIsFound() {
    QTemporaryDir run;
    ScriptedMessages messages;
    AppSetup setup;
    setup.runDirectory = run.path().toStdString();
    AppContext context(std::move(setup), messages);
    CloudConfig config;
    // The address is GBK text, like the rest of the cloud config, and the config is marked valid
    // and published before the window is built and Search() runs.
    config.dreamAddress = Gbk(server_.Url("/dream?q={关键词}"));
    config.valid = true;
    context.Cloud().PublishConfig(config);
    DreamWindow window(context.Cloud(), context.HttpClients(), context.Messages());
    window.SetExternalOpener([](const QUrl&) {});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const Place before = PlaceOf(window);
    window.findChild<QLineEdit*>(QStringLiteral("dreamSearchEdit"))->setText(QStringLiteral("手"));
    window.Search();
    QVERIFY(WaitForLoad(window, QStringLiteral("dreamPageView")));
    // No message may be shown, so the lookup succeeded and the page view is what loaded.
    QVERIFY(messages.shown.isEmpty());
    QCOMPARE(window.winId(), before.id);
    QCOMPARE(window.pos(), before.pos);
  }

  void mainWindowKeepsItsNativeWindowWhenTheNewsLoads() {
    ShellFixture f;
    f.MarkVersionStarted();
    f.web.Serve(kConfigUrl, ConfigDocument("新闻地址[" + server_.Url("/page.html") + "]"));
    MainWindow& w = f.Make();
    w.Start();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const Place before = PlaceOf(w);
    QVERIFY(WaitForLoad(w, QStringLiteral("newsView")));
    QCOMPARE(w.winId(), before.id);
    QCOMPARE(w.pos(), before.pos);
  }

 private:
  // A single server lives as long as the test object, so every case uses the same port and the
  // routes set up in initTestCase.
  LoopbackServer server_;
};

int main(int argc, char** argv) {
  // Qt WebEngine needs shared OpenGL contexts set before the application object exists, which is
  // why main is written out here instead of using a QTEST_MAIN macro.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  WebWindowIdTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "web_window_id_test.moc"
