// The poetry page's responsiveness: the time from a click on "⑤生成姓名" to
// the filled list of 600 names sorted by score, over a pool of 20,000
// two-character names, and the longest stall of the interface thread
// meanwhile, seen by a 5 ms timer (counter max_stall_ms). Runs offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <functional>

#include "app/app_context.h"
#include "base/gbk_text.h"
#include "generation/ui/poetry_page.h"
#include "stall_probe.h"
#include "synthetic_pool.h"
#include "ui_support/message_service.h"

namespace {

class NoMessages final : public qorvel::MessageService {
 public:
  void Information(QWidget*, const QString&, const QString& text) override {
    qWarning("%s", qPrintable(text));
  }
  void Warning(QWidget*, const QString&, const QString& text) override { qWarning("%s", qPrintable(text)); }
  void Error(QWidget*, const QString&, const QString& text) override { qWarning("%s", qPrintable(text)); }
  bool Question(QWidget*, const QString&, const QString&) override { return true; }
};

bool WaitFor(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > 20000) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// state.range(0): 0 the list in generation order, 1 sorted by score.
void BM_ClickToFilledSortedList(benchmark::State& state) {
  QTemporaryDir run;
  NoMessages messages;
  qorvel::AppSetup setup;
  setup.runDirectory = run.path().toStdString();
  setup.opacitySupported = false;
  qorvel::AppContext context(std::move(setup), messages);
  qorvel::NamePools pools;
  pools.Get(qorvel::PoolKind::GirlTwoChar) = qorvel::bench::MakeSyntheticPool();
  context.Pools().Publish(pools);
  qorvel::BabyProfile info = qorvel::FreshProfile(0);
  info.surname = qorvel::Gbk("李");
  info.sex = qorvel::SexCode::Girl;
  info.length = qorvel::NameLengthCode::TwoChars;
  context.Profile().Restore(info);
  qorvel::PoetryPage page(context.Liked(), context.Profile(), context.Pools(), context.Cloud(),
                          context.Messages(), context.Printer());
  page.resize(940, 540);
  page.show();

  // 春晓 by its title, then its characters.
  page.findChild<QComboBox*>(QStringLiteral("searchFieldCombo"))->setCurrentIndex(1);
  page.findChild<QLineEdit*>(QStringLiteral("poemSearchEdit"))->setText(QStringLiteral("春晓"));
  page.Search();
  auto* poems = page.findChild<QTreeWidget*>(QStringLiteral("poemList"));
  const auto found = WaitFor([&] { return !page.IsSearchingPoems(); })
                         ? poems->findItems(QStringLiteral("孟浩然:春晓"), Qt::MatchExactly)
                         : QList<QTreeWidgetItem*>{};
  if (found.isEmpty()) {
    state.SkipWithError("the poem was not found");
    return;
  }
  poems->setCurrentItem(found.first());
  page.UsePoem();
  page.findChild<QCheckBox*>(QStringLiteral("sortByScoreCheck"))->setChecked(state.range(0) == 1);
  auto* button = page.findChild<QPushButton*>(QStringLiteral("generatePoemNamesButton"));
  auto* list = page.findChild<QTreeWidget*>(QStringLiteral("poemResultsList"));

  qorvel::bench::StallProbe probe;
  probe.Start();
  int rows = 0;
  for (auto _ : state) {
    QEventLoop loop;
    bool done = false;
    const auto finished = QObject::connect(&page, &qorvel::PoetryPage::generationFinished, &loop, [&] {
      done = true;
      loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    QElapsedTimer took;
    probe.Restart();
    took.start();
    button->click();
    if (!done) loop.exec();
    state.SetIterationTime(took.nsecsElapsed() / 1e9);
    QObject::disconnect(finished);
    if (!done) {
      state.SkipWithError("no filled list");
      break;
    }
    rows = list->topLevelItemCount();
    // The list paints before the next click.
    QApplication::processEvents();
  }
  probe.Stop();
  probe.Report(state);
  state.counters["rows"] = rows;
}
BENCHMARK(BM_ClickToFilledSortedList)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

QORVEL_WINDOW_BENCHMARK_MAIN()
