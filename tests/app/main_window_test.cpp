// The main window driven as a user would: first and second start, the
// navigation rules, the exit question, the news panel and the refresh.
#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/home_page.h"
#include "app/window_chrome.h"
#include "appearance/ui/skin_window.h"
#include "appearance/ui/startup_skin.h"
#include "cloud/pool_file.h"
#include "settings/settings_store.h"
#include "support/modal_dialogs.h"
#include "support/shell_fixture.h"

using namespace qorvel;
using namespace qorvel::testing;

namespace {

// Section and key names are passed through Gbk, so server.ini is read with GBK-encoded names and
// the returned value is compared as raw bytes.
std::string ReadVersionKey(const std::filesystem::path& serverIni) {
  return ReadValue(serverIni, Gbk("基本设置"), Gbk("版本号"));
}

QString Caption(MainWindow& w) { return w.Caption(); }

// On failure, QVERIFY2 returns from this helper only. The test is marked failed, but the calling
// slot keeps running.
void ClickItem(MainWindow& w, const char* name) {
  auto* item = w.findChild<NavigationItem*>(QString::fromUtf8(name));
  QVERIFY2(item, name);
  item->click();
}

int Highlighted(MainWindow& w) {
  return w.findChild<NavigationBar*>(QStringLiteral("navigationBar"))->HighlightedItem();
}

int PageIndex(MainWindow& w) {
  return w.findChild<QStackedWidget*>(QStringLiteral("pageStack"))->currentIndex();
}

// A pool file text with a version and five small pools.
std::string PoolText(const std::string& version) {
  // Each section is a tag text followed by its content in square brackets. Entries are separated
  // by a bar and converted to GBK, while the version string goes in unchanged.
  std::string text = BuiltinText(TextRole::PoolTagVersion) + "[" + version + "]";
  text += BuiltinText(TextRole::PoolTagBoyOneChar) + "[" + Gbk("浩|宇") + "]";
  text += BuiltinText(TextRole::PoolTagGirlOneChar) + "[" + Gbk("雪|琳") + "]";
  text += BuiltinText(TextRole::PoolTagBoyTwoChar) + "[" + Gbk("浩然|子墨") + "]";
  text += BuiltinText(TextRole::PoolTagGirlTwoChar) + "[" + Gbk("若溪|知夏") + "]";
  text += BuiltinText(TextRole::PoolTagNickname) + "[" + Gbk("豆豆|糖糖") + "]";
  return text;
}

// The publisher names this version and offers pool file v9, whose download
// waits until the test releases it.
void OfferHeldPoolFile(ShellFixture& f) {
  // The published version equals the built-in version text. So unlike the 99.0 of
  // newerVersionEndsTheProgram, the program keeps running, and the refresh goes on to fetch pool
  // file v9 from kPoolUrl.
  f.web.Serve(kConfigUrl, ConfigDocument("版本号[" + Utf8(BuiltinText(TextRole::VersionText)) + "]云数据库[" +
                                         kPoolUrl + "]云数据库_版本号[v9]"));
  f.web.Serve(kPoolUrl, EncryptPoolFile(PoolText("v9")));
  // Hold keeps the pool download in flight until f.web.Release(), so a test can act while a
  // refresh is still running.
  f.web.Hold(kPoolUrl);
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void firstStartAsksForLauncher_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes writes the launcher") << true;
    QTest::newRow("no writes nothing") << false;
  }

  // Without MarkVersionStarted the fixture starts as a first run, and Start asks exactly one
  // question titled with the caption. AnswerNext queues the reply that question consumes, and
  // AllAnswersUsed confirms it was taken.
  void firstStartAsksForLauncher() {
    QFETCH(bool, yes);
    ShellFixture f;
    MainWindow& w = f.Make();
    f.messages.AnswerNext(yes);
    w.Start();
    QCOMPARE(f.messages.Count(ShownMessage::Kind::Question), 1);
    QCOMPARE(f.messages.shown.first().title, Caption(w));
    QVERIFY(f.messages.AllAnswersUsed());
    // The version is written whatever the answer.
    QCOMPARE(ReadVersionKey(f.ServerIni()), BuiltinText(TextRole::VersionText));

    // The launcher is written into the Desktop folder under the fixture's home directory, whose
    // existence the second-start slot checks for.
    const QString launcher = f.desktop.path() + QStringLiteral("/Desktop/Qorvel取名软件.desktop");
    QCOMPARE(QFileInfo::exists(launcher), yes);
    if (yes) {
      QVERIFY(QFileInfo(launcher).isExecutable());
      QFile file(launcher);
      QVERIFY(file.open(QIODevice::ReadOnly));
      const QString text = QString::fromUtf8(file.readAll());
      QVERIFY(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
      // The Exec line quotes the program path inside the run folder and ends the line, as the
      // quoting rule in DesktopLauncherText produces.
      QVERIFY(text.contains(QStringLiteral("Exec=\"") + f.run.path() + QStringLiteral("/qorvel-naming\"\n")));
    }
    // The slot ends only after start-up reports it has finished.
    QTRY_VERIFY(w.IsStartupFinished());
  }

  // A first start creates the skin folders, writes the default picture, and records the picture's
  // full path and an opacity of "255" in the skin configuration. This holds even when the launcher
  // question is answered no.
  void firstStartPreparesTheSkin() {
    ShellFixture f;
    MainWindow& w = f.Make();
    f.messages.AnswerNext(false);
    w.Start();
    const QDir run(f.run.path());
    for (const char* folder : {"Skin", "Skin/图片皮肤", "Skin/纯色皮肤"})
      QVERIFY2(run.exists(QString::fromUtf8(folder)), folder);
    const auto config = f.context->Settings().SkinConfig();
    const QString picture = run.filePath(QStringLiteral("Skin/图片皮肤/默认皮肤.jpg"));
    QVERIFY(QFileInfo::exists(picture));
    QCOMPARE(QString::fromStdString(Utf8(ReadValue(config, Gbk("皮肤目录"), Gbk("目录")))), picture);
    QCOMPARE(ReadValue(config, Gbk("窗口透明度"), Gbk("透明度")), std::string("255"));
  }

  void secondStartAsksNothing() {
    ShellFixture f;
    f.MarkVersionStarted();
    MainWindow& w = f.Make();
    w.Start();
    QTRY_VERIFY(w.IsStartupFinished());
    QCOMPARE(f.messages.Count(ShownMessage::Kind::Question), 0);
    QCOMPARE(f.messages.unexpected, 0);
    QVERIFY(!QFileInfo::exists(f.desktop.path() + QStringLiteral("/Desktop")));
  }

  // Values are written into server.ini before Make, so Start reads them. The stored month 2 shows
  // as "3" in the month list, and sex code 2 shows as 女 and is saved as SexCode::Girl.
  void startupFillsTheHomePanelAndPublishes() {
    ShellFixture f;
    f.MarkVersionStarted();
    const auto ini = std::filesystem::path(f.run.path().toStdString()) / "server.ini";
    QVERIFY(WriteValue(ini, Gbk("常用"), Gbk("姓"), Gbk("欧阳")));
    QVERIFY(WriteValue(ini, Gbk("常用"), Gbk("年"), "2023"));
    QVERIFY(WriteValue(ini, Gbk("常用"), Gbk("月"), "2"));
    QVERIFY(WriteValue(ini, Gbk("常用"), Gbk("性别"), "2"));
    QVERIFY(WriteValue(ini, Gbk("基本设置"), Gbk("喜欢的名字"), Gbk("欧阳若溪|欧阳知夏")));
    // A local pool file with version v7 is written encrypted before start. The version label then
    // reads "(v7)", and the nickname pool is read back from it.
    std::filesystem::path pool = PoolFilePath(f.run.path().toStdString());
    {
      QFile file(QString::fromStdString(pool.string()));
      QVERIFY(file.open(QIODevice::WriteOnly));
      const std::string bytes = EncryptPoolFile(PoolText("v7"));
      file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    MainWindow& w = f.Make();
    // The spy is attached before Start, so the replacement made during start-up is counted;
    // exactly one is expected.
    QSignalSpy pools(&f.context->Pools(), &PoolsStore::replaced);
    w.Start();
    QTRY_VERIFY(w.IsStartupFinished());
    QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("surnameEdit"))->text(), QStringLiteral("欧阳"));
    QCOMPARE(w.findChild<QComboBox*>(QStringLiteral("yearCombo"))->currentText(), QStringLiteral("2023"));
    QCOMPARE(w.findChild<QComboBox*>(QStringLiteral("monthCombo"))->currentText(), QStringLiteral("3"));
    QCOMPARE(w.findChild<QComboBox*>(QStringLiteral("sexCombo"))->currentText(), QStringLiteral("女"));
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("poolVersionLabel"))->text(), QStringLiteral("(v7)"));
    QCOMPARE(f.context->Profile().Saved().sex, SexCode::Girl);
    QCOMPARE(f.context->Liked().Names().size(), std::size_t(2));
    QCOMPARE(f.context->Cloud().ParentingDays().size(), 365);
    QCOMPARE(f.context->Cloud().ParentingDays().last(), QStringLiteral("育儿知识天天读 - 第365天"));
    QVERIFY(!f.context->Cloud().Poets().empty());
    QCOMPARE(pools.count(), 1);
    QCOMPARE(f.context->Pools().Snapshot()->Get(PoolKind::Nickname), Gbk("豆豆|糖糖"));
    QVERIFY(f.context->Cloud().GenerateEnabled());
  }

  void dateListsStartOnTheCurrentYear() {
    ShellFixture f;
    f.MarkVersionStarted();
    MainWindow& w = f.Make();
    w.Start();
    auto* year = w.findChild<QComboBox*>(QStringLiteral("yearCombo"));
    // Every year of the calendar, 1900 to 2100.
    QCOMPARE(year->count(), 201);
    QCOMPARE(year->itemText(0), QStringLiteral("1900"));
    QCOMPARE(year->itemText(200), QStringLiteral("2100"));
    QCOMPARE(year->currentText(), QStringLiteral("2024"));
    QCOMPARE(w.findChild<QComboBox*>(QStringLiteral("dayCombo"))->count(), 31);
    QCOMPARE(w.findChild<QComboBox*>(QStringLiteral("hourCombo"))->count(), 24);
    QTRY_VERIFY(w.IsStartupFinished());
  }

  void saveBasicInfo_data() {
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("message");
    QTest::addColumn<std::string>("stored");
    // A surname with blanks around it is stored untrimmed as GBK. An empty surname shows the
    // incomplete-information message and leaves the key empty.
    QTest::newRow("saved with blanks kept")
        << QStringLiteral(" 林 ") << QStringLiteral("信息保存成功!") << Gbk(" 林 ");
    QTest::newRow("empty surname") << QString() << QStringLiteral("信息不完整!") << std::string();
  }

  void saveBasicInfo() {
    QFETCH(QString, surname);
    QFETCH(QString, message);
    QFETCH(std::string, stored);
    ShellFixture f;
    f.MarkVersionStarted();
    MainWindow& w = f.Make();
    w.Start();
    QTRY_VERIFY(w.IsStartupFinished());
    QSignalSpy saved(&f.context->Profile(), &BabyProfileStore::saved);
    w.findChild<QLineEdit*>(QStringLiteral("surnameEdit"))->setText(surname);
    // Index 1 of the length list is saved as NameLengthCode::TwoChars and checks the
    // threeCharsRadio button. This slot pins that mapping between the two controls.
    w.findChild<QComboBox*>(QStringLiteral("nameLengthCombo"))->setCurrentIndex(1);
    w.findChild<QPushButton*>(QStringLiteral("saveBasicInfoButton"))->click();
    QVERIFY(f.messages.Last());
    QCOMPARE(f.messages.Last()->kind, ShownMessage::Kind::Information);
    QCOMPARE(f.messages.Last()->text, message);
    QCOMPARE(f.messages.Last()->title, w.Caption());
    QCOMPARE(ReadValue(f.ServerIni(), Gbk("常用"), Gbk("姓")), stored);
    // The saved signal fires only when something was stored, so the empty-surname row expects
    // zero.
    QCOMPARE(saved.count(), stored.empty() ? 0 : 1);
    if (!stored.empty()) {
      QCOMPARE(f.context->Profile().Saved().length, NameLengthCode::TwoChars);
      QVERIFY(w.findChild<QRadioButton*>(QStringLiteral("threeCharsRadio"))->isChecked());
    }
  }

  void poetryNavigationNeedsASurname_data() {
    QTest::addColumn<QString>("saved");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("highlighted");
    QTest::addColumn<int>("current");
    // The columns are the stack page, the highlighted item and CurrentPage. A surname of blanks
    // only counts as no surname, so the poetry click shows stack page 0 and item 1 while
    // CurrentPage stays at 5, the evaluation page. With a surname saved, all three move to the
    // poetry entries.
    QTest::newRow("no surname") << QString() << 0 << 1 << 5;
    QTest::newRow("blank surname") << QStringLiteral("  ") << 0 << 1 << 5;
    QTest::newRow("surname saved") << QStringLiteral("林") << 7 << 3 << 3;
  }

  void poetryNavigationNeedsASurname() {
    QFETCH(QString, saved);
    QFETCH(int, page);
    QFETCH(int, highlighted);
    QFETCH(int, current);
    ShellFixture f;
    f.MarkVersionStarted();
    // The no-surname row writes nothing, so the key is absent rather than empty.
    if (!saved.isEmpty())
      QVERIFY(WriteValue(std::filesystem::path(f.run.path().toStdString()) / "server.ini", Gbk("常用"),
                         Gbk("姓"), Gbk(saved.toStdString())));
    MainWindow& w = f.Make();
    w.Start();
    QTRY_VERIFY(w.IsStartupFinished());
    // Focus only lands in an active window, so the later focus check on the surname box needs the
    // window active first.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    ClickItem(w, "evaluationNavItem");
    QCOMPARE(w.CurrentPage(), 5);
    ClickItem(w, "poetryNavItem");
    QCOMPARE(PageIndex(w), page);
    QCOMPARE(Highlighted(w), highlighted);
    QCOMPARE(w.CurrentPage(), current);
    if (page == 0) {
      QCOMPARE(f.messages.Last()->text, QStringLiteral("请先设置宝宝姓氏,设置完毕别忘了点击保存按钮哦!"));
      // Polled, since focus moves to the surname box after the message is shown.
      QTRY_VERIFY(w.findChild<QLineEdit*>(QStringLiteral("surnameEdit"))->hasFocus());
    }
  }

  void namingModeButtonsSwitchPages() {
    ShellFixture f;
    f.MarkVersionStarted();
    MainWindow& w = f.Make();
    w.Start();
    QTRY_VERIFY(w.IsStartupFinished());
    // The stack index and CurrentPage number pages differently: the button shows stack page 1
    // while CurrentPage and the highlight both become 2.
    w.findChild<QPushButton*>(QStringLiteral("normalNamingButton"))->click();
    QCOMPARE(PageIndex(w), 1);
    QCOMPARE(Highlighted(w), 2);
    QCOMPARE(w.CurrentPage(), 2);
  }

  void exitAnsweredNoKeepsTheWindow() {
    ShellFixture f;
    f.MarkVersionStarted();
    MainWindow& w = f.Make();
    w.Start();
    QTRY_VERIFY(w.IsStartupFinished());
    ClickItem(w, "nicknameNavItem");
    // The reply is queued before the click because the exit question is asked during it.
    f.messages.AnswerNext(false);
    ClickItem(w, "exitNavItem");
    QCOMPARE(f.messages.Last()->kind, ShownMessage::Kind::Question);
    QCOMPARE(f.messages.Last()->title, w.Caption());
    QVERIFY(w.isVisible());
    // Answering no leaves the window open, with the highlight and page still those of the nickname
    // item, not the exit item.
    QCOMPARE(Highlighted(w), 6);
    QCOMPARE(PageIndex(w), 5);

    // A close request of the system is refused the same way.
    f.messages.AnswerNext(false);
    // close() returns false when the close event is ignored. Each question consumes one queued
    // answer, so a second no is queued first.
    QVERIFY(!w.close());
    QTRY_VERIFY(f.messages.AllAnswersUsed());
    QVERIFY(w.isVisible());
    QCOMPARE(f.messages.unexpected, 0);
  }

  // The pool download is held when the user confirms exit. The in-flight request must be dropped
  // and the refresh stopped, so no pool file is ever written.
  void exitAnsweredYesStopsTheRefreshBeforeItWrites() {
    ShellFixture f;
    f.MarkVersionStarted();
    OfferHeldPoolFile(f);
    MainWindow& w = f.Make();
    w.Start();
    // Waits until the start-up refresh has really requested the pool file, so exit happens
    // mid-download.
    QTRY_COMPARE(f.web.InFlight(), 1);
    f.messages.AnswerNext(true);
    ClickItem(w, "exitNavItem");
    QTRY_VERIFY(!w.isVisible());
    QCOMPARE(f.web.InFlight(), 0);
    QVERIFY(!w.IsRefreshRunning());
    QVERIFY(!std::filesystem::exists(f.context->PoolFile()));
  }

  void likedListWithoutNamesShowsAMessage() {
    ShellFixture f;
    f.MarkVersionStarted();
    MainWindow& w = f.Make();
    w.Start();
    QTRY_VERIFY(w.IsStartupFinished());
    ClickItem(w, "toolsNavItem");
    ClickItem(w, "likedNavItem");
    // With no liked names, the message comes from the built-in text. The item is highlighted (9)
    // while the stack stays on page 6.
    QCOMPARE(f.messages.Last()->text, QString::fromStdString(BuiltinTextUtf8(TextRole::LikedNamesEmpty)));
    QCOMPARE(Highlighted(w), 9);
    QCOMPARE(PageIndex(w), 6);
  }

  void likedListWithNamesOpensItsWindow() {
    ShellFixture f;
    f.MarkVersionStarted();
    QVERIFY(WriteValue(std::filesystem::path(f.run.path().toStdString()) / "server.ini", Gbk("基本设置"),
                       Gbk("喜欢的名字"), Gbk("张三|李四")));
    MainWindow& w = f.Make();
    w.Start();
    QTRY_VERIFY(w.IsStartupFinished());
    ClickItem(w, "toolsNavItem");
    // The closer is created before the click so it catches the modal window that opens. It records
    // its object name and modality.
    DialogCloser closer;
    ClickItem(w, "likedNavItem");
    QCOMPARE(closer.Last().objectName, QStringLiteral("likedNamesWindow"));
    QVERIFY(closer.Last().modal);
    QCOMPARE(Highlighted(w), 9);
  }

  void titleBarAndMenuOpenTheirWindows_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("window");
    QTest::newRow("skin centre") << "skinButton"
                                 << "skinWindow";
    QTest::newRow("tutorials") << "tutorialAction"
                               << "tutorialWindow";
    QTest::newRow("about") << "aboutAction"
                           << "aboutWindow";
  }

  void titleBarAndMenuOpenTheirWindows() {
    QFETCH(QString, trigger);
    QFETCH(QString, window);
    ShellFixture f;
    f.MarkVersionStarted();
    MainWindow& w = f.Make();
    w.Start();
    QTRY_VERIFY(w.IsStartupFinished());
    ClickItem(w, "evaluationNavItem");
    // The skin window's choices reach the chrome at once.
    DialogCloser closer([](QDialog* dialog) {
      if (auto* skins = qobject_cast<SkinWindow*>(dialog)) emit skins->opacityChanged(128);
    });
    // A trigger name belongs either to a title-bar tool button or to a menu action; the lookup
    // tries the button first.
    if (auto* button = w.findChild<QToolButton*>(trigger)) {
      button->click();
    } else {
      QAction* action = w.findChild<QAction*>(trigger);
      QVERIFY(action);
      action->trigger();
    }
    QCOMPARE(closer.Last().objectName, window);
    QVERIFY(closer.Last().modal);
    // Opening these windows leaves the highlight on the evaluation item clicked before.
    QCOMPARE(Highlighted(w), 5);
    if (window == QLatin1String("skinWindow")) QCOMPARE(w.Opacity(), 128);
  }

  void namingTabOpensTheBirthChart() {
    ShellFixture f;
    f.MarkVersionStarted();
    MainWindow& w = f.Make();
    w.Start();
    QTRY_VERIFY(w.IsStartupFinished());
    ClickItem(w, "namingNavItem");
    auto* button = w.findChild<QPushButton*>(QStringLiteral("birthChartButton"));
    QVERIFY(button && button->isEnabled());
    DialogCloser closer;
    button->click();
    QCOMPARE(closer.Last().objectName, QStringLiteral("birthChartWindow"));
    QVERIFY(closer.Last().modal);
  }

  void maximiseButtonNamesWhatItDoes() {
    ShellFixture f;
    f.MarkVersionStarted();
    MainWindow& w = f.Make();
    w.Start();
    auto* maximise = w.findChild<QToolButton*>(QStringLiteral("maximiseButton"));
    // Each tooltip ends with a space. The maximise tooltip switches to the restore text once the
    // window is maximised.
    QCOMPARE(maximise->toolTip(), QStringLiteral("最大化 "));
    maximise->click();
    QTRY_VERIFY(w.isMaximized());
    QCOMPARE(maximise->toolTip(), QStringLiteral("还原 "));
    for (const auto& [name, tip] : {std::pair{"closeButton", "关闭 "},
                                    {"menuButton", "菜单 "},
                                    {"skinButton", "换肤中心 "},
                                    {"minimiseButton", "最小化 "}})
      QCOMPARE(w.findChild<QToolButton*>(QString::fromUtf8(name))->toolTip(), QString::fromUtf8(tip));
    QTRY_VERIFY(w.IsStartupFinished());
  }

  void newsWithoutAddressFailsWithoutRetry() {
    ShellFixture f;
    f.MarkVersionStarted();
    // The configuration carries only toolbar text. The news page therefore fails with no retry
    // button and no news view, and the first refresh fails for lack of a pool address.
    f.web.Serve(kConfigUrl, ConfigDocument("工具栏文本[欢迎使用]"));
    MainWindow& w = f.Make();
    w.Start();
    QTRY_VERIFY(w.IsStartupFinished());
    QCOMPARE(w.Home()->CurrentNewsPage(), NewsPage::Failed);
    QVERIFY(!w.findChild<QPushButton*>(QStringLiteral("newsRetryButton"))->isVisible());
    QVERIFY(!w.findChild<QWidget*>(QStringLiteral("newsView")));
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("toolbarTextLabel"))->text(), QStringLiteral("欢迎使用"));
    // Without a pool address the first refresh fails.
    QCOMPARE(w.Home()->GetCloudStatus(), CloudStatus::Failed);
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("cloudStatusLabel"))->text(),
             QStringLiteral("连接云服务器失败"));
  }

  // The start-up refresh is held on the pool file while refresh is clicked twice. The pool is
  // requested again at least twice, yet never more than one download runs at once. Only one
  // refreshFinished, reporting success, arrives after release.
  void twoQuickRefreshClicksLeaveOneRefresh() {
    ShellFixture f;
    f.MarkVersionStarted();
    OfferHeldPoolFile(f);
    MainWindow& w = f.Make();
    QSignalSpy finished(&w, &MainWindow::refreshFinished);
    w.Start();
    // The first refresh of the start-up is waiting for the pool file.
    QTRY_COMPARE(f.web.InFlight(), 1);
    auto* refresh = w.findChild<QToolButton*>(QStringLiteral("refreshButton"));
    refresh->click();
    refresh->click();
    QVERIFY(w.IsRefreshRunning());
    QCOMPARE(w.Home()->GetCloudStatus(), CloudStatus::Connecting);
    QTRY_VERIFY(f.web.Requests(kPoolUrl) >= 2);
    f.web.Release();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toBool(), true);
    QVERIFY(!w.IsRefreshRunning());
    QCOMPARE(f.web.MostInFlight(), 1);
    QCOMPARE(w.Home()->GetCloudStatus(), CloudStatus::Connected);
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("poolVersionLabel"))->text(), QStringLiteral("(v9)"));
    QCOMPARE(LocalPoolVersion(f.context->PoolFile()), std::string("v9"));
    QVERIFY(w.IsStartupFinished());
  }

  void newerVersionEndsTheProgram() {
    ShellFixture f;
    f.MarkVersionStarted();
    f.web.Serve(kConfigUrl, ConfigDocument("版本号[99.0]更新地址[http://publisher.test/update]云数据库[" +
                                           kPoolUrl + "]云数据库_版本号[v9]"));
    MainWindow& w = f.Make();
    std::vector<QUrl> opened;
    // Installed before Start, the opener records addresses instead of handing them to the system
    // browser.
    w.SetBrowserOpener([&](const QUrl& url) { opened.push_back(url); });
    w.Start();
    // A published version of 99.0 shows one information message, hides the window and opens the
    // update address once.
    QTRY_COMPARE(f.messages.Count(ShownMessage::Kind::Information), 1);
    QCOMPARE(f.messages.Last()->title, w.Caption());
    QTRY_VERIFY(!w.isVisible());
    QCOMPARE(opened.size(), std::size_t(1));
    QCOMPARE(opened.front(), QUrl(QStringLiteral("http://publisher.test/update")));
    // No refresh and no exit question on the update path.
    QCOMPARE(f.web.Requests(kPoolUrl), 0);
    QCOMPARE(f.messages.Count(ShownMessage::Kind::Question), 0);
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
