// The knowledge pages and the surname origin, driven as a user would: the
// parenting tree and the naming list, the pages they show, and the 姓氏起源
// command with its window and search.
#include "pages/ui/knowledge_pages.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QWebEngineView>

#include "generation/ui/naming_page.h"
#include "pages/ui/surname_origin_window.h"
#include "support/shell_fixture.h"

using namespace qorvel;
using namespace qorvel::testing;

namespace {

const std::string kKnowledge = "http://publisher.test/knowledge";
// The surname list lives under the knowledge address at /name/surnames.txt.
const std::string kSurnameListUrl = kKnowledge + "/name/surnames.txt";

// A web server on a free loopback port that answers every GET with a small
// page and notes the paths asked for (as sent, percent-encoded; the
// browser's own icon requests left out).
class PageServer {
 public:
  // listen() without a port takes a free one; Base() reads it back from serverPort().
  PageServer() {
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] { Accept(); });
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()); }
  QStringList paths;

 private:
  void Accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
      // Bytes gather per socket until the blank line that ends the request head, since a request
      // can arrive in pieces.
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        buffer_[socket] += socket->readAll();
        if (!buffer_[socket].contains("\r\n\r\n")) return;
        // The request line splits on spaces into method, target and version; the target is kept
        // exactly as sent.
        const QList<QByteArray> line = buffer_[socket].left(buffer_[socket].indexOf("\r\n")).split(' ');
        // The entry is dropped before replying, so the hash holds only sockets whose head is
        // incomplete.
        buffer_.remove(socket);
        // Icon requests from the web engine are left out, so paths lists only the pages asked for.
        if (line.size() > 1 && !line[1].endsWith("favicon.ico")) paths.append(QString::fromLatin1(line[1]));
        const QByteArray body = "<html><head><title>Page</title></head><body>ok</body></html>";
        // Content-Length and Connection: close tell the client where the reply ends;
        // disconnectFromHost() waits for the written data to go out before closing.
        socket->write(
            "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\n"
            "Content-Length: " +
            QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
      });
      // Each socket deletes itself once the peer or the server has disconnected.
      QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  }
  QTcpServer server_;
  QHash<QTcpSocket*, QByteArray> buffer_;
};

// The configuration entry sets the base address from which the article and surname addresses are
// built.
std::string KnowledgeConfig(const std::string& address) {
  return ConfigDocument("育儿知识地址[" + address + "]");
}

// A surname list of `count` surnames, 王 among them when `withWang`.
std::string SurnameList(int count, bool withWang) {
  // The list starts with 王 or 李, then count - 1 names 姓1, 姓2 and so on, all GBK and
  // blank-separated; count 3 with withWang gives 王 姓1 姓2, and a count of 0 or 1 still gives the
  // first name.
  std::string list = withWang ? Gbk("王") : Gbk("李");
  for (int i = 1; i < count; ++i) list += " " + Gbk("姓") + std::to_string(i);
  return list;
}

// Serves the configuration, builds and starts the shell, and waits until start-up is finished so
// the pages have the published address.
void StartShell(ShellFixture& f, const std::string& knowledge) {
  f.web.Serve(kConfigUrl, KnowledgeConfig(knowledge));
  f.MarkVersionStarted();
  f.Make().Start();
  QTRY_VERIFY(f.window->IsStartupFinished());
}

// Fully decoded, so expectations can use readable folder names rather than percent escapes.
QString DecodedPath(const QUrl& url) { return url.path(QUrl::FullyDecoded); }

// Acts on the modal search window once it shows.
void WhenSearchOpens(std::function<void(SurnameSearchDialog*)> act) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<SurnameSearchDialog*>(top);
      if (dialog == nullptr || !dialog->isVisible()) continue;
      // The timer stops and schedules its own deletion before act runs, so act runs exactly once.
      timer->stop();
      timer->deleteLater();
      act(dialog);
      return;
    }
  });
  timer->start();
}

}  // namespace

class KnowledgePagesTest : public QObject {
  Q_OBJECT

 private slots:
  void parentingTreeHoldsTheDaysAndTheCategoriesInOrder() {
    ShellFixture f;
    f.web.Serve(kConfigUrl, KnowledgeConfig(kKnowledge));
    f.MarkVersionStarted();
    f.Make();
    // A page made before the start-up has published the days gets them later.
    ParentingKnowledgePage early(f.context->Cloud());
    // Before start-up the first category has no day articles; after start-up it has 365.
    QCOMPARE(early.Tree()->topLevelItem(0)->childCount(), 0);
    f.window->Start();
    QTRY_VERIFY(f.window->IsStartupFinished());
    QCOMPARE(early.Tree()->topLevelItem(0)->childCount(), 365);

    auto* page = f.window->findChild<ParentingKnowledgePage*>(QStringLiteral("parentingKnowledgePage"));
    QVERIFY(page);
    QTreeWidget* tree = page->Tree();
    // Each category's name, its folder under /knowledge and its article count; articles are
    // numbered 1 to the count.
    struct Category {
      const char* name;
      const char* folder;
      int articles;
    };
    const Category expected[] = {
        {"育儿知识天天读", "/育儿知识/", 365}, {"育儿知识月月读", "/育儿知识2/", 13},
        {"新生儿知识", "/新生儿知识/", 125},   {"新生儿护理", "/新生儿护理/", 52},
        {"母婴交流", "/母婴交流/", 34},        {"母乳喂养", "/母婴喂养/", 32},
        {"人工喂养", "/人工喂养/", 20},        {"宝宝潜能开发", "/潜能开发/", 38},
        {"宝宝玩具知识", "/玩具知识/", 12},    {"育儿经验杂谈", "/经验杂谈/", 61},
    };
    // Ten categories plus 752 articles make the 762 items counted below.
    QCOMPARE(tree->topLevelItemCount(), 10);
    int items = 0;
    for (int c = 0; c < 10; ++c) {
      const Category& e = expected[c];
      QTreeWidgetItem* category = tree->topLevelItem(c);
      QCOMPARE(category->text(0), QString::fromUtf8(e.name));
      QCOMPARE(category->childCount(), e.articles);
      // A category has no address, so choosing it shows nothing.
      QVERIFY(page->ArticleAddress(category).isEmpty());
      const QString folder = QStringLiteral("/knowledge") + QString::fromUtf8(e.folder);
      // The first article is 1.htm and the last is the count, e.g. /knowledge/新生儿护理/52.htm for the
      // fourth category.
      QCOMPARE(DecodedPath(page->ArticleAddress(category->child(0))), folder + QStringLiteral("1.htm"));
      QCOMPARE(DecodedPath(page->ArticleAddress(category->child(e.articles - 1))),
               folder + QString::number(e.articles) + QStringLiteral(".htm"));
      items += 1 + category->childCount();
    }
    QCOMPARE(items, 762);
    QTreeWidgetItem* daily = tree->topLevelItem(0);
    QVERIFY(!daily->isExpanded());
    QCOMPARE(daily->child(364)->text(0), QStringLiteral("育儿知识天天读 - 第365天"));
    QCOMPARE(tree->topLevelItem(1)->child(0)->text(0), QStringLiteral("新生儿育儿方案"));
  }

  void namingListHasItsRowsWithPagesFromMinusNine() {
    ShellFixture f;
    StartShell(f, kKnowledge);
    auto* page = f.window->findChild<NamingKnowledgePage*>(QStringLiteral("namingKnowledgePage"));
    QVERIFY(page);
    // 384 rows whose numbers start at -9: row r opens r - 9.htm, so row 8 gives -1, row 9 gives 0
    // and row 383 gives 374.
    QCOMPARE(page->List()->topLevelItemCount(), 384);
    QCOMPARE(page->List()->headerItem()->text(0), QStringLiteral("文章标题(点击查看)"));
    const std::pair<int, const char*> rows[] = {{0, "-9"}, {8, "-1"}, {9, "0"}, {383, "374"}};
    for (const auto& [row, number] : rows)
      QCOMPARE(DecodedPath(page->ArticleAddress(row)),
               QStringLiteral("/knowledge/取名知识/") + QString::fromUtf8(number) + QStringLiteral(".htm"));
  }

  void choosingAnArticleShowsItsPageAndHidesTheHint() {
    PageServer server;
    ShellFixture f;
    StartShell(f, server.Base() + "/knowledge");
    auto* naming = f.window->findChild<NamingKnowledgePage*>(QStringLiteral("namingKnowledgePage"));
    auto* parenting = f.window->findChild<ParentingKnowledgePage*>(QStringLiteral("parentingKnowledgePage"));
    // The pane shows its hint and has no web view until the first article is chosen.
    QVERIFY(naming->Pane()->HintShown());
    QVERIFY(!naming->Pane()->View());  // no web view before an article is chosen

    // Setting the current item is enough to choose row 9, which opens 0.htm.
    naming->List()->setCurrentItem(naming->List()->topLevelItem(9));
    QVERIFY(naming->Pane()->View());
    QTRY_VERIFY_WITH_TIMEOUT(!naming->Pane()->HintShown(), 20000);
    // The server saw exactly this one path, the folder name percent-encoded as sent.
    QCOMPARE(server.paths,
             QStringList{QStringLiteral("/knowledge/%E5%8F%96%E5%90%8D%E7%9F%A5%E8%AF%86/0.htm")});

    // A category shows nothing; an article of it does.
    parenting->Tree()->setCurrentItem(parenting->Tree()->topLevelItem(0));
    // Choosing a category creates no view for this pane and keeps its hint.
    QVERIFY(!parenting->Pane()->View());
    QVERIFY(parenting->Pane()->HintShown());
    parenting->Tree()->setCurrentItem(parenting->Tree()->topLevelItem(0)->child(364));
    QTRY_VERIFY_WITH_TIMEOUT(!parenting->Pane()->HintShown(), 20000);
    QCOMPARE(DecodedPath(parenting->Pane()->View()->url()), QStringLiteral("/knowledge/育儿知识/365.htm"));
    // One path per chosen article; the category added none.
    QCOMPARE(server.paths.size(), 2);
  }

  // Rows give the list length, the surname typed and the expected decoded page; an empty page
  // means the message and no window.
  void surnameOriginNeedsAListOfAtLeast101Surnames_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("page");  // empty: the message, no window
    // 100 surnames are too few: the unavailable-data message and no window, though the list is
    // still fetched once.
    QTest::newRow("100 surnames") << 100 << QStringLiteral("王") << QString();
    QTest::newRow("101 surnames, 王 listed")
        << 101 << QStringLiteral("王") << QStringLiteral("/knowledge/name/王.htm");
    // The trailing blank is not trimmed, so it matches no listed surname and the index page opens.
    QTest::newRow("王 with a blank after it")
        << 101 << QStringLiteral("王 ") << QStringLiteral("/knowledge/index.htm");
    QTest::newRow("a surname the list lacks")
        << 101 << QStringLiteral("诸葛") << QStringLiteral("/knowledge/index.htm");
    // Nothing is served for the list, which ends like a list that is too short.
    QTest::newRow("no list at all") << 0 << QStringLiteral("王") << QString();
  }
  void surnameOriginNeedsAListOfAtLeast101Surnames() {
    QFETCH(int, count);
    QFETCH(QString, surname);
    QFETCH(QString, page);
    ShellFixture f;
    if (count > 0) f.web.Serve(kSurnameListUrl, SurnameList(count, true));
    StartShell(f, kKnowledge);
    // Page 2 holds the naming fields used below.
    f.window->SelectPage(2);
    f.window->findChild<QLineEdit*>(QStringLiteral("namingSurnameEdit"))->setText(surname);
    auto* button = f.window->findChild<QPushButton*>(QStringLiteral("surnameOriginButton"));
    QVERIFY(button->isEnabled());
    auto* command = f.window->findChild<SurnameOriginCommand*>();
    QSignalSpy finished(command, &SurnameOriginCommand::finished);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(finished.size(), 1);
    QVERIFY(button->isEnabled());
    // Each press fetches the list exactly once.
    QCOMPARE(f.web.Requests(kSurnameListUrl), 1);
    SurnameOriginWindow* window = command->Window();
    if (page.isEmpty()) {
      QVERIFY(!window);
      QCOMPARE(f.messages.Count(ShownMessage::Kind::Information), 1);
      QCOMPARE(f.messages.Last()->text,
               QString::fromStdString(BuiltinTextUtf8(TextRole::SurnameDataUnavailable)));
      return;
    }
    QVERIFY(window);
    QVERIFY(window->isVisible());
    // The origin window is not modal and opens at kInitialSize.
    QVERIFY(!window->isModal());
    QCOMPARE(window->windowTitle(), QStringLiteral("姓氏起源"));
    QCOMPARE(window->size(), SurnameOriginWindow::kInitialSize);
    QCOMPARE(DecodedPath(window->CurrentAddress()), page);
    QCOMPARE(f.messages.shown.size(), 0);
  }

  void aSlowListNeitherFreezesTheWindowNorOpensTwice() {
    ShellFixture f;
    f.web.Serve(kSurnameListUrl, SurnameList(120, true));
    // Hold keeps the list pending until Release().
    f.web.Hold(kSurnameListUrl);
    StartShell(f, kKnowledge);
    f.window->SelectPage(2);
    f.window->findChild<QLineEdit*>(QStringLiteral("namingSurnameEdit"))->setText(QStringLiteral("王"));
    auto* button = f.window->findChild<QPushButton*>(QStringLiteral("surnameOriginButton"));
    auto* command = f.window->findChild<SurnameOriginCommand*>();
    QSignalSpy finished(command, &SurnameOriginCommand::finished);
    button->click();
    // The button is disabled while the list is on its way.
    QVERIFY(!button->isEnabled());
    QTest::qWait(50);  // the interface keeps running while the list is on its way
    QVERIFY(command->IsRunning());
    // Emitting the signal directly mimics a second press that bypasses the disabled button; it
    // must start no second fetch and no second finished.
    emit f.window->findChild<NamingPage*>()->surnameOriginRequested();  // a second press meanwhile
    f.web.Release();
    QTRY_COMPARE(finished.size(), 1);
    // Waiting again shows that no second finished follows.
    QTest::qWait(50);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(f.web.Requests(kSurnameListUrl), 1);
    QVERIFY(button->isEnabled());
    QVERIFY(command->Window());

    // Pressed again with the window open: the list is fetched again and the
    // same window shows the newly chosen page.
    QPointer<SurnameOriginWindow> first = command->Window();
    f.window->findChild<QLineEdit*>(QStringLiteral("namingSurnameEdit"))->setText(QStringLiteral("李"));
    button->click();
    QTRY_COMPARE(finished.size(), 2);
    QCOMPARE(f.web.Requests(kSurnameListUrl), 2);
    QCOMPARE(command->Window(), first.data());
    // 李 is not in this list, which starts with 王, so the index page shows.
    QCOMPARE(DecodedPath(first->CurrentAddress()), QStringLiteral("/knowledge/index.htm"));
  }

  void toolbarShowsAllSurnamesSearchesAndCloses() {
    ScriptedMessages messages;
    // The window is built directly with scripted messages; the QPointer becomes null once the
    // window deletes itself.
    QPointer<SurnameOriginWindow> window = new SurnameOriginWindow(
        kKnowledge, messages, QUrl(QStringLiteral("http://publisher.test/knowledge/index.htm")));
    window->show();
    auto* toolbar = window->findChild<QToolBar*>(QStringLiteral("surnameOriginToolbar"));
    QStringList order;
    // Separators are recorded as "|" so the expected order shows them.
    for (QAction* a : toolbar->actions()) order << (a->isSeparator() ? QStringLiteral("|") : a->text());
    QCOMPARE(order, (QStringList{QStringLiteral("所有姓氏"), QStringLiteral("|"), QStringLiteral("查找姓氏"),
                                 QStringLiteral("|"), QStringLiteral("关闭")}));

    // The view follows the window's size: width - 35, height - 110.
    QCOMPARE(window->View()->size(), QSize(534 - 35, 387 - 110));
    window->resize(800, 600);
    // 800 by 600 gives 765 by 490.
    QCOMPARE(window->View()->size(), QSize(765, 490));
    QVERIFY(window->rect().contains(window->View()->geometry()));

    // "所有姓氏" opens name/all.htm under the knowledge address.
    window->findChild<QAction*>(QStringLiteral("allSurnamesAction"))->trigger();
    QCOMPARE(window->CurrentAddress().toString(),
             QStringLiteral("http://publisher.test/knowledge/name/all.htm"));

    // An empty box is refused with a message; a surname is searched for.
    WhenSearchOpens([&messages](SurnameSearchDialog* search) {
      QCOMPARE(search->windowTitle(), QStringLiteral("查找姓氏"));
      QVERIFY(search->isModal());
      // With the box empty the click shows one Information message and the dialog stays open.
      search->findChild<QPushButton*>(QStringLiteral("findSurnameButton"))->click();
      QCOMPARE(messages.Count(ShownMessage::Kind::Information), 1);
      QVERIFY(search->isVisible());
      search->findChild<QLineEdit*>(QStringLiteral("surnameSearchEdit"))->setText(QStringLiteral("欧阳"));
      // With a surname entered the click closes the dialog and searches for it.
      search->findChild<QPushButton*>(QStringLiteral("findSurnameButton"))->click();
    });
    // trigger() returns only after the modal dialog closes, by which time the address holds the
    // percent-encoded query.
    window->findChild<QAction*>(QStringLiteral("findSurnameAction"))->trigger();
    QCOMPARE(window->CurrentAddress().toEncoded(),
             QByteArray("http://publisher.test/knowledge/name/search?q=%E6%AC%A7%E9%98%B3"));

    // 取消 leaves the page as it was.
    WhenSearchOpens([](SurnameSearchDialog* search) {
      // Text typed before cancelling is discarded with the dialog.
      search->findChild<QLineEdit*>(QStringLiteral("surnameSearchEdit"))->setText(QStringLiteral("李"));
      search->findChild<QPushButton*>(QStringLiteral("cancelSearchButton"))->click();
    });
    window->findChild<QAction*>(QStringLiteral("findSurnameAction"))->trigger();
    QCOMPARE(window->CurrentAddress().toEncoded(),
             QByteArray("http://publisher.test/knowledge/name/search?q=%E6%AC%A7%E9%98%B3"));

    window->findChild<QAction*>(QStringLiteral("closeOriginAction"))->trigger();
    // QTRY because the window's deletion is deferred after the close action.
    QTRY_VERIFY(window.isNull());
  }
};

int main(int argc, char** argv) {
  // Qt WebEngine needs this attribute set before the QApplication is built.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  KnowledgePagesTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "knowledge_pages_test.moc"
