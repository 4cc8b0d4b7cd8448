// The dream window against the publisher's server (started by the test on a
// free port, its access log read back) and against a scripted stand-in.
#include "pages/ui/dream_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWebEngineView>
#include <memory>

#include "app/app_context.h"
#include "base/builtin_texts.h"
#include "base/gbk_text.h"
#include "publisher/fixture.h"
#include "support/fake_web.h"
#include "support/modal_dialogs.h"
#include "support/scripted_messages.h"
#include "support/shell_fixture.h"
#include "ui_support/gbk_qt.h"

using namespace qorvel;
using qorvel::testing::FakeWeb;
using qorvel::testing::ScriptedMessages;
using Kind = qorvel::testing::ShownMessage::Kind;

namespace {

// Converts the UTF-8 built-in text of a role to QString, so it can be compared with what the
// window showed.
QString Text(TextRole role) { return QString::fromStdString(BuiltinTextUtf8(role)); }

// qorvel-publisher serving the small fixture site on a free loopback port;
// its access log is its standard output.
class PublisherProcess {
 public:
  explicit PublisherProcess(const std::filesystem::path& folder) {
    publisher::testing::WriteFixtureSources(folder / "data");
    const QString site = QString::fromStdString((folder / "site").string());
    QProcess build;
    build.start(QStringLiteral(QORVEL_PUBLISHER_EXE),
                {QStringLiteral("build-site"), site, QStringLiteral("--sources"),
                 QString::fromStdString((folder / "data").string())});
    // A build that times out after 30 s or exits non-zero leaves the server unstarted.
    if (!build.waitForFinished(30000) || build.exitCode() != 0) return;
    process_.start(QStringLiteral(QORVEL_PUBLISHER_EXE),
                   {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--site"), site});
    const QRegularExpression serving(QStringLiteral("at http://127\\.0\\.0\\.1:([0-9]+)/"));
    QElapsedTimer timer;
    timer.start();
    // The loop ends on a found port, after 10 s, or when 500 ms pass with no output; output
    // gathers in log_ and the whole log is re-matched, so a line split across reads still matches
    // and the start-up lines stay for DreamRequests.
    while (port_ == 0 && timer.elapsed() < 10000 && process_.waitForReadyRead(500)) {
      log_ += process_.readAllStandardOutput();
      const auto m = serving.match(QString::fromUtf8(log_));
      if (m.hasMatch()) port_ = m.captured(1).toInt();
    }
  }
  ~PublisherProcess() { Stop(); }

  int port() const { return port_; }
  // The dream address of the configuration for this server (GBK).
  std::string DreamAddress() const {
    // Only the path is converted to GBK; the {关键词} placeholder is left for the window to fill with
    // the keyword, as the expected request targets show.
    return "http://127.0.0.1:" + std::to_string(port_) + Gbk("/dream?q={关键词}");
  }
  // The request targets of the dream lookups logged so far.
  QStringList DreamRequests() {
    // Pending output is read first so every request logged so far counts; the whole log is matched
    // each time, so the list only grows and callers slice it with mid(before).
    log_ += process_.readAllStandardOutput();
    QStringList targets;
    // Captures the target of each quoted GET line for /dream, still percent-encoded as the window
    // sent it.
    const QRegularExpression request(QStringLiteral("\"GET (/dream\\S*)\""));
    for (auto it = request.globalMatch(QString::fromUtf8(log_)); it.hasNext();)
      targets << it.next().captured(1);
    return targets;
  }
  void Stop() {
    // Does nothing once stopped, so an explicit Stop followed by the destructor's call has no
    // further effect.
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    // Terminate first, kill after 10 s; the last wait collects the killed process.
    if (!process_.waitForFinished(10000)) process_.kill();
    process_.waitForFinished(2000);
  }

 private:
  QProcess process_;
  QByteArray log_;
  int port_ = 0;
};

// A context of its own for each window: scripted messages, and either the
// real HTTP client or the scripted stand-in.
struct Harness {
  // Each harness gets its own run directory, removed when the harness goes.
  QTemporaryDir run;
  ScriptedMessages messages;
  FakeWeb web;
  std::unique_ptr<AppContext> context;

  // With fake set, HTTP clients come from FakeWeb's factory and answers are scripted; otherwise
  // the setup's client reaches the real publisher. The configuration is published valid with only
  // the dream address set.
  Harness(const std::string& dreamAddress, bool fake) {
    AppSetup setup;
    setup.runDirectory = run.path().toStdString();
    if (fake) setup.makeHttpClient = web.Factory();
    context = std::make_unique<AppContext>(std::move(setup), messages);
    CloudConfig config;
    config.dreamAddress = dreamAddress;
    config.valid = true;
    context->Cloud().PublishConfig(config);
  }
};

QTreeWidget* TreeOf(DreamWindow& w) { return w.findChild<QTreeWidget*>(QStringLiteral("dreamKeywordTree")); }

// An empty keyword returns the category item itself; otherwise only that category's children are
// searched. Returns nullptr when nothing matches, and later categories with the same name are
// searched too.
QTreeWidgetItem* FindItem(QTreeWidget* tree, const QString& category, const QString& keyword) {
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* top = tree->topLevelItem(i);
    if (top->text(0) != category) continue;
    if (keyword.isEmpty()) return top;
    for (int j = 0; j < top->childCount(); ++j)
      if (top->child(j)->text(0) == keyword) return top->child(j);
  }
  return nullptr;
}

// A mouse click on an item, as the user makes it.
void ClickItem(QTreeWidget* tree, QTreeWidgetItem* item) {
  // Scrolling first puts the item's rectangle inside the viewport, where the click lands on its
  // centre.
  tree->scrollToItem(item);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

// Lets a lookup run to its end; the client's own time-out bounds the wait.
bool WaitForLookup(DreamWindow& w) {
  // The bound is the lookup's total time-out plus a 5000 ms margin, so a lookup that ends by its
  // own time-out is still awaited.
  const int bound = static_cast<int>(kDreamLookupLimits.totalTimeout.count()) + 5000;
  QElapsedTimer timer;
  timer.start();
  while (w.IsRunning() && timer.elapsed() < bound) QTest::qWait(10);
  // False when the lookup is still running at the bound, so a hang fails the caller's QVERIFY
  // instead of blocking.
  return !w.IsRunning();
}

}  // namespace

class DreamWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // One publisher serves the whole class; the test that needs a stopped server starts its own.
    server_ = std::make_unique<PublisherProcess>(dir_.path());
    QVERIFY2(server_->port() > 0, "qorvel-publisher did not start");
  }

  void treeHoldsTheNineCategoriesCollapsed() {
    // An empty address with FakeWeb: building the tree needs no lookup.
    Harness h("", true);
    DreamWindow w(h.context->Cloud(), h.context->HttpClients(), h.context->Messages());
    QCOMPARE(w.windowTitle(), QStringLiteral("周公解梦"));
    QVERIFY(!w.findChild<QLabel*>(QStringLiteral("dreamIntroLabel"))->text().isEmpty());
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("dreamHintLabel"))->text(),
             QStringLiteral("请在左侧选择(或输入)您要解梦的关键词！"));
    QTreeWidget* tree = TreeOf(w);
    // Nine categories in this order, each collapsed, with 308 keywords among them.
    const QStringList names = {"人物", "情爱", "生活", "物品", "身体", "动植物", "鬼神", "建筑", "自然"};
    QCOMPARE(tree->topLevelItemCount(), names.size());
    int keywords = 0;
    for (int i = 0; i < names.size(); ++i) {
      QCOMPARE(tree->topLevelItem(i)->text(0), names[i]);
      QVERIFY(!tree->topLevelItem(i)->isExpanded());
      keywords += tree->topLevelItem(i)->childCount();
    }
    QCOMPARE(keywords, 308);
  }

  // A category and the keyboard start nothing; a clicked keyword goes out
  // whole, 、 included, and its page replaces the hint.
  void clickedKeywordIsLookedUpWhole() {
    // The real publisher is used so its log shows the exact bytes of the request target.
    Harness h(server_->DreamAddress(), false);
    DreamWindow w(h.context->Cloud(), h.context->HttpClients(), h.context->Messages());
    w.SetExternalOpener([](const QUrl&) {});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Counting first keeps requests from earlier tests on the shared server out of the
    // comparisons.
    const int before = server_->DreamRequests().size();
    QTreeWidget* tree = TreeOf(w);
    QTreeWidgetItem* people = FindItem(tree, QStringLiteral("人物"), {});
    // A click on a category only expands it.
    ClickItem(tree, people);
    QVERIFY(!w.IsRunning());
    QVERIFY(people->isExpanded());
    tree->setFocus();
    // Three Down presses move the current item off the category; Return on it must start no lookup
    // either.
    for (int i = 0; i < 3; ++i) QTest::keyClick(tree, Qt::Key_Down);
    QVERIFY(tree->currentItem() != people);
    QTest::keyClick(tree, Qt::Key_Return);
    QVERIFY(!w.IsRunning());
    // The pause gives any stray request time to reach the log before the count is compared.
    QTest::qWait(200);
    QCOMPARE(server_->DreamRequests().size(), before);
    QVERIFY(h.messages.shown.isEmpty());

    // The keyword holds 、 and must go out as one query, not be split at it.
    ClickItem(tree, FindItem(tree, QStringLiteral("人物"), QStringLiteral("小孩、婴儿")));
    QVERIFY(w.IsRunning());
    // The tree is disabled while the lookup runs, so no second keyword can be clicked.
    QVERIFY(!tree->isEnabled());
    QVERIFY(WaitForLookup(w));
    QVERIFY(tree->isEnabled());
    QVERIFY(h.messages.shown.isEmpty());
    // The expected target, with the whole keyword percent-encoded.
    const QString sent = QStringLiteral("/dream?q=%D0%A1%BA%A2%A1%A2%D3%A4%B6%F9");
    QTRY_COMPARE(server_->DreamRequests().mid(before).value(0), sent);
    // The page address is the server address plus exactly the target sent, kept in its encoded
    // form.
    QCOMPARE(w.PageAddress().toEncoded(),
             QStringLiteral("http://127.0.0.1:%1%2").arg(server_->port()).arg(sent).toLatin1());
    auto* view = w.findChild<QWebEngineView*>(QStringLiteral("dreamPageView"));
    QVERIFY(view);
    // The generous time-out covers the web view loading the real page.
    QTRY_VERIFY_WITH_TIMEOUT(!w.findChild<QLabel*>(QStringLiteral("dreamHintLabel"))->isVisible(), 30000);
    // The check and the view each fetched the page.
    QTRY_COMPARE(server_->DreamRequests().mid(before), QStringList({sent, sent}));
  }

  // Each row gives the typed text, the expected request target and the one message expected.
  void typedSubjectIsSentAsTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");  // empty: no request
    QTest::addColumn<QString>("message");
    const QString notFound = Text(TextRole::DreamNotFound);
    // An empty box sends nothing; the empty-subject message shows and focus returns to the box.
    QTest::newRow("empty box") << ""
                               << "" << Text(TextRole::DreamEmptySubject);
    // The inner blank is sent as %20 and the text is not trimmed; the fixture has no entry for it,
    // so the not-found text gets the typed subject through arg().
    QTest::newRow("inner blank") << "a 手"
                                 << "/dream?q=a%20%CA%D6" << notFound.arg(QStringLiteral("a 手"));
    // Leading and trailing blanks are kept in the query and in the message.
    QTest::newRow("blanks kept") << " 9 "
                                 << "/dream?q=%209%20" << notFound.arg(QStringLiteral(" 9 "));
    // A character outside GBK cannot be encoded, so nothing is sent, yet the message is the same
    // not-found text.
    QTest::newRow("outside GBK") << "梦见😀"
                                 << "" << notFound.arg(QStringLiteral("梦见😀"));
  }

  void typedSubjectIsSentAsTyped() {
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    QFETCH(QString, message);
    Harness h(server_->DreamAddress(), false);
    DreamWindow w(h.context->Cloud(), h.context->HttpClients(), h.context->Messages());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const int before = server_->DreamRequests().size();
    auto* edit = w.findChild<QLineEdit*>(QStringLiteral("dreamSearchEdit"));
    edit->setText(typed);
    w.findChild<QPushButton*>(QStringLiteral("dreamSearchButton"))->click();
    QVERIFY(WaitForLookup(w));
    // Exactly one message, Information in every row.
    QCOMPARE(h.messages.shown.size(), 1);
    QCOMPARE(h.messages.Last()->kind, Kind::Information);
    QCOMPARE(h.messages.Last()->title, QStringLiteral("周公解梦"));
    QCOMPARE(h.messages.Last()->text, message);
    if (sent.isEmpty()) {
      // The pause lets any stray request reach the log before the count is checked.
      QTest::qWait(100);
      QCOMPARE(server_->DreamRequests().size(), before);
      if (typed.isEmpty()) QTRY_VERIFY(edit->hasFocus());
    } else {
      QTRY_COMPARE(server_->DreamRequests().mid(before), QStringList{sent});
    }
    // The button is enabled again and no web view was made, whatever the outcome.
    QVERIFY(w.findChild<QPushButton*>(QStringLiteral("dreamSearchButton"))->isEnabled());
    QVERIFY(!w.findChild<QWebEngineView*>());
  }

  // Rows give the configured address, the scripted answer (null: nothing served), the request
  // count over both routes and the message kind.
  void answersAreClassified_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("answer");  // null: the request fails
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("kind");
    const QString lookup = QStringLiteral("http://publisher.test/dream?q={关键词}");
    // A page carrying both markers counts as "not found": Information with the not-found text.
    QTest::newRow("both markers") << lookup << "<h1>周公解梦</h1><p>没有找到相关解梦内容</p>" << 2
                                  << int(Kind::Information);
    // A page without the markers is a failure: Error with the failed text.
    QTest::newRow("no marker") << lookup << "<h1>网站维护中</h1>" << 2 << int(Kind::Error);
    QTest::newRow("no answer") << lookup << QString() << 2 << int(Kind::Error);
    // An empty or non-http address sends no request and gives the failed text.
    QTest::newRow("no configured address") << ""
                                           << "<h1>周公解梦：手</h1>" << 0 << int(Kind::Error);
    QTest::newRow("not a web address") << "ftp://publisher.test/{关键词}"
                                       << "<h1>周公解梦：手</h1>" << 0 << int(Kind::Error);
  }

  // Tree and search box end alike, and neither shows a page.
  void answersAreClassified() {
    QFETCH(QString, address);
    QFETCH(QString, answer);
    QFETCH(int, requests);
    QFETCH(int, kind);
    Harness h(*ToGbk(address), true);
    // The target the window must request for 手; only this one is scripted.
    const std::string url = "http://publisher.test/dream?q=%CA%D6";
    if (!answer.isNull()) h.web.Serve(url, Gbk(answer.toStdString()));
    DreamWindow w(h.context->Cloud(), h.context->HttpClients(), h.context->Messages());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTreeWidget* tree = TreeOf(w);
    // The category is expanded first so the keyword is visible to click.
    ClickItem(tree, FindItem(tree, QStringLiteral("身体"), {}));
    ClickItem(tree, FindItem(tree, QStringLiteral("身体"), QStringLiteral("手")));
    QVERIFY(WaitForLookup(w));
    // The same subject then goes through the search box, so with a usable address two requests
    // reach the client.
    w.findChild<QLineEdit*>(QStringLiteral("dreamSearchEdit"))->setText(QStringLiteral("手"));
    w.findChild<QPushButton*>(QStringLiteral("dreamSearchButton"))->click();
    QVERIFY(WaitForLookup(w));
    QCOMPARE(h.web.Requests(url), requests);
    // One message for each route, both checked for kind, title and text.
    QCOMPARE(h.messages.shown.size(), 2);
    const QString text = kind == int(Kind::Error) ? Text(TextRole::DreamFailed)
                                                  : Text(TextRole::DreamNotFound).arg(QStringLiteral("手"));
    for (const auto& m : h.messages.shown) {
      QCOMPARE(int(m.kind), kind);
      QCOMPARE(m.title, QStringLiteral("周公解梦"));
      QCOMPARE(m.text, text);
    }
    // No answer in these rows leads to a page being shown.
    QVERIFY(w.PageAddress().isEmpty());
    QVERIFY(tree->isEnabled());
  }

  // A server that does not answer keeps neither the window nor a second
  // lookup waiting; closing the window ends the request.
  void slowServerLeavesTheWindowResponsive() {
    Harness h(Gbk("http://publisher.test/dream?q={关键词}"), true);
    const std::string url = "http://publisher.test/dream?q=%CA%D6";
    // Hold keeps the request for this URL pending; InFlight counts such pending requests.
    h.web.Hold(url);
    auto w =
        std::make_unique<DreamWindow>(h.context->Cloud(), h.context->HttpClients(), h.context->Messages());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto* edit = w->findChild<QLineEdit*>(QStringLiteral("dreamSearchEdit"));
    auto* button = w->findChild<QPushButton*>(QStringLiteral("dreamSearchButton"));
    edit->setText(QStringLiteral("手"));
    button->click();
    // QTRY because the request starts asynchronously after the click.
    QTRY_COMPARE(h.web.InFlight(), 1);
    QVERIFY(!button->isEnabled());
    QVERIFY(!TreeOf(*w)->isEnabled());
    // The window keeps handling events: typing works, a second start does not.
    QTest::keyClicks(edit, QStringLiteral("s"));
    QCOMPARE(edit->text(), QStringLiteral("手s"));
    edit->setText(QStringLiteral("手"));
    // Return in the box would start a search; with one in flight it must not, so the URL stays
    // requested once.
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::qWait(50);
    QCOMPARE(h.web.Requests(url), 1);
    // Destroying the window ends the pending request, and no message shows for the abandoned
    // lookup.
    w.reset();
    QTRY_COMPARE(h.web.InFlight(), 0);
    QVERIFY(h.messages.shown.isEmpty());
  }

  void stoppedPublisherGivesTheFailureMessage() {
    // A folder and server of its own, so stopping it leaves the shared server running for the
    // other tests.
    auto folder = std::make_unique<publisher::testing::TempDir>("dream-stopped");
    auto server = std::make_unique<PublisherProcess>(folder->path());
    QVERIFY(server->port() > 0);
    Harness h(server->DreamAddress(), false);
    DreamWindow w(h.context->Cloud(), h.context->HttpClients(), h.context->Messages());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Stopped after the window is up; the configured address still names its port, so every
    // request fails.
    server->Stop();
    QTreeWidget* tree = TreeOf(w);
    ClickItem(tree, FindItem(tree, QStringLiteral("自然"), {}));
    // Two lookups in a row: after a failure the tree and button are enabled again, so a second
    // lookup can start and fail alike.
    for (const char* keyword : {"雨", "雪"}) {
      ClickItem(tree, FindItem(tree, QStringLiteral("自然"), QString::fromUtf8(keyword)));
      QVERIFY(WaitForLookup(w));
      QCOMPARE(h.messages.Last()->kind, Kind::Error);
      QCOMPARE(h.messages.Last()->text, Text(TextRole::DreamFailed));
      QVERIFY(tree->isEnabled());
      QVERIFY(w.findChild<QPushButton*>(QStringLiteral("dreamSearchButton"))->isEnabled());
    }
    // Exactly one message per failed lookup.
    QCOMPARE(h.messages.shown.size(), 2);
  }

  void toolsTileOpensTheWindow() {
    qorvel::testing::ShellFixture f;
    MainWindow& shell = f.Make();
    // The dream tile is on the Tools page, which is selected first.
    shell.SelectPage(static_cast<int>(NavItem::Tools));
    // After the click, closer.Last() describes the dialog that was shown: its object name, title
    // and whether it was modal.
    qorvel::testing::DialogCloser closer;
    auto* tile = shell.findChild<QToolButton*>(QStringLiteral("dreamToolButton"));
    QVERIFY(tile->isEnabled());
    tile->click();
    QCOMPARE(closer.Last().objectName, QStringLiteral("dreamWindow"));
    QCOMPARE(closer.Last().title, QStringLiteral("周公解梦"));
    QVERIFY(closer.Last().modal);
  }

 private:
  // Declared before server_, so server_ is destroyed first and the publisher stops before its
  // folder is removed.
  publisher::testing::TempDir dir_{"dream-window"};
  std::unique_ptr<PublisherProcess> server_;
};

int main(int argc, char** argv) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  DreamWindowTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "dream_window_test.moc"
