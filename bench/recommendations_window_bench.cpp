// The high-score window's list of 600 names: the rows made and ordered by
// score on their own (BM_RecommendationRows), and the time from opening the
// window, or from a click on its ordering box, to the filled list ordered by
// score, with the longest stall of the interface thread meanwhile seen by a
// 5 ms timer (counters max_stall_ms, wall clock, and max_busy_cpu_ms, the
// thread's own CPU time). Runs offscreen.
#include <benchmark/benchmark.h>
#include <time.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "base/bar_list.h"
#include "generation/name_rows.h"
#include "generation/report_list.h"
#include "generation/ui/recommendations_window.h"
#include "stall_probe.h"
#include "synthetic_pool.h"
#include "ui_support/message_service.h"

namespace {

class NoMessages final : public qorvel::MessageService {
 public:
  void Information(QWidget*, const QString&, const QString&) override {}
  void Warning(QWidget*, const QString&, const QString&) override {}
  void Error(QWidget*, const QString&, const QString& text) override { qWarning("%s", qPrintable(text)); }
  bool Question(QWidget*, const QString&, const QString&) override { return true; }
};

std::vector<std::string> SixHundredNames() {
  static const std::string pool = qorvel::bench::MakeSyntheticPool();
  std::vector<std::string> names;
  for (std::string_view name : qorvel::SplitBarList(pool)) {
    names.emplace_back(name);
    if (names.size() == 700) break;  // more than the list holds
  }
  return names;
}

const qorvel::BirthTexts kBirth{"2024", "5", "18", "9"};

void BM_RecommendationRows(benchmark::State& state) {
  const std::vector<std::string> names = SixHundredNames();
  const std::string surname = qorvel::Gbk("李");
  for (auto _ : state) {
    qorvel::ReportList list = qorvel::RecommendationList(surname, names, kBirth);
    qorvel::SortReportList(list, qorvel::RecommendationRow::Score, false, false, qorvel::SortKind::Integer);
    benchmark::DoNotOptimize(list.rows.data());
  }
}
BENCHMARK(BM_RecommendationRows)->Unit(benchmark::kMillisecond);

// state.range(0): 0 the time from opening the window to its filled list
// (ordered by generation); 1 from a click on the ordering box to the list
// ordered by score.
void BM_WindowToSortedList(benchmark::State& state) {
  QTemporaryDir run;
  NoMessages messages;
  qorvel::AppSetup setup;
  setup.runDirectory = run.path().toStdString();
  setup.opacitySupported = false;
  qorvel::AppContext context(std::move(setup), messages);
  context.LastGeneration().Replace({qorvel::Gbk("李"), SixHundredNames(), {}});

  qorvel::bench::StallProbe probe;
  probe.Start();

  const auto waitForList = [](qorvel::RecommendationsWindow& window) {
    if (!window.IsBuilding()) return true;
    QEventLoop loop;
    QObject::connect(&window, &qorvel::RecommendationsWindow::listBuilt, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    return !window.IsBuilding();
  };

  int rows = 0;
  std::unique_ptr<qorvel::RecommendationsWindow> window;
  for (auto _ : state) {
    QElapsedTimer took;
    if (state.range(0) == 0) {
      window.reset();
      probe.Restart();
      took.start();
      window = std::make_unique<qorvel::RecommendationsWindow>(context.LastGeneration(), context.Liked(),
                                                               context.Messages(), context.Printer(),
                                                               [] { return kBirth; });
      window->show();
    } else {
      if (!window) {
        window = std::make_unique<qorvel::RecommendationsWindow>(context.LastGeneration(), context.Liked(),
                                                                 context.Messages(), context.Printer(),
                                                                 [] { return kBirth; });
        window->show();
        waitForList(*window);
      }
      auto* box = window->findChild<QCheckBox*>(QStringLiteral("sortByScoreCheck"));
      if (box->isChecked()) {  // untick first, outside the timing
        box->click();
        waitForList(*window);
      }
      probe.Restart();
      took.start();
      box->click();
    }
    const bool built = waitForList(*window);
    QApplication::processEvents();  // the list paints
    state.SetIterationTime(took.nsecsElapsed() / 1e9);
    if (!built) {
      state.SkipWithError("no filled list");
      break;
    }
    rows = window->Model()->rowCount();
  }
  probe.Stop();
  probe.Report(state);
  state.counters["rows"] = rows;
}
BENCHMARK(BM_WindowToSortedList)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

QORVEL_WINDOW_BENCHMARK_MAIN()
