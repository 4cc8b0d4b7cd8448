#include "app/screenshot_tour.h"

#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <cstdio>
#include <functional>

#include "app/home_page.h"
#include "app/main_window.h"
#include "appearance/ui/skin_window.h"
#include "calendar/ui/birth_chart_window.h"
#include "collections/ui/liked_names_window.h"
#include "generation/ui/naming_page.h"
#include "generation/ui/nickname_page.h"
#include "numerology/ui/element_lookup_window.h"
#include "numerology/ui/number_table_window.h"
#include "pages/ui/about_window.h"
#include "pages/ui/tutorial_window.h"
#include "ui_support/gbk_qt.h"
#include "ui_support/message_service.h"

namespace qorvel {
namespace {

// Answers every question No and shows nothing, so the tour never blocks.
class SilentMessages final : public MessageService {
 public:
  void Information(QWidget*, const QString&, const QString&) override {}
  void Warning(QWidget*, const QString&, const QString&) override {}
  void Error(QWidget*, const QString&, const QString&) override {}
  bool Question(QWidget*, const QString&, const QString&) override { return false; }
};

bool WaitUntil(const std::function<bool()>& done, int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > milliseconds) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

void Settle(int milliseconds) {
  WaitUntil([] { return false; }, milliseconds);
}

// Seconds since this process started, from /proc (10 ms resolution).
double ProcessAgeSeconds() {
  QFile stat(QStringLiteral("/proc/self/stat"));
  QFile uptime(QStringLiteral("/proc/uptime"));
  if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly)) return -1;
  const QByteArray line = stat.readAll();
  // Fields after the command name (which may hold blanks) start at ") ".
  const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
  if (fields.size() < 20) return -1;
  const double started = fields[19].toDouble() / static_cast<double>(sysconf(_SC_CLK_TCK));
  return uptime.readAll().split(' ').value(0).toDouble() - started;
}

long ResidentKilobytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return -1;
}

// Notes the process age at the first expose of a window.
class ExposeWatch : public QObject {
 public:
  double age = -1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (age < 0 && (event->type() == QEvent::Expose || event->type() == QEvent::Paint))
      age = ProcessAgeSeconds();
    return QObject::eventFilter(watched, event);
  }
};

using SaveShot = std::function<void(QWidget*, const QString&)>;

// The evaluation tab with a judged name and a reading, and the windows of
// the tools page.
void ShootEvaluationAndTools(MainWindow& window, const SaveShot& save) {
  window.SelectPage(static_cast<int>(NavItem::Evaluation));
  window.findChild<QLineEdit*>(QStringLiteral("evaluationSurnameEdit"))->setText(QStringLiteral("王"));
  window.findChild<QLineEdit*>(QStringLiteral("evaluationGivenNameEdit"))->setText(QStringLiteral("梓轩"));
  window.findChild<QComboBox*>(QStringLiteral("evaluationMonthCombo"))->setCurrentText(QStringLiteral("5"));
  window.findChild<QComboBox*>(QStringLiteral("evaluationDayCombo"))->setCurrentText(QStringLiteral("18"));
  window.findChild<QPushButton*>(QStringLiteral("evaluateButton"))->click();
  save(&window, QStringLiteral("evaluation-report"));
  window.findChild<QPushButton*>(QStringLiteral("personalityReadingButton"))->click();
  save(&window, QStringLiteral("evaluation-reading"));
  window.SelectPage(static_cast<int>(NavItem::Home));

  {
    NumberTableWindow numbers(&window);
    numbers.show();
    auto* list = numbers.findChild<QTreeWidget*>(QStringLiteral("numberTableList"));
    list->setCurrentItem(list->topLevelItem(16));
    list->scrollToItem(list->topLevelItem(16), QAbstractItemView::PositionAtCenter);
    save(&numbers, QStringLiteral("number-table-window"));
  }
  {
    ElementLookupWindow phases(&window);
    phases.show();
    phases.findChild<QLineEdit*>(QStringLiteral("elementCharacterEdit"))->setText(QStringLiteral("明"));
    save(&phases, QStringLiteral("element-lookup-window"));
  }
  {
    BirthChartWindow chart(&window);
    chart.show();
    chart.findChild<QComboBox*>(QStringLiteral("chartYearCombo"))->setCurrentText(QStringLiteral("2024"));
    chart.findChild<QComboBox*>(QStringLiteral("chartMonthCombo"))->setCurrentText(QStringLiteral("2"));
    chart.findChild<QComboBox*>(QStringLiteral("chartDayCombo"))->setCurrentText(QStringLiteral("4"));
    chart.findChild<QComboBox*>(QStringLiteral("chartHourCombo"))->setCurrentText(QStringLiteral("17"));
    save(&chart, QStringLiteral("birth-chart-window"));
  }
}

// The naming tab with a generated grid and an open introduction box, and the
// nickname list.
void ShootNamingPages(MainWindow& window, const SaveShot& save) {
  window.SelectPage(static_cast<int>(NavItem::Naming));
  auto* naming = window.findChild<NamingPage*>(QStringLiteral("namingPage"));
  auto* grid = naming->findChild<QTableWidget*>(QStringLiteral("resultsGrid"));
  auto* generate = naming->findChild<QPushButton*>(QStringLiteral("generateButton"));
  naming->findChild<QRadioButton*>(QStringLiteral("threeCharsRadio"))->setChecked(true);
  if (generate->isEnabled()) {
    generate->click();
    WaitUntil([&] { return !naming->IsGenerating(); }, 10000);
  }
  save(&window, QStringLiteral("naming-grid"));
  if (grid->rowCount() > 1) {
    const QRect cell = grid->visualRect(grid->model()->index(1, 2));
    naming->ShowIntroduction(1, 2, grid->viewport()->mapTo(&window, cell.center()));
    save(&window, QStringLiteral("naming-introduction"));
    naming->HideIntroduction();
  }

  window.SelectPage(static_cast<int>(NavItem::Nickname));
  auto* nicknames = window.findChild<NicknamePage*>(QStringLiteral("nicknamePage"));
  nicknames->Start();
  if (auto* list = nicknames->findChild<QTreeWidget*>(QStringLiteral("nicknameList"));
      list && list->topLevelItemCount() > 0)
    list->setCurrentItem(list->topLevelItem(0));
  save(&window, QStringLiteral("nickname-list"));
  window.SelectPage(static_cast<int>(NavItem::Home));
}

// The tutorial window playing its first video, a few seconds in.
void ShootTutorialVideo(AppContext& context, MainWindow& window, const SaveShot& save) {
  if (context.Cloud().videos.empty()) return;
  TutorialWindow tutorials(context.Cloud().videos, &window);
  tutorials.resize(900, 560);
  tutorials.show();
  auto* list = tutorials.findChild<QTreeWidget*>(QStringLiteral("videoList"));
  list->setCurrentItem(list->topLevelItem(0));
  Settle(7000);
  save(&tutorials, QStringLiteral("tutorial-window-video"));
}

}  // namespace

int RunScreenshotTour(AppSetup setup, const QString& folder) {
  QDir().mkpath(folder);
  const QDir out(folder);
  int failures = 0;
  const auto save = [&](QWidget* widget, const QString& name) {
    Settle(300);
    const QString path = out.filePath(name + QStringLiteral(".png"));
    if (!widget->grab().save(path)) {
      ++failures;
      std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    } else {
      std::printf("%s\n", qPrintable(path));
    }
  };

  SilentMessages messages;
  setup.desktopFolder = QDir::temp().filePath(QStringLiteral("qorvel-tour-desktop"));
  AppContext context(std::move(setup), messages);
  MainWindow window(context);
  window.SetBrowserOpener([](const QUrl&) {});
  window.Start();
  WaitUntil([&] { return window.IsStartupFinished(); }, 30000);
  WaitUntil([&] { return window.Home()->CurrentNewsPage() != NewsPage::Loading; }, 12000);
  Settle(1500);  // the news page paints

  // Example data: a saved baby and two liked names.
  window.Home()->SurnameEdit()->setText(QStringLiteral("林"));
  window.findChild<QComboBox*>(QStringLiteral("yearCombo"))->setCurrentText(QStringLiteral("2025"));
  window.findChild<QComboBox*>(QStringLiteral("monthCombo"))->setCurrentIndex(4);
  window.findChild<QComboBox*>(QStringLiteral("dayCombo"))->setCurrentIndex(17);
  window.findChild<QComboBox*>(QStringLiteral("hourCombo"))->setCurrentIndex(8);
  window.findChild<QComboBox*>(QStringLiteral("sexCombo"))->setCurrentIndex(1);
  window.findChild<QPushButton*>(QStringLiteral("saveBasicInfoButton"))->click();
  for (const char* name : {"林若溪", "林知夏"})
    if (auto gbk = ToGbk(QString::fromUtf8(name))) static_cast<void>(context.Liked().AddLikedName(*gbk));
  context.NotifyLikedNamesChanged();

  save(&window, QStringLiteral("main-home"));
  const std::pair<NavItem, const char*> pages[] = {
      {NavItem::Naming, "page-naming"},
      {NavItem::Poetry, "page-poetry"},
      {NavItem::Evaluation, "page-evaluation"},
      {NavItem::Nickname, "page-nickname"},
      {NavItem::NamingKnowledge, "page-naming-knowledge"},
      {NavItem::ParentingKnowledge, "page-parenting-knowledge"},
      {NavItem::Tools, "page-tools"},
  };
  for (const auto& [item, name] : pages) {
    window.SelectPage(static_cast<int>(item));
    save(&window, QString::fromUtf8(name));
  }
  window.SelectPage(static_cast<int>(NavItem::Home));
  ShootEvaluationAndTools(window, save);
  ShootNamingPages(window, save);

  auto* menu = window.findChild<QMenu*>(QStringLiteral("mainMenu"));
  window.findChild<QToolButton*>(QStringLiteral("menuButton"))->click();
  Settle(200);
  save(menu, QStringLiteral("main-menu"));
  menu->hide();

  {
    LikedNamesWindow liked(context, &window);
    liked.show();
    if (auto* list = liked.findChild<QTableWidget*>(QStringLiteral("likedNamesList"));
        list && list->rowCount() > 0)
      list->selectRow(0);
    save(&liked, QStringLiteral("liked-names-window"));
  }
  {
    SkinWindow skins(context.Settings(), messages, &window);
    skins.show();
    save(&skins, QStringLiteral("skin-window"));
  }
  {
    TutorialWindow tutorials(context.Cloud().videos, &window);
    tutorials.show();
    Settle(2500);
    save(&tutorials, QStringLiteral("tutorial-window"));
  }
  ShootTutorialVideo(context, window, save);
  {
    AboutWindow about(context.Cloud().aboutAddress, &window);
    about.show();
    Settle(2500);
    save(&about, QStringLiteral("about-window"));
  }
  return failures == 0 ? 0 : 1;
}

int RunStartupProbe(AppSetup setup) {
  SilentMessages messages;
  setup.desktopFolder = QDir::temp().filePath(QStringLiteral("qorvel-probe-desktop"));
  AppContext context(std::move(setup), messages);
  MainWindow window(context);
  window.SetBrowserOpener([](const QUrl&) {});
  ExposeWatch expose;
  window.installEventFilter(&expose);

  // The probe: a 5 ms timer; any longer gap between its ticks is time the
  // interface thread could not run events.
  QElapsedTimer clock;
  QTimer probe;
  probe.setTimerType(Qt::PreciseTimer);
  probe.setInterval(5);
  qint64 last = 0;
  qint64 longest = 0;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    longest = std::max(longest, now - last - 5);
    last = now;
  });
  clock.start();
  probe.start();
  window.Start();
  // Start() runs on the interface thread before the window shows; its time
  // is reported apart from the stalls that follow.
  const qint64 startPhase = clock.elapsed();
  last = clock.elapsed();
  WaitUntil([&] { return window.IsStartupFinished(); }, 60000);
  const qint64 finished = clock.elapsed();
  const qint64 startupStall = longest;
  const long startupRss = ResidentKilobytes();
  longest = 0;
  // The news view starts the web engine after the start-up.
  WaitUntil([&] { return window.Home()->CurrentNewsPage() != NewsPage::Loading; }, 12000);
  Settle(200);
  probe.stop();
  std::printf(
      "visible_after_ms=%.0f start_phase_ms=%lld startup_finished_ms=%lld startup_stall_ms=%lld "
      "rss_kb=%ld news_stall_ms=%lld rss_with_news_kb=%ld\n",
      expose.age * 1000, static_cast<long long>(startPhase), static_cast<long long>(finished),
      static_cast<long long>(startupStall), startupRss, static_cast<long long>(longest), ResidentKilobytes());
  return 0;
}

}  // namespace qorvel
